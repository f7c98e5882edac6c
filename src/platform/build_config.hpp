#pragma once
// Fixed at build time: the maker's service addresses differ between the program and its test variant.
#include <string_view>

namespace build_config {

std::string_view product_version();  // "0.6.0"
std::string_view pairing_origin();   // scheme and host of the pairing service
std::string_view update_feed_url();  // the update feed document
std::string_view support_url();      // help and contact page

}  // namespace build_config
