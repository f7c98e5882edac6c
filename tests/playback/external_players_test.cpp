/*
 * Tests for finding installed external players, checking which addresses may be handed to them,
 * and starting VLC, mpv, a custom program or the desktop opener. PlayerMachine builds an empty
 * temporary system root, home and XDG data folder, and its places() result is passed to
 * find_external_players, so the search never looks at the real machine. LaunchTest writes
 * recording stub programs into a temporary bin folder and puts that folder first on PATH; each
 * test then reads back the argument lists the stubs recorded. The launch tests also check the
 * hand-over playlist files that carry the address to VLC and mpv: their content, permissions,
 * location and removal. Finally they check that refused addresses start no program at all.
 */
#include "playback/external_players.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "support/program_runner.hpp"
#include "support/stub_program.hpp"
#include "support/temp_home.hpp"
#include "support/test_files.hpp"

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

namespace {

void make_program(const fs::path& path) {
  // Parent folders are created first because places such as usr/local/bin or the flatpak export
  // folders don't exist in a fresh temporary root.
  fs::create_directories(path.parent_path());
  write_script(path, "exit 0\n");
}

// Masks with 0777 so that only permission bits remain and a comparison with 0600 or 0700 ignores
// the file-type bits; if stat fails, the EXPECT records the failure and the zeroed struct yields
// 0.
unsigned mode_of(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 0777;
}

// A temporary system root and home with nothing installed.
struct PlayerMachine {
  TempHome home;
  // root is prefixed to every fixed system place, user is given as HOME, and data is given as
  // XDG_DATA_HOME; all three start out absent on disk.
  fs::path root = home.path() / "root";
  fs::path user = home.path() / "user";
  fs::path data = home.path() / "xdg-data";

  PlayerSearchPlaces places() const {
    PlayerSearchPlaces p;
    p.root = root;
    p.home = user.string();
    p.xdg_data_home = data.string();
    // PATH searching is off by default, so the test runner's own PATH can never supply a real
    // player; tests that need it set search.path themselves.
    p.path = std::nullopt;
    return p;
  }
  // The fixed places for a player, in search order, as real paths below the root.
  std::vector<fs::path> places_of(const std::string& program, const std::string& flatpak_id) const {
    // The two flatpak entries are named by the application id rather than the program name, and
    // the fourth lives under data (the XDG data home) instead of under root.
    return {root / "usr/bin" / program, root / "usr/local/bin" / program,
            root / "var/lib/flatpak/exports/bin" / flatpak_id, data / "flatpak/exports/bin" / flatpak_id,
            root / "snap/bin" / program};
  }
};

}  // namespace

TEST(FindExternalPlayers, NothingInstalledFindsNothing) {
  PlayerMachine machine;
  FoundPlayers found = find_external_players(machine.places());
  EXPECT_FALSE(found.vlc);
  EXPECT_FALSE(found.mpv);
}

TEST(FindExternalPlayers, EarliestPlaceWinsForEachPlayer) {
  struct Player {
    std::string program, flatpak_id;
    // A pointer to the FoundPlayers member (vlc or mpv) lets one loop body check either player.
    std::optional<std::string> FoundPlayers::*field;
  };
  // For each starting index, the program is installed at that place and every later one, plus on
  // PATH; the earliest installed place must win. For example, with first = 2 the copies sit in the
  // system flatpak export, the user flatpak export, snap and PATH, and the system flatpak export
  // path is expected.
  for (const Player& player : {Player{"vlc", "org.videolan.VLC", &FoundPlayers::vlc},
                               Player{"mpv", "io.mpv.Mpv", &FoundPlayers::mpv}}) {
    // A throwaway machine is used only to count the places; each iteration below builds a fresh
    // machine so that programs from earlier iterations don't remain.
    auto order_places = PlayerMachine().places_of(player.program, player.flatpak_id);
    for (size_t first = 0; first < order_places.size(); ++first) {
      PlayerMachine machine;
      auto places = machine.places_of(player.program, player.flatpak_id);
      for (size_t i = first; i < places.size(); ++i) make_program(places[i]);
      fs::path on_path = machine.home.path() / "pathbin";
      make_program(on_path / player.program);
      PlayerSearchPlaces search = machine.places();
      search.path = on_path.string();
      FoundPlayers found = find_external_players(search);
      EXPECT_EQ(found.*player.field, places[first].string()) << player.program << " place " << first;
    }
  }
}

