#pragma once
// The player menus at the window's bottom-right corner, offset (-24, -118). The bodies are plain
// stand-ins (the menu's name and a close button); each window returns a close request.
#include <string>

#include "store/model.hpp"

class App;

bool subtitles_menu_window(App& app);
bool audio_menu_window(App& app);
bool playback_menu_window(App& app, const Item& item, const std::string& subtitle, bool live);

// Shows the open player menu (or the channel list) and applies its close request.
void show_player_menu(App& app);
