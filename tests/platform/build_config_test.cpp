// The tests are linked with the test variant's configuration: every address it holds stays on the
// machine, and the contact values are there for the screens to show.
#include "platform/build_config.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "platform/desktop_open.hpp"

TEST(TestVariantConfiguration, EveryAddressIsOnLoopback) {
  const std::vector<std::string_view> addresses = {
      build_config::pairing_origin(),   build_config::update_feed_url(),  build_config::web_site(),
      build_config::support_chat_url(), build_config::vlc_download_url(), build_config::mpv_download_url(),
  };
  for (std::string_view address : addresses) {
    EXPECT_TRUE(address.starts_with("http://127.0.0.1:")) << address;
    EXPECT_TRUE(is_openable_link(std::string(address))) << address;
  }
  EXPECT_EQ(build_config::setup_guide_url(), std::string(build_config::web_site()) + "/setup");
  EXPECT_FALSE(build_config::support_phone().empty());
  EXPECT_TRUE(is_openable_link("mailto:" + std::string(build_config::support_mail())));
}
