#include "store/catalog_reader.hpp"

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <optional>
#include <span>
#include <unordered_map>

#include "platform/huge_pages.hpp"
#include "store/catalog_json.hpp"
#include "store/item_bounds.hpp"
#include "store/search_key.hpp"
#include "text/entry_text.hpp"

namespace ondemand = simdjson::ondemand;

struct CatalogReader::Parser {
  ondemand::parser parser;
};

namespace {

// Items are parsed in runs of about this many bytes: the parser's index of one run stays small and in
// the processor's caches, where an index of the whole text would be several times its size.
constexpr size_t kRunBytes = size_t{1} << 20;
// Room for a run and the item that ends it, so that the parser is sized once.
constexpr size_t kParserBytes = 2 * kRunBytes;

constexpr const auto& kItemKeys = kItemJsonKeys;
constexpr uint32_t kRequiredItemKeys = 0b111;

// The written form: the sections in order, each with its items, groups and counts, and the time.
constexpr std::string_view kLiveStart = R"({"live":)";
constexpr std::string_view kItemsStart = R"({"items":[)";
constexpr std::string_view kGroupsAfterItems = R"(],"groups":[)";
constexpr std::array<std::string_view, 3> kAfterSection = {R"(]},"movies":)", R"(]},"series":)",
                                                            R"(]},"fetched_at":)"};
// Between two items of a run: in a well-formed text this quote can only open a key, so the bytes are
// never inside a string.
constexpr std::string_view kItemBoundary = R"(},{"key":")";

// Swaps one byte of the text while a piece of it is parsed as a document of its own.
class ByteSwap {
 public:
  ByteSwap(std::span<char> text, size_t at, char value) : text_(text), at_(at), old_(text[at]) { text_[at_] = value; }
  ~ByteSwap() { text_[at_] = old_; }
  ByteSwap(const ByteSwap&) = delete;
  ByteSwap& operator=(const ByteSwap&) = delete;

 private:
  std::span<char> text_;
  size_t at_;
  char old_;
};

