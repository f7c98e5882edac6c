#pragma once
// The bodies the window's frame runs: the sidebar, the top bar and the central panel. The bodies here
// are plain stand-ins (navigation rows, the title and the search box, the screen's name) that the full
// screens replace.
class App;

void sidebar(App& app);
void top_bar(App& app);
void central_panel(App& app);
