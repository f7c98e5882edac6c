#include "ui/screens/saved_lists.hpp"

#include <imgui.h>

#include "app/app.hpp"
#include "ui/widgets/screen_title.hpp"

void favorites_screen(App& app) { ImGui::TextUnformatted(screen_title(app.screen).c_str()); }
void history_screen(App& app) { ImGui::TextUnformatted(screen_title(app.screen).c_str()); }
