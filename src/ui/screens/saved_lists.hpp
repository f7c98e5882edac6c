#pragma once
// Favourites and recently watched. Plain stand-ins (the screen's title) that the full screens replace.
class App;

void favorites_screen(App& app);
void history_screen(App& app);
