#pragma once
// The catalogue's state on Home and the catalogue screens while no catalogue is loaded: loading, failed
// or not chosen. A plain stand-in ("Loading…" or the error) that the full view replaces.
#include <string>

class App;

void catalog_status_view(App& app, const std::string& playlist_name);
