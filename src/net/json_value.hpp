#pragma once
// JSON values of provider, pairing and update answers. Object members are kept ordered by key (keys
// compared as byte strings; a repeated key keeps its last value) and numbers keep their kind.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "net/body_buffer.hpp"
#include "net/memory_budget.hpp"

// Bytes the parser may read past the end of a text: a text with this much spare capacity is read where
// it lies, without a copy.
inline constexpr size_t kJsonPadding = 64;

// The parser's memory for reading a list entry of up to about 20 KB (ordinary ones have a few hundred
// bytes). Every document has this much beside its budget, so that it is read even when its budget has
// nothing else left; only reading that needs more takes from the budget.
inline constexpr size_t kJsonEntryReadingMemory = 128 << 10;

class JsonReading;

class JsonValue {
 public:
  enum class Type : uint8_t { Null, Bool, Unsigned, Negative, Float, String, Array, Object };
  struct Member;
  using Array = std::vector<JsonValue>;
  using Object = std::vector<Member>;  // ascending by key, no key twice

  JsonValue() = default;
  static JsonValue boolean(bool b);
  static JsonValue unsigned_number(uint64_t n);
  static JsonValue negative_number(int64_t n);  // n < 0
  static JsonValue float_number(double d);
  static JsonValue string(std::string s);
  static JsonValue array(Array elements);
  // Members in document order; sorted here, a repeated key keeping its last value.
  static JsonValue object(std::vector<Member> members);

  Type type() const { return static_cast<Type>(data_.index()); }
  bool is_null() const { return type() == Type::Null; }
  bool is_object() const { return type() == Type::Object; }
  bool is_array() const { return type() == Type::Array; }

  // The member named `key`, or nullptr when this is no object or has no such member.
  const JsonValue* find(std::string_view key) const;

  // Typed access; each returns nullptr when the value has another type.
  const uint64_t* as_unsigned() const { return std::get_if<uint64_t>(&data_); }
  const int64_t* as_negative() const { return std::get_if<int64_t>(&data_); }
  const double* as_float() const { return std::get_if<double>(&data_); }
  const std::string* as_string() const { return std::get_if<std::string>(&data_); }
  const Array* as_array() const { return std::get_if<Array>(&data_); }
  const Object* as_object() const { return std::get_if<Object>(&data_); }

 private:
  std::variant<std::monostate, bool, uint64_t, int64_t, double, std::string, Array, Object> data_;
};

struct JsonValue::Member {
  std::string key;
  JsonValue value;
};

// One JSON text, checked whole and kept as it came. Its outermost list is walked entry by entry, each
// entry read when it is visited, so that a large answer is held about once: its text, and the items
// its caller builds from it.
class JsonDocument {
 public:
  JsonDocument(JsonDocument&&) noexcept;
  JsonDocument& operator=(JsonDocument&&) noexcept;
  ~JsonDocument();

  // Reads `text` as one JSON value: UTF-8, only JSON white space after it, nesting at most 128 deep.
  // With a budget, the text (its padding aside), the member table of an outermost object and the
  // parser's working memory beyond `kJsonEntryReadingMemory` (as much as its longest list entry needs)
  // are taken from it and held for as long as the document lives; a text for which the budget has not
  // that much left is refused for memory, which the reading tells apart from a text that is not JSON.
  static JsonReading parse(std::string text, std::shared_ptr<MemoryBudget> budget = nullptr);
  // The same for a received body, whose bytes `held` already covers.
  static JsonReading parse(BodyBuffer text, BudgetShare held);

  // The whole document as a value.
  JsonValue value() const;

  // The document read as a list: an array gives its elements in order, an object its values in
  // ascending key order, anything else nothing. `visit` gets each entry, built alone.
  void for_each_list_entry(const std::function<void(const JsonValue&)>& visit) const;

  // How many entries `for_each_list_entry` will visit at most (for reserving).
  size_t list_size_hint() const;

 private:
  struct Impl;
  explicit JsonDocument(std::unique_ptr<Impl> impl);
  static JsonReading read(std::unique_ptr<Impl> impl, BudgetShare held);
  std::unique_ptr<Impl> impl_;
};

// A text read as a `JsonDocument`, or why it was not: it is not one JSON value, or its budget refused
// the memory its reading needs (the text may well be JSON then).
class JsonReading {
 public:
  JsonReading(JsonDocument document) : document_(std::move(document)) {}  // NOLINT: implicit on purpose
  static JsonReading not_json() { return JsonReading(); }
  static JsonReading refused(MemoryShortfall shortfall);

  explicit operator bool() const { return document_.has_value(); }
  JsonDocument& operator*() { return *document_; }
  const JsonDocument* operator->() const { return &*document_; }
  // Why the memory was refused; nothing when the text was read, or is not JSON.
  std::optional<MemoryShortfall> shortfall() const { return shortfall_; }

 private:
  JsonReading() = default;
  std::optional<JsonDocument> document_;
  std::optional<MemoryShortfall> shortfall_;
};

// An upper bound of the memory the parser takes to read `text`, beyond the text and its padding: its
// index of structural characters, its tape and its copy of the strings. It is counted from the bytes
// that can start or end a token, so that a list of tiny values (many tokens per byte) is judged by what
// it costs and a list of long entries is not judged by the worst case.
uint64_t json_parse_memory(std::string_view text);

// `text` parsed by the rules of `JsonDocument::parse`, as a value; nothing when it does not parse.
std::optional<JsonValue> parse_json(std::string text);

// The text of member `key` of `value`: a string trimmed of white space at both ends, a number in its
// decimal form ("7", "-3", "7.5", "8.0"), anything else (or no such member, or no object) "".
std::string json_text(const JsonValue& value, std::string_view key);

// Member `key` of `value` as a signed 64-bit integer: integers as they are (clamped), floats and numeric
// strings truncated toward zero and clamped; absent for anything else.
std::optional<int64_t> json_int(const JsonValue& value, std::string_view key);

// The values of an object in ascending order of their keys; empty for anything else.
std::vector<const JsonValue*> json_values(const JsonValue& object);

// A provider answer read as a list: an array's elements, an object's values in key order, else nothing.
std::vector<const JsonValue*> json_list(const JsonValue& value);

// The decimal text of a float as the JSON writer prints it: shortest round-trip form, always with a
// fraction or an exponent.
std::string json_float_text(double d);
