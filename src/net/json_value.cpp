#include "net/json_value.hpp"

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "text/ascii_case.hpp"
#include "text/json_integer_rewrite.hpp"
#include "text/white_space.hpp"

namespace {

constexpr size_t kMaxDepth = 128;

bool key_less(const JsonValue::Member& a, const JsonValue::Member& b) { return a.key < b.key; }

JsonValue from_element(simdjson::dom::element element);

JsonValue from_object(simdjson::dom::object object) {
  std::vector<JsonValue::Member> members;
  members.reserve(object.size());
  for (auto field : object) {
    members.push_back({std::string(field.key), from_element(field.value)});
  }
  return JsonValue::object(std::move(members));
}

JsonValue from_element(simdjson::dom::element element) {
  using simdjson::dom::element_type;
  switch (element.type()) {
    case element_type::ARRAY: {
      simdjson::dom::array array = element.get_array().value_unsafe();
      JsonValue::Array elements;
      elements.reserve(array.size());
      for (auto entry : array) elements.push_back(from_element(entry));
      return JsonValue::array(std::move(elements));
    }
    case element_type::OBJECT:
      return from_object(element.get_object().value_unsafe());
    case element_type::INT64: {
      int64_t n = element.get_int64().value_unsafe();
      return n < 0 ? JsonValue::negative_number(n) : JsonValue::unsigned_number(static_cast<uint64_t>(n));
    }
    case element_type::UINT64:
      return JsonValue::unsigned_number(element.get_uint64().value_unsafe());
    case element_type::DOUBLE:
      return JsonValue::float_number(element.get_double().value_unsafe());
    case element_type::STRING:
      return JsonValue::string(std::string(element.get_string().value_unsafe()));
    case element_type::BOOL:
      return JsonValue::boolean(element.get_bool().value_unsafe());
    case element_type::NULL_VALUE:
      break;
  }
  return JsonValue();
}

// Truncated toward zero and held within the signed 64-bit range; NaN gives 0.
int64_t clamp_to_int64(double d) {
  if (std::isnan(d)) return 0;
  if (d >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
  if (d <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(d);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads a decimal floating-point text: optional sign, then digits with an optional fraction and
// exponent, or inf / infinity / nan in any letter case; nothing may follow.
std::optional<double> read_decimal(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (equals_ascii_nocase(text, "inf") || equals_ascii_nocase(text, "infinity")) {
    return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  }
  if (equals_ascii_nocase(text, "nan")) return std::numeric_limits<double>::quiet_NaN();
  size_t i = 0, digits = 0;
  while (i < text.size() && is_digit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && is_digit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t exponent_digits = 0;
    while (i < text.size() && is_digit(text[i])) ++i, ++exponent_digits;
    if (exponent_digits == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range) {
    // Too large gives infinity, too small zero; strtod tells which (the text is plain ASCII here).
    value = std::strtod(std::string(text).c_str(), nullptr);
  } else if (error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

}  // namespace

// ---- JsonValue ----

JsonValue JsonValue::boolean(bool b) {
  JsonValue v;
  v.data_ = b;
  return v;
}
JsonValue JsonValue::unsigned_number(uint64_t n) {
  JsonValue v;
  v.data_ = n;
  return v;
}
JsonValue JsonValue::negative_number(int64_t n) {
  JsonValue v;
  v.data_ = n;
  return v;
}
JsonValue JsonValue::float_number(double d) {
  JsonValue v;
  v.data_ = d;
  return v;
}
JsonValue JsonValue::string(std::string s) {
  JsonValue v;
  v.data_ = std::move(s);
  return v;
}
JsonValue JsonValue::array(Array elements) {
  JsonValue v;
  v.data_ = std::move(elements);
  return v;
}
JsonValue JsonValue::object(std::vector<Member> members) {
  std::stable_sort(members.begin(), members.end(), key_less);
  Object unique;
  unique.reserve(members.size());
  for (Member& member : members) {
    if (!unique.empty() && unique.back().key == member.key) {
      unique.back().value = std::move(member.value);  // the later of a repeated key wins
    } else {
      unique.push_back(std::move(member));
    }
  }
  JsonValue v;
  v.data_ = std::move(unique);
  return v;
}

const JsonValue* JsonValue::find(std::string_view key) const {
  const Object* members = as_object();
  if (!members) return nullptr;
  auto it = std::lower_bound(members->begin(), members->end(), key,
                             [](const Member& m, std::string_view k) { return m.key < k; });
  return it != members->end() && it->key == key ? &it->value : nullptr;
}

// ---- JsonDocument ----

struct JsonDocument::Impl {
  std::string text;  // padded for the parser; the parsed form points into the parser, not here
  simdjson::dom::parser parser;
  simdjson::dom::element root;
  BudgetShare working;  // the parser's memory, taken from the load's budget
};

JsonDocument::JsonDocument(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;
JsonDocument::~JsonDocument() = default;

namespace {

static_assert(kJsonPadding >= simdjson::SIMDJSON_PADDING);

// The text followed by the parser's padding; a text without spare room for it moves into a buffer of
// exactly its size (growing in place would double the buffer).
std::string padded(std::string text) {
  const size_t length = text.size();
  if (text.capacity() < length + kJsonPadding) {
    std::string room;
    room.reserve(length + kJsonPadding);
    room.append(text);
    std::string().swap(text);
    text = std::move(room);
  }
  text.resize(length + kJsonPadding, '\0');
  return text;
}

// Memory the parser takes whatever the text: its depth stacks and the pages its buffers start on.
constexpr uint64_t kParserFixedMemory = 64 << 10;

// Classes of bytes, as they begin and end tokens.
enum ByteClass : uint8_t { kOther, kSpace, kSeparator, kBracket, kQuote, kDigit, kClasses };

constexpr std::array<uint8_t, 256> kByteClass = [] {
  std::array<uint8_t, 256> classes{};
  for (unsigned char c : {' ', '\t', '\n', '\r'}) classes[c] = kSpace;
  for (unsigned char c : {':', ','}) classes[c] = kSeparator;
  for (unsigned char c : {'{', '}', '[', ']'}) classes[c] = kBracket;
  classes['"'] = kQuote;
  for (unsigned char c = '0'; c <= '9'; ++c) classes[c] = kDigit;
  classes['-'] = kDigit;
  return classes;
}();

// A byte after one of these starts a token when it is no space, separator or bracket itself.
constexpr bool ends_token(uint8_t byte_class) { return byte_class != kOther && byte_class != kDigit; }

}  // namespace

uint64_t json_parse_memory(std::string_view text) {
  // How often each class follows each other class; four tables, so that a run of one pair of classes does
  // not wait on its own count.
  std::array<std::array<uint64_t, kClasses * kClasses>, 4> pairs{};
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const size_t length = text.size();
  uint8_t previous = kSpace;
  size_t i = 0;
  for (; i + 4 <= length; i += 4) {
    const uint8_t a = kByteClass[bytes[i]], b = kByteClass[bytes[i + 1]];
    const uint8_t c = kByteClass[bytes[i + 2]], d = kByteClass[bytes[i + 3]];
    ++pairs[0][previous * kClasses + a];
    ++pairs[1][a * kClasses + b];
    ++pairs[2][b * kClasses + c];
    ++pairs[3][c * kClasses + d];
    previous = d;
  }
  for (; i < length; ++i) {
    const uint8_t a = kByteClass[bytes[i]];
    ++pairs[0][previous * kClasses + a];
    previous = a;
  }
  auto count = [&](uint8_t before, uint8_t after) {
    const size_t at = before * kClasses + after;
    return pairs[0][at] + pairs[1][at] + pairs[2][at] + pairs[3][at];
  };
  uint64_t separators = 0, brackets = 0, quotes = 0, word_starts = 0, number_starts = 0;
  for (uint8_t before = 0; before < kClasses; ++before) {
    separators += count(before, kSeparator);
    brackets += count(before, kBracket);
    quotes += count(before, kQuote);
    if (!ends_token(before)) continue;
    word_starts += count(before, kOther) + count(before, kQuote);
    number_starts += count(before, kDigit);
  }
  // The DOM parser of simdjson 3 writes a 32-bit index entry for every structural character (a bracket,
  // a separator, and the first byte of every token, invalid ones included), in batches of up to 64; a
  // tape word for every bracket, string and literal and two for a number; and for every string its length,
  // its bytes and a zero, copied in blocks of up to 64 bytes. Its buffers are sized for the worst case, but
  // only what is written takes memory. Bytes inside strings are counted as if they were outside: the
  // bound only grows by it.
  const uint64_t slots = (length + 63) / 64 * 64 + 9;
  const uint64_t index = 4 * std::min<uint64_t>(separators + brackets + word_starts + number_starts + 64, slots);
  const uint64_t tape_words = std::min<uint64_t>(brackets + word_starts + 2 * number_starts + 4, slots + 64);
  const uint64_t strings = std::min<uint64_t>(length + 3 * (quotes / 2 + 1), 5 * length / 3) + 2 * 64;
  return index + 8 * tape_words + strings + kParserFixedMemory;
}

std::optional<JsonDocument> JsonDocument::parse(std::string text, std::shared_ptr<MemoryBudget> budget) {
  auto impl = std::make_unique<Impl>();
  impl->working = BudgetShare(std::move(budget));
  size_t length = text.size();
  if (impl->working.bounded()) {
    const uint64_t copy = text.capacity() < length + kJsonPadding ? length + kJsonPadding : 0;
    if (!impl->working.resize(json_parse_memory(text) + copy)) return std::nullopt;
  }
  impl->text = padded(std::move(text));
  if (impl->parser.allocate(std::max<size_t>(length, 64), kMaxDepth) != simdjson::SUCCESS) return std::nullopt;
  auto parsed = impl->parser.parse(impl->text.data(), length, false);
  if (parsed.error() == simdjson::NUMBER_ERROR) {
    // The parser refuses integers beyond 64 bits, which providers do send; with a ".0" ending they are
    // read as floats, and the field readers treat them as numbers that do not fit. Such a number has at
    // least twenty characters, so the text grows by a tenth at most; it is held beside the first text
    // until it replaces it, and its longer strings may take that much more in the parser.
    const uint64_t room = length + length / 9 + 2 * kJsonPadding;
    if (impl->working.bounded() && !impl->working.resize(impl->working.held() + 2 * room - length)) {
      return std::nullopt;
    }
    std::string rewritten;
    rewritten.reserve(room);
    if (add_fraction_to_integers(std::string_view(impl->text.data(), length), rewritten,
                                 IntegerRewrite::BeyondSixtyFourBits)) {
      length = rewritten.size();
      rewritten.resize(length + kJsonPadding, '\0');
      impl->text = std::move(rewritten);
      parsed = impl->parser.parse(impl->text.data(), length, false);
    }
  }
  if (parsed.error() != simdjson::SUCCESS) return std::nullopt;
  impl->root = parsed.value_unsafe();
  // The parser holds its own copy of strings and structure; the text is no longer needed.
  std::string().swap(impl->text);
  return JsonDocument(std::move(impl));
}

JsonValue JsonDocument::value() const { return from_element(impl_->root); }

void JsonDocument::for_each_list_entry(const std::function<void(const JsonValue&)>& visit) const {
  simdjson::dom::element root = impl_->root;
  if (root.is_array()) {
    simdjson::dom::array array = root.get_array().value_unsafe();
    for (auto entry : array) visit(from_element(entry));
    return;
  }
  if (!root.is_object()) return;
  struct Field {
    std::string_view key;
    simdjson::dom::element value;
  };
  std::vector<Field> fields;
  simdjson::dom::object object = root.get_object().value_unsafe();
  fields.reserve(object.size());
  for (auto field : object) fields.push_back({field.key, field.value});
  std::stable_sort(fields.begin(), fields.end(), [](const Field& a, const Field& b) { return a.key < b.key; });
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i + 1 < fields.size() && fields[i + 1].key == fields[i].key) continue;  // a later one wins
    visit(from_element(fields[i].value));
  }
}

size_t JsonDocument::list_size_hint() const {
  simdjson::dom::element root = impl_->root;
  if (root.is_array()) return root.get_array().value_unsafe().size();
  if (root.is_object()) return root.get_object().value_unsafe().size();
  return 0;
}

std::optional<JsonValue> parse_json(std::string text) {
  std::optional<JsonDocument> document = JsonDocument::parse(std::move(text));
  if (!document) return std::nullopt;
  return document->value();
}

// ---- field readers ----

std::string json_float_text(double d) {
  if (!std::isfinite(d)) return std::isnan(d) ? "NaN" : (d < 0 ? "-inf" : "inf");
  char buffer[64];
  double magnitude = std::fabs(d);
  bool plain = magnitude == 0 || (magnitude >= 1e-5 && magnitude < 1e16);
  auto format = plain ? std::chars_format::fixed : std::chars_format::scientific;
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, d, format);
  std::string text(buffer, error == std::errc() ? end : buffer);
  size_t e = text.find('e');
  if (e == std::string::npos) {
    if (text.find('.') == std::string::npos) text += ".0";
    return text;
  }
  // "1e+06" -> "1e+6": no leading zeros in the exponent.
  size_t digits = e + 2;
  while (digits + 1 < text.size() && text[digits] == '0') text.erase(digits, 1);
  return text;
}

std::string json_text(const JsonValue& value, std::string_view key) {
  const JsonValue* field = value.find(key);
  if (!field) return {};
  if (const std::string* s = field->as_string()) return std::string(trim_white_space(*s));
  if (const uint64_t* n = field->as_unsigned()) return std::to_string(*n);
  if (const int64_t* n = field->as_negative()) return std::to_string(*n);
  if (const double* d = field->as_float()) return json_float_text(*d);
  return {};
}

std::optional<int64_t> json_int(const JsonValue& value, std::string_view key) {
  const JsonValue* field = value.find(key);
  if (!field) return std::nullopt;
  if (const uint64_t* n = field->as_unsigned()) {
    return static_cast<int64_t>(std::min<uint64_t>(*n, std::numeric_limits<int64_t>::max()));
  }
  if (const int64_t* n = field->as_negative()) return *n;
  if (const double* d = field->as_float()) return clamp_to_int64(*d);
  if (const std::string* s = field->as_string()) {
    std::optional<double> number = read_decimal(trim_white_space(*s));
    if (!number) return std::nullopt;
    return clamp_to_int64(*number);
  }
  return std::nullopt;
}

std::vector<const JsonValue*> json_values(const JsonValue& object) {
  std::vector<const JsonValue*> values;
  if (const JsonValue::Object* members = object.as_object()) {
    values.reserve(members->size());
    for (const JsonValue::Member& member : *members) values.push_back(&member.value);
  }
  return values;
}

std::vector<const JsonValue*> json_list(const JsonValue& value) {
  if (const JsonValue::Array* elements = value.as_array()) {
    std::vector<const JsonValue*> entries;
    entries.reserve(elements->size());
    for (const JsonValue& element : *elements) entries.push_back(&element);
    return entries;
  }
  return json_values(value);
}
