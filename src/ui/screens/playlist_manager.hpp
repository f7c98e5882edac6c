#pragma once
// The playlists. A plain stand-in (the screen's title) that the full screen replaces.
class App;

void playlist_manager_screen(App& app);
