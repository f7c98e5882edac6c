/*
 * Turns a Store into the indented text of library.json and back. Writing sends each part through
 * its serialize_ function into one IndentedWriter, keys in table order; reading goes through
 * read_document and JsonElement::record with the key tables below, so each record may be an object
 * or an array of its values in key order. A key's place in its table is its case in the matching
 * reader, its bit in the required mask and its slot in the array form. Sources are read by hand,
 * because which keys they need depends on their "type".
 */
#include "store/library_json.hpp"

#include <cmath>

#include "store/catalog_json.hpp"
#include "store/json_read.hpp"
#include "store/json_write.hpp"

namespace {

// The order must follow PlayerChoice's values: the reader casts the found index to PlayerChoice,
// and player_choice_name indexes this table by the value.
constexpr std::array<std::string_view, 6> kPlayerNames = {"Auto", "Builtin", "Vlc", "Mpv", "Custom", "System"};
constexpr std::array<std::string_view, 2> kDeviceKeys = {"code", "pin"};
// Mask 0b1101 makes every key but "expires" required in the object form.
constexpr std::array<std::string_view, 4> kAccountKeys = {"status", "expires", "max_connections",
                                                          "active_connections"};
// Mask 0b111 requires id, name and source; added_at and account may be left out and keep the
// Playlist defaults.
constexpr std::array<std::string_view, 5> kPlaylistKeys = {"id", "name", "source", "added_at", "account"};
constexpr std::array<std::string_view, 4> kSavedKeys = {"playlist", "item", "at", "subtitle"};
// Nothing is required: a missing key keeps the Settings default.
constexpr std::array<std::string_view, 9> kSettingsKeys = {"player",     "custom_player", "auto_refresh",
                                                           "volume",     "sub_lang",      "subs_off",
                                                           "audio_lang", "sub_scale",     "live_ts_only"};
// All optional as well, so {} reads as a default Store.
constexpr std::array<std::string_view, 9> kStoreKeys = {"playlists", "active",        "favorites",
                                                        "recent",    "settings",      "next_id",
                                                        "device_secret", "device",    "remote_applied_at"};

// Source keys in one table: "type", then each variant's keys (Xtream 1-3, M3uUrl 4, M3uFile 5).
constexpr std::array<std::string_view, 6> kSourceKeys = {"type", "server", "username", "password", "url", "path"};
// The order must follow the Source alternatives: source_type_name indexes it by source.index(),
// and make_source and read_source_array turn index 0, 1, 2 into Xtream, M3uUrl and M3uFile.
constexpr std::array<std::string_view, 3> kSourceTypes = {"Xtream", "M3uUrl", "M3uFile"};

// A non-finite value would be written as null, which f64 refuses on the next read, failing the
// whole library; the fallback is written instead.
double finite_or(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

void write_optional_account(const std::optional<Account>& account, IndentedWriter& writer) {
  if (account) serialize_account(*account, writer);
  else writer.null();
}

void write_saved_list(const std::vector<Saved>& entries, IndentedWriter& writer) {
  writer.begin_array();
  for (const Saved& entry : entries) serialize_saved(entry, writer);
  writer.end_array();
}

std::vector<Saved> read_saved_list(const JsonElement& value) {
  std::vector<Saved> entries;
  // Any entry that fails makes the whole list, and with it the library, fail.
  value.list([&](const JsonElement& element) { entries.push_back(deserialize_saved(element)); });
  return entries;
}

int source_type_index(std::string_view name) {
  for (size_t i = 0; i < kSourceTypes.size(); ++i)
    if (kSourceTypes[i] == name) return static_cast<int>(i);
  fail_read("unknown source type");
}

// The chosen variant's texts from the keys collected while reading the whole object.
Source make_source(int type, const std::array<std::optional<JsonElement>, 6>& found) {
  auto required_text = [&](int key) {
    // An absent key fails only when the chosen variant needs it.
    if (!found[key]) fail_read("missing source key");
    return found[key]->text();
  };
  switch (type) {
    case 0: return XtreamSource{required_text(1), required_text(2), required_text(3)};
    case 1: return M3uUrlSource{required_text(4)};
    // The default is M3uFile: source_type_index returns only 0, 1 or 2.
    default: return M3uFileSource{required_text(5)};
  }
}

// Keys of the chosen variant, by their index in kSourceKeys.
bool belongs_to_variant(int type, int key) {
  switch (type) {
    case 0: return key >= 1 && key <= 3;
    case 1: return key == 4;
    default: return key == 5;
  }
}

Source read_source_object(const JsonElement& value) {
  // Counts the source object's own level toward the nesting limit.
  JsonElement inside = value.child(value.element);
  // found keeps each key's value and occurrences how often it appeared, both indexed as
  // kSourceKeys.
  std::array<std::optional<JsonElement>, 6> found;
  std::array<int, 6> occurrences{};
  for (auto field : simdjson::dom::object(value.element)) {
    int index = json_read_detail::field_index(field.key, kSourceKeys.data(), kSourceKeys.size());
    if (index < 0) continue;
    ++occurrences[index];
    // A repeated key keeps its last value; repeats are only checked for "type" and the chosen
    // variant's keys below.
    found[index] = JsonElement{field.value, inside.depth};
  }
  // Exactly one "type" key is needed; none and two fail with different reasons.
  if (occurrences[0] != 1) fail_read(occurrences[0] ? "repeated source type" : "missing source type");
  int type = source_type_index(found[0]->text());
  // Keys of other variants are allowed and ignored: {"type": "M3uUrl", "url": "a", "path": "b"}
  // reads as M3uUrlSource{"a"}.
  for (int key = 1; key < 6; ++key)
    if (belongs_to_variant(type, key) && occurrences[key] > 1) fail_read("repeated source key");
  return make_source(type, found);
}

Source read_source_array(const JsonElement& value) {
  JsonElement inside = value.child(value.element);
  simdjson::dom::array array(value.element);
  std::vector<JsonElement> values;
  for (simdjson::dom::element element : array) values.push_back(JsonElement{element, inside.depth});
  if (values.empty()) fail_read("missing source type");
  int type = source_type_index(values[0].text());
  // Xtream's array is [type, server, username, password], the others [type, value]; any other
  // count fails.
  size_t needed = type == 0 ? 4 : 2;
  if (values.size() != needed) fail_read("wrong number of source values");
  if (type == 0) return XtreamSource{values[1].text(), values[2].text(), values[3].text()};
  if (type == 1) return M3uUrlSource{values[1].text()};
  return M3uFileSource{values[1].text()};
}

}  // namespace

const char* player_choice_name(PlayerChoice choice) {
  size_t index = static_cast<size_t>(choice);
  // A value outside the table is written as "Auto".
  return index < kPlayerNames.size() ? kPlayerNames[index].data() : "Auto";
}

const char* source_type_name(const Source& source) { return kSourceTypes[source.index()].data(); }

void serialize_source(const Source& source, IndentedWriter& writer) {
  writer.begin_object();
  writer.key("type");
  writer.string(source_type_name(source));
  // Only the chosen variant's keys follow "type", the object form read_source_object expects.
  if (const auto* xtream = std::get_if<XtreamSource>(&source)) {
    writer.key("server");
    writer.string(xtream->server);
    writer.key("username");
    writer.string(xtream->username);
    writer.key("password");
    writer.string(xtream->password);
  } else if (const auto* link = std::get_if<M3uUrlSource>(&source)) {
    writer.key("url");
    writer.string(link->url);
  } else if (const auto* file = std::get_if<M3uFileSource>(&source)) {
    writer.key("path");
    writer.string(file->path);
  }
  writer.end_object();
}

void serialize_device(const Device& device, IndentedWriter& writer) {
  writer.begin_object();
  writer.key("code");
  writer.string(device.code);
  writer.key("pin");
  writer.string(device.pin);
  writer.end_object();
}

void serialize_player_choice(PlayerChoice choice, IndentedWriter& writer) {
  writer.string(player_choice_name(choice));
}

void serialize_account(const Account& account, IndentedWriter& writer) {
  writer.begin_object();
  writer.key("status");
  writer.string(account.status);
  writer.key("expires");
  // No expiry is written as null, which optional_i64 reads back as none.
  if (account.expires) writer.int64(*account.expires);
  else writer.null();
  writer.key("max_connections");
  writer.string(account.max_connections);
  writer.key("active_connections");
  writer.string(account.active_connections);
  writer.end_object();
}

void serialize_playlist(const Playlist& playlist, IndentedWriter& writer) {
  writer.begin_object();
  writer.key("id");
  writer.uint(playlist.id);
  writer.key("name");
  writer.string(playlist.name);
  writer.key("source");
  serialize_source(playlist.source, writer);
  writer.key("added_at");
  writer.int64(playlist.added_at);
  writer.key("account");
  write_optional_account(playlist.account, writer);
  writer.end_object();
}

void serialize_saved(const Saved& saved, IndentedWriter& writer) {
  writer.begin_object();
  writer.key("playlist");
  writer.uint(saved.playlist);
  writer.key("item");
  serialize_item(saved.item, writer);
  writer.key("at");
  writer.int64(saved.at);
  writer.key("subtitle");
  writer.string(saved.subtitle);
  writer.end_object();
}

void serialize_settings(const Settings& settings, IndentedWriter& writer) {
  // A default Settings supplies the value written for a non-finite volume or subtitle scale.
  const Settings defaults;
  writer.begin_object();
  writer.key("player");
  serialize_player_choice(settings.player, writer);
  writer.key("custom_player");
  writer.string(settings.custom_player);
  writer.key("auto_refresh");
  writer.boolean(settings.auto_refresh);
  writer.key("volume");
  writer.float64(finite_or(settings.volume, defaults.volume));
  writer.key("sub_lang");
  writer.string(settings.sub_lang);
  writer.key("subs_off");
  writer.boolean(settings.subs_off);
  writer.key("audio_lang");
  writer.string(settings.audio_lang);
  writer.key("sub_scale");
  writer.float64(finite_or(settings.sub_scale, defaults.sub_scale));
  writer.key("live_ts_only");
  writer.boolean(settings.live_ts_only);
  writer.end_object();
}

void serialize_store(const Store& store, std::string& out) {
  IndentedWriter writer(out);
  writer.begin_object();
  writer.key("playlists");
  writer.begin_array();
  for (const Playlist& playlist : store.playlists) serialize_playlist(playlist, writer);
  writer.end_array();
  writer.key("active");
  // No active playlist is written as null; optional_u64 reads null back as none.
  if (store.active) writer.uint(*store.active);
  else writer.null();
  writer.key("favorites");
  write_saved_list(store.favorites, writer);
  writer.key("recent");
  write_saved_list(store.recent, writer);
  writer.key("settings");
  serialize_settings(store.settings, writer);
  writer.key("next_id");
  writer.uint(store.next_id);
  writer.key("device_secret");
  writer.string(store.device_secret);
  writer.key("device");
  if (store.device) serialize_device(*store.device, writer);
  else writer.null();
  writer.key("remote_applied_at");
  writer.int64(store.remote_applied_at);
  writer.end_object();
}

PlayerChoice deserialize_player_choice(const JsonElement& value) {
  return static_cast<PlayerChoice>(value.enumeration(kPlayerNames, "player choice"));
}

Source deserialize_source(const JsonElement& value) {
  if (value.element.is_object()) return read_source_object(value);
  if (value.element.is_array()) return read_source_array(value);
  fail_read("expected a source");
}

Device deserialize_device(const JsonElement& value) {
  Device device;
  // Both keys are required, and the array form must hold exactly two values: at least 2 and at
  // most the table's 2.
  value.record(kDeviceKeys, 0b11, 2, [&](int index, const JsonElement& field) {
    if (index == 0) device.code = field.text();
    else device.pin = field.text();
  });
  return device;
}

Account deserialize_account(const JsonElement& value) {
  Account account;
  // The array form needs all four values, though an object may leave out "expires".
  value.record(kAccountKeys, 0b1101, 4, [&](int index, const JsonElement& field) {
    switch (index) {
      case 0: account.status = field.text(); break;
      case 1: account.expires = field.optional_i64(); break;
      case 2: account.max_connections = field.text(); break;
      case 3: account.active_connections = field.text(); break;
    }
  });
  return account;
}

Playlist deserialize_playlist(const JsonElement& value) {
  Playlist playlist;
  value.record(kPlaylistKeys, 0b111, 3, [&](int index, const JsonElement& field) {
    switch (index) {
      // u64 refuses negatives and fractions, so an id of -1 or 1.5 fails the read.
      case 0: playlist.id = field.u64(); break;
      case 1: playlist.name = field.text(); break;
      case 2: playlist.source = deserialize_source(field); break;
      case 3: playlist.added_at = field.i64(); break;
      case 4:
        // Null clears the account; a missing key leaves the Playlist's default.
        if (field.is_null()) playlist.account.reset();
        else playlist.account = deserialize_account(field);
        break;
    }
  });
  return playlist;
}

Saved deserialize_saved(const JsonElement& value) {
  Saved saved;
  value.record(kSavedKeys, 0b111, 3, [&](int index, const JsonElement& field) {
    switch (index) {
      case 0: saved.playlist = field.u64(); break;
      case 1: saved.item = deserialize_item(field); break;
      case 2: saved.at = field.i64(); break;
      case 3: saved.subtitle = field.text(); break;
    }
  });
  return saved;
}

Settings deserialize_settings(const JsonElement& value) {
  Settings settings;
  // {} or [] gives default settings, and a short array sets only its first keys: ["Mpv"] sets only
  // the player.
  value.record(kSettingsKeys, 0, 0, [&](int index, const JsonElement& field) {
    switch (index) {
      case 0: settings.player = deserialize_player_choice(field); break;
      case 1: settings.custom_player = field.text(); break;
      case 2: settings.auto_refresh = field.boolean(); break;
      // f64 also takes integers, so a volume stored as 1 reads as 1.0; null fails.
      case 3: settings.volume = field.f64(); break;
      case 4: settings.sub_lang = field.text(); break;
      case 5: settings.subs_off = field.boolean(); break;
      case 6: settings.audio_lang = field.text(); break;
      case 7: settings.sub_scale = field.f64(); break;
      case 8: settings.live_ts_only = field.boolean(); break;
    }
  });
  return settings;
}

Store deserialize_store(const JsonElement& value) {
  Store store;
  value.record(kStoreKeys, 0, 0, [&](int index, const JsonElement& field) {
    switch (index) {
      // record fails on a repeated "playlists" key, so the list is never appended twice.
      case 0: field.list([&](const JsonElement& element) { store.playlists.push_back(deserialize_playlist(element)); }); break;
      case 1: store.active = field.optional_u64(); break;
      case 2: store.favorites = read_saved_list(field); break;
      case 3: store.recent = read_saved_list(field); break;
      case 4: store.settings = deserialize_settings(field); break;
      case 5: store.next_id = field.u64(); break;
      case 6: store.device_secret = field.text(); break;
      case 7:
        // As with the account: null clears the device, and a missing key keeps the default.
        if (field.is_null()) store.device.reset();
        else store.device = deserialize_device(field);
        break;
      case 8: store.remote_applied_at = field.i64(); break;
    }
  });
  return store;
}

Result<Store> store_from_json(std::string_view text) {
  return read_document<Store>(text, [](const JsonElement& root) { return deserialize_store(root); });
}

Result<Store> Store::from_json(std::string_view text) { return store_from_json(text); }

namespace {

// About the length of the indented form, to reserve the output text once.
size_t store_json_size_estimate(const Store& store) {
  // The indented keys and layout of one saved entry, and of one playlist with its account.
  constexpr size_t kSavedFrame = 480;
  constexpr size_t kPlaylistFrame = 640;
  // For example 2 playlists and no saved entries reserve 1024 + 2 × 640 = 2304 bytes; a low guess
  // only makes the string grow again.
  size_t total = 1024 + store.playlists.size() * kPlaylistFrame;
  for (const auto* list : {&store.favorites, &store.recent})
    for (const Saved& saved : *list) total += kSavedFrame + item_text_bytes(saved.item) + saved.subtitle.size();
  return total;
}

}  // namespace

std::string Store::to_json() const {
  std::string out;
  // The estimate is reserved once, before the writer's many small appends.
  out.reserve(store_json_size_estimate(*this));
  serialize_store(*this, out);
  return out;
}
