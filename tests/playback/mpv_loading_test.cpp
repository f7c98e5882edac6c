// Finding the player library, refusing broken ones with the right text, and the start-up options.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "playback/mpv_library.hpp"
#include "playback/mpv_options.hpp"
#include "playback/mpv_player.hpp"
#include "support/temp_home.hpp"

namespace fs = std::filesystem;

namespace {

WakerHandle test_waker() {
  return std::make_shared<Waker>([]() { return 0.0; });
}

// The stand-in library copied under `name` into `folder`.
fs::path place_library(const char* built, const fs::path& folder, const std::string& name) {
  fs::create_directories(folder);
  // Overwriting lets a test place a copy again into a folder that already holds one.
  fs::copy_file(built, folder / name, fs::copy_options::overwrite_existing);
  return folder / name;
}

MpvSetup setup_with(std::vector<fs::path> files) {
  MpvSetup setup;
  setup.places = LibraryPlaces{std::move(files), ""};
  return setup;
}

std::string create_error(const MpvSetup& setup) {
  // Success returns "(created)", so an unexpected success shows up as a mismatch against the error
  // text.
  auto player = MpvPlayer::create(test_waker(), 100.0, 1.0, setup);
  return player ? "(created)" : player.error();
}

}  // namespace

TEST(MpvLibraryPlaces, NextToTheProgramThenAnAbsoluteDataFolderThenTheSystem) {
  auto places = library_places(fs::path("/opt/kaldora"), fs::path("/home/u/data"));
  // Beside the program, libmpv.so.2 comes before libmpv.so; the data folder gets only libmpv.so.2,
  // and the last resort is the system search by the soname.
  EXPECT_EQ(places.files, (std::vector<fs::path>{"/opt/kaldora/libmpv.so.2", "/opt/kaldora/libmpv.so",
                                                 "/home/u/data/libmpv.so.2"}));
  EXPECT_EQ(places.system_name, "libmpv.so.2");

  // With no program folder, only the data-folder candidate remains.
  EXPECT_EQ(library_places(std::nullopt, fs::path("/home/u/data")).files,
            (std::vector<fs::path>{"/home/u/data/libmpv.so.2"}));
  // A relative data folder depends on the current folder: it is never searched.
  EXPECT_EQ(library_places(fs::path("/opt/kaldora"), fs::path("KALDORA VIEW")).files.size(), 2u);
}

TEST(MpvLibraryPlaces, StandardPlacesStartInTheProgramsFolder) {
  auto places = standard_library_places(fs::path("/data"));
  ASSERT_EQ(places.files.size(), 3u);
  // The first candidate sits beside the running test executable, resolved through /proc/self/exe.
  EXPECT_EQ(places.files[0], fs::read_symlink("/proc/self/exe").parent_path() / "libmpv.so.2");
}

TEST(MpvLibraryLoading, SkipsFoldersAndFilesThatDoNotLoad) {
  TempHome home;
  fs::path program_dir = home.path() / "program";
  // Both program-folder candidates fail to load, so loading must move on to the copy in the data
  // folder.
  fs::create_directories(program_dir / "libmpv.so.2");                   // a folder of that name
  std::ofstream(program_dir / "libmpv.so") << "not a shared library";  // fails to load
  fs::path data_copy = place_library(FAKE_MPV_COMPLETE_PATH, home.data_dir(), "libmpv.so.2");

  auto places = library_places(program_dir, home.data_dir());
  auto library = load_first_library(places.files);
  ASSERT_TRUE(library);
  EXPECT_EQ(library->file(), data_copy);
  EXPECT_TRUE(resolve_mpv_entry_points(*library));
}

TEST(MpvLibraryLoading, FirstLoadableCandidateWins) {
  TempHome home;
  fs::path first = place_library(FAKE_MPV_COMPLETE_PATH, home.path() / "program", "libmpv.so.2");
  // This copy lacks an entry point but is never reached: load_first_library stops at the first
  // file that loads.
  place_library(FAKE_MPV_LACKS_RENDER_UPDATE_PATH, home.data_dir(), "libmpv.so.2");
  auto library = load_first_library(library_places(home.path() / "program", home.data_dir()).files);
  ASSERT_TRUE(library);
  EXPECT_EQ(library->file(), first);
}

TEST(MpvPlayerCreation, FailureTexts) {
  TempHome home;
  struct Case {
    const char* library;  // nullptr: nothing to load anywhere
    const char* text;
  } cases[] = {
      {nullptr, "libmpv.so.2 wasn't found next to the app."},
      {FAKE_MPV_LACKS_RENDER_UPDATE_PATH, "libmpv.so.2 is incomplete (mpv_render_context_update: dlsym failed)"},
      {FAKE_MPV_CREATE_FAILS_PATH, "The built-in player couldn't start."},
      {FAKE_MPV_INIT_FAILS_PATH, "The built-in player couldn't start."},
  };
  int n = 0;
  for (const auto& c : cases) {
    // Each case gets its own numbered folder, so its single candidate holds only that case's copy
    // or nothing.
    fs::path folder = home.path() / std::to_string(n++);
    std::vector<fs::path> files = {folder / "libmpv.so.2"};
    if (c.library) place_library(c.library, folder, "libmpv.so.2");
    EXPECT_EQ(create_error(setup_with(files)), c.text) << (c.library ? c.library : "no library");
  }
}

