#pragma once
// The welcome screen, shown while no playlist exists. A plain stand-in that the full screen replaces.
class App;

void welcome_screen(App& app);
