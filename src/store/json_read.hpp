#pragma once
// The strict reader of the stored forms, on top of simdjson's validating parser: duplicate keys,
// "-0", exact integer ranges, null only where optional, record array forms and the nesting limit of
// the values read into records. Unknown keys are skipped with their (well-formed) values at any depth.
#include <simdjson.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.hpp"

// Thrown inside the record readers and turned into one failure for the whole text by read_document.
struct JsonReadError {
  std::string reason;
};

[[noreturn]] void fail_read(std::string reason);

// Records, lists and enumeration objects read into the program may nest this deep.
constexpr int kMaxReadDepth = 128;

// A value at a position of the document, with the nesting depth of its enclosing read values.
struct JsonElement {
  simdjson::dom::element element;
  int depth = 0;

  bool is_null() const { return element.is_null(); }
  std::string text() const;
  // The same without a copy; valid while the document is.
  std::string_view text_view() const;
  bool boolean() const;
  uint64_t u64() const;
  uint32_t u32() const;
  int64_t i64() const;
  double f64() const;
  std::optional<uint64_t> optional_u64() const;
  std::optional<int64_t> optional_i64() const;
  // The nested value one level deeper; fails past the nesting limit.
  JsonElement child(simdjson::dom::element nested) const;
  // A named enumeration value, written as its name ("Movie") or as a one-key object with a null value
  // ({"Movie": null}): the index of the name in `names`. `what` names the enumeration in failures.
  template <size_t N>
  size_t enumeration(const std::array<std::string_view, N>& names, const char* what) const {
    return enumeration_index(names.data(), N, what);
  }
  size_t enumeration_index(const std::string_view* names, size_t count, const char* what) const;

  // Calls each(JsonElement) for every element of an array value.
  template <class Each>
  void list(Each&& each) const;

  // Reads a record given as an object (keys in any order, unknown ones skipped, none twice) or as an
  // array of its values in key order. on_field(index, JsonElement). `required` has bit i set for each
  // required key; an array must hold at least `min_array_values` values and at most N.
  template <size_t N, class OnField>
  void record(const std::array<std::string_view, N>& keys, uint32_t required, size_t min_array_values,
              OnField&& on_field) const;
};

// Parses `text` strictly (one value, only whitespace after it) and hands the root to read_root, which
// returns the record or throws JsonReadError. Any problem gives one failure. `padded`: the
// simdjson::SIMDJSON_PADDING bytes behind the text are readable, so the parser need not copy it.
template <class T, class ReadRoot>
Result<T> read_document(std::string_view text, ReadRoot&& read_root, bool padded = false);

// --- implementation ---

namespace json_read_detail {
// Parses into `parser`; the returned root stays valid while the parser and `storage` live.
simdjson::error_code parse_strict(std::string_view text, bool padded, simdjson::dom::parser& parser,
                                  std::string& storage, simdjson::dom::element& root);
int field_index(std::string_view key, const std::string_view* keys, size_t count);
}  // namespace json_read_detail

template <class Each>
void JsonElement::list(Each&& each) const {
  simdjson::dom::array array;
  if (element.get_array().get(array)) fail_read("expected an array");
  JsonElement inside = child(element);
  for (simdjson::dom::element value : array) each(JsonElement{value, inside.depth});
}

template <size_t N, class OnField>
void JsonElement::record(const std::array<std::string_view, N>& keys, uint32_t required, size_t min_array_values,
                       OnField&& on_field) const {
  static_assert(N <= 32);
  JsonElement inside = child(element);
  if (element.is_object()) {
    uint32_t seen = 0;
    for (auto field : simdjson::dom::object(element)) {
      int index = json_read_detail::field_index(field.key, keys.data(), N);
      if (index < 0) continue;
      uint32_t bit = 1u << index;
      if (seen & bit) fail_read("repeated key");
      seen |= bit;
      on_field(index, JsonElement{field.value, inside.depth});
    }
    if ((seen & required) != required) fail_read("missing key");
    return;
  }
  if (!element.is_array()) fail_read("expected a record");
  size_t count = 0;
  for (simdjson::dom::element value : simdjson::dom::array(element)) {
    if (count >= N) fail_read("too many values");
    on_field(static_cast<int>(count), JsonElement{value, inside.depth});
    ++count;
  }
  if (count < min_array_values) fail_read("too few values");
}

template <class T, class ReadRoot>
Result<T> read_document(std::string_view text, ReadRoot&& read_root, bool padded) {
  simdjson::dom::parser parser;
  std::string storage;
  simdjson::dom::element root;
  if (auto error = json_read_detail::parse_strict(text, padded, parser, storage, root))
    return Result<T>::failure(simdjson::error_message(error));
  try {
    return Result<T>(read_root(JsonElement{root, 0}));
  } catch (const JsonReadError& error) {
    return Result<T>::failure(error.reason);
  }
}
