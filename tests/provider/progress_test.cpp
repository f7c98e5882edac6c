/*
 * Tests Progress, which holds a list of labelled steps, each with a state, a message, downloaded
 * bytes and an expected total, and folds them into one fraction for a progress bar. reset replaces
 * the steps, and the other setters address a step by index, leaving the steps as they are for an
 * index past the list. Expected totals can come from a per-id sizes file, which load_sizes reads
 * and parse_sizes turns into numbers. numbers_to_strings turns a snapshot's downloaded counts into
 * text.
 */
#include "provider/progress.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "support/temp_home.hpp"
#include "support/test_files.hpp"

namespace {

const std::vector<std::string> kFourSteps = {"Subscription", "Live TV", "Movies", "Series"};

// Collects each step's expected total in step order, for comparison with a vector.
std::vector<uint64_t> totals(const Progress& progress) {
  std::vector<uint64_t> out;
  for (const ProgressStep& step : progress.snapshot()) out.push_back(step.total);
  return out;
}

// Counts repaint requests made through the waker.
struct RepaintCounter {
  // The waker is built with a function returning 0.0. count() takes deadlines until none is left,
  // so each call reports only the requests made since the previous call.
  WakerHandle waker = std::make_shared<Waker>([] { return 0.0; });
  int count() {
    int n = 0;
    while (waker->take_deadline()) ++n;
    return n;
  }
};

}  // namespace

TEST(Progress, SingleStepFractions) {
  Progress progress;
  // With no steps at all, the fraction is 0.
  EXPECT_EQ(progress.fraction(), 0.0f);

  progress.reset({"Playlist"});
  EXPECT_EQ(progress.fraction(), 0.0f);
  progress.update_step_str(0, StepState::Running, "");
  // With no known total, the share grows with the bytes but ever more slowly: 8 MiB gives 0.45,
  // and 24 MiB in all gives 0.675.
  progress.add_bytes(0, 8u << 20);
  EXPECT_FLOAT_EQ(progress.fraction(), 0.45f);
  progress.add_bytes(0, 16u << 20);
  EXPECT_FLOAT_EQ(progress.fraction(), 0.675f);

  progress.reset({"Playlist"});
  progress.set_total(0, 1000);
  progress.update_step_str(0, StepState::Running, "");
  progress.add_bytes(0, 990);
  // With a total of 1000, 990 bytes would be 0.99, but a running step stops at 0.98; only Done
  // reaches 1.0, and a later Failed keeps it there.
  EXPECT_FLOAT_EQ(progress.fraction(), 0.98f);
  progress.add_bytes(0, 5000);
  EXPECT_FLOAT_EQ(progress.fraction(), 0.98f);  // more than expected still is not complete
  progress.update_step_str(0, StepState::Done, "1 items");
  EXPECT_EQ(progress.fraction(), 1.0f);
  progress.update_step_str(0, StepState::Failed, "Couldn't download");
  EXPECT_EQ(progress.fraction(), 1.0f);
}

TEST(Progress, FirstStepHasAFixedShareAndTheOthersAreWeightedByTotals) {
  Progress progress;
  progress.reset(kFourSteps);
  progress.update_step_str(0, StepState::Done, "");
  progress.set_total(1, 100);
  progress.set_total(2, 300);
  progress.set_total(3, 600);
  progress.update_step(1, StepState::Done, "5 channels");
  progress.update_step_str(2, StepState::Running, "");
  progress.add_bytes(2, 150);
  // Worked: step 0 takes a fixed 0.05, and the rest share 0.95 by totals of 100, 300 and 600. Done
  // step 1 gives 0.1 and half of step 2 gives 0.15, so 0.05 + 0.95 × 0.25 = 0.2875.
  EXPECT_FLOAT_EQ(progress.fraction(), 0.2875f);

  // One unknown total makes every weight 1.
  progress.reset(kFourSteps);
  progress.update_step_str(0, StepState::Done, "");
  progress.set_total(1, 100);
  progress.set_total(2, 300);
  progress.update_step_str(1, StepState::Done, "");
  progress.update_step_str(2, StepState::Running, "");
  progress.add_bytes(2, 150);
  // Step 3 has no total, so steps 1 to 3 each weigh a third: (1 + 0.5) / 3 = 0.5 of the rest, and
  // 0.05 + 0.95 × 0.5 = 0.525.
  EXPECT_FLOAT_EQ(progress.fraction(), 0.525f);
}

TEST(Progress, SettersOutsideTheStepsChangeNothingButStillRepaint) {
  RepaintCounter repaints;
  Progress progress(repaints.waker);
  progress.reset(kFourSteps);
  EXPECT_EQ(repaints.count(), 1);
  const auto before = progress.snapshot();

  // Index 7 is past the four steps; the snapshot below shows nothing changed, yet a repaint is
  // still requested.
  progress.add_bytes(7, 100);
  EXPECT_EQ(repaints.count(), 1);
  progress.update_step(4, StepState::Done, "owned");
  EXPECT_EQ(repaints.count(), 1);
  progress.set_total(9, 10);
  EXPECT_EQ(repaints.count(), 0);  // no repaint for a total

  const auto after = progress.snapshot();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].label, kFourSteps[i]);
    EXPECT_EQ(after[i].downloaded, 0u);
    EXPECT_EQ(after[i].total, 0u);
    EXPECT_EQ(after[i].state, StepState::Waiting);
    EXPECT_EQ(after[i].message, "");
  }
}

