#pragma once
// The top bar: the screen's title and the search box. A plain stand-in that the full top bar replaces.
class App;

void top_bar(App& app);
