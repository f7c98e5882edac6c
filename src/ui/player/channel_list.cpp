#include "ui/player/channel_list.hpp"

#include <imgui.h>

#include <vector>

#include "app/app.hpp"
#include "app/search_text.hpp"
#include "ui/widgets/text_field.hpp"

namespace {

// The live positions the channel list shows: the Live TV list narrowed by the list's own search box.
std::vector<size_t> channel_rows(App& app) {
  if (!app.catalog) return {};
  CatalogHandle catalog = app.catalog;
  PositionsHandle shown = app.filtered_items(*catalog, Kind::Live, false);
  const std::string needle = search_text(app.channel_filter);
  std::vector<size_t> rows;
  if (!shown) return rows;
  for (size_t position : *shown) {
    if (position < catalog->live.items.size() &&
        catalog->live.items[position].search_key.find(needle) != std::string::npos) {
      rows.push_back(position);
    }
  }
  return rows;
}

}  // namespace

ChannelListAnswer channel_list_window(App& app, std::span<const size_t> rows, const std::string& title,
                                      std::string& filter) {
  ChannelListAnswer answer;
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(ImVec2(viewport->Pos.x + viewport->Size.x - 380, viewport->Pos.y + 90));
  ImGui::SetNextWindowSize(ImVec2(356, viewport->Size.y - 200));
  ImGui::Begin("##channel_list", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                              ImGuiWindowFlags_NoSavedSettings);
  ImGui::TextUnformatted(title.c_str());
  ImGui::SameLine();
  answer.close = ImGui::SmallButton("\xE2\x9C\x95");
  text_field("##channel_filter", filter, "Search channels");
  if (app.catalog) {
    const auto& items = app.catalog->live.items;
    for (size_t position : rows) {
      if (position >= items.size()) continue;
      ImGui::PushID(static_cast<int>(position));
      if (ImGui::Selectable(items[position].name.c_str())) answer.chosen = position;
      ImGui::PopID();
    }
  }
  ImGui::End();
  return answer;
}

void channel_list(App& app) {
  std::vector<size_t> rows = channel_rows(app);
  const ListState& live = app.list_state(Kind::Live);
  const std::string title = live.category ? *live.category : "All channels";
  ChannelListAnswer answer = channel_list_window(app, rows, title, app.channel_filter);
  app.last_activity = app.gui_time();
  if (answer.close) app.player_menu.reset();
  if (answer.chosen && app.catalog && *answer.chosen < app.catalog->live.items.size()) {
    app.list_state(Kind::Live).selected = *answer.chosen;
    const Item item = app.catalog->live.items[*answer.chosen];
    app.play_item(item, "");
    app.player_menu = PlayerMenu::ChannelList;
  }
}
