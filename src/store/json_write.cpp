/*
 * Writes the exact JSON bytes of the stored forms. The free appenders format strings, integers and
 * floats; IndentedWriter puts them together, keeping a stack of open containers from which it
 * derives commas, line breaks and two-space indentation. Its calls must nest: each begin matched
 * by its end, and key called only inside an open object and followed by one value, since key and
 * the end calls use the top of the stack.
 */
#include "store/json_write.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

bool needs_escape(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }

void append_escape(std::string& out, unsigned char c) {
  switch (c) {
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    case '\b': out += "\\b"; return;
    case '\t': out += "\\t"; return;
    case '\n': out += "\\n"; return;
    case '\f': out += "\\f"; return;
    case '\r': out += "\\r"; return;
    default:
      out += "\\u00";
      out.push_back(kHexDigits[c >> 4]);
      out.push_back(kHexDigits[c & 0xF]);
  }
}

// The shortest digits of a finite, non-zero magnitude and the decimal exponent of the first one.
struct ShortestDigits {
  std::string digits;
  int exponent = 0;
};

ShortestDigits shortest_digits(double magnitude) {
  char buffer[64];
  // Scientific to_chars without a precision gives the shortest digits that read back to the same
  // double; 1234.5 gives 1.2345e+03, so digits 12345 and exponent 3.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
  std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
  size_t e = text.find('e');
  ShortestDigits out;
  for (char c : text.substr(0, e))
    if (c != '.') out.digits.push_back(c);
  out.exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  return out;
}

void append_plain(std::string& out, const ShortestDigits& d) {
  int count = static_cast<int>(d.digits.size());
  if (d.exponent < 0) {
    out += "0.";
    // For example digits 15 at exponent -3: "0.", two zeros, then 15, giving 0.0015.
    out.append(static_cast<size_t>(-d.exponent - 1), '0');
    out += d.digits;
    return;
  }
  int whole = d.exponent + 1;
  // All digits are whole: digits 1 at exponent 2 give whole 3 and so 100.0.
  if (count <= whole) {
    out += d.digits;
    out.append(static_cast<size_t>(whole - count), '0');
    out += ".0";
    return;
  }
  // The point falls inside the digits: 12345 at exponent 3 gives 1234.5.
  out.append(d.digits, 0, static_cast<size_t>(whole));
  out.push_back('.');
  out.append(d.digits, static_cast<size_t>(whole));
}

void append_exponent_form(std::string& out, const ShortestDigits& d) {
  // Digits 15 at exponent -7 give 1.5e-7; digits 1 at exponent 16 give 1e+16 with no point.
  out.push_back(d.digits[0]);
  if (d.digits.size() > 1) {
    out.push_back('.');
    out.append(d.digits, 1);
  }
  out.push_back('e');
  out.push_back(d.exponent < 0 ? '-' : '+');
  out += std::to_string(std::abs(d.exponent));
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
  out.push_back('"');
  size_t run_start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (!needs_escape(c)) continue;
    out.append(text, run_start, i - run_start);
    append_escape(out, c);
    run_start = i + 1;
  }
  out.append(text, run_start);
  out.push_back('"');
}

void append_json_uint(std::string& out, uint64_t value) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

void append_json_int(std::string& out, int64_t value) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

void append_json_float(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // signbit also catches -0.0, which comes out as -0.0 rather than 0.0.
  if (std::signbit(value)) out.push_back('-');
  double magnitude = std::fabs(value);
  if (magnitude == 0.0) {
    out += "0.0";
    return;
  }
  ShortestDigits d = shortest_digits(magnitude);
  if (d.exponent >= -5 && d.exponent <= 15) append_plain(out, d);
  else append_exponent_form(out, d);
}

void IndentedWriter::new_line(size_t depth) {
  out_.push_back('\n');
  out_.append(depth * 2, ' ');
}

void IndentedWriter::before_value() {
  // A value after a key stays on the key's line with no comma of its own, since key already wrote
  // it.
  if (after_key_) {
    after_key_ = false;
    return;
  }
  // A root value, with no open container, gets no separator.
  if (open_.empty() || !open_.back().is_array) return;
  if (open_.back().has_entries) out_.push_back(',');
  open_.back().has_entries = true;
  // The indentation is the count of open containers: an element of the root array gets two spaces.
  new_line(open_.size());
}

void IndentedWriter::key(std::string_view name) {
  if (open_.back().has_entries) out_.push_back(',');
  open_.back().has_entries = true;
  new_line(open_.size());
  append_json_string(out_, name);
  out_ += ": ";
  after_key_ = true;
}

void IndentedWriter::begin_object() {
  before_value();
  out_.push_back('{');
  open_.push_back({false, false});
}

void IndentedWriter::begin_array() {
  before_value();
  out_.push_back('[');
  open_.push_back({true, false});
}

void IndentedWriter::end_object() {
  bool had_entries = open_.back().has_entries;
  open_.pop_back();
  // An empty container closes right after its opening bracket, as [] or {}; otherwise the closer
  // goes on its own line at the parent's indentation.
  if (had_entries) new_line(open_.size());
  out_.push_back('}');
}

void IndentedWriter::end_array() {
  bool had_entries = open_.back().has_entries;
  open_.pop_back();
  if (had_entries) new_line(open_.size());
  out_.push_back(']');
}

void IndentedWriter::string(std::string_view text) {
  before_value();
  append_json_string(out_, text);
}

void IndentedWriter::uint(uint64_t value) {
  before_value();
  append_json_uint(out_, value);
}

void IndentedWriter::int64(int64_t value) {
  before_value();
  append_json_int(out_, value);
}

void IndentedWriter::float64(double value) {
  before_value();
  append_json_float(out_, value);
}

void IndentedWriter::boolean(bool value) {
  before_value();
  out_ += value ? "true" : "false";
}

void IndentedWriter::null() {
  before_value();
  out_ += "null";
}
