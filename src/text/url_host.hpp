#pragma once
// The host part of an address, read the way each caller needs it, and the address without its scheme.
#include <string>
#include <string_view>

// What ends the host part besides the first "/" after the scheme, and what is left out of it.
struct HostRules {
  bool end_at_query = false;          // a "?" ends it too
  bool end_at_fragment = false;       // a "#" ends it too
  bool end_at_inner_address = true;   // a second "://" ends it (its ":" left out)
  bool drop_credentials = false;      // everything up to its last "@" is left out
  bool drop_port = false;             // a ":" and what follows are left out (after the "]" of "[::1]")
};

// A stream address's host, port and user part kept as written: "http://host:8080/live/1.ts" gives
// "host:8080".
inline constexpr HostRules kStreamHost{};
// The host and port the interface shows for a source or a web site: credentials written before an "@"
// and a query are left out.
inline constexpr HostRules kShownHost{.end_at_query = true, .end_at_inner_address = false, .drop_credentials = true};
// The host name alone, as texts about a service name it: "https://me@pair.example:8443/x?y#z" gives
// "pair.example".
inline constexpr HostRules kHostName{
    .end_at_query = true, .end_at_fragment = true, .drop_credentials = true, .drop_port = true};

// The host part of `address` under `rules`: the text after the first "://" (all of it without one) up to
// the first "/".
std::string url_host(std::string_view address, HostRules rules = kStreamHost);

// `address` without every leading copy of `scheme` ("https://https://host" gives "host"); the rest as
// written.
std::string without_scheme(std::string_view address, std::string_view scheme);
