#pragma once
// Our JSON writer: exact bytes for the stored forms (escapes, float format, indented layout).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Appends `text` as a JSON string: \" \\ \b \t \n \f \r, other characters below U+0020 as \u00xx,
// everything else (also "/", U+007F and non-ASCII) as its bytes.
void append_json_string(std::string& out, std::string_view text);
void append_json_uint(std::string& out, uint64_t value);
void append_json_int(std::string& out, int64_t value);
// Shortest round-trip digits; plain notation with at least one decimal when the leading digit's
// exponent is within -5..15 (100.0, 0.00001), else 1e+16, 1.5e-7. Not-finite values as null.
void append_json_float(std::string& out, double value);

// The indented layout of library.json: two spaces a level, one key or element per line, "[]" for an
// empty list, nothing after the last closing bracket.
class IndentedWriter {
 public:
  explicit IndentedWriter(std::string& out) : out_(out) {}

  void begin_object();
  void end_object();
  void begin_array();
  void end_array();
  // Starts a key of the innermost object; the next value call writes its value.
  void key(std::string_view name);

  void string(std::string_view text);
  void uint(uint64_t value);
  void int64(int64_t value);
  void float64(double value);
  void boolean(bool value);
  void null();

 private:
  void before_value();
  void new_line(size_t depth);

  struct Open {
    bool is_array = false;
    bool has_entries = false;
  };
  std::string& out_;
  std::vector<Open> open_;
  bool after_key_ = false;
};
