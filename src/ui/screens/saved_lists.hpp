#pragma once
// Favourites and recently watched. A plain stand-in (the screen's title) that the full screen replaces.
class App;

void saved_lists_screen(App& app);
