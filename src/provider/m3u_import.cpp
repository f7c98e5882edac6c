#include "provider/m3u_import.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/huge_pages.hpp"
#include "store/search_key.hpp"
#include "text/ascii_case.hpp"
#include "text/entry_text.hpp"
#include "text/white_space.hpp"

namespace {

constexpr std::string_view kExtinf = "#EXTINF";
constexpr std::string_view kExtgrp = "#EXTGRP:";
constexpr std::string_view kUncategorized = "Uncategorized";

// What the last "#EXTINF" line said, waiting for its address line. Views into the playlist text.
struct PendingEntry {
  std::string_view title;
  std::string_view logo;
  std::string_view group;
  std::string_view tvg_name;
};

// The kind an address's path names, ASCII case ignored: Movie when "/movie/" occurs anywhere in it, else
// Series when "/series/" does. One pass over its slashes: every address of a playlist is read this way.
std::optional<Kind> kind_named_by_path(std::string_view address) {
  constexpr std::string_view kMovie = "/movie/", kSeries = "/series/";
  const char* data = address.data();
  bool series = false;
  for (size_t pos = 0; pos + kMovie.size() <= address.size(); ++pos) {
    const void* slash = std::memchr(data + pos, '/', address.size() - pos);
    if (!slash) break;
    pos = static_cast<size_t>(static_cast<const char*>(slash) - data);
    const std::string_view rest = address.substr(pos);
    if (starts_with_ascii_nocase(rest, kMovie)) return Kind::Movie;
    if (starts_with_ascii_nocase(rest, kSeries)) series = true;
  }
  if (series) return Kind::Series;
  return std::nullopt;
}

bool is_key_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// The position of the first comma outside double quotes in `text`, jumping from quote to quote; npos
// when there is none (also when a quote is left open before any such comma). A comma found once is kept
// until a quoted value reaches past it, so that every character is read once even when the title comma
// lies far behind many quoted values.
size_t title_comma(std::string_view text) {
  size_t from = 0;
  size_t comma = text.find(',');
  while (comma != std::string_view::npos) {
    const void* quote = std::memchr(text.data() + from, '"', comma - from);
    if (!quote) return comma;
    const size_t close = text.find('"', static_cast<size_t>(static_cast<const char*>(quote) - text.data()) + 1);
    if (close == std::string_view::npos) return close;
    from = close + 1;
    if (comma < from) comma = text.find(',', from);
  }
  return comma;
}

// Title and attributes of an "#EXTINF" line; `rest` is the text after "#EXTINF".
PendingEntry read_extinf(std::string_view rest) {
  PendingEntry entry;
  std::string_view region = rest;
  if (const size_t comma = title_comma(rest); comma != std::string_view::npos) {
    entry.title = trim_white_space(rest.substr(comma + 1));
    region = rest.substr(0, comma);
  }
  size_t pos = 0;
  while (true) {
    const size_t eq = region.find("=\"", pos);
    if (eq == std::string_view::npos) break;
    size_t key_start = eq;
    while (key_start > 0 && is_key_char(region[key_start - 1])) --key_start;
    const size_t value_start = eq + 2;
    const size_t close = region.find('"', value_start);
    if (close == std::string_view::npos) break;  // unterminated value: keep what was read so far
    const std::string_view key = region.substr(key_start, eq - key_start);
    const std::string_view value = trim_white_space(region.substr(value_start, close - value_start));
    if (equals_ascii_nocase(key, "group-title")) entry.group = value;
    else if (equals_ascii_nocase(key, "tvg-logo") || equals_ascii_nocase(key, "logo")) entry.logo = value;
    else if (equals_ascii_nocase(key, "tvg-name")) entry.tvg_name = value;
    pos = close + 1;
  }
  return entry;
}

std::string_view before_query_or_fragment(std::string_view address) {
  return address.substr(0, address.find_first_of("?#"));
}

bool group_names_series(std::string_view lower_group) {
  // "series" contains "serie", so two searches cover the three words.
  return lower_group.find("serie") != std::string::npos || lower_group.find("s\xC3\xA9rie") != std::string::npos;
}

bool has_video_ending(std::string_view address) {
  const std::string_view path = before_query_or_fragment(address);
  static constexpr std::array<std::string_view, 6> kVideoEndings = {".mp4", ".mkv", ".avi",
                                                                   ".mov", ".m4v", ".wmv"};
  if (path.size() < 4) return false;
  for (std::string_view ending : kVideoEndings)
    if (ends_with_ascii_nocase(path, ending)) return true;
  return false;
}

// The name made from the address when the entry gives none: its last path piece without extension,
// written into `out`.
std::string_view name_from_address(std::string_view address, std::string& out) {
  std::string_view path = before_query_or_fragment(address);
  while (!path.empty() && path.back() == '/') path.remove_suffix(1);
  if (path.empty()) return "Untitled";
  std::string_view piece = path.substr(path.rfind('/') + 1);  // npos + 1 wraps to 0
  const size_t dot = piece.rfind('.');
  if (dot != std::string_view::npos) piece = piece.substr(0, dot);
  out.assign(piece);
  for (char& c : out)
    if (c == '-' || c == '_') c = ' ';
  return out;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The first stand-alone four-digit number from 1920 to 2100 in the name, else empty.
std::string_view year_in(std::string_view name) {
  for (size_t i = 0; i + 4 <= name.size(); ++i) {
    if (!is_digit(name[i]) || !is_digit(name[i + 1]) || !is_digit(name[i + 2]) || !is_digit(name[i + 3]))
      continue;
    if (i > 0 && name[i - 1] != ' ' && name[i - 1] != '(' && name[i - 1] != '[') continue;
    if (i + 4 < name.size() && name[i + 4] != ' ' && name[i + 4] != ')' && name[i + 4] != ']') continue;
    const int value = (name[i] - '0') * 1000 + (name[i + 1] - '0') * 100 + (name[i + 2] - '0') * 10 +
                      (name[i + 3] - '0');
    if (value >= 1920 && value <= 2100) return name.substr(i, 4);
  }
  return {};
}

size_t kind_index(Kind kind) { return static_cast<size_t>(kind); }

// The addresses imported so far: an open-addressing table of small slots (part of the hash and the
// address's position in a side list of views into the playlist text). Small slots keep the table in the
// processor's caches, where a node-based set chases a pointer per lookup.
class AddressSet {
 public:
  explicit AddressSet(size_t expected) {
    size_t capacity = 16;
    while (capacity < expected * 2) capacity *= 2;
    reserve_in_huge_pages(slots_, capacity);
    slots_.resize(capacity);
    reserve_in_huge_pages(addresses_, expected);
  }

  static uint64_t hash_of(std::string_view text) { return std::hash<std::string_view>{}(text); }

  // Starts loading the address's slot into the cache; the caller does other work before `insert`.
  void prefetch(uint64_t hash) const { __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]); }

