#include "ui/frame/top_bar.hpp"

#include <imgui.h>

#include "app/app.hpp"
#include "ui/widgets/fonts.hpp"
#include "ui/widgets/palette.hpp"
#include "ui/widgets/screen_title.hpp"
#include "ui/widgets/text_field.hpp"
#include "ui/widgets/theme.hpp"

void top_bar(App& app) {
  ImGui::PushFont(font(bold_family(), kHeadingSize));
  ImGui::PushStyleColor(ImGuiCol_Text, palette::text);
  ImGui::TextUnformatted(screen_title(app.screen).c_str());
  ImGui::PopStyleColor();
  ImGui::PopFont();
  ImGui::SameLine(ImGui::GetContentRegionMax().x - 300);
  if (app.focus_search) {
    ImGui::SetKeyboardFocusHere();
    app.focus_search = false;
  }
  ImGui::SetNextItemWidth(300);
  text_field("##search", app.search, "Search");
}
