#pragma once
// What the built-in player reported since the last frame.
#include <string>

struct PlayerEvent {
  enum Kind {
    StartFile,   // the player started loading a file
    FileLoaded,  // the file is loaded and playback is about to start
    EndOfFile,   // playback reached the end of the file
    Error,       // the file ended because of an error; `error_text` says which
  };

  Kind kind = StartFile;
  std::string error_text;

  static PlayerEvent error(std::string text) { return PlayerEvent{Error, std::move(text)}; }
  bool operator==(const PlayerEvent&) const = default;
};
