#include "text/url_host.hpp"

std::string url_host(std::string_view address) {
  std::string_view rest = address;
  if (auto scheme = address.find("://"); scheme != std::string_view::npos) {
    rest = address.substr(scheme + 3);
    if (auto next = rest.find("://"); next != std::string_view::npos) rest = rest.substr(0, next);
  }
  return std::string(rest.substr(0, rest.find('/')));
}
