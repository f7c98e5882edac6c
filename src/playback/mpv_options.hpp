#pragma once
// The options the player is configured with once at start-up, and the number forms its texts use.
#include <string>
#include <vector>

struct MpvOption {
  std::string name;
  std::string value;
  bool operator==(const MpvOption&) const = default;
};

// The 24 start-up options, in the order they are set, for the saved volume and subtitle scale.
std::vector<MpvOption> player_options(double volume, double sub_scale);

// Number texts independent of the C locale: no decimals ("87" for 87.2), two decimals ("1.00"), three
// decimals ("0.350", "-0.200"; a value that rounds to zero is "0.000"), and the shortest form that reads
// back the same value ("10" for 10.0, "12.5", "-10").
std::string whole_number_text(double value);
std::string two_decimals_text(double value);
std::string three_decimals_text(double value);
std::string shortest_number_text(double value);
