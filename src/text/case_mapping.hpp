#pragma once
// Full Unicode case mapping of UTF-8 text (root locale, final sigma), as searches and labels compare it.
#include <memory>
#include <string>
#include <string_view>

// Full lower case of UTF-8 text; each character may become several. Ill-formed bytes pass unchanged.
std::string full_lower_case(std::string_view text);
// Full upper case of UTF-8 text (root locale): "ß" becomes "SS". Ill-formed bytes pass unchanged.
std::string full_upper_case(std::string_view text);

// Lower-cases many texts with one case map (opening one costs more than most texts).
class LowerCaser {
 public:
  LowerCaser();
  ~LowerCaser();
  LowerCaser(const LowerCaser&) = delete;
  LowerCaser& operator=(const LowerCaser&) = delete;

  // The full lower case of `text`, in a buffer the next call reuses.
  std::string_view lower(std::string_view text);

 private:
  struct State;
  std::unique_ptr<State> state_;
};
