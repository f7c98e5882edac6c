#pragma once
// JSON forms of the library records (the indented form of library.json) and of the small values in
// them: Source, Device, PlayerChoice. Reading is strict (json_read.hpp).
#include <string>
#include <string_view>

#include "store/model.hpp"

class IndentedWriter;
struct JsonElement;

// "Auto", "Builtin", "Vlc", "Mpv", "Custom", "System".
const char* player_choice_name(PlayerChoice choice);
// "Xtream", "M3uUrl", "M3uFile".
const char* source_type_name(const Source& source);

void serialize_source(const Source& source, IndentedWriter& writer);
void serialize_device(const Device& device, IndentedWriter& writer);
void serialize_player_choice(PlayerChoice choice, IndentedWriter& writer);
void serialize_account(const Account& account, IndentedWriter& writer);
void serialize_playlist(const Playlist& playlist, IndentedWriter& writer);
void serialize_saved(const Saved& saved, IndentedWriter& writer);
// Volume and subtitle scale that are not finite are written as their defaults, never as null.
void serialize_settings(const Settings& settings, IndentedWriter& writer);
void serialize_store(const Store& store, std::string& out);

// Readers of one value; they throw JsonReadError (caught by store_from_json).
Source deserialize_source(const JsonElement& value);
Device deserialize_device(const JsonElement& value);
PlayerChoice deserialize_player_choice(const JsonElement& value);
Account deserialize_account(const JsonElement& value);
Playlist deserialize_playlist(const JsonElement& value);
Saved deserialize_saved(const JsonElement& value);
Settings deserialize_settings(const JsonElement& value);
Store deserialize_store(const JsonElement& value);

// Reads the whole text as a Store (the same as Store::from_json).
Result<Store> store_from_json(std::string_view text);
