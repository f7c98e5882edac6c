/*
 * Cuts the host out of an address by narrowing one view step by step under the HostRules flags. It
 * skips past the scheme, stops at the first ending byte, then drops what comes before the last "@"
 * and after the port ":".
 */
#include "text/url_host.hpp"

std::string url_host(std::string_view address, HostRules rules) {
  std::string_view rest = address;
  if (auto scheme = address.find("://"); scheme != std::string_view::npos) {
    rest = address.substr(scheme + 3);
    if (auto next = rest.find("://"); rules.end_at_inner_address && next != std::string_view::npos) {
      rest = rest.substr(0, next);
    }
  }
  std::string ends = "/";
  if (rules.end_at_query) ends += '?';
  if (rules.end_at_fragment) ends += '#';
  rest = rest.substr(0, rest.find_first_of(ends));
  if (auto at = rest.rfind('@'); rules.drop_credentials && at != std::string_view::npos) rest = rest.substr(at + 1);
  // For "[::1]:80" the search for ":" starts at the "]", which gives "[::1]". Without a "]" the
  // search finds nothing, and the whole text is kept.
  if (rules.drop_port) rest = rest.substr(0, rest.find(':', rest.starts_with('[') ? rest.find(']') : 0));
  return std::string(rest);
}

std::string without_scheme(std::string_view address, std::string_view scheme) {
  while (!scheme.empty() && address.starts_with(scheme)) address.remove_prefix(scheme.size());
  return std::string(address);
}
