#pragma once
// The sidebar: the brand and the navigation rows. A plain stand-in that the full sidebar replaces.
class App;

void sidebar(App& app);
