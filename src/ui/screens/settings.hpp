#pragma once
// The settings. A plain stand-in (the screen's title) that the full screen replaces.
class App;

void settings_screen(App& app);
