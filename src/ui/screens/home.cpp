#include "ui/screens/home.hpp"

#include <imgui.h>

#include "app/app.hpp"
#include "ui/widgets/screen_title.hpp"

void home_screen(App& app) { ImGui::TextUnformatted(screen_title(app.screen).c_str()); }
