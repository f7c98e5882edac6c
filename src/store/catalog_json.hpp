#pragma once
// JSON forms of the catalogue records: the compact cache form and the indented form of an item inside
// library.json. Reading is strict (json_read.hpp); `search_key` is never written and always read empty.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "store/model.hpp"

class IndentedWriter;
struct JsonElement;

// The keys of an item's object, in written order.
inline constexpr std::array<std::string_view, 12> kItemJsonKeys = {
    "key", "kind", "name", "logo", "group", "url", "stream_id", "series_id", "rating", "year", "plot", "number"};

// "Live", "Movie", "Series".
const char* kind_name(Kind kind);

void serialize_catalog(const Catalog& catalog, std::string& out);
// Takes one piece of a text made in pieces; false when no more text is wanted.
using PieceTaker = std::function<bool(std::string_view)>;
// The same text handed to `take` in pieces of about `piece_bytes` (the last one shorter), for writers
// that need not hold a large catalogue's whole text. Once `take` returns false nothing more of the text
// is made (a stopped write does not go on through the rest of a large catalogue); true when the whole
// text was taken.
bool serialize_catalog_in_pieces(const Catalog& catalog, size_t piece_bytes, const PieceTaker& take);
// About the length of the compact form of `catalog` (exact when no text needs an escape), to reserve
// the output text once instead of growing it through many copies.
size_t catalog_json_size_estimate(const Catalog& catalog);
// The bytes of the item's texts alone, for such estimates.
size_t item_text_bytes(const Item& item);
void serialize_item_compact(const Item& item, std::string& out);
// The item's object at the writer's current depth.
void serialize_item(const Item& item, IndentedWriter& writer);

// Readers of one value; they throw JsonReadError (caught by the from_json functions).
// With an arena, the item's texts are packed by it (for the many items of a catalogue).
Item deserialize_item(const JsonElement& value, TextArena* arena = nullptr);
Section deserialize_section(const JsonElement& value);
Catalog deserialize_catalog(const JsonElement& value);
Kind deserialize_kind(const JsonElement& value);

// Reads the whole text as a Catalog (the same as Catalog::from_json).
Result<Catalog> catalog_from_json(std::string_view text);
// The same for a text whose capacity leaves simdjson::SIMDJSON_PADDING spare bytes behind it (read
// in place, without a copy).
Result<Catalog> catalog_from_padded_json(const std::string& text);
// Spare bytes catalog_from_padded_json wants behind the text.
size_t catalog_text_padding();
