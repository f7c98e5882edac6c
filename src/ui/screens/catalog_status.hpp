#pragma once
// The catalogue's state while it loads or after its load failed. A plain stand-in ("Loading…" or the
// error) that the full screen replaces.
class App;

void catalog_status(App& app);