TEST(FindExternalPlayers, UserFlatpakFollowsXdgDataHomeElseHome) {
  PlayerMachine machine;
  fs::path under_home = machine.user / ".local/share/flatpak/exports/bin/io.mpv.Mpv";
  make_program(under_home);
  PlayerSearchPlaces search = machine.places();
  // data points at an existing but empty XDG folder, so the copy under HOME/.local/share must be
  // ignored.
  EXPECT_FALSE(find_external_players(search).mpv) << "XDG_DATA_HOME is set: HOME's folder is not used";
  // Absent, empty and relative XDG values each count as unusable, so the search falls back to
  // HOME/.local/share.
  for (std::optional<std::string> unusable : {std::optional<std::string>(), std::optional<std::string>(""),
                                              std::optional<std::string>("relative/share")}) {
    search.xdg_data_home = unusable;
    EXPECT_EQ(find_external_players(search).mpv, under_home.string());
  }
  // xdg_data_home still holds the relative value from the last loop pass, so once HOME is also
  // gone no user flatpak folder remains to search.
  search.home = std::nullopt;
  EXPECT_FALSE(find_external_players(search).mpv);
}

TEST(FindExternalPlayers, OnlyExecutableRegularFilesCount) {
  PlayerMachine machine;
  // Place 0 becomes a folder, place 1 a non-executable file, place 2 a dangling link and place 3 a
  // link to a real program; snap stays empty, so only place 3 can qualify.
  auto places = machine.places_of("vlc", "org.videolan.VLC");
  fs::create_directories(places[0]);  // a folder named vlc
  fs::create_directories(places[1].parent_path());
  std::ofstream(places[1]) << "not executable";
  // Sets exactly owner read and write, leaving no execute bit whatever the umask gave the new
  // file.
  fs::permissions(places[1], fs::perms::owner_read | fs::perms::owner_write);
  fs::create_directories(places[2].parent_path());
  fs::create_symlink(machine.home.path() / "missing", places[2]);  // broken link
  fs::path real = machine.home.path() / "opt/vlc-real";
  make_program(real);
  fs::create_directories(places[3].parent_path());
  fs::create_symlink(real, places[3]);  // a link to a program counts
  // The reported path is the link itself, not its target under opt.
  EXPECT_EQ(find_external_players(machine.places()).vlc, places[3].string());
}

TEST(FindOnPath, SkipsEmptyAndRelativeEntriesAndKeepsOrder) {
  TempHome home;
  fs::path first = home.path() / "first";
  fs::path second = home.path() / "second";
  fs::create_directories(first);
  make_program(second / "mpv");
  make_program(home.path() / "third/mpv");
  fs::path relative = fs::path("kaldora-relative-bin");
  // mpv really exists under the current folder, so the relative entry would find a program if it
  // were searched at all; the folder is removed at the end of the test.
  make_program(fs::current_path() / relative / "mpv");

  // The list has a leading, a doubled and a trailing colon (empty entries) and a relative entry;
  // first has no mpv, so second must win over third.
  std::string list = ":" + relative.string() + "::" + first.string() + ":" + second.string() + ":" +
                     (home.path() / "third").string() + ":";
  EXPECT_EQ(find_on_path("mpv", list), (second / "mpv").string());
  // "." is relative too, so neither entry is searched and nothing is found.
  EXPECT_EQ(find_on_path("mpv", ":" + relative.string() + ":."), std::nullopt);
  EXPECT_EQ(find_on_path("mpv", std::nullopt), std::nullopt);
  EXPECT_EQ(find_on_path("mpv", ""), std::nullopt);
  EXPECT_EQ(find_on_path("vlc", list), std::nullopt);
  fs::remove_all(fs::current_path() / relative);
}

