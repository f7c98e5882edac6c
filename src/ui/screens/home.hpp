#pragma once
// The home screen: greeting and date, the catalogue's counts, the subscription notice, the player
// banner, continue watching, favourites, the top-rated rows and the Live TV categories. It changes no
// stored data: every element leads to another screen or calls an App method.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/lists/list_order.hpp"
#include "platform/local_time.hpp"
#include "store/model.hpp"

class App;

void home_screen(App& app, const Catalog& shown);

// "Good morning" from 05:00 to 11:59:59, "Good afternoon" from 12:00 to 17:59:59, else "Good evening".
std::string greeting(int seconds_of_day);

// The date line: "Monday  7 December  ·  Provider" ("%A %e %B", then the playlist's name).
std::string home_date_line(const LocalTime& today, std::string_view playlist_name);

// The subscription notice's text when the expiry is less than 8 days ahead (or past), else none. The
// days left, (expires − now) / 86,400 truncated toward zero, are computed without overflow for any
// stored value.
std::optional<std::string> account_notice_text(int64_t expires, int64_t now);

// A click on a saved card plays live channels and episodes (an address and a series id) and opens the
// details of everything else.
enum class SavedClick { Play, Details };
SavedClick saved_click(const Item& item);

// The top-rated row's title from its first item: "Top rated movies" when that item has a rating above
// 0, else the kind's title ("Movies").
std::string top_rated_title(Kind kind, const Item& first);

// The Live TV category chips: the groups by count, highest first (catalogue order among equals), at
// most 30.
std::vector<CategoryPair> home_category_chips(const Section& live);