// The number in `text` when it is exactly an integer as JSON writes it (no "-0", no leading zero).
std::optional<int64_t> exact_integer(std::string_view text) {
  const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
  if (digits.empty() || (digits.size() > 1 && digits[0] == '0') || text == "-0") return std::nullopt;
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The written form, read into a catalogue; nothing when the text is anything else (the strict reader
// then decides). Every value read is checked as the strict reader checks it.
class WrittenFormRead {
 public:
  // `capacity`: the readable bytes from the text's start, at least the parser's padding beyond its end.
  // `release`: the memory of the text already read goes back to the system as the items are read, and
  // the text is lost (also when it turns out not to be in the written form).
  WrittenFormRead(ondemand::parser& parser, std::span<char> text, size_t capacity, bool release)
      : parser_(parser), text_(text), capacity_(capacity), release_(release) {
    const size_t parser_bytes = std::min(text.size(), kParserBytes);
    // A failure here shows again, as an error, when the first piece is parsed.
    if (parser_.capacity() < parser_bytes) [[maybe_unused]] const auto failed = parser_.allocate(parser_bytes);
  }

  std::optional<Catalog> run() {
    Catalog catalog;
    if (!expect(kLiveStart) || !section(catalog.live, kAfterSection[0]) || !section(catalog.movies, kAfterSection[1]) ||
        !section(catalog.series, kAfterSection[2])) {
      return std::nullopt;
    }
    if (text_.empty() || text_.back() != '}' || cursor_ >= text_.size()) return std::nullopt;
    const auto fetched_at = exact_integer(view().substr(cursor_, text_.size() - 1 - cursor_));
    if (!fetched_at) return std::nullopt;
    catalog.fetched_at = *fetched_at;
    return catalog;
  }

 private:
  std::string_view view() const { return {text_.data(), text_.size()}; }

  bool expect(std::string_view literal) {
    if (view().substr(cursor_, literal.size()) != literal) return false;
    cursor_ += literal.size();
    return true;
  }

  size_t find(std::string_view literal, size_t from) const { return view().find(literal, from); }

  // One section from the cursor up to and including `after`: the groups and counts first, so that the
  // item list is allocated once at its size, then the items run by run.
  bool section(Section& section, std::string_view after) {
    if (!expect(kItemsStart)) return false;
    const size_t items_begin = cursor_;
    const size_t items_end = text_[items_begin] == ']' ? items_begin : find(kGroupsAfterItems, items_begin);
    if (items_end == std::string::npos || view().compare(items_end, kGroupsAfterItems.size(), kGroupsAfterItems) != 0 ||
        (items_end > items_begin && text_[items_end - 1] != '}')) {
      return false;
    }
    const size_t groups_begin = items_end + 1;  // the comma before "groups"
    const size_t section_end = find(after, groups_begin);
    if (section_end == std::string::npos) return false;
    if (!groups_and_counts(section, groups_begin, section_end + 2)) return false;
    uint64_t counted = 0;
    for (uint64_t count : section.counts) counted += count;
    // Only a hint: the counts of a damaged text may say anything, an item takes at least 30 bytes.
    reserve_in_huge_pages(section.items, std::min<uint64_t>(counted, (items_end - items_begin) / 30 + 1));
    if (!items(section.items, items_begin, items_end)) return false;
    cursor_ = section_end + after.size();
    return true;
  }

  // `{"groups":[…],"counts":[…]}` made of the bytes from the comma before "groups" to the section's end.
  bool groups_and_counts(Section& section, size_t begin, size_t end) {
    ByteSwap open(text_, begin, '{');
    ondemand::document document;
    if (iterate(begin, end).get(document)) return false;
    ondemand::object object;
    if (document.get_object().get(object)) return false;
    uint32_t seen = 0;
    for (auto field_result : object) {
      ondemand::field field;
      if (std::move(field_result).get(field)) return false;
      const int index = field.key().unsafe_is_equal("groups") ? 0 : field.key().unsafe_is_equal("counts") ? 1 : -1;
      if (index < 0 || (seen & (1u << index))) return false;
      seen |= 1u << index;
      if (!(index == 0 ? groups(field.value(), section.groups) : counts(field.value(), section.counts))) return false;
    }
    return seen == 0b11 && at_end(document);
  }

  bool groups(ondemand::value& value, std::vector<std::string>& out) {
    ondemand::array array;
    if (value.get_array().get(array)) return false;
    for (auto element : array) {
      std::string_view text;
      if (element.get_string().get(text)) return false;
      out.push_back(text.size() > kLongestEntryText ? entry_text(text) : std::string(text));
    }
    return true;
  }

  static bool counts(ondemand::value& value, std::vector<uint64_t>& out) {
    ondemand::array array;
    if (value.get_array().get(array)) return false;
    for (auto element : array) {
      uint64_t count = 0;
      if (element.get_uint64().get(count)) return false;
      out.push_back(count);
    }
    return true;
  }

  // The items between `begin` (after the list's '[') and `end` (its ']'), each run parsed as a list of
  // its own between the bytes around it turned into brackets.
  bool items(std::vector<Item>& out, size_t begin, size_t end) {
    while (begin < end) {
      size_t run_end = end;
      if (end - begin > kRunBytes) {
        const size_t boundary = find(kItemBoundary, begin + kRunBytes);
        if (boundary != std::string::npos && boundary < end) run_end = boundary + 1;
      }
      ByteSwap open(text_, begin - 1, '[');
      ByteSwap close(text_, run_end, ']');
      if (!item_run(out, begin - 1, run_end + 1)) return false;
      begin = run_end + 1;
      if (release_) release_pages(text_.data(), begin - 1);
    }
    return true;
  }

  bool item_run(std::vector<Item>& out, size_t begin, size_t end) {
    ondemand::document document;
    if (iterate(begin, end).get(document)) return false;
    ondemand::array array;
    if (document.get_array().get(array)) return false;
    for (auto element : array) {
      ondemand::object object;
      if (element.get_object().get(object) || !item(object, out.emplace_back())) return false;
    }
    return at_end(document);
  }

  bool item(ondemand::object& object, Item& item) {
    uint32_t seen = 0;
    for (auto field_result : object) {
      ondemand::field field;
      if (std::move(field_result).get(field)) return false;
      const int index = key_index(field.key(), std::countr_one(seen));
      if (index < 0 || (seen & (1u << index))) return false;
      seen |= 1u << index;
      if (!item_field(index, field.value(), item)) return false;
    }
    if ((seen & kRequiredItemKeys) != kRequiredItemKeys) return false;
    bound_item_texts(item);  // a file of an older version may hold megabytes in a name
    item.search_key = search_keys_.key_of(item.name, texts_);
    return true;
  }

  // The index of the key, tried first at `expected` (the keys come in written order).
  static int key_index(ondemand::raw_json_string key, int expected) {
    if (expected < static_cast<int>(kItemKeys.size()) && key.unsafe_is_equal(kItemKeys[expected])) return expected;
    for (size_t i = 0; i < kItemKeys.size(); ++i)
      if (key.unsafe_is_equal(kItemKeys[i])) return static_cast<int>(i);
    return -1;
  }

  bool item_field(int index, ondemand::value& value, Item& item) {
    switch (index) {
      case 0: return text(value, item.key);
      case 1: return kind(value, item.kind);
      case 2: return text(value, item.name);
      case 3: return text(value, item.logo);
      case 4: return group(value, item.group);
      case 5: return text(value, item.url, &item.key);  // an address that is also the key: one copy
      case 6: return optional_u64(value, item.stream_id);
      case 7: return optional_u64(value, item.series_id);
      case 8: return text(value, item.rating);
      case 9: return text(value, item.year);
      case 10: return text(value, item.plot);
      case 11: {
        uint64_t number = 0;
        if (value.get_uint64().get(number) || number > UINT32_MAX) return false;
        item.number = static_cast<uint32_t>(number);
        return true;
      }
    }
    return false;
  }

  // A string without escapes is read from the text itself; one with escapes is decoded by the parser.
  static bool string_of(ondemand::value& value, std::string_view& out) {
    std::string_view token = value.raw_json_token();
    while (!token.empty() && (token.back() == ' ' || token.back() == '\n' || token.back() == '\r' || token.back() == '\t'))
      token.remove_suffix(1);
    if (token.size() >= 2 && token.front() == '"' && token.back() == '"') {
      const std::string_view inside = token.substr(1, token.size() - 2);
      if (!std::memchr(inside.data(), '\\', inside.size()) && !std::memchr(inside.data(), '"', inside.size())) {
        ondemand::raw_json_string consumed;
        if (value.get_raw_json_string().get(consumed)) return false;
        out = inside;
        return true;
      }
    }
    return !value.get_string().get(out);
  }

  // A string equal to `same` takes that text instead of a copy: the key comes before the address, so an
  // address that repeats the key is never placed among the catalogue's texts.
  bool text(ondemand::value& value, SharedText& out, const SharedText* same = nullptr) {
    std::string_view read;
    if (!string_of(value, read)) return false;
    out = same && *same == read ? *same : texts_.make(read);
    return true;
  }

  // The items of one group share its text, as the import makes them.
  bool group(ondemand::value& value, SharedText& out) {
    std::string_view read;
    if (!string_of(value, read)) return false;
    std::string cut;  // as the section's group names are cut
    if (read.size() > kLongestEntryText) read = cut = entry_text(read);
    if (auto found = groups_.find(read); found != groups_.end()) {
      out = found->second;
    } else {
      out = texts_.make(read);
      groups_.emplace(out.view(), out);  // keyed by the kept text, not by the file's
    }
    return true;
  }

  static bool kind(ondemand::value& value, Kind& out) {
    std::string_view name;
    if (value.get_string().get(name)) return false;
    if (name == "Live") out = Kind::Live;
    else if (name == "Movie") out = Kind::Movie;
    else if (name == "Series") out = Kind::Series;
    else return false;
    return true;
  }

  static bool optional_u64(ondemand::value& value, std::optional<uint64_t>& out) {
    bool null = false;
    if (value.is_null().get(null)) return false;
    if (null) {
      out.reset();
      return true;
    }
    uint64_t number = 0;
    if (value.get_uint64().get(number)) return false;
    out = number;
    return true;
  }

  simdjson::simdjson_result<ondemand::document> iterate(size_t begin, size_t end) {
    return parser_.iterate(text_.data() + begin, end - begin, capacity_ - begin);
  }

  // Whether the whole piece was read: nothing follows the value.
  static bool at_end(ondemand::document& document) {
    return document.current_location().error() == simdjson::OUT_OF_BOUNDS;
  }

  ondemand::parser& parser_;
  std::span<char> text_;
  size_t capacity_;
  bool release_ = false;
  size_t cursor_ = 0;
  TextArena texts_;
  SearchKeyMaker search_keys_;
  std::unordered_map<std::string_view, SharedText> groups_;  // keys are views into their own texts
};

}  // namespace

CatalogReader::CatalogReader() : parser_(std::make_unique<Parser>()) {}
CatalogReader::~CatalogReader() = default;

std::optional<Catalog> CatalogReader::read_written_form(std::span<char> text, size_t capacity) {
  return WrittenFormRead(parser_->parser, text, capacity, true).run();
}

Result<Catalog> CatalogReader::read(std::string& text) {
  if (text.capacity() - text.size() < simdjson::SIMDJSON_PADDING) text.reserve(text.size() + simdjson::SIMDJSON_PADDING);
  if (auto catalog = WrittenFormRead(parser_->parser, std::span<char>(text), text.capacity(), false).run())
    return std::move(*catalog);
  Result<Catalog> catalog = catalog_from_padded_json(text);
  if (catalog) {
    for (Section* section : {&catalog.value().live, &catalog.value().movies, &catalog.value().series})
      bound_section_texts(*section);
    catalog.value().fill_search_keys();
  }
  return catalog;
}
