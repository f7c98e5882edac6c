#include "net/json_value.hpp"

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <variant>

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

namespace {

static_assert(kJsonPadding >= simdjson::SIMDJSON_PADDING);

// A part of the text: [begin, end).
struct Span {
  size_t begin = 0;
  size_t end = 0;
};

// A member of an outermost object: its key (read) and where its value lies.
struct Member {
  std::string key;
  Span value;
};

bool is_json_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

size_t skip_space(std::string_view text, size_t at) {
  while (at < text.size() && is_json_space(text[at])) ++at;
  return at;
}

// Just past the closing quote of the string whose opening quote is at `at`; npos when it never closes.
size_t string_end(std::string_view text, size_t at) {
  for (size_t i = at + 1; i < text.size(); i += text[i] == '\\' ? 2 : 1) {
    if (text[i] == '"') return i + 1;
  }
  return std::string_view::npos;
}

// Just past the value that starts at `at`, found by its brackets and quotes alone (the parser checks
// the rest); npos when it has no end.
size_t value_end(std::string_view text, size_t at) {
  constexpr size_t npos = std::string_view::npos;
  const char first = text[at];
  if (first == '"') return string_end(text, at);
  if (first == '[' || first == '{') {
    size_t depth = 0;
    for (size_t i = at; i < text.size(); ++i) {
      switch (text[i]) {
        case '"':
          i = string_end(text, i);
          if (i == npos) return npos;
          --i;
          break;
        case '[':
        case '{':
          ++depth;
          break;
        case ']':
        case '}':
          if (--depth == 0) return i + 1;
          break;
        default:
          break;
      }
    }
    return npos;
  }
  size_t i = at;
  while (i < text.size() && !is_json_space(text[i]) && text[i] != ',' && text[i] != ']' && text[i] != '}') ++i;
  return i == at ? npos : i;
}

// Calls `entry(key, value)` for every member of the outermost array or object of `text` (whose first
// byte after white space is "[" or "{") in order; `key` is the span of an object member's key, quotes
// included, and empty in an array. False when the text around the members is not JSON or `entry`
// returns false.
template <class Entry>
bool walk_outer(std::string_view text, Entry&& entry) {
  size_t at = skip_space(text, 0);
  const char open = text[at];
  const char close = open == '[' ? ']' : '}';
  at = skip_space(text, at + 1);
  if (at < text.size() && text[at] == close) return skip_space(text, at + 1) == text.size();
  for (;;) {
    Span key;
    if (open == '{') {
      if (at >= text.size() || text[at] != '"') return false;
      key = {at, string_end(text, at)};
      if (key.end == std::string_view::npos) return false;
      at = skip_space(text, key.end);
      if (at >= text.size() || text[at] != ':') return false;
      at = skip_space(text, at + 1);
    }
    if (at >= text.size()) return false;
    const Span value{at, value_end(text, at)};
    if (value.end == std::string_view::npos || !entry(key, value)) return false;
    at = skip_space(text, value.end);
    if (at >= text.size()) return false;
    if (text[at] == close) return skip_space(text, at + 1) == text.size();
    if (text[at] != ',') return false;
    at = skip_space(text, at + 1);
  }
}

// Memory the parser takes whatever the text: its depth stacks and the pages its buffers start on.
constexpr uint64_t kParserFixedMemory = 64 << 10;

// What `json_parse_memory` can give at most for a text of `length` bytes (its buffers' whole size).
uint64_t json_parse_memory_at_most(uint64_t length) {
  const uint64_t slots = (length + 63) / 64 * 64 + 9;
  return 4 * slots + 8 * (slots + 64) + 5 * length / 3 + 2 * 64 + kParserFixedMemory;
}

}  // namespace

// The text stays where it was received; the parser reads one member of its outermost list at a time,
// so that its working memory is that of the longest member, not of the whole text (a tape of a list
// takes about twice the list's text).
struct JsonDocument::Impl {
  std::variant<std::string, BodyBuffer> owner;  // the text, with the parser's padding after it
  std::string_view text;
  enum class Outer { Array, Object, Other } outer = Outer::Other;
  size_t entries = 0;            // members of the outermost array or object
  std::vector<Member> members;   // an outermost object's members, ascending by key, a later one first
  BudgetShare held;              // the text and the members
  BudgetShare working;           // the parser's memory beyond its free room, as its longest piece needed
  std::optional<MemoryShortfall> shortfall;  // set when the budget refused what the reading needed
  simdjson::dom::parser parser;

