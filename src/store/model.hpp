#pragma once
// The records kept between runs and the catalogue of one playlist. Field order is the key order of
// their JSON forms.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/result.hpp"
#include "store/shared_text.hpp"

enum class Kind { Live, Movie, Series };

enum class PlayerChoice { Auto, Builtin, Vlc, Mpv, Custom, System };

// The texts are shared (store/shared_text.hpp): copying an item copies no characters, and an imported
// catalogue keeps its texts packed, the address once when `url` equals `key`.
struct Item {
  SharedText key;
  Kind kind = Kind::Live;
  SharedText name;
  SharedText logo;
  SharedText group;
  SharedText url;
  std::optional<uint64_t> stream_id;
  std::optional<uint64_t> series_id;
  SharedText rating;
  SharedText year;
  SharedText plot;
  uint32_t number = 0;
  // Full Unicode lower case of `name`; filled after every load, never stored.
  SharedText search_key;

  friend bool operator==(const Item&, const Item&) = default;
};

struct Section {
  std::vector<Item> items;
  std::vector<std::string> groups;
  std::vector<uint64_t> counts;

  // The section of `items` (kept in order) with its groups: the declared names that have items, in
  // declared order, then the remaining item groups in order of first occurrence.
  static Section build(std::vector<Item> items, const std::vector<std::string>& declared_groups);

  friend bool operator==(const Section&, const Section&) = default;
};

struct Catalog {
  Section live;
  Section movies;
  Section series;
  int64_t fetched_at = 0;

  // Sets every item's `search_key` to the full lower case of its name.
  void fill_search_keys();
  // Strict reading of the cache form (see catalog_json.hpp); the search keys stay empty. A probe for
  // tests, the reference the program's CatalogReader is compared with.
  static Result<Catalog> from_json(std::string_view text);
  // The compact form of the cache files, made whole. A probe for tests and benchmarks, the reference the
  // cache's writer in pieces (serialize_catalog_in_pieces) is compared with.
  std::string to_json() const;

  friend bool operator==(const Catalog&, const Catalog&) = default;
};

using CatalogHandle = std::shared_ptr<const Catalog>;

struct XtreamSource {
  std::string server;
  std::string username;
  std::string password;

  friend bool operator==(const XtreamSource&, const XtreamSource&) = default;
};

struct M3uUrlSource {
  std::string url;

  friend bool operator==(const M3uUrlSource&, const M3uUrlSource&) = default;
};

struct M3uFileSource {
  std::string path;

  friend bool operator==(const M3uFileSource&, const M3uFileSource&) = default;
};

// Variants in this order: Xtream, M3uUrl, M3uFile. Equal when the same variant with equal texts.
using Source = std::variant<XtreamSource, M3uUrlSource, M3uFileSource>;

struct Account {
  std::string status;
  std::optional<int64_t> expires;
  std::string max_connections;
  std::string active_connections;

  friend bool operator==(const Account&, const Account&) = default;
};

struct Device {
  std::string code;
  std::string pin;

  friend bool operator==(const Device&, const Device&) = default;
};

struct Playlist {
  uint64_t id = 0;
  std::string name;
  Source source;
  int64_t added_at = 0;
  std::optional<Account> account;

  friend bool operator==(const Playlist&, const Playlist&) = default;
};

struct Saved {
  uint64_t playlist = 0;
  Item item;
  int64_t at = 0;
  std::string subtitle;

  friend bool operator==(const Saved&, const Saved&) = default;
};

struct Settings {
  PlayerChoice player = PlayerChoice::Auto;
  std::string custom_player;
  bool auto_refresh = true;
  double volume = 100.0;
  std::string sub_lang;
  bool subs_off = false;
  std::string audio_lang;
  double sub_scale = 1.0;
  bool live_ts_only = false;

  friend bool operator==(const Settings&, const Settings&) = default;
};

struct Store {
  std::vector<Playlist> playlists;
  std::optional<uint64_t> active;
  std::vector<Saved> favorites;
  std::vector<Saved> recent;
  Settings settings;
  uint64_t next_id = 0;
  std::string device_secret;
  std::optional<Device> device;
  int64_t remote_applied_at = 0;

  // library.json in the data folder, or the defaults when there is no usable one (an unusable file
  // is first moved aside). The items of `favorites` and `recent` get their search keys.
  static Store load();
  // Strict reading of the library form (see library_json.hpp).
  static Result<Store> from_json(std::string_view text);
  // The indented form of library.json.
  std::string to_json() const;

  // Operations on the library in memory; the caller saves it (save_library in store.hpp).
  void push_recent(uint64_t playlist, const Item& item, std::string subtitle);
  bool toggle_favorite(uint64_t playlist, const Item& item);
  void delete_playlist(uint64_t playlist);
  uint64_t next_playlist_id();
  // The pairing secret, made by `make_secret` on first need. A maker that returns an empty text (no
  // randomness) leaves the store unchanged.
  std::string ensure_device_secret(const std::function<std::string()>& make_secret);

  friend bool operator==(const Store&, const Store&) = default;
};
