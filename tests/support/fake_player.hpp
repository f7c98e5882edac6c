/*
 * Implements PlayerControl entirely in memory for tests. The getters answer from maps keyed by
 * property name, which the test fills directly or through add_track. Every write-side call appends
 * its arguments to a vector that the test inspects afterwards. Events queued in `events` are
 * handed out once by drain_events. `reads` counts every typed property lookup, hit or miss.
 */
#pragma once
// A stand-in for the built-in player: property tables the test fills, queued events, and a record of
// every command, property write and play request.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "playback/player_control.hpp"

class FakePlayer final : public PlayerControl {
 public:
  std::map<std::string, double> doubles;
  std::map<std::string, int64_t> ints;
  std::map<std::string, std::string> strings;
  std::map<std::string, bool> flags;
  std::vector<PlayerEvent> events;
  uint64_t frames = 0;
  bool recent = true;

  std::vector<std::pair<std::string, std::string>> played;  // address, title
  // Holds calls to both command() and command_succeeded(), in the order they were made.
  std::vector<std::vector<std::string>> commands;
  std::vector<std::pair<std::string, std::string>> set;     // property writes in order
  std::vector<bool> pauses, mutes;
  std::vector<double> volumes, seeks, absolute_seeks;
  bool commands_succeed = true;  // what command_succeeded answers
  // Raised by find on every getter call, including flags and names that are absent.
  int reads = 0;

  // Writes the three per-track keys under "track-list/{index}/" and raises track-list/count to
  // index + 1 only if that is larger. Adding tracks 0 and 2 gives a count of 3, with index 1 left
  // without keys. Adding a lower index later never shrinks the count.
  void add_track(int index, std::string type, int64_t id, std::string lang) {
    const std::string prefix = "track-list/" + std::to_string(index) + "/";
    strings[prefix + "type"] = std::move(type);
    ints[prefix + "id"] = id;
    strings[prefix + "lang"] = std::move(lang);
    ints["track-list/count"] = std::max<int64_t>(ints["track-list/count"], index + 1);
  }
  // Walks every write in order and keeps the last value for `name`, so a property written twice
  // reports its final value. Gives nullopt if the property was never written.
  std::optional<std::string> written(const std::string& name) const {
    std::optional<std::string> last;
    for (const auto& [key, value] : set)
      if (key == name) last = value;
    return last;
  }

  std::optional<double> get_double(std::string_view name) override { return find(doubles, name); }
  std::optional<int64_t> get_int64(std::string_view name) override { return find(ints, name); }
  std::optional<std::string> get_string(std::string_view name) override { return find(strings, name); }
  // A flag missing from the table reads as false rather than as absent.
  bool get_flag(std::string_view name) override { return find(flags, name).value_or(false); }
  // Swaps in an empty vector, so each queued event is returned by exactly one call.
  std::vector<PlayerEvent> drain_events() override { return std::exchange(events, {}); }
  void play(std::string_view address, std::string_view title) override {
    played.emplace_back(std::string(address), std::string(title));
  }
  void command(const std::vector<std::string>& words) override { commands.push_back(words); }
  bool command_succeeded(const std::vector<std::string>& words) override {
    commands.push_back(words);
    return commands_succeed;
  }
  void set_property(std::string_view name, std::string_view value) override {
    set.emplace_back(std::string(name), std::string(value));
  }
  void set_pause(bool paused) override { pauses.push_back(paused); }
  void set_mute(bool muted) override { mutes.push_back(muted); }
  void set_volume(double volume) override { volumes.push_back(volume); }
  void seek_absolute(double seconds) override { absolute_seeks.push_back(seconds); }
  void seek_relative(double seconds) override { seeks.push_back(seconds); }
  uint64_t frames_rendered() override { return frames; }
  bool rendered_recently() override { return recent; }

 private:
  template <class T>
  std::optional<T> find(const std::map<std::string, T>& table, std::string_view name) {
    // Counted before the search, so misses count too.
    ++reads;
    auto it = table.find(std::string(name));
    return it == table.end() ? std::nullopt : std::optional<T>(it->second);
  }
};
