#include "ui/screens/catalog_status.hpp"

#include <imgui.h>

#include "app/app.hpp"

void catalog_status(App& app) {
  if (app.loading) {
    ImGui::TextUnformatted("Loading\xE2\x80\xA6");
  } else if (app.load_error) {
    ImGui::TextUnformatted(app.load_error->c_str());
  }
}
