#include "store/json_read.hpp"

#include <cmath>
#include <cstring>

void fail_read(std::string reason) { throw JsonReadError{std::move(reason)}; }

std::string JsonValue::text() const {
  std::string_view value;
  if (element.get_string().get(value)) fail_read("expected a string");
  return std::string(value);
}

bool JsonValue::boolean() const {
  bool value = false;
  if (element.get_bool().get(value)) fail_read("expected true or false");
  return value;
}

// The parser types a number by its text: INT64 and UINT64 for integers without fraction or exponent
// (a "-0" is rewritten to "-0.0" before parsing, so it never arrives here as an integer).
uint64_t JsonValue::u64() const {
  switch (element.type()) {
    case simdjson::dom::element_type::UINT64: return element.get_uint64().value_unsafe();
    case simdjson::dom::element_type::INT64: {
      int64_t value = element.get_int64().value_unsafe();
      if (value < 0) fail_read("negative number for an unsigned field");
      return static_cast<uint64_t>(value);
    }
    default: fail_read("expected an integer");
  }
}

uint32_t JsonValue::u32() const {
  uint64_t value = u64();
  if (value > UINT32_MAX) fail_read("number too large");
  return static_cast<uint32_t>(value);
}

int64_t JsonValue::i64() const {
  if (element.type() != simdjson::dom::element_type::INT64) fail_read("expected a signed 64-bit integer");
  return element.get_int64().value_unsafe();
}

double JsonValue::f64() const {
  switch (element.type()) {
    case simdjson::dom::element_type::DOUBLE: return element.get_double().value_unsafe();
    case simdjson::dom::element_type::INT64: return static_cast<double>(element.get_int64().value_unsafe());
    case simdjson::dom::element_type::UINT64: return static_cast<double>(element.get_uint64().value_unsafe());
    default: fail_read("expected a number");
  }
}

std::optional<uint64_t> JsonValue::optional_u64() const {
  if (is_null()) return std::nullopt;
  return u64();
}

std::optional<int64_t> JsonValue::optional_i64() const {
  if (is_null()) return std::nullopt;
  return i64();
}

JsonValue JsonValue::child(simdjson::dom::element nested) const {
  if (depth + 1 > kMaxReadDepth) fail_read("nested too deeply");
  return JsonValue{nested, depth + 1};
}

namespace json_read_detail {
namespace {

bool is_number_char(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

bool is_integer_token(std::string_view token) {
  size_t start = (!token.empty() && token[0] == '-') ? 1 : 0;
  if (start == token.size()) return false;
  for (size_t i = start; i < token.size(); ++i)
    if (token[i] < '0' || token[i] > '9') return false;
  return true;
}

// Digits beyond what the parser's 64-bit integers hold (negative below -2^63, positive above 2^64-1).
bool integer_overflows(std::string_view token) {
  bool negative = token[0] == '-';
  std::string_view digits = token.substr(negative ? 1 : 0);
  std::string_view limit = negative ? "9223372036854775808" : "18446744073709551615";
  if (digits.size() != limit.size()) return digits.size() > limit.size();
  return digits > limit;
}

// Integers that the parser would misread are given a fraction, so that integer fields refuse them and
// float fields and skipped values take them: "-0" (read as 0 otherwise) and integers beyond 64 bits.
bool rewrite_special_integers(std::string_view text, std::string& out) {
  bool changed = false;
  out.clear();
  out.reserve(text.size() + 16);
  bool in_string = false;
  for (size_t i = 0; i < text.size();) {
    char c = text[i];
    if (in_string) {
      out.push_back(c);
      ++i;
      if (c == '\\' && i < text.size()) out.push_back(text[i++]);
      else if (c == '"') in_string = false;
      continue;
    }
    if (c == '"') in_string = true;
    if (!is_number_char(c)) {
      out.push_back(c);
      ++i;
      continue;
    }
    size_t end = i;
    while (end < text.size() && is_number_char(text[end])) ++end;
    std::string_view token = text.substr(i, end - i);
    out.append(token);
    if (is_integer_token(token) && (token == "-0" || integer_overflows(token))) {
      out += ".0";
      changed = true;
    }
    i = end;
  }
  return changed;
}

// The deepest nesting of arrays and objects; only asked for texts beyond the parser's default.
size_t nesting_depth(std::string_view text) {
  size_t depth = 0, deepest = 0;
  bool in_string = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (in_string) {
      if (c == '\\') ++i;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

bool may_hold_minus_zero(std::string_view text) { return text.find("-0") != std::string_view::npos; }

}  // namespace

simdjson::error_code parse_strict(std::string_view text, bool padded, simdjson::dom::parser& parser,
                                  std::string& storage, simdjson::dom::element& root) {
  bool rewritten = false;
  if (may_hold_minus_zero(text)) {
    rewritten = rewrite_special_integers(text, storage);
    if (rewritten) {
      text = storage;
      padded = false;
    }
  }
  bool deepened = false;
  simdjson::error_code error = simdjson::SUCCESS;
  for (;;) {
    error = parser.parse(text.data(), text.size(), !padded).get(root);
    if (error == simdjson::NUMBER_ERROR && !rewritten) {
      rewritten = true;
      if (!rewrite_special_integers(text, storage)) break;
      text = storage;
      padded = false;
    } else if (error == simdjson::DEPTH_ERROR && !deepened) {
      deepened = true;
      if (auto allocated = parser.allocate(text.size(), nesting_depth(text) + 1)) return allocated;
    } else {
      break;
    }
  }
  return error;
}

int field_index(std::string_view key, const std::string_view* keys, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (keys[i] == key) return static_cast<int>(i);
  return -1;
}

}  // namespace json_read_detail
