/*
 * Builds the contact link list once from the build's configured values and lays such lists out as
 * a row that wraps. contact_links_width measures the one-line width with the same font size and
 * gap that contact_links uses, so a caller can size or centre the row before drawing it.
 */
#include "ui/widgets/contact_links.hpp"

#include <imgui_internal.h>

#include <limits>

#include "platform/build_config.hpp"
#include "text/url_host.hpp"
#include "ui/widgets/links.hpp"
#include "ui/widgets/palette.hpp"

namespace {

std::vector<ContactLink> make_contact_links() {
  const std::string mail(build_config::support_mail());
  return {
      {"\xF0\x9F\x92\xAC  WhatsApp " + std::string(build_config::support_phone()),
       std::string(build_config::support_chat_url()), palette::success},
      {"\xE2\x9C\x89  " + mail, "mailto:" + mail, 0},
      {"\xF0\x9F\x8C\x90  " + url_host(build_config::web_site(), kShownHost), std::string(build_config::web_site()), 0},
      {"\xF0\x9F\x93\x96  Setup guide", build_config::setup_guide_url(), 0},
  };
}

}  // namespace

const std::vector<ContactLink>& contact_link_list() {
  // A function-local static: built on the first call, then the same reference every time after.
  static const std::vector<ContactLink> links = make_contact_links();
  return links;
}

namespace {

constexpr float kGap = 10;

float link_width(const ContactLink& entry) {
  return text_size(FontFamily::Proportional, kBodySize, entry.text).x;
}

}  // namespace

float contact_links_width(const std::vector<ContactLink>& links) {
  float width = 0;
  for (const ContactLink& entry : links) width += link_width(entry);
  // Gaps fall only between links: three links of 50 px give 150 + 2 × 10 = 170; an empty list
  // gives 0.
  return links.empty() ? 0 : width + kGap * static_cast<float>(links.size() - 1);
}

std::optional<std::string> contact_links(const std::vector<ContactLink>& links) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  // A window that skips items lays out nothing and reports no click.
  if (window->SkipItems) return std::nullopt;
  const float left = window->DC.CursorPos.x;
  // The wrap limit is the right edge of the available region at the start, not the group's own
  // extent.
  const float right = left + ImGui::GetContentRegionAvail().x;
  std::optional<std::string> clicked;
  ImGui::BeginGroup();
  for (size_t i = 0; i < links.size(); ++i) {
    const ContactLink& entry = links[i];
    if (i > 0) {
      const float width = link_width(entry);
      ImGui::SameLine(0, kGap);
      // Wraps when this link would pass the right edge (never before the first link of a line).
      if (window->DC.CursorPos.x + width > right && window->DC.CursorPos.x > left) ImGui::NewLine();
    }
    // Should two links report a click in one frame, the later one's address is returned.
    if (link(entry.text, kBodySize, entry.colour)) clicked = entry.address;
  }
  ImGui::EndGroup();
  return clicked;
}
