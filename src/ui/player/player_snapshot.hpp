#pragma once
// The player values the player view and the mini player draw from, copied once per frame.
#include "app/player/player_values.hpp"

class App;

using PlayerSnapshot = PlayerValues;

// The player values of `app` as they are now.
PlayerSnapshot player_snapshot(const App& app);
