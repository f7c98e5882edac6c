/*
 * Draws the details dialog for a catalogue item: a poster beside the title, a meta line, the
 * description, credits and buttons, and below them the episode list for a series item.
 * details_state finds the movie and series info the app holds for the item. details_meta_text then
 * merges that info with the item's own fields, field by field, each with its own order of
 * preference. The drawing functions lay out those texts and record clicks in the answer. Rows are
 * capped on every galley, so long provider text stays bounded.
 */
#include "ui/dialogs/details.hpp"

#include <imgui.h>

#include <algorithm>
#include <vector>

#include "app/app.hpp"
#include "app/lists/list_filter.hpp"
#include "app/lists/rating.hpp"
#include "ui/dialogs/modal.hpp"
#include "ui/dialogs/series.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/labels.hpp"
#include "ui/widgets/palette.hpp"
#include "ui/widgets/posters.hpp"
#include "ui/widgets/spinner.hpp"
#include "ui/widgets/text_galley.hpp"

namespace {

constexpr float kPosterWidth = 200, kPosterHeight = 300;
constexpr float kPosterGap = 14;
constexpr float kCloseButtonSize = 32;
// The meta line wraps onto two rows at most: a provider's genre or duration may hold thousands of
// characters, which would push the description and the buttons out of the window.
constexpr size_t kMetaRows = 2;

std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts) {
    if (!out.empty()) out += kDetailsSeparator;
    out += part;
  }
  return out;
}

// The first of the texts that holds a rating, as "★ 7.5".
std::optional<std::string> shown_rating(std::initializer_list<std::string_view> texts) {
  for (std::string_view text : texts) {
    // Texts are tried in the order given, so the item's rating wins over the movie's and the
    // series'. A text that rating_text rejects is skipped.
    if (std::optional<std::string> number = rating_text(text)) return "\xE2\x98\x85 " + *number;
  }
  return std::nullopt;
}

struct DetailsState {
  const MovieInfo* movie = nullptr;
  const SeriesInfo* series = nullptr;
  bool loading = false;
};

DetailsState details_state(const App& app, const Item& item) {
  DetailsState state;
  // Movie info is looked up only for a movie with a stream id, and series info for any item with a
  // series id. An item with neither gets null info and loading false.
  if (item.kind == Kind::Movie && item.stream_id) {
    if (auto found = app.catalogue.movie_info.find(*item.stream_id); found != app.catalogue.movie_info.end()) {
      state.movie = found->second.ready_value();
      // Loading is or-ed across both lookups, so either pending one shows the spinner.
      state.loading |= found->second.is_loading();
    }
  }
  if (item.series_id) {
    if (auto found = app.catalogue.series_info.find(*item.series_id); found != app.catalogue.series_info.end()) {
      state.series = found->second.ready_value();
      state.loading |= found->second.is_loading();
    }
  }
  return state;
}

// Title and close button; true when the close button was clicked. The name is viewed where the item
// holds it: a provider's name may be megabytes, of which the two rows read only the start.
bool details_header(std::string_view name) {
  const float width = ImGui::GetContentRegionAvail().x;
  const ImVec2 top = ImGui::GetCursorScreenPos();
  // The title wraps into two rows and stays 44 pixels short of the right edge, which leaves the
  // corner to the 32-pixel close button.
  place_galley(*text_galley(name, kHeadingSize, palette::text, width - 44, 2));
  const ImVec2 below = ImGui::GetCursorScreenPos();
  ImGui::SetCursorScreenPos(ImVec2(top.x + width - kCloseButtonSize, top.y));
  const bool close = icon_button("\xE2\x9C\x96", "Close  (Esc)").clicked;  // ✖
  // The cursor continues below whichever is lower, the title or the button plus item spacing, so a
  // one-row title cannot let the meta line run under the button.
  ImGui::SetCursorScreenPos(ImVec2(top.x, std::max(below.y, top.y + kCloseButtonSize + ImGui::GetStyle().ItemSpacing.y)));
  return close;
}

void details_loading() {
  spinner(14, palette::accent);
  ImGui::SameLine(0, 8);
  label("Loading details\xE2\x80\xA6", TextStyle{kBodySize, palette::secondary_text});
}

Response favourite_button(bool favourite) {
  ButtonLook look = secondary_button_look();
  if (favourite) look.text_colour = palette::warning;
  return styled_button(favourite ? "\xE2\x98\x85  In favorites" : "\xE2\x98\x86  Add to favorites", look);
}

void details_buttons(const Item& item, bool favourite, DetailsModalAnswer& answer) {
  // Play and Copy link appear only when the item has a stream address; the favorite toggle always
  // appears.
  if (!item.url.empty()) {
    answer.play = primary_button("\xE2\x96\xB6   Play").clicked;
    ImGui::SameLine(0, 10);
  }
  answer.toggle_favorite = favourite_button(favourite).clicked;
  if (!item.url.empty()) {
    ImGui::SameLine(0, 10);
    answer.copy_link = secondary_button("\xF0\x9F\x93\x8B  Copy link").clicked;
  }
}

void details_text(const DetailsTexts& texts, const Item& item, bool favourite, bool loading,
                  DetailsModalAnswer& answer) {
  answer.body_close = details_header(item.name);
  if (!texts.meta.empty()) wrapped_label(texts.meta, TextStyle{13.5f, palette::secondary_text}, false, kMetaRows);
  add_space(8);
  const float width = ImGui::GetContentRegionAvail().x;
  // The description gets seven rows. The spinner shows only when there is no description and info
  // is still loading.
  if (!texts.description.empty()) {
    place_galley(*text_galley(texts.description, 14, palette::icon, width, 7));
  } else if (loading) {
    details_loading();
  } else {
    label("No description available.", TextStyle{kBodySize, palette::muted_text});
  }
  if (!texts.credits.empty()) {
    add_space(6);
    place_galley(*text_galley(texts.credits, 12.5f, palette::muted_text, width, 3));
  }
  add_space(14);
  details_buttons(item, favourite, answer);
}

