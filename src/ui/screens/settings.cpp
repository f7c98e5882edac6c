#include "ui/screens/settings.hpp"

#include <imgui.h>

#include "app/app.hpp"
#include "ui/widgets/screen_title.hpp"

void settings_screen(App& app) { ImGui::TextUnformatted(screen_title(app.screen).c_str()); }
