#pragma once
// Search results on Home: the catalogue's items matching the search text. A plain stand-in that the
// full screen replaces.
#include "store/model.hpp"

class App;

void search_results(App& app, const Catalog& shown);