TEST(FindExternalPlayers, PathIsSearchedOnlyAfterTheFixedPlaces) {
  PlayerMachine machine;
  fs::path bin = machine.home.path() / "bin";
  make_program(bin / "vlc");
  make_program(bin / "mpv");
  make_program(machine.root / "snap/bin/mpv");
  PlayerSearchPlaces search = machine.places();
  // The missing folder is skipped without failing the search. vlc exists only on PATH and is taken
  // from there, while mpv in snap (the last fixed place) still beats the PATH copy.
  search.path = "/nonexistent:" + bin.string();
  FoundPlayers found = find_external_players(search);
  EXPECT_EQ(found.vlc, (bin / "vlc").string());
  EXPECT_EQ(found.mpv, (machine.root / "snap/bin/mpv").string());
}

TEST(IsStreamableAddress, AcceptsNetworkSchemesOnly) {
  for (const char* good : {"http://h/a.ts", "https://h/a.m3u8", "HTTP://H/", "rtmp://h/live", "rtmps://h/x",
                           "rtsp://cam/1", "rtp://239.0.0.1:5000", "udp://@239.0.0.1:1234", "srt://h:9000",
                           "mms://h/s"}) {
    EXPECT_TRUE(is_streamable_address(good)) << good;
  }
  // Rejected inputs include text beginning with "-" that a player would read as an option, local
  // files and paths, a scheme with a single slash, a leading space, a scheme that only starts with
  // http, and network schemes outside the list such as smb and ftp.
  for (const char* bad : {"", "-", "--help", "-vlc", "--playlist-autostart", "file:///etc/passwd", "file:x",
                          "/home/user/video.mkv", "javascript:alert(1)", "httpx://h/", "http:/h", " http://h/",
                          "smb://h/share", "ftp://h/f", "data:text/plain,hi"}) {
    EXPECT_FALSE(is_streamable_address(bad)) << bad;
  }
}

TEST(CustomPlayerLabel, FileNameWithoutLastExtension) {
  // Only the last extension is dropped: "my.player.exe" becomes "my.player".
  EXPECT_EQ(custom_player_label("/opt/my.player.exe"), "my.player");
  EXPECT_EQ(custom_player_label("/opt/celluloid"), "celluloid");
  // A name starting with a dot keeps it, and ".." is returned unchanged.
  EXPECT_EQ(custom_player_label("/opt/.hidden"), ".hidden");
  EXPECT_EQ(custom_player_label(".."), "..");
  // A trailing slash leaves no file name, so the fixed fallback label is used.
  EXPECT_EQ(custom_player_label("/opt/"), "your player");
  // The invalid byte becomes the Unicode replacement character, and ".sh" is still dropped.
  EXPECT_EQ(custom_player_label("/opt/bad\xff.sh"), "bad\xEF\xBF\xBD");
}

class LaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stubs named vlc, mpv and xdg-open go into bin_ so the launch code finds them by path or on
    // PATH and records each run.
    bin_ = home_.path() / "bin";
    fs::create_directories(bin_);
    vlc_ = bin_ / "vlc";
    mpv_ = bin_ / "mpv";
    xdg_open_ = bin_ / "xdg-open";
    write_recording_stub(vlc_);
    write_recording_stub(mpv_);
    write_recording_stub(xdg_open_);
    // Held as an optional so it can be emplaced once bin_ is known; it lives as long as the
    // fixture.
    path_.emplace("PATH", bin_.string() + ":/usr/bin:/bin");
  }

  // Waits for one recorded run, flags a failure if a different number arrived, and returns an
  // empty list rather than indexing into nothing.
  Args only_run(const fs::path& stub) {
    auto runs = wait_for_runs(stub, 1);
    EXPECT_EQ(runs.size(), 1u) << stub;
    return runs.empty() ? Args{} : runs[0];
  }

  TempHome home_;
  fs::path bin_, vlc_, mpv_, xdg_open_;
  std::optional<ScopedEnv> path_;
  const std::string address_ = "http://tv.example:8080/live/u/p/101.ts";
};

