/*
 * Gives JsonElement its typed accessors and backs read_document with a strict parse. Each accessor
 * checks the simdjson type first and on a mismatch calls fail_read, whose JsonReadError ends the
 * whole read with one failure. parse_strict may hand the text to add_fraction_to_integers before
 * parsing, then parses again at most once after a number error and once after a depth error. The
 * depth passed from child to child keeps what is read into records within kMaxReadDepth.
 */
#include "store/json_read.hpp"

#include <cmath>
#include <cstring>

#include "text/json_integer_rewrite.hpp"

void fail_read(std::string reason) { throw JsonReadError{std::move(reason)}; }

std::string JsonElement::text() const { return std::string(text_view()); }

std::string_view JsonElement::text_view() const {
  std::string_view value;
  if (element.get_string().get(value)) fail_read("expected a string");
  return value;
}

bool JsonElement::boolean() const {
  bool value = false;
  if (element.get_bool().get(value)) fail_read("expected true or false");
  return value;
}

// The parser types a number by its text: INT64 and UINT64 for integers without fraction or exponent
// (a "-0" is rewritten to "-0.0" before parsing, so it never arrives here as an integer).
uint64_t JsonElement::u64() const {
  switch (element.type()) {
    case simdjson::dom::element_type::UINT64: return element.get_uint64().value_unsafe();
    case simdjson::dom::element_type::INT64: {
      int64_t value = element.get_int64().value_unsafe();
      // The parser gives UINT64 only above INT64_MAX, so most unsigned fields arrive here as
      // INT64; a negative one such as -1 fails rather than wrapping to 18446744073709551615.
      if (value < 0) fail_read("negative number for an unsigned field");
      return static_cast<uint64_t>(value);
    }
    default: fail_read("expected an integer");
  }
}

uint32_t JsonElement::u32() const {
  uint64_t value = u64();
  // For example 4294967295 passes and 4294967296 fails instead of being cut to 0.
  if (value > UINT32_MAX) fail_read("number too large");
  return static_cast<uint32_t>(value);
}

int64_t JsonElement::i64() const {
  // Only INT64 passes: a value above INT64_MAX, typed UINT64, fails, as does any number with a
  // fraction or exponent.
  if (element.type() != simdjson::dom::element_type::INT64) fail_read("expected a signed 64-bit integer");
  return element.get_int64().value_unsafe();
}

double JsonElement::f64() const {
  switch (element.type()) {
    case simdjson::dom::element_type::DOUBLE: return element.get_double().value_unsafe();
    case simdjson::dom::element_type::INT64: return static_cast<double>(element.get_int64().value_unsafe());
    case simdjson::dom::element_type::UINT64: return static_cast<double>(element.get_uint64().value_unsafe());
    default: fail_read("expected a number");
  }
}

std::optional<uint64_t> JsonElement::optional_u64() const {
  if (is_null()) return std::nullopt;
  return u64();
}

std::optional<int64_t> JsonElement::optional_i64() const {
  if (is_null()) return std::nullopt;
  return i64();
}

JsonElement JsonElement::child(simdjson::dom::element nested) const {
  // The root is read at depth 0; a value at depth 127 may still have a child at 128, while one at
  // 128 fails.
  if (depth + 1 > kMaxReadDepth) fail_read("nested too deeply");
  return JsonElement{nested, depth + 1};
}

size_t JsonElement::enumeration_index(const std::string_view* names, size_t count, const char* what) const {
  std::string_view name;
  if (element.is_object()) {
    JsonElement inside = child(element);
    simdjson::dom::object object(element);
    // Both {} and an object with two names fail; only the one-name form such as {"Movie": null} is
    // accepted.
    if (object.size() != 1) fail_read(std::string("expected one ") + what);
    auto field = *object.begin();
    if (!JsonElement{field.value, inside.depth}.is_null()) fail_read("expected null");
    name = field.key;
  } else if (element.get_string().get(name)) {
    fail_read(std::string("expected a ") + what);
  }
  for (size_t i = 0; i < count; ++i)
    if (names[i] == name) return i;
  fail_read(std::string("unknown ") + what);
}

namespace json_read_detail {
namespace {

// The deepest nesting of arrays and objects; only asked for texts beyond the parser's default.
size_t nesting_depth(std::string_view text) {
  // Scans the raw text once, counting brackets outside strings; a backslash skips the next
  // character so an escaped quote does not end the string, and a stray closer at depth 0 is
  // ignored.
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

// Also true for -0.5 or a "-0" inside a string; it only decides whether a rewrite is tried.
bool may_hold_minus_zero(std::string_view text) { return text.find("-0") != std::string_view::npos; }

}  // namespace

simdjson::error_code parse_strict(std::string_view text, bool padded, simdjson::dom::parser& parser,
                                  std::string& storage, simdjson::dom::element& root) {
  bool rewritten = false;
  if (may_hold_minus_zero(text)) {
    rewritten = add_fraction_to_integers(text, storage, IntegerRewrite::BeyondSixtyFourBitsAndMinusZero);
    if (rewritten) {
      // The storage has no padding behind it, so the parser must copy it.
      text = storage;
      padded = false;
    }
  }
  bool deepened = false;
  simdjson::error_code error = simdjson::SUCCESS;
  for (;;) {
    error = parser.parse(text.data(), text.size(), !padded).get(root);
    // A NUMBER_ERROR gets one rewrite and one more parse; when the rewrite changes nothing, that
    // error is returned.
    if (error == simdjson::NUMBER_ERROR && !rewritten) {
      rewritten = true;
      if (!add_fraction_to_integers(text, storage, IntegerRewrite::BeyondSixtyFourBitsAndMinusZero)) break;
      text = storage;
      padded = false;
    } else if (error == simdjson::DEPTH_ERROR && !deepened) {
      deepened = true;
      // On a depth error the parser is sized for the measured nesting plus one and the parse runs
      // once more; a failed allocation is returned as the error.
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
  // -1 marks a key not in the table, which record and read_source_object skip.
  return -1;
}

}  // namespace json_read_detail
