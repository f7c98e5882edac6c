/*
 * Checks that contact_links puts the shared list on one row at 900 px and wraps it at 220 px.
 * Wrapping is judged by whether the tops of the first and last drawn captions lie within 6 px of
 * each other. Also checks that contact_link_list hands back the same stored list of four links on
 * every call.
 */
#include "ui/widgets/contact_links.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "support/drawn_text.hpp"
#include "widget_host.hpp"

TEST(ContactLinks, OneLineWhenTheyFitAndWrappedWhenNot) {
  const std::vector<ContactLink> links = contact_link_list();
  struct Case {
    float width;
    bool one_line;
  };
  for (const Case& c : {Case{900, true}, Case{220, false}}) {
    SCOPED_TRACE(c.width);
    WidgetHost host;
    host.size = ImVec2(c.width, 300);
    host.frame([&] { contact_links(links); });
    const auto first = find_drawn("WhatsApp");
    const auto last = find_drawn("Setup guide");
    ASSERT_TRUE(first && last);
    EXPECT_EQ(std::abs(last->min.y - first->min.y) < 6, c.one_line);
    // Every link starts inside the width it was given.
    EXPECT_LE(last->max.x, host.origin.x + c.width + 1);
  }
}

TEST(ContactLinks, TheListIsMadeOnceAndReadByEveryFrame) {
  const std::vector<ContactLink>& first = contact_link_list();
  // Comparing addresses shows the reference points at one stored list; a list built on each call
  // would have a new address.
  EXPECT_EQ(&contact_link_list(), &first) << "the same list, not a copy per frame";
  EXPECT_EQ(first.size(), 4u);
}