void details_body(App& app, const DetailsTexts& texts, const Item& item, bool loading, DetailsModalAnswer& answer) {
  const ImVec2 min = ImGui::GetCursorScreenPos();
  const ImVec2 max(min.x + kPosterWidth, min.y + kPosterHeight);
  ImGui::Dummy(ImVec2(kPosterWidth, kPosterHeight));
  // The item's logo is drawn when the details name no poster.
  poster_image(app.images.get(), min, max, texts.poster.empty() ? item.logo.view() : std::string_view(texts.poster),
               item.name, 12, false);
  ImGui::SameLine(0, kPosterGap);
  ImGui::BeginGroup();
  const bool favourite = app.favourite_item_keys().contains(item.key);
  details_text(texts, item, favourite, loading, answer);
  ImGui::EndGroup();
}

void details_panel(App& app, const Item& item, float width, DetailsModalAnswer& answer) {
  ImGui::PushItemWidth(width);
  ImGui::Dummy(ImVec2(width, 0));  // the content is `width` wide even when its texts are short
  const DetailsState state = details_state(app, item);
  const DetailsTexts texts = details_meta_text(item, state.movie, state.series);
  details_body(app, texts, item, state.loading, answer);
  if (item.series_id) {
    add_space(16);
    answer.episode = series_details(app, item);
  }
  ImGui::PopItemWidth();
}

}  // namespace

// Screen width less 120, held between 520 and 860: 1000 gives 860, 700 gives 580 and 500 gives
// 520.
float details_width(float screen_width) { return std::clamp(screen_width - 120.0f, 520.0f, 860.0f); }

std::string year_of_release(std::string_view release_date) {
  // Counts characters by skipping UTF-8 continuation bytes and returns the bytes before the fifth
  // one: "2019-05-01" gives "2019". Fewer than four characters give an empty string.
  size_t characters = 0;
  for (size_t i = 0; i < release_date.size(); ++i) {
    const bool starts_character = (static_cast<unsigned char>(release_date[i]) & 0xC0) != 0x80;
    if (!starts_character) continue;
    if (characters == 4) return std::string(release_date.substr(0, i));
    ++characters;
  }
  return characters == 4 ? std::string(release_date) : std::string();
}

DetailsTexts details_meta_text(const Item& item, const MovieInfo* movie, const SeriesInfo* series) {
  DetailsTexts texts;
  // For the plot, series info wins over movie info, which wins over the item's own, and each is
  // used only when it is not empty.
  texts.description = item.plot;
  if (movie && !movie->plot.empty()) texts.description = movie->plot;
  if (series && !series->plot.empty()) texts.description = series->plot;

  // For the year, the item's own comes first, then the first four characters of the movie's
  // release date, then the series'.
  std::string year = item.year;
  if (year.empty() && movie) year = year_of_release(movie->release_date);
  if (year.empty() && series) year = year_of_release(series->release_date);
  const std::optional<std::string> rating =
      shown_rating({item.rating.view(), movie ? std::string_view(movie->rating) : std::string_view(),
                    series ? std::string_view(series->rating) : std::string_view()});

  std::vector<std::string> parts;
  if (!year.empty()) parts.push_back(year);
  if (rating) parts.push_back(*rating);
  if (movie) {
    if (!movie->duration.empty()) parts.push_back(movie->duration);
    if (!movie->genre.empty()) parts.push_back(movie->genre);
  }
  if (series) {
    if (!series->genre.empty()) parts.push_back(series->genre);
    const size_t seasons = series->seasons.size();
    // The season count shows whenever series info is present, so an empty list reads "0 seasons".
    parts.push_back(std::to_string(seasons) + (seasons == 1 ? " season" : " seasons"));
  }
  if (!item.group.empty()) parts.push_back(item.group);
  texts.meta = joined(parts);

  if (movie) {
    std::vector<std::string> credits;
    if (!movie->director.empty()) credits.push_back("Director: " + movie->director);
    if (!movie->cast.empty()) credits.push_back("Cast: " + movie->cast);
    texts.credits = joined(credits);
  }
  // A series cast replaces the movie's director and cast credits.
  if (series && !series->cast.empty()) texts.credits = "Cast: " + series->cast;

  if (movie) texts.poster = movie->cover;
  // A series cover replaces the movie cover only when the item has no logo. Otherwise the movie's
  // cover stays, or it stays empty and the logo is drawn.
  if (series && !series->cover.empty() && item.logo.empty()) texts.poster = series->cover;
  return texts;
}

DetailsModalAnswer show_details_modal(App& app, const Item& item, float width) {
  DetailsModalAnswer answer;
  const ImVec2 screen = ImGui::GetMainViewport()->Size;
  const float outer_width = width + 2 * kLargeModalMargin;
  // The window width is fixed at the content plus both margins. Its height is capped at the screen
  // height less 120, floored at zero, plus the margins.
  ImGui::SetNextWindowSizeConstraints(ImVec2(outer_width, 0),
                                      ImVec2(outer_width, std::max(screen.y - 120.0f, 0.0f) + 2 * kLargeModalMargin));
  const ModalResponse response = show_modal(
      ModalSettings{kDetailsModalId, outer_width, kLargeModalMargin, kLargeModalRounding},
      [&] { details_panel(app, item, width, answer); });
  answer.should_close = response.should_close;
  return answer;
}