TEST_F(LaunchTest, VlcGetsAPlaylistFileTitleAndInstanceOptions) {
  Result<std::string> label = launch_vlc(vlc_.string(), address_, "News 24 \"HD\" -x");
  ASSERT_TRUE(label.ok()) << label.error();
  EXPECT_EQ(label.value(), "VLC");
  Args args = only_run(vlc_);
  // Four arguments: the playlist file path followed by three options. The address itself is never
  // an argument.
  ASSERT_EQ(args.size(), 4u);
  EXPECT_EQ(Args(args.begin() + 1, args.end()),
            (Args{"--meta-title=News 24 \"HD\" -x", "--one-instance", "--no-playlist-enqueue"}));
  // The playlist is extended M3U: a header, an #EXTINF line with -1 for unknown duration and the
  // title, then the address. The quotes and "-x" in the title stay inside one argument and one
  // line.
  EXPECT_EQ(read_file(args[0]), "#EXTM3U\n#EXTINF:-1,News 24 \"HD\" -x\n" + address_ + "\n");
}

TEST_F(LaunchTest, MpvGetsAPlaylistFileAndTitle) {
  Result<std::string> label = launch_mpv(mpv_.string(), address_, "Film: Ünïcode");
  ASSERT_TRUE(label.ok()) << label.error();
  EXPECT_EQ(label.value(), "mpv");
  Args args = only_run(mpv_);
  // mpv gets only the playlist path and the title option; the non-ASCII title passes through
  // unchanged.
  ASSERT_EQ(args.size(), 2u);
  EXPECT_EQ(args[1], "--force-media-title=Film: Ünïcode");
  EXPECT_EQ(read_file(args[0]), "#EXTM3U\n#EXTINF:-1,Film: Ünïcode\n" + address_ + "\n");
}

TEST_F(LaunchTest, CredentialsNeverReachTheCommandLinesOfVlcAndMpv) {
  const std::string address = "http://tv.example:8080/live/someuser/S3cret-Pa55/101.ts";
  ASSERT_TRUE(launch_vlc(vlc_.string(), address, "Line one\nLine two").ok());
  ASSERT_TRUE(launch_mpv(mpv_.string(), address, "T").ok());
  std::vector<std::string> handed;
  for (const fs::path& stub : {vlc_, mpv_}) {
    Args args = only_run(stub);
    for (const std::string& arg : args) {
      // The address travels only inside the playlist file, so neither the user segment nor the
      // password segment appears in any argument.
      EXPECT_EQ(arg.find("S3cret-Pa55"), std::string::npos) << stub << ": " << arg;
      EXPECT_EQ(arg.find("someuser"), std::string::npos) << stub << ": " << arg;
    }
    ASSERT_FALSE(args.empty());
    handed.push_back(args[0]);
  }
  // The first argument of each run is its playlist file, and the two launches must not share one.
  ASSERT_NE(handed[0], handed[1]) << "each start gets a file of its own";
  // A line break in the title cannot add an entry to the playlist.
  EXPECT_EQ(read_file(handed[0]), "#EXTM3U\n#EXTINF:-1,Line one Line two\n" + address + "\n");
  for (const std::string& file : handed) {
    // The file is readable only by its owner (0600), its folder is 0700, and that folder sits
    // directly in home_.path()/tmp.
    EXPECT_EQ(mode_of(file), 0600u) << file;
    EXPECT_EQ(mode_of(fs::path(file).parent_path()), 0700u) << file;
    EXPECT_EQ(fs::path(file).parent_path().parent_path(), home_.path() / "tmp");
  }
  // Removes the hand-over folders, not just the files inside them.
  remove_player_playlists();
  for (const std::string& file : handed) EXPECT_FALSE(fs::exists(fs::path(file).parent_path())) << file;

  // An address with a line break would be two playlist lines: it is refused.
  auto split = launch_vlc(vlc_.string(), "http://h/a.ts\nfile:///etc/passwd", "T");
  // Refused before anything is written or started, with the generic address message.
  ASSERT_FALSE(split.ok());
  EXPECT_EQ(split.error(), "This address can't be opened in another player.");
}

