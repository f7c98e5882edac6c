/*
 * Scans JSON text in one pass, copying bytes and tracking whether it is inside a string. Each run
 * of number characters outside strings is treated as one token. Integer tokens past the 64-bit
 * range, or "-0" when asked, get ".0" appended. Digit strings are compared as text, so no number
 * is ever parsed.
 */
#include "text/json_integer_rewrite.hpp"

namespace {

bool is_number_char(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

bool is_integer_token(std::string_view token) {
  size_t start = (!token.empty() && token[0] == '-') ? 1 : 0;
  if (start == token.size()) return false;
  for (size_t i = start; i < token.size(); ++i)
    if (token[i] < '0' || token[i] > '9') return false;
  return true;
}

// Digits beyond what the parser's 64-bit integers hold (negative below -2^63, positive above 2^64-1).
bool integer_overflows(std::string_view token) {
  bool negative = token[0] == '-';
  std::string_view digits = token.substr(negative ? 1 : 0);
  std::string_view limit = negative ? "9223372036854775808" : "18446744073709551615";
  // A longer digit string overflows outright. For equal lengths, text order matches numeric order:
  // 18446744073709551616 overflows, while 18446744073709551615 does not.
  if (digits.size() != limit.size()) return digits.size() > limit.size();
  return digits > limit;
}

bool needs_fraction(std::string_view token, IntegerRewrite which) {
  if (!is_integer_token(token)) return false;
  if (which == IntegerRewrite::BeyondSixtyFourBitsAndMinusZero && token == "-0") return true;
  return integer_overflows(token);
}

}  // namespace

bool add_fraction_to_integers(std::string_view text, std::string& out, IntegerRewrite which) {
  bool changed = false;
  out.clear();
  out.reserve(text.size() + 16);
  bool in_string = false;
  for (size_t i = 0; i < text.size();) {
    char c = text[i];
    if (in_string) {
      out.push_back(c);
      ++i;
      // An escaped byte is copied along with its backslash, so \" does not end the string.
      if (c == '\\' && i < text.size()) out.push_back(text[i++]);
      else if (c == '"') in_string = false;
      continue;
    }
    if (c == '"') in_string = true;
    // Letters such as the e in true form tokens too. Only tokens that are all digits, with an
    // optional leading minus, are ever rewritten.
    if (!is_number_char(c)) {
      out.push_back(c);
      ++i;
      continue;
    }
    size_t end = i;
    while (end < text.size() && is_number_char(text[end])) ++end;
    std::string_view token = text.substr(i, end - i);
    out.append(token);
    if (needs_fraction(token, which)) {
      out += ".0";
      changed = true;
    }
    i = end;
  }
  return changed;
}