  // Parses one piece of the text (a member's value or key, or the whole text) where it lies: the bytes
  // after it are readable, the text's padding at the end. The element is valid until the next piece.
  std::optional<simdjson::dom::element> parse_piece(Span piece, size_t max_depth);
  bool make_room(std::string_view piece);
  // Lets the parser use `bytes` in all; false, noting why, when the budget refuses them.
  bool grow_working(uint64_t bytes);
  // Holds `bytes` more beside the text; false, noting why, when the budget refuses them.
  bool hold_more(uint64_t bytes);
  // A refusal for memory the system, not the budget, refused: alone, with the others' memory given
  // back, it may well be granted.
  void note_system_refusal() { shortfall = MemoryShortfall::CrowdedOut; }
};

bool JsonDocument::Impl::make_room(std::string_view piece) {
  if (!working.bounded() || json_parse_memory_at_most(piece.size()) <= kJsonEntryReadingMemory + working.held()) {
    return true;
  }
  return grow_working(json_parse_memory(piece));
}

bool JsonDocument::Impl::grow_working(uint64_t bytes) {
  const uint64_t beyond_free_room = bytes > kJsonEntryReadingMemory ? bytes - kJsonEntryReadingMemory : 0;
  if (beyond_free_room <= working.held() || working.resize(beyond_free_room)) return true;
  shortfall = working.shortfall_for(held.held() + beyond_free_room);
  return false;
}

bool JsonDocument::Impl::hold_more(uint64_t bytes) {
  if (held.resize(held.held() + bytes)) return true;
  shortfall = held.shortfall_for(held.held() + bytes + working.held());
  return false;
}

std::optional<simdjson::dom::element> JsonDocument::Impl::parse_piece(Span span, size_t max_depth) {
  std::string_view piece = text.substr(span.begin, span.end - span.begin);
  if (!make_room(piece)) return std::nullopt;
  if (piece.size() > parser.capacity() || parser.max_depth() != max_depth) {
    if (parser.allocate(std::max<size_t>({piece.size(), parser.capacity(), 64}), max_depth) != simdjson::SUCCESS) {
      note_system_refusal();
      return std::nullopt;
    }
  }
  auto parsed = parser.parse(piece.data(), piece.size(), false);
  if (parsed.error() == simdjson::NUMBER_ERROR) {
    // The parser refuses integers beyond 64 bits, which providers do send; with a ".0" ending they are
    // read as floats, and the field readers treat them as numbers that do not fit. Such a number has at
    // least twenty characters, so the piece grows by a tenth at most; its longer strings may take that
    // much more in the parser.
    const uint64_t room = piece.size() + piece.size() / 9 + 2 * kJsonPadding;
    if (working.bounded() && !grow_working(json_parse_memory(piece) + 2 * room)) return std::nullopt;
    std::string rewritten;
    rewritten.reserve(room);
    if (add_fraction_to_integers(piece, rewritten, IntegerRewrite::BeyondSixtyFourBits)) {
      const size_t length = rewritten.size();
      rewritten.resize(length + kJsonPadding, '\0');
      if (length > parser.capacity() &&
          parser.allocate(std::max<size_t>(length, parser.capacity()), max_depth) != simdjson::SUCCESS) {
        note_system_refusal();
        return std::nullopt;
      }
      parsed = parser.parse(rewritten.data(), length, false);  // it keeps its own copy of what it read
    }
  }
  if (parsed.error() != simdjson::SUCCESS) return std::nullopt;
  return parsed.value_unsafe();
}

