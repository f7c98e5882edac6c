#pragma once
// The maker's contact links (support chat, mail, web site, setup guide) in a row that wraps, shown by
// the welcome screen's help box, Settings and a failed load.
#include <optional>
#include <string>
#include <vector>

#include <imgui.h>

struct ContactLink {
  std::string text;     // as shown
  std::string address;  // what opens in the browser or mail program
  ImU32 colour = 0;     // 0 = the link colour
};

// The four links, in order, from the build's configured contact values (made once: they never change).
const std::vector<ContactLink>& contact_link_list();

// Their width on one line, gaps included.
float contact_links_width(const std::vector<ContactLink>& links);

// Lays the links out left to right, 10 px apart, starting a new line where the next one would not fit;
// returns the address of the link clicked.
std::optional<std::string> contact_links(const std::vector<ContactLink>& links);
