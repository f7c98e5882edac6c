#pragma once
// The home screen. A plain stand-in (the screen's title) that the full screen replaces.
class App;

void home_screen(App& app);
