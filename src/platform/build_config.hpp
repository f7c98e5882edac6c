#pragma once
// Fixed at build time: the maker's service addresses and contact values differ between the program and
// its test variant (CMake cache variables; the defaults lie under the reserved kaldora.example domain).
// The test variant alone lets the environment variable named like a service address's build setting
// (KALDORA_TEST_PAIRING_ORIGIN, KALDORA_TEST_UPDATE_FEED, ...) replace it.
#include <string>
#include <string_view>

namespace build_config {

std::string_view product_version();  // "0.6.0"
std::string_view pairing_origin();   // scheme and host of the pairing service, also its web site
std::string_view update_feed_url();  // the update feed document

std::string_view web_site();         // the maker's web site, scheme and host
std::string_view support_chat_url(); // the support chat link ("Renew on WhatsApp", the help box)
std::string_view support_phone();    // the support telephone number as shown to users
std::string_view support_mail();     // the support mail address (without "mailto:")
std::string_view vlc_download_url();
std::string_view mpv_download_url();

// The setup guide: the web site's "/setup" page.
std::string setup_guide_url();

}  // namespace build_config
