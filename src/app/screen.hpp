#pragma once
// The screen the window shows.
#include <cstdint>

#include "store/model.hpp"

struct Screen {
  // Variants in declaration order; `Browse` carries the kind it browses (Live TV, Movies or Series).
  enum Tag : uint8_t { Home, Browse, Favorites, Recent, Playlists, Settings, Player };

  Tag tag = Home;
  Kind kind = Kind::Live;  // meaningful for Browse only

  static constexpr Screen browse(Kind kind) { return Screen{Browse, kind}; }

  constexpr bool is(Tag t) const { return tag == t; }
  friend constexpr bool operator==(const Screen& a, const Screen& b) {
    return a.tag == b.tag && (a.tag != Browse || a.kind == b.kind);
  }
};