// A crashed run's hand-over folder holds stream addresses with the login: a later start removes the
// folders of runs that have ended, and only those of this user's runs.
TEST_F(LaunchTest, StaleHandOverFoldersOfEndedRunsAreRemoved) {
  ASSERT_TRUE(launch_vlc(vlc_.string(), address_, "T").ok());
  const fs::path own = fs::path(only_run(vlc_).at(0)).parent_path();
  // The own folder's name is the prefix, this process's id and a suffix, which is how the
  // stale-folder sweep tells runs apart.
  EXPECT_TRUE(own.filename().string().starts_with("kaldora-view-" + std::to_string(getpid()) + "-")) << own;

  const fs::path temporary = home_.path() / "tmp";
  // ended_process_id() gives the id of a process that is no longer running, so this folder must be
  // swept.
  const fs::path ended = temporary / ("kaldora-view-" + std::to_string(ended_process_id()) + "-Ab12Cd");
  // The parent process is alive, so its folder and playlist must survive.
  const fs::path running = temporary / ("kaldora-view-" + std::to_string(getppid()) + "-Ef34Gh");
  // Folders are skipped if they have no process id, a different prefix, or a non-numeric id.
  const std::vector<fs::path> not_ours = {temporary / "kaldora-view-Ij56Kl", temporary / "kaldora-viewer-1-Mn78Op",
                                          temporary / "kaldora-view-x1-Qr90St"};
  for (const fs::path& folder : {ended, running}) {
    fs::create_directories(folder);
    std::ofstream(folder / "stream-1.m3u") << "#EXTM3U\n" << address_ << "\n";
  }
  for (const fs::path& folder : not_ours) fs::create_directories(folder);

  remove_stale_player_playlists();
  EXPECT_FALSE(fs::exists(ended));
  EXPECT_TRUE(fs::exists(running / "stream-1.m3u"));
  // This process is still running, so its own folder is kept.
  EXPECT_TRUE(fs::exists(own));
  for (const fs::path& folder : not_ours) EXPECT_TRUE(fs::exists(folder)) << folder;
  remove_player_playlists();
}

TEST_F(LaunchTest, CustomPlayerIsTrimmedLabelledAndGetsTheAddressAlone) {
  fs::path custom = bin_ / "my.player.exe";
  write_recording_stub(custom);
  Result<std::string> label =
      launch_external_player(PlayerChoice::Custom, "  \t" + custom.string() + " \n", {}, address_, "Title");
  ASSERT_TRUE(label.ok()) << label.error();
  EXPECT_EQ(label.value(), "my.player");
  // A custom program gets the bare address as its only argument: no playlist file and no title.
  EXPECT_EQ(only_run(custom), Args{address_});
}

TEST_F(LaunchTest, DefaultAppIsXdgOpenWithTheAddressAlone) {
  Result<std::string> label = launch_external_player(PlayerChoice::System, "", {}, address_, "Title");
  ASSERT_TRUE(label.ok()) << label.error();
  // xdg-open is found on PATH, which SetUp points at the bin_ stub.
  EXPECT_EQ(label.value(), "your default app");
  EXPECT_EQ(only_run(xdg_open_), Args{address_});
}

TEST_F(LaunchTest, AutoPrefersVlcThenMpvThenTheDefaultApp) {
  struct Case {
    bool vlc, mpv;
    std::string label;
    fs::path stub;
  };
  for (const Case& c : {Case{true, true, "VLC", vlc_}, Case{false, true, "mpv", mpv_},
                        Case{false, false, "your default app", xdg_open_}}) {
    // Auto and Builtin must pick the same external player here: VLC if found, else mpv, else the
    // default app.
    for (PlayerChoice choice : {PlayerChoice::Auto, PlayerChoice::Builtin}) {
      FoundPlayers found;
      if (c.vlc) found.vlc = vlc_.string();
      if (c.mpv) found.mpv = mpv_.string();
      // Stubs keep their records across loop passes, and each case runs its stub twice (once per
      // choice), so the count is compared with its value just before this launch.
      size_t before = recorded_runs(c.stub).size();
      Result<std::string> label = launch_external_player(choice, "", found, address_, "T");
      ASSERT_TRUE(label.ok()) << label.error();
      EXPECT_EQ(label.value(), c.label);
      EXPECT_EQ(wait_for_runs(c.stub, before + 1).size(), before + 1) << c.label;
    }
  }
}

