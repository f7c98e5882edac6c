#pragma once
// A catalogue screen: Live TV, Movies or Series. A plain stand-in (the screen's title) that the full screen replaces.
class App;

void catalog_screen(App& app);
