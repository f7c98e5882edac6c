/*
 * Turns catalogues into JSON text and back. The compact writers append to one string:
 * write_catalog walks live, movies and series through write_section and ends with fetched_at. Both
 * calls a spill callback after each item; serialize_catalog ignores it, while
 * serialize_catalog_in_pieces uses it to hand out and clear its buffer. serialize_item writes the
 * same item keys in indented form through IndentedWriter. The readers go the other way through
 * JsonElement::record, and each section packs its items' texts into a TextArena of its own.
 */
#include "store/catalog_json.hpp"

#include "store/json_read.hpp"
#include "store/json_write.hpp"

namespace {

constexpr const auto& kItemKeys = kItemJsonKeys;
constexpr std::array<std::string_view, 3> kSectionKeys = {"items", "groups", "counts"};
constexpr std::array<std::string_view, 4> kCatalogKeys = {"live", "movies", "series", "fetched_at"};
// deserialize_kind casts the index of the name found in this list straight to Kind, so the order
// here must stay the order of Kind's values.
constexpr std::array<std::string_view, 3> kKindNames = {"Live", "Movie", "Series"};

// The first key of an object is passed with first set, so no comma comes before it; every later
// key gets its separating comma here.
void append_key(std::string& out, std::string_view key, bool first) {
  if (!first) out.push_back(',');
  append_json_string(out, key);
  out.push_back(':');
}

void append_optional_u64(std::string& out, const std::optional<uint64_t>& value) {
  if (value) append_json_uint(out, *value);
  else out += "null";
}

void optional_u64(IndentedWriter& writer, const std::optional<uint64_t>& value) {
  if (value) writer.uint(*value);
  else writer.null();
}

}  // namespace

const char* kind_name(Kind kind) {
  switch (kind) {
    case Kind::Live: return "Live";
    case Kind::Movie: return "Movie";
    case Kind::Series: return "Series";
  }
  // Reached only for a value outside the three enumerators; such a value is written as "Live".
  return "Live";
}

// The keys go in the order of kItemJsonKeys. The cache reader tries each key first at its expected
// position, so keeping this order keeps its lookups direct. The search key is not written.
void serialize_item_compact(const Item& item, std::string& out) {
  out.push_back('{');
  append_key(out, "key", true);
  append_json_string(out, item.key);
  append_key(out, "kind", false);
  append_json_string(out, kind_name(item.kind));
  append_key(out, "name", false);
  append_json_string(out, item.name);
  append_key(out, "logo", false);
  append_json_string(out, item.logo);
  append_key(out, "group", false);
  append_json_string(out, item.group);
  append_key(out, "url", false);
  append_json_string(out, item.url);
  append_key(out, "stream_id", false);
  append_optional_u64(out, item.stream_id);
  append_key(out, "series_id", false);
  append_optional_u64(out, item.series_id);
  append_key(out, "rating", false);
  append_json_string(out, item.rating);
  append_key(out, "year", false);
  append_json_string(out, item.year);
  append_key(out, "plot", false);
  append_json_string(out, item.plot);
  append_key(out, "number", false);
  append_json_uint(out, item.number);
  out.push_back('}');
}

// Raw byte counts: escapes and quotes are not counted, so text with escapes makes the estimate
// low.
size_t item_text_bytes(const Item& item) {
  return item.key.size() + item.name.size() + item.logo.size() + item.group.size() + item.url.size() +
         item.rating.size() + item.year.size() + item.plot.size();
}

size_t catalog_json_size_estimate(const Catalog& catalog) {
  // The keys, quotes and separators of one compact item with two null ids and a five-digit number.
  constexpr size_t kItemFrame = 140;
  constexpr size_t kSectionFrame = 40;
  // The base covers the catalogue's braces, its four keys and the fetched_at number. For one
  // section of 2 items whose texts total 200 bytes, with 3 groups of 5 bytes and 3 counts, the
  // section adds 40 + 2·140 + 200 + 3·8 + 3·8 = 568.
  size_t total = 64;
  for (const Section* section : {&catalog.live, &catalog.movies, &catalog.series}) {
    total += kSectionFrame + section->items.size() * kItemFrame;
    for (const Item& item : section->items) total += item_text_bytes(item);
    for (const std::string& group : section->groups) total += group.size() + 3;
    total += section->counts.size() * 8;
  }
  return total;
}

namespace {

// The compact form of a section; `spill` is called after each item, so that a writer in pieces can
// take the text made so far, and returns false when no more text is wanted: the section then ends
// there, unfinished, and so does the whole text (false is passed on).
template <class Spill>
bool write_section(const Section& section, std::string& out, Spill&& spill) {
  out.push_back('{');
  append_key(out, "items", true);
  out.push_back('[');
  for (size_t i = 0; i < section.items.size(); ++i) {
    if (i) out.push_back(',');
    serialize_item_compact(section.items[i], out);
    // Spill runs after an item's closing brace and before the next item's comma, so a piece handed
    // out always ends on a whole item.
    if (!spill()) return false;
  }
  out.push_back(']');
  append_key(out, "groups", false);
  out.push_back('[');
  for (size_t i = 0; i < section.groups.size(); ++i) {
    if (i) out.push_back(',');
    append_json_string(out, section.groups[i]);
  }
  out.push_back(']');
  append_key(out, "counts", false);
  out.push_back('[');
  for (size_t i = 0; i < section.counts.size(); ++i) {
    if (i) out.push_back(',');
    append_json_uint(out, section.counts[i]);
  }
  out += "]}";
  return true;
}

// The whole compact form, or the part of it made before `spill` returned false.
template <class Spill>
bool write_catalog(const Catalog& catalog, std::string& out, Spill&& spill) {
  out.push_back('{');
  append_key(out, "live", true);
  // Once a section stops, nothing later is appended, fetched_at included, and the text stays
  // unfinished.
  if (!write_section(catalog.live, out, spill)) return false;
  append_key(out, "movies", false);
  if (!write_section(catalog.movies, out, spill)) return false;
  append_key(out, "series", false);
  if (!write_section(catalog.series, out, spill)) return false;
  append_key(out, "fetched_at", false);
  append_json_int(out, catalog.fetched_at);
  out.push_back('}');
  return true;
}

}  // namespace