  // False when the address (with its `hash_of`) was there already.
  bool insert(std::string_view address, uint64_t hash) {
    if ((addresses_.size() + 1) * 2 > slots_.size()) grow();
    Slot& slot = find_slot(slots_, hash, address);
    if (slot.position != 0) return false;
    addresses_.push_back(address);
    slot = Slot{static_cast<uint32_t>(hash >> 32), static_cast<uint32_t>(addresses_.size())};
    return true;
  }

  // The address inserted last is read from `kept` from now on: the same bytes held elsewhere, so that
  // the playlist text may go while the import goes on.
  void keep_last_in(std::string_view kept) { addresses_.back() = kept; }

 private:
  struct Slot {
    uint32_t hash_high = 0;
    uint32_t position = 0;  // 1 + index into addresses_; 0: empty slot
  };

  Slot& find_slot(std::vector<Slot>& slots, uint64_t hash, std::string_view address) const {
    const size_t mask = slots.size() - 1;
    const auto high = static_cast<uint32_t>(hash >> 32);
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      Slot& slot = slots[i];
      if (slot.position == 0) return slot;
      if (slot.hash_high == high && addresses_[slot.position - 1] == address) return slot;
    }
  }

  void grow() {
    std::vector<Slot> bigger(slots_.size() * 2);
    const size_t mask = bigger.size() - 1;
    for (const Slot& slot : slots_) {
      if (slot.position == 0) continue;
      size_t i = hash_of(addresses_[slot.position - 1]) & mask;
      while (bigger[i].position != 0) i = (i + 1) & mask;
      bigger[i] = slot;
    }
    slots_ = std::move(bigger);
  }

  std::vector<Slot> slots_;
  std::vector<std::string_view> addresses_;  // in import order
};

