#pragma once
// The central panel: picks the screen from App.navigation.screen and what the App holds (playlists, catalogue,
// search text) and draws it. The order of the choices matters: Playlists and Settings always show;
// without playlists every other screen is the welcome; Favorites and Recently watched work from the
// stored lists; Home and the catalogue screens need a catalogue, else they show its status.
class App;

void central_panel(App& app);
