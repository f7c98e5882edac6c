#pragma once
// The dialogs shown while their record is set, in their fixed order, with their answers applied through
// the App. A dialog whose record went away is closed.
class App;

void show_dialogs(App& app);

// Closes every dialog still open (the player screen shows none).
void close_all_dialogs_shown();
