#pragma once
// Reading the built-in player's properties. An unreadable property reads as none (or false), never as
// an error.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class PlayerProperties {
 public:
  virtual ~PlayerProperties() = default;
  virtual std::optional<double> get_double(std::string_view name) = 0;
  virtual std::optional<int64_t> get_int64(std::string_view name) = 0;
  virtual std::optional<std::string> get_string(std::string_view name) = 0;
  virtual bool get_flag(std::string_view name) = 0;
};
