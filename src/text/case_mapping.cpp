/*
 * Lower- and upper-cases UTF-8 text with ICU's root-locale case map. Text with no byte above 0x7F
 * takes a byte-for-byte ASCII path, and so does any text ICU cannot map. map_with writes into a
 * buffer sized for growth and retries once at the length ICU reports. LowerCaser keeps one case
 * map and one output buffer across calls, while the free functions open a map for each call.
 */
#include "text/case_mapping.hpp"

#include <unicode/ucasemap.h>

#include <cstdint>

#include "text/ascii_case.hpp"

namespace {

struct CaseMapCloser {
  void operator()(UCaseMap* map) const { ucasemap_close(map); }
};
using CaseMap = std::unique_ptr<UCaseMap, CaseMapCloser>;

CaseMap open_root_case_map() {
  UErrorCode status = U_ZERO_ERROR;
  // An empty locale name selects the root locale. On failure the map is null, and every later text
  // takes the ASCII path.
  CaseMap map(ucasemap_open("", 0, &status));
  if (U_FAILURE(status)) return nullptr;
  return map;
}

bool is_ascii(std::string_view text) {
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

using Utf8CaseMapping = int32_t (*)(const UCaseMap*, char*, int32_t, const char*, int32_t, UErrorCode*);

constexpr char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// ASCII letters have one-to-one case mappings and no context rules, so most names skip ICU.
void ascii_map(std::string_view text, std::string& out, bool upper) {
  out.resize(text.size());
  for (size_t i = 0; i < text.size(); ++i) out[i] = upper ? ascii_upper(text[i]) : ascii_lower(text[i]);
}

void map_with(UCaseMap* map, Utf8CaseMapping mapping, bool upper, std::string_view text, std::string& out) {
  if (is_ascii(text)) return ascii_map(text, out, upper);
  // Past INT32_MAX / 4 bytes, the grown size would not fit the int32 lengths ICU takes. That case,
  // like a null map, maps only ASCII letters.
  if (!map || text.size() > INT32_MAX / 4) return ascii_map(text, out, upper);
  // A full case mapping grows a character by at most three times its UTF-8 length.
  out.resize(text.size() * 3 + 4);
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = mapping(map, out.data(), static_cast<int32_t>(out.size()), text.data(),
                           static_cast<int32_t>(text.size()), &status);
  // On overflow ICU reports the length it needs, and the second call gets exactly that much room.
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    out.resize(static_cast<size_t>(length));
    status = U_ZERO_ERROR;
    length = mapping(map, out.data(), length, text.data(), static_cast<int32_t>(text.size()), &status);
  }
  // Any other failure redoes the whole text as ASCII, overwriting whatever ICU wrote into out.
  if (U_FAILURE(status)) return ascii_map(text, out, upper);
  out.resize(static_cast<size_t>(length));
}

void lower_with(UCaseMap* map, std::string_view text, std::string& out) {
  map_with(map, ucasemap_utf8ToLower, false, text, out);
}

}  // namespace

struct LowerCaser::State {
  CaseMap map = open_root_case_map();
  std::string scratch;
};

LowerCaser::LowerCaser() : state_(std::make_unique<State>()) {}
LowerCaser::~LowerCaser() = default;

std::string_view LowerCaser::lower(std::string_view text) {
  lower_with(state_->map.get(), text, state_->scratch);
  return state_->scratch;
}

std::string full_lower_case(std::string_view text) {
  CaseMap map = open_root_case_map();
  std::string out;
  lower_with(map.get(), text, out);
  return out;
}

std::string full_upper_case(std::string_view text) {
  CaseMap map = open_root_case_map();
  std::string out;
  map_with(map.get(), ucasemap_utf8ToUpper, true, text, out);
  return out;
}