class M3uImport {
 public:
  // Common playlists spend a few hundred bytes per entry; sizing by that avoids most regrowth.
  explicit M3uImport(size_t text_size) : imported_(text_size / 200) { reserve_in_huge_pages(items_, text_size / 200); }

  // Whether the import still reads lines already taken: an entry's attributes wait for its address.
  bool reads_taken_lines() const { return pending_.has_value(); }

  void take_line(std::string_view line) {
    if (line.starts_with(kExtinf)) {
      pending_ = read_extinf(line.substr(kExtinf.size()));
    } else if (line.starts_with(kExtgrp)) {
      if (pending_ && pending_->group.empty()) pending_->group = trim_white_space(line.substr(kExtgrp.size()));
    } else if (line.front() != '#') {
      take_address(line);
    }
  }

  Catalog finish() && {
    // Imported into one list. The kind with the most items stays in that list, moved together in place;
    // the others move into lists of exactly their size. A second copy of the largest part of a big
    // catalogue would otherwise be made while the first is still held.
    const size_t largest = static_cast<size_t>(std::max_element(counts_.begin(), counts_.end()) - counts_.begin());
    std::array<std::vector<Item>, 3> by_kind;
    for (size_t kind = 0; kind < by_kind.size(); ++kind)
      if (kind != largest) reserve_in_huge_pages(by_kind[kind], counts_[kind]);
    size_t kept = 0;
    for (Item& item : items_) {
      const size_t kind = kind_index(item.kind);
      if (kind != largest) {
        by_kind[kind].push_back(std::move(item));
        continue;
      }
      Item& slot = items_[kept++];
      if (&slot != &item) slot = std::move(item);
    }
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(kept), items_.end());
    // The room the moved items leave behind goes back to the system.
    release_pages(items_.data() + kept, (items_.capacity() - kept) * sizeof(Item));
    by_kind[largest] = std::move(items_);
    items_ = {};
    Catalog catalog;
    catalog.live = Section::build(std::move(by_kind[kind_index(Kind::Live)]), {});
    catalog.movies = Section::build(std::move(by_kind[kind_index(Kind::Movie)]), {});
    catalog.series = Section::build(std::move(by_kind[kind_index(Kind::Series)]), {});
    catalog.fetched_at = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    return catalog;
  }

 private:
  void take_address(std::string_view line) {
    const PendingEntry entry = pending_.value_or(PendingEntry{});
    pending_.reset();
    if (line.find("://") == std::string_view::npos) return;
    // An address longer than any real one is left out rather than cut: a cut one would play nothing.
    if (!fits_entry_address(line)) return;
    const uint64_t hash = AddressSet::hash_of(line);
    imported_.prefetch(hash);  // the lookup below would otherwise wait on memory
    const Kind kind = kind_of(line, entry.group);
    if (!imported_.insert(line, hash)) return;  // the first occurrence wins
    Item& item = items_.emplace_back();
    item.kind = kind;
    item.key = texts_.make(line);
    imported_.keep_last_in(item.key);
    item.url = item.key;  // the same text, not a copy
    item.name = bounded_text(name_of(entry, line));
    // The search key is made while the name is still in the processor's cache.
    item.search_key = search_keys_.key_of(item.name, texts_);
    item.year = texts_.make(year_in(item.name.view()));
    if (fits_entry_address(entry.logo)) item.logo = texts_.make(entry.logo);
    item.group = group_text(entry.group.empty() ? kUncategorized : entry.group);
    item.number = static_cast<uint32_t>(++counts_[kind_index(kind)]);
  }

  Kind kind_of(std::string_view address, std::string_view group) {
    if (auto named = kind_named_by_path(address)) return *named;
    if (!has_video_ending(address)) return Kind::Live;
    return group_names_series(search_keys_.lower(group)) ? Kind::Series : Kind::Movie;
  }

  std::string_view name_of(const PendingEntry& entry, std::string_view address) {
    if (!entry.title.empty()) return entry.title;
    if (!entry.tvg_name.empty()) return entry.tvg_name;
    return name_from_address(address, derived_name_);
  }

  // A name or group as the catalogue keeps it (text/entry_text.hpp), cut before it is packed.
  SharedText bounded_text(std::string_view text) {
    if (text.size() <= kLongestEntryText) return texts_.make(text);
    return texts_.make(entry_text(text));
  }

  // The items of one group share its text.
  SharedText group_text(std::string_view group) {
    std::string cut;
    if (group.size() > kLongestEntryText) group = cut = entry_text(group);
    if (auto found = groups_.find(group); found != groups_.end()) return found->second;
    SharedText text = texts_.make(group);
    groups_.emplace(text.view(), text);  // keyed by the kept copy, not by the playlist text
    return text;
  }

  std::optional<PendingEntry> pending_;
  AddressSet imported_;
  std::vector<Item> items_;          // in import order
  std::array<size_t, 3> counts_{};  // imported items by Kind
  TextArena texts_;
  SearchKeyMaker search_keys_;
  std::unordered_map<std::string_view, SharedText> groups_;  // keys are views into their own texts
  std::string derived_name_;
};

}  // namespace