TEST_F(LaunchTest, ChosenPlayerMissingGivesItsMessage) {
  FoundPlayers only_mpv{std::nullopt, mpv_.string()};
  FoundPlayers only_vlc{vlc_.string(), std::nullopt};
  // Choosing VLC never falls back to the mpv that was found; it fails with VLC's own message.
  auto vlc = launch_external_player(PlayerChoice::Vlc, "", only_mpv, address_, "T");
  ASSERT_FALSE(vlc.ok());
  EXPECT_EQ(vlc.error(), "VLC isn't installed. Install it, or pick another player in Settings.");
  auto mpv = launch_external_player(PlayerChoice::Mpv, "", only_vlc, address_, "T");
  ASSERT_FALSE(mpv.ok());
  EXPECT_EQ(mpv.error(), "mpv isn't installed. Install it, or pick another player in Settings.");
  // Empty, whitespace-only, a folder and a missing file all give the same message, and the VLC in
  // only_vlc is not used as a fallback.
  for (std::string custom : {std::string(""), std::string(" \t "), bin_.string(), (bin_ / "absent").string()}) {
    auto result = launch_external_player(PlayerChoice::Custom, custom, only_vlc, address_, "T");
    ASSERT_FALSE(result.ok()) << custom;
    EXPECT_EQ(result.error(), "The custom player in Settings wasn't found. Choose the program again.");
  }
}

TEST_F(LaunchTest, StartFailuresNameThePlayerAndTheReason) {
  auto vlc = launch_vlc((home_.path() / "gone/vlc").string(), address_, "T");
  ASSERT_FALSE(vlc.ok());
  // The reason is the system error text for the failed start, here a missing file.
  EXPECT_EQ(vlc.error(), "VLC couldn't be started: No such file or directory");
  auto mpv = launch_mpv((home_.path() / "gone/mpv").string(), address_, "T");
  ASSERT_FALSE(mpv.ok());
  EXPECT_EQ(mpv.error(), "mpv couldn't be started: No such file or directory");

  fs::path not_a_program = bin_ / "player.exe";
  // The file is executable by its owner, but its content is not a program this system can run, so
  // starting it fails with the exec format error.
  std::ofstream(not_a_program) << "MZ not for this system";
  fs::permissions(not_a_program, fs::perms::owner_all);
  auto custom = launch_custom_player(not_a_program.string(), address_);
  ASSERT_FALSE(custom.ok());
  EXPECT_EQ(custom.error(), "Couldn't start the custom player: Exec format error");

  fs::remove(xdg_open_);
  // With the xdg-open stub deleted and PATH narrowed to bin_, no opener can be found.
  ScopedEnv no_opener("PATH", bin_.string());
  auto system = open_in_default_app(address_);
  ASSERT_FALSE(system.ok());
  EXPECT_EQ(system.error(), "Couldn't open the stream: No such file or directory");
}

TEST_F(LaunchTest, AddressesThatAreNotStreamsStartNothing) {
  fs::path custom = bin_ / "custom";
  write_recording_stub(custom);
  FoundPlayers both{vlc_.string(), mpv_.string()};
  for (const std::string bad : {"-vlc", "--help", "file:///etc/passwd", "/etc/passwd", ""}) {
    // Every choice must refuse each bad address with the same message before considering which
    // program to start.
    for (PlayerChoice choice : {PlayerChoice::Auto, PlayerChoice::Vlc, PlayerChoice::Mpv, PlayerChoice::Custom,
                                PlayerChoice::System}) {
      auto result = launch_external_player(choice, custom.string(), both, bad, "T");
      ASSERT_FALSE(result.ok()) << bad;
      EXPECT_EQ(result.error(), "This address can't be opened in another player.");
    }
    // The direct launch functions refuse the same addresses.
    EXPECT_FALSE(launch_vlc(vlc_.string(), bad, "T").ok());
    EXPECT_FALSE(launch_mpv(mpv_.string(), bad, "T").ok());
    EXPECT_FALSE(launch_custom_player(custom.string(), bad).ok());
    EXPECT_FALSE(open_in_default_app(bad).ok());
  }
  // One good start afterwards: it must be the only run any stub recorded.
  ASSERT_TRUE(launch_vlc(vlc_.string(), address_, "T").ok());
  EXPECT_EQ(wait_for_runs(vlc_, 1).size(), 1u);
  EXPECT_TRUE(recorded_runs(mpv_).empty());
  EXPECT_TRUE(recorded_runs(xdg_open_).empty());
  EXPECT_TRUE(recorded_runs(custom).empty());
}
