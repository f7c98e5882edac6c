/*
 * Copies the App's current player values out as this frame's snapshot.
 */
#include "ui/player/player_snapshot.hpp"

#include "app/app.hpp"

PlayerSnapshot player_snapshot(const App& app) { return app.playback.values; }