void serialize_catalog(const Catalog& catalog, std::string& out) {
  write_catalog(catalog, out, [] { return true; });
}

bool serialize_catalog_in_pieces(const Catalog& catalog, size_t piece_bytes, const PieceTaker& take) {
  std::string piece;
  // A piece is handed out only after a whole item, so it can pass piece_bytes by one item; the
  // spare 4096 bytes give that item room.
  piece.reserve(piece_bytes + 4096);
  const bool whole = write_catalog(catalog, piece, [&] {
    // With piece_bytes 65536, a piece still at 65000 after an item keeps growing. At 65600 it is
    // taken and cleared, and its capacity stays for the next piece.
    if (piece.size() < piece_bytes) return true;
    const bool go_on = take(piece);
    piece.clear();
    return go_on;
  });
  // The groups, counts and fetched_at after the last item are never spilled, so this last piece
  // holds them. A stopped write never reaches this take, because of the short-circuit.
  return whole && take(piece);
}

void serialize_item(const Item& item, IndentedWriter& writer) {
  writer.begin_object();
  writer.key("key");
  writer.string(item.key);
  writer.key("kind");
  writer.string(kind_name(item.kind));
  writer.key("name");
  writer.string(item.name);
  writer.key("logo");
  writer.string(item.logo);
  writer.key("group");
  writer.string(item.group);
  writer.key("url");
  writer.string(item.url);
  writer.key("stream_id");
  optional_u64(writer, item.stream_id);
  writer.key("series_id");
  optional_u64(writer, item.series_id);
  writer.key("rating");
  writer.string(item.rating);
  writer.key("year");
  writer.string(item.year);
  writer.key("plot");
  writer.string(item.plot);
  writer.key("number");
  writer.uint(item.number);
  writer.end_object();
}

Kind deserialize_kind(const JsonElement& value) {
  return static_cast<Kind>(value.enumeration(kKindNames, "kind"));
}

Item deserialize_item(const JsonElement& value, TextArena* arena) {
  Item item;
  const auto text = [arena](const JsonElement& field) {
    const std::string_view read = field.text_view();
    return arena ? arena->make(read) : SharedText(read);
  };
  value.record(kItemKeys, 0b111, 3, [&](int index, const JsonElement& field) {
    switch (index) {
      case 0: item.key = text(field); break;
      case 1: item.kind = deserialize_kind(field); break;
      case 2: item.name = text(field); break;
      case 3: item.logo = text(field); break;
      case 4: item.group = text(field); break;
      case 5: item.url = text(field); break;
      case 6: item.stream_id = field.optional_u64(); break;
      case 7: item.series_id = field.optional_u64(); break;
      case 8: item.rating = text(field); break;
      case 9: item.year = text(field); break;
      case 10: item.plot = text(field); break;
      case 11: item.number = field.u32(); break;
    }
  });
  // Without an arena each field gets its own SharedText; this assignment makes the address share
  // the key's text, as the cache reader does.
  if (item.url == item.key) item.url = item.key;  // one copy of an address that is also the key
  return item;
}

Section deserialize_section(const JsonElement& value) {
  Section section;
  // One arena for the whole section: every item's texts are packed into it, while group names stay
  // separate strings.
  TextArena texts;
  value.record(kSectionKeys, 0b111, 3, [&](int index, const JsonElement& field) {
    switch (index) {
      case 0: field.list([&](const JsonElement& element) { section.items.push_back(deserialize_item(element, &texts)); }); break;
      case 1: field.list([&](const JsonElement& element) { section.groups.push_back(element.text()); }); break;
      case 2: field.list([&](const JsonElement& element) { section.counts.push_back(element.u64()); }); break;
    }
  });
  return section;
}

Catalog deserialize_catalog(const JsonElement& value) {
  Catalog catalog;
  value.record(kCatalogKeys, 0b111, 3, [&](int index, const JsonElement& field) {
    switch (index) {
      case 0: catalog.live = deserialize_section(field); break;
      case 1: catalog.movies = deserialize_section(field); break;
      case 2: catalog.series = deserialize_section(field); break;
      case 3: catalog.fetched_at = field.i64(); break;
    }
  });
  return catalog;
}

Result<Catalog> catalog_from_json(std::string_view text) {
  return read_document<Catalog>(text, [](const JsonElement& root) { return deserialize_catalog(root); });
}

Result<Catalog> catalog_from_padded_json(const std::string& text) {
  // The padding is measured in capacity, not size: simdjson may read those bytes past the end of
  // the text, inside the string's own allocation.
  bool padded = text.capacity() - text.size() >= simdjson::SIMDJSON_PADDING;
  return read_document<Catalog>(text, [](const JsonElement& root) { return deserialize_catalog(root); }, padded);
}

size_t catalog_text_padding() { return simdjson::SIMDJSON_PADDING; }

Result<Catalog> Catalog::from_json(std::string_view text) { return catalog_from_json(text); }

std::string Catalog::to_json() const {
  std::string out;
  // Reserving the estimate once keeps a large catalogue's text from being copied again and again
  // as it grows.
  out.reserve(catalog_json_size_estimate(*this));
  serialize_catalog(*this, out);
  return out;
}