TEST(MpvPlayerCreation, MissingEverywhereIncludingTheSystemSearch) {
  MpvSetup setup;
  // A system name that cannot exist makes the system search fail as well, giving the same
  // not-found text.
  setup.places = LibraryPlaces{{"/nonexistent/libmpv.so.2"}, "libkaldora-no-such-library.so.2"};
  EXPECT_EQ(create_error(setup), "libmpv.so.2 wasn't found next to the app.");
}

TEST(MpvPlayerCreation, FailedInitialisationDestroysTheInstance) {
  TempHome home;
  fs::path file = place_library(FAKE_MPV_INIT_FAILS_PATH, home.path(), "libmpv.so.2");
  // Opening the same path again shares the already loaded image, so this handle sees the counters
  // the player's calls change.
  void* observer = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);  // keeps the library and its counters
  ASSERT_TRUE(observer);
  auto* destroyed = static_cast<int*>(dlsym(observer, "fake_mpv_destroyed"));
  ASSERT_TRUE(destroyed);
  EXPECT_EQ(create_error(setup_with({file})), "The built-in player couldn't start.");
  // A failed initialisation must destroy the created instance exactly once.
  EXPECT_EQ(*destroyed, 1);
  dlclose(observer);
}

TEST(MpvPlayerCreation, SetsTheOptionsInOrderThenTheExtraOnes) {
  TempHome home;
  fs::path file = place_library(FAKE_MPV_COMPLETE_PATH, home.path(), "libmpv.so.2");
  void* observer = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_TRUE(observer);
  auto* recorded = static_cast<const char*>(dlsym(observer, "fake_mpv_options"));
  ASSERT_TRUE(recorded);
  {
    MpvSetup setup = setup_with({file});
    setup.extra_options = {{"ao", "null"}};
    auto player = MpvPlayer::create(test_waker(), 87.2, 1.25, setup);
    ASSERT_TRUE(player) << player.error();
    player.value()->shutdown(false);
  }
  std::ostringstream expected;
  // The expected text is built from player_options with the same numbers, then the extra option is
  // appended last.
  for (const auto& option : player_options(87.2, 1.25)) expected << option.name << '=' << option.value << '\n';
  expected << "ao=null\n";
  EXPECT_EQ(std::string(recorded), expected.str());
  dlclose(observer);
}

// libmpv's helper threads may still be leaving its code when mpv_terminate_destroy has returned: once
// a player has run, its library stays mapped, whether the player was shut down or simply let go. (The
// last test here that loads a stand-in: a kept library whose file is gone could stand in for a later
// copy of another stand-in.)
TEST(MpvPlayerCreation, ThePlayersLibraryStaysLoadedAfterThePlayerIsGone) {
  TempHome home;
  // A player is either shut down before it goes out of scope or just let go.
  for (const bool shut_down_first : {true, false}) {
    SCOPED_TRACE(shut_down_first ? "shut down" : "let go");
    const fs::path file = place_library(FAKE_MPV_COMPLETE_PATH, home.path() / (shut_down_first ? "a" : "b"),
                                        "libmpv.so.2");
    {
      auto player = MpvPlayer::create(test_waker(), 100.0, 1.0, setup_with({file}));
      ASSERT_TRUE(player) << player.error();
      if (shut_down_first) player.value()->shutdown(false);
    }
    // RTLD_NOLOAD returns a handle only if the file is already mapped; dlclose then drops only the
    // reference this call added.
    void* loaded = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(loaded, nullptr);
    if (loaded) dlclose(loaded);
  }
}

TEST(MpvPlayerCreation, ALibraryLoadedAheadStaysLoadedForThePlayer) {
  TempHome home;
  const fs::path file = place_library(FAKE_MPV_COMPLETE_PATH, home.path() / "data", "libmpv.so.2");
  // Loading ahead from the data folder must leave that copy mapped for a player created later.
  preload_mpv_library(home.path() / "data");
  void* loaded = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
  EXPECT_NE(loaded, nullptr);
  if (loaded) dlclose(loaded);
}

TEST(MpvOptions, TheTwentyFourStartUpOptions) {
  auto options = player_options(100.0, 1.0);
  ASSERT_EQ(options.size(), 24u);
  EXPECT_EQ(options.front(), (MpvOption{"vo", "libmpv"}));
  EXPECT_EQ(options[15], (MpvOption{"stream-lavf-o", "reconnect=1,reconnect_streamed=1,reconnect_delay_max=5"}));
  // The volume passes through whole_number_text, and sub-scale through two_decimals_text.
  EXPECT_EQ(options[16], (MpvOption{"volume", "100"}));
  EXPECT_EQ(options[18], (MpvOption{"sub-scale", "1.00"}));
  EXPECT_EQ(options.back(), (MpvOption{"screenshot-format", "png"}));
}

TEST(MpvOptions, NumberTexts) {
  EXPECT_EQ(whole_number_text(100.0), "100");
  // Rounds to the nearest whole number: 87.2 gives 87 and 149.6 gives 150.
  EXPECT_EQ(whole_number_text(87.2), "87");
  EXPECT_EQ(whole_number_text(149.6), "150");
  EXPECT_EQ(two_decimals_text(1.0), "1.00");
  EXPECT_EQ(two_decimals_text(2.5), "2.50");
  // Trailing zeros and a trailing decimal point are dropped, and the sign is kept.
  EXPECT_EQ(shortest_number_text(10.0), "10");
  EXPECT_EQ(shortest_number_text(12.5), "12.5");
  EXPECT_EQ(shortest_number_text(-10.0), "-10");
  EXPECT_EQ(shortest_number_text(0.1), "0.1");
}