JsonDocument::JsonDocument(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;
JsonDocument::~JsonDocument() = default;

namespace {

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

JsonReading JsonReading::refused(MemoryShortfall shortfall) {
  JsonReading reading;
  reading.shortfall_ = shortfall;
  return reading;
}

JsonReading JsonDocument::parse(std::string text, std::shared_ptr<MemoryBudget> budget) {
  BudgetShare held(std::move(budget));
  text = padded(std::move(text));
  // The text's buffer counts, all but its padding.
  const uint64_t text_bytes = text.capacity() - kJsonPadding;
  if (!held.resize(text_bytes)) return JsonReading::refused(held.shortfall_for(text_bytes));
  const size_t length = text.size() - kJsonPadding;
  auto impl = std::make_unique<Impl>();
  impl->owner = std::move(text);
  impl->text = std::string_view(std::get<std::string>(impl->owner)).substr(0, length);
  return read(std::move(impl), std::move(held));
}

JsonReading JsonDocument::parse(BodyBuffer text, BudgetShare held) {
  if (!text.reserve(text.size() + kJsonPadding)) return JsonReading::refused(MemoryShortfall::CrowdedOut);
  const uint64_t text_bytes = std::max<uint64_t>(held.held(), text.size());
  if (!held.resize(text_bytes)) return JsonReading::refused(held.shortfall_for(text_bytes));
  auto impl = std::make_unique<Impl>();
  impl->text = text.view();
  impl->owner = std::move(text);
  return read(std::move(impl), std::move(held));
}

JsonReading JsonDocument::read(std::unique_ptr<Impl> impl, BudgetShare held) {
  impl->working = BudgetShare(held.budget());
  impl->held = std::move(held);
  Impl& doc = *impl;
  const auto refusal = [&doc] {
    return doc.shortfall ? JsonReading::refused(*doc.shortfall) : JsonReading::not_json();
  };
  const size_t first = skip_space(doc.text, 0);
  if (first == doc.text.size() || (doc.text[first] != '[' && doc.text[first] != '{')) {
    doc.outer = Impl::Outer::Other;
    if (!doc.parse_piece({0, doc.text.size()}, kMaxDepth)) return refusal();
    return JsonDocument(std::move(impl));
  }
  doc.outer = doc.text[first] == '[' ? Impl::Outer::Array : Impl::Outer::Object;
  // Every member is read once here, so that a document that is made is whole JSON.
  const bool whole = walk_outer(doc.text, [&doc](Span key, Span value) {
    ++doc.entries;
    if (!doc.parse_piece(value, kMaxDepth - 1)) return false;
    if (doc.outer == Impl::Outer::Array) return true;
    std::optional<simdjson::dom::element> name = doc.parse_piece(key, kMaxDepth - 1);
    if (!name) return false;
    doc.members.push_back({std::string(name->get_string().value_unsafe()), value});
    return true;
  });
  if (!whole) return refusal();
  // Ascending by key; of a repeated key the later member comes first, and it is the one that counts.
  std::stable_sort(doc.members.begin(), doc.members.end(), [](const Member& a, const Member& b) { return a.key < b.key; });
  for (size_t i = 0; i + 1 < doc.members.size();) {
    size_t same = i + 1;
    while (same < doc.members.size() && doc.members[same].key == doc.members[i].key) ++same;
    std::swap(doc.members[i], doc.members[same - 1]);
    i = same;
  }
  uint64_t members_memory = doc.members.capacity() * sizeof(Member);
  for (const Member& member : doc.members) members_memory += member.key.capacity() + 1;
  if (!doc.hold_more(members_memory)) return refusal();
  return JsonDocument(std::move(impl));
}

JsonValue JsonDocument::value() const {
  Impl& doc = *impl_;
  if (doc.outer == Impl::Outer::Other) {
    std::optional<simdjson::dom::element> root = doc.parse_piece({0, doc.text.size()}, kMaxDepth);
    return root ? from_element(*root) : JsonValue();
  }
  if (doc.outer == Impl::Outer::Array) {
    JsonValue::Array elements;
    elements.reserve(doc.entries);
    for_each_list_entry([&elements](const JsonValue& entry) { elements.push_back(entry); });
    return JsonValue::array(std::move(elements));
  }
  std::vector<JsonValue::Member> members;
  members.reserve(doc.members.size());
  for (size_t i = 0; i < doc.members.size(); ++i) {
    if (i > 0 && doc.members[i - 1].key == doc.members[i].key) continue;
    std::optional<simdjson::dom::element> value = doc.parse_piece(doc.members[i].value, kMaxDepth - 1);
    members.push_back({doc.members[i].key, value ? from_element(*value) : JsonValue()});
  }
  return JsonValue::object(std::move(members));
}

void JsonDocument::for_each_list_entry(const std::function<void(const JsonValue&)>& visit) const {
  Impl& doc = *impl_;
  if (doc.outer == Impl::Outer::Array) {
    walk_outer(doc.text, [&](Span, Span value) {
      std::optional<simdjson::dom::element> entry = doc.parse_piece(value, kMaxDepth - 1);
      if (entry) visit(from_element(*entry));
      return true;
    });
    return;
  }
  for (size_t i = 0; i < doc.members.size(); ++i) {
    if (i > 0 && doc.members[i - 1].key == doc.members[i].key) continue;  // the later one came first
    std::optional<simdjson::dom::element> entry = doc.parse_piece(doc.members[i].value, kMaxDepth - 1);
    if (entry) visit(from_element(*entry));
  }
}

size_t JsonDocument::list_size_hint() const { return impl_->entries; }

std::optional<JsonValue> parse_json(std::string text) {
  JsonReading document = JsonDocument::parse(std::move(text));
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
