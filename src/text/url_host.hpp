#pragma once
// The host part of a stream address, port and user part kept as written: "http://host:8080/live/1.ts"
// gives "host:8080"; a text without "://" is cut at its first "/".
#include <string>
#include <string_view>

std::string url_host(std::string_view address);
