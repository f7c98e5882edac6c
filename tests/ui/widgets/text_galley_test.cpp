/*
 * Lays text out into rows with text_galley and text_galley_shortening in a headless ImGui context.
 * It checks row counts, width and height, the ellipsis on a cut last row, and that the result owns
 * its text. GuardedText maps a large text of which only the leading pages can be read, so any read
 * beyond them stops the program. This shows that layout stops reading once its rows are full.
 * joined writes every row followed by "|" for failure messages.
 */
#include "ui/widgets/text_galley.hpp"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "support/headless_imgui.hpp"
#include "ui/widgets/fonts.hpp"
#include "ui/widgets/palette.hpp"

namespace {

const std::string kEllipsis = "\xE2\x80\xA6";

bool ends_with_ellipsis(const std::string& row) {
  // The size check comes first so compare is never given a start before the beginning of a short
  // row.
  return row.size() >= kEllipsis.size() && row.compare(row.size() - kEllipsis.size(), kEllipsis.size(), kEllipsis) == 0;
}

std::string joined(const Galley& galley) {
  std::string all;
  for (const std::string& row : galley.rows) all += row + "|";
  return all;
}

// A text of `size` bytes of which only the first `readable` (whole pages) can be read: touching a
// byte beyond them stops the test program.
class GuardedText {
 public:
  GuardedText(std::string_view pattern, size_t readable, size_t size) : size_(size) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    // The mapping is rounded up to whole pages, because mmap and mprotect work in pages; for
    // example, 64 MiB on 4096-byte pages stays 64 MiB.
    mapped_ = (size + page - 1) / page * page;
    memory_ = static_cast<char*>(mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    for (size_t i = 0; i < readable; ++i) memory_[i] = pattern[i % pattern.size()];
    // Everything past readable becomes inaccessible. readable must be a multiple of the page size,
    // since mprotect needs a page-aligned start.
    mprotect(memory_ + readable, mapped_ - readable, PROT_NONE);
  }
  ~GuardedText() { munmap(memory_, mapped_); }
  GuardedText(const GuardedText&) = delete;
  GuardedText& operator=(const GuardedText&) = delete;
  // The view spans the full size, so the code under test sees a 64 MiB text although only its
  // start can be touched.
  std::string_view text() const { return std::string_view(memory_, size_); }

 private:
  char* memory_ = nullptr;
  size_t mapped_ = 0;
  size_t size_ = 0;
};

}  // namespace

TEST(TextGalley, ReadsAVeryLongTextOnlyAsFarAsItsRowsReach) {
  HeadlessImGui gui;
  // Only 256 KiB of the 64 MiB can be read, so a layout that scans far into the text hits the
  // protected pages.
  const size_t readable = 256 * 1024;
  for (const char* pattern : {"W", "Word ", "\xD0\x96"}) {  // one word, many words, two-byte characters
    const GuardedText name(pattern, readable, 64 * 1024 * 1024);
    for (const size_t rows : {size_t{1}, size_t{3}}) {
      const auto galley = text_galley(name.text(), 14, palette::text, 300, rows);
      ASSERT_EQ(galley->rows.size(), rows) << pattern;
      EXPECT_TRUE(ends_with_ellipsis(galley->rows.back())) << pattern;
      EXPECT_LE(galley->size.x, 300) << pattern;
    }
  }
}