namespace {

// Memory of the text that is read is given back in steps of this size at least.
constexpr size_t kReleaseStep = size_t{8} << 20;

Catalog import_lines(std::string_view text, bool release) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  while (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  M3uImport import(text.size());
  const char* released_up_to = text.data();
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = trim_white_space(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty()) import.take_line(line);
    if (release && text.data() - released_up_to >= static_cast<std::ptrdiff_t>(kReleaseStep) &&
        !import.reads_taken_lines()) {
      release_pages(const_cast<char*>(released_up_to), static_cast<size_t>(text.data() - released_up_to));
      released_up_to = text.data() - (reinterpret_cast<uintptr_t>(text.data()) % kHugePageBytes);
    }
  }
  return std::move(import).finish();
}

}  // namespace

Catalog parse_m3u(std::string_view text) { return import_lines(text, false); }

Catalog parse_m3u_consuming(std::string& text) {
  Catalog catalog = import_lines(text, true);
  std::string().swap(text);
  return catalog;
}

std::optional<XtreamSource> parse_xtream_link(std::string_view link) {
  link = trim_white_space(link);
  const size_t question = link.find('?');
  if (question == std::string_view::npos) return std::nullopt;
  std::string_view path = link.substr(0, question);
  std::string_view query = link.substr(question + 1);
  if (path.ends_with("/get.php")) path.remove_suffix(std::string_view("/get.php").size());
  else if (path.ends_with("/player_api.php")) path.remove_suffix(std::string_view("/player_api.php").size());
  else return std::nullopt;

  std::optional<std::string_view> username, password;
  while (true) {
    const size_t amp = query.find('&');
    const std::string_view piece = query.substr(0, amp);
    const size_t eq = piece.find('=');
    if (eq == std::string_view::npos) return std::nullopt;  // bare flags, "&&", a trailing "&"
    const std::string_view key = piece.substr(0, eq);
    if (key == "username") username = piece.substr(eq + 1);
    else if (key == "password") password = piece.substr(eq + 1);
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  if (!username || !password) return std::nullopt;
  return XtreamSource{std::string(path), std::string(*username), std::string(*password)};
}