TEST(Progress, SetTotalZeroKeepsAKnownTotal) {
  Progress progress;
  progress.reset({"Playlist"});
  progress.set_total(0, 1234);
  progress.set_total(0, 0);
  // A total of 0 does not erase an earlier known total of 1234.
  EXPECT_EQ(totals(progress), std::vector<uint64_t>{1234});
}

TEST(ParseSizes, TakesUnsignedNumbersAndSkipsEverythingElse) {
  // Signed numbers, words, lone or doubled plus signs, numbers with a plus after them, and values
  // past the uint64_t maximum are skipped. Leading zeros are read, so "007" gives 7, and Unicode
  // spaces separate numbers like ASCII ones.
  EXPECT_EQ(parse_sizes("+5 x 7 -3 9"), (std::vector<uint64_t>{5, 7, 9}));
  EXPECT_EQ(parse_sizes("  1\t\n2\xC2\xA0" "3\xE3\x80\x80  "), (std::vector<uint64_t>{1, 2, 3}));
  EXPECT_EQ(parse_sizes("18446744073709551615 18446744073709551616 + ++1 1+ 007"),
            (std::vector<uint64_t>{18446744073709551615ull, 7}));
  EXPECT_TRUE(parse_sizes("").empty());
}

TEST(Progress, LoadSizesNeedsOneNumberPerStep) {
  TempHome home;
  // The sizes file sits in the data folder under a name built from the id.
  EXPECT_EQ(sizes_file_path(12), home.data_dir() / "sizes_12.txt");

  Progress progress;
  progress.reset(kFourSteps);
  progress.load_sizes(12);  // no file
  EXPECT_EQ(totals(progress), (std::vector<uint64_t>{0, 0, 0, 0}));

  write_file(sizes_file_path(12), "0 1000 2000 3000");
  progress.load_sizes(12);
  EXPECT_EQ(totals(progress), (std::vector<uint64_t>{0, 1000, 2000, 3000}));

  write_file(sizes_file_path(3), "+5 x 7 -3 9");
  Progress three;
  three.reset({"a", "b", "c"});
  three.load_sizes(3);
  EXPECT_EQ(totals(three), (std::vector<uint64_t>{5, 7, 9}));
  // load_sizes changes the totals only when the file holds exactly one number per step; an empty
  // file, or one that is not valid UTF-8, also leaves them as they were.
  progress.load_sizes(3);  // three numbers for four steps: nothing changes
  EXPECT_EQ(totals(progress), (std::vector<uint64_t>{0, 1000, 2000, 3000}));

  write_file(sizes_file_path(4), "");
  Progress one;
  one.reset({"Playlist"});
  one.set_total(0, 77);
  one.load_sizes(4);
  EXPECT_EQ(totals(one), std::vector<uint64_t>{77});

  write_file(sizes_file_path(5), "12\xFF");  // not UTF-8
  one.load_sizes(5);
  EXPECT_EQ(totals(one), std::vector<uint64_t>{77});
}

// The load-size file is read only when it is a regular file of a few numbers: a named pipe in its place
// does not hold the load until a writer comes, a device or a huge file is not read, and the totals stay.
TEST(Progress, LoadSizesReadsOnlyASmallRegularFile) {
  TempHome home;
  std::filesystem::create_directories(home.data_dir());
  struct Case {
    const char* label;
    std::function<void(const std::filesystem::path&)> plant;
    std::vector<uint64_t> totals;
  };
  const std::vector<uint64_t> unchanged = {0, 0, 0, 0};
  // The numbers plus 4086 spaces, 4096 characters in all, are read; one more space puts the file
  // over the bound.
  const Case cases[] = {
      {"a file", [](const auto& path) { write_file(path, "0 10 20 30"); }, {0, 10, 20, 30}},
      {"a file at the bound", [](const auto& path) { write_file(path, "0 10 20 30" + std::string(4086, ' ')); },
       {0, 10, 20, 30}},
      {"a file over the bound", [](const auto& path) { write_file(path, "0 10 20 30" + std::string(4087, ' ')); },
       unchanged},
      {"a named pipe", [](const auto& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, unchanged},
      {"a link to /dev/zero", [](const auto& path) { std::filesystem::create_symlink("/dev/zero", path); }, unchanged},
      {"a folder", [](const auto& path) { std::filesystem::create_directory(path); }, unchanged},
  };
  uint64_t id = 1;
  for (const Case& test : cases) {
    // Ids start at 2 and grow with each case, so every case plants its file at its own path.
    const std::filesystem::path path = sizes_file_path(++id);
    test.plant(path);
    Progress progress;
    progress.reset(kFourSteps);
    EXPECT_FALSE(open_beside_a_pipe(path, [&] { progress.load_sizes(id); })) << test.label << ": waited for a writer";
    EXPECT_EQ(totals(progress), test.totals) << test.label;
  }
}

TEST(Progress, NumbersToStringsFollowsTheSteps) {
  Progress progress;
  progress.reset(kFourSteps);
  progress.add_bytes(1, 10);
  progress.add_bytes(2, 20);
  progress.add_bytes(3, 30);
  // The strings are each step's downloaded bytes in step order, with 0 for the untouched first
  // step.
  EXPECT_EQ(numbers_to_strings(progress.snapshot()), (std::vector<std::string>{"0", "10", "20", "30"}));
}
