#pragma once
// The window's frame as App::update runs it: the keys, then the browsing layout (sidebar, top bar,
// central panel, mini player, dialogs) or the player screen, then the toasts.
class App;

void show_frame(App& app);
