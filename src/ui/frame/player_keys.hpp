#pragma once
// The keys of the player screen (something is loaded).
class App;

void handle_player_keys(App& app);
