#pragma once
// The player banner as Home and the welcome screen show it, with its answers carried out.
class App;

// Home passes false (the banner shows only without a usable player), the welcome screen true.
void show_player_banner(App& app, bool always);