TEST(TextGalley, WrapsCutsAndEndsWithAnEllipsis) {
  HeadlessImGui gui;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::string plot =
      "A retired detective returns to the small coastal town where he grew up, to look into a disappearance "
      "that nobody else wants to talk about.";
  struct Case {
    const char* name;
    std::string text;
    float width;
    size_t rows;
    size_t expected_rows;
    bool cut;
  };
  const Case cases[] = {
      {"fits on one row", "BBC One HD", 300, 1, 1, false},
      {"one long word on one row", "Supercalifragilisticexpialidocious-Channel", 80, 1, 1, true},
      {"plot in three rows", plot, 200, 3, 3, true},
      {"plot with room to spare", plot, 2000, 5, 1, false},
      {"zero width lays out at 10 px", "Arte", 0, 1, 1, true},
      {"undefined width lays out at 10 px", "Arte", nan, 1, 1, true},
      {"no rows counts as one", "Arte Concert", 300, 0, 1, false},
      {"line breaks start rows", "First line\nSecond line", 300, 3, 2, false},
      {"line break beyond the last row", "First line\nSecond line", 300, 1, 1, true},
      {"broken UTF-8 does not stop it", std::string("Caf\xC3 \xFF\xFE news"), 300, 2, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto galley = text_galley(c.text, kBodySize, palette::text, c.width, c.rows);
    ASSERT_TRUE(galley);
    EXPECT_EQ(galley->rows.size(), c.expected_rows) << joined(*galley);
    ASSERT_FALSE(galley->rows.empty());
    EXPECT_EQ(ends_with_ellipsis(galley->rows.back()), c.cut) << joined(*galley);
    // The layout width is at least 10 px: zero, negative and NaN widths all become 10, as the zero
    // and undefined width cases expect.
    const float width = std::isnan(c.width) || c.width < 10 ? 10 : c.width;
    // A last row holding only the ellipsis is left out of the width check, since at 10 px it need
    // not fit.
    if (galley->rows.back() != kEllipsis) {
      EXPECT_LE(galley->size.x, width + 0.01f) << joined(*galley);
    }
    // The height is the font size times the row count; for example, three rows are three times
    // kBodySize high.
    EXPECT_FLOAT_EQ(galley->size.y, kBodySize * static_cast<float>(galley->rows.size()));
  }
}

TEST(TextGalley, KeepsTheTextItCouldFitAndOutlivesItsSource) {
  HeadlessImGui gui;
  std::shared_ptr<const Galley> galley;
  {
    // The source string ends with this block, so the row checked below must come from the galley's
    // own copy of the text.
    std::string source = "Channel One Russia HD";
    galley = text_galley(source, 13.5f, palette::icon, 2000, 1);
  }
  ASSERT_EQ(galley->rows.size(), 1u);
  EXPECT_EQ(galley->rows[0], "Channel One Russia HD");
  EXPECT_EQ(galley->font_size, 13.5f);

  // Three rows of a long text: the first rows are whole words, the last is cut.
  auto cut = text_galley("one two three four five six seven eight nine ten eleven twelve", kBodySize, 0, 60, 3);
  ASSERT_EQ(cut->rows.size(), 3u);
  // find and rfind of a space agree only when the row holds at most one space, which means at most
  // two words.
  EXPECT_EQ(cut->rows[0].find(' '), cut->rows[0].rfind(' '));  // at most two words in 60 px
  EXPECT_NE(cut->rows[0].back(), ' ');
  EXPECT_TRUE(ends_with_ellipsis(cut->rows[2]));

  // An empty text gives no rows at all, while a non-empty text given zero rows still gets one.
  EXPECT_TRUE(text_galley("", kBodySize, 0, 100, 2)->rows.empty());
}

// A sentence that quotes a long name keeps its end: the name is cut with "…" as far as needed. A name
// that fits, or a sentence too long even around a one-character name, is laid out as usual.
TEST(TextGalley, ShorteningCutsTheQuotedPartSoThatTheEndShows) {
  HeadlessImGui gui;
  std::string long_name;
  while (long_name.size() < 600) long_name += "extraordinarily long name ";
  std::string endless_after;
  while (endless_after.size() < 100'000) endless_after += " and more";
  struct Case {
    const char* name;
    std::string before, part, after;
    std::string last_row_ends;  // the end of the last row laid out
  };
  const Case cases[] = {
      {"fits whole", "Removed \xE2\x80\x9C", "Short", "\xE2\x80\x9D from favorites", "Short\xE2\x80\x9D from favorites"},
      {"long name cut", "Removed \xE2\x80\x9C", long_name, "\xE2\x80\x9D from favorites",
       "\xE2\x80\xA6\xE2\x80\x9D from favorites"},
      {"the sentence around is too long itself", "Removed \xE2\x80\x9C", long_name, endless_after, kEllipsis},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = c.before + c.part + c.after;
    // part views the bytes of the quoted name inside text, at its offset and with its length,
    // which marks what may be shortened.
    const std::string_view part = std::string_view(text).substr(c.before.size(), c.part.size());
    // At 300 px and at most 4 rows, the roughly 600-byte name cannot fit whole, so it is cut and
    // the closing words stay on the last row.
    const auto galley = text_galley_shortening(text, part, kBodySize, palette::text, 300, 4);
    ASSERT_FALSE(galley->rows.empty());
    EXPECT_LE(galley->rows.size(), 4u);
    EXPECT_TRUE(galley->rows.back().ends_with(c.last_row_ends)) << joined(*galley);
    // In every case, the text before the quoted part keeps its start.
    EXPECT_TRUE(galley->rows.front().starts_with("Removed \xE2\x80\x9C")) << joined(*galley);
    EXPECT_LE(galley->size.x, 300.01f) << joined(*galley);
  }
}
