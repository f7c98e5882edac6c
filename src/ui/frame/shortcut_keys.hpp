#pragma once
// The shortcuts of every screen but the player: search, reload, clearing the search, and walking the
// Live TV list.
class App;

void handle_shortcut_keys(App& app);
