#pragma once
// The central panel: the state of the catalogue while there is no catalogue to show, else the screen
// the sidebar chose.
class App;

void central_panel(App& app);
