#include "ui/screens/playlist_manager.hpp"

#include <imgui.h>

#include "app/app.hpp"
#include "ui/widgets/screen_title.hpp"

void playlist_manager_screen(App& app) { ImGui::TextUnformatted(screen_title(app.screen).c_str()); }
