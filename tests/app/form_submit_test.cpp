/*
 * Drives submit_playlist_form on a framed app whose form is filled in directly, checking what it
 * keeps, adds or reports. Rejected input must leave the form open with its sentence, keep
 * everything typed, and leave the library unchanged and unsaved. Accepted input adds a playlist,
 * makes it active, starts one load without the cache, returns to Home and shows a loading toast.
 * Editing keeps the account and catalogue when only the name changes, drops the account and
 * reloads when the source changes, and reports an error when the edited id no longer exists.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "provider/xtream_client.hpp"
#include "support/frame_harness.hpp"

namespace {

// Only the mode is set, so each case fills just the fields its mode reads.
PlaylistForm form_of(FormMode mode) {
  PlaylistForm form;
  form.mode = mode;
  return form;
}

}  // namespace

TEST(FormSubmit, RejectedInputKeepsTheFormOpenWithItsSentence) {
  FramedApp f;
  const std::string folder = f.home.path().string();
  const std::string pipe = folder + "/list.m3u";
  // A named pipe at an M3U-looking path, so a FIFO is refused with its own reason.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  struct Case {
    FormMode mode;
    std::string server, username, password, link, file;
    const char* message;
  };
  const Case cases[] = {
      {FormMode::Login, "  ", "user", "pass", "", "", "Enter the server address from your provider."},
      {FormMode::Login, "", "", "", "", "", "Enter the server address from your provider."},
      {FormMode::Login, "http://tv.example", "user", " ", "", "", "Enter both your username and password."},
      {FormMode::Login, "http://tv.example", "", "pass", "", "", "Enter both your username and password."},
      {FormMode::Link, "", "", "", "HTTP://tv.example/list.m3u", "",
       "Paste the full link we sent you. It starts with http:// or https://"},
      {FormMode::Link, "", "", "", "tv.example/list.m3u", "",
       "Paste the full link we sent you. It starts with http:// or https://"},
      // Nothing real is longer than 4 KiB (a pasted page of text is not an address).
      {FormMode::Login, "tv.example/" + std::string(4096, 'a'), "user", "pass", "", "",
       "That server address is too long. Enter the one from your provider."},
      {FormMode::Link, "", "", "", "http://tv.example/" + std::string(2 << 20, 'a'), "",
       "That link is too long. Paste the full link we sent you."},
      {FormMode::File, "", "", "", "", " \"\" ", "Choose an M3U file on this computer."},
      {FormMode::File, "", "", "", "", folder + "/missing.m3u", "That file wasn't found. Choose it again with Browse."},
      // What is there but is no file gets the reason the load would give.
      {FormMode::File, "", "", "", "", folder, "Couldn't open that file: Is a directory. Choose an M3U file with Browse."},
      {FormMode::File, "", "", "", "", pipe,
       "Couldn't open that file: Is a named pipe, not a file. Choose an M3U file with Browse."},
      {FormMode::File, "", "", "", "", "/dev/null",
       "Couldn't open that file: Is a device, not a file. Choose an M3U file with Browse."},
  };
  for (const Case& c : cases) {
    PlaylistForm form = form_of(c.mode);
    form.server = c.server;
    form.username = c.username;
    form.password = c.password;
    form.link = c.link;
    form.file = c.file;
    // An earlier error is set, so the check proves submit writes its own sentence rather than
    // leaving an old one.
    form.error = "an earlier sentence";
    f.app.dialogs.form = form;
    f.app.submit_playlist_form();
    ASSERT_TRUE(f.app.dialogs.form) << c.message;
    EXPECT_EQ(f.app.dialogs.form->error, c.message);
    EXPECT_EQ(f.app.dialogs.form->server, c.server);  // everything typed stays
    EXPECT_TRUE(f.app.store.playlists.empty());
    EXPECT_EQ(f.h.saves, 0);
  }
}

TEST(FormSubmit, NewPlaylistsAreAddedActivatedAndLoaded) {
  FramedApp f;
  const std::string file = (f.home.path() / "tv.m3u").string();
  std::ofstream(file) << "#EXTM3U\n";
  struct Case {
    PlaylistForm form;
    std::string name;
    Source source;
  };
  PlaylistForm login = form_of(FormMode::Login);
  // Spaces around every field are trimmed, and the stored server is the normalize_server_url
  // result.
  login.server = "  tv.example:8080/  ";
  login.username = " user ";
  login.password = " pass ";
  PlaylistForm link = form_of(FormMode::Link);
  link.link = "  https://tv.example/list.m3u  ";
  // A typed name is trimmed and used. Forms without one get a fixed default name, or the file's
  // stem (tv) for a file.
  link.name = "  Evening  ";
  PlaylistForm longest_link = form_of(FormMode::Link);
  const std::string at_the_bound = "https://tv.example/" + std::string(4096 - 19, 'a');
  longest_link.link = " " + at_the_bound + " ";
  PlaylistForm quoted_file = form_of(FormMode::File);
  // Spaces and double quotes around a path are stripped.
  quoted_file.file = " \"" + file + "\" ";
  const Case cases[] = {
      {login, "KALDORA VIEW", XtreamSource{normalize_server_url("  tv.example:8080/  "), "user", "pass"}},
      {link, "Evening", M3uUrlSource{"https://tv.example/list.m3u"}},
      {longest_link, "KALDORA VIEW", M3uUrlSource{at_the_bound}},
      {quoted_file, "tv", M3uFileSource{file}},
  };
  for (const Case& c : cases) {
    // Cleared each round, so the check sees only this submit's load.
    f.h.loads.clear();
    // Starting on Settings shows that a successful add moves the screen to Home.
    f.app.navigation.screen = Screen{Screen::Settings};
    f.app.dialogs.form = c.form;
    f.app.submit_playlist_form();
    EXPECT_FALSE(f.app.dialogs.form);
    const Playlist& added = f.app.store.playlists.back();
    EXPECT_EQ(added.name, c.name);
    EXPECT_TRUE(added.source == c.source) << c.name;
    EXPECT_EQ(added.added_at, f.h.unix_now);
    EXPECT_EQ(f.app.store.active, added.id);
    ASSERT_EQ(f.h.loads.size(), 1u);
    EXPECT_FALSE(f.h.loads[0].use_cache);
    EXPECT_TRUE(f.app.navigation.screen.is(Screen::Home));
    EXPECT_EQ(f.app.toasts.back().text, "Loading \xE2\x80\x9C" + c.name + "\xE2\x80\x9D\xE2\x80\xA6");
    EXPECT_EQ(f.app.toasts.back().kind, ToastKind::Info);
  }
}

TEST(FormSubmit, EditingTheNameOnlySavesWithoutReloading) {
  Store store;
  store.playlists = {xtream_playlist(1, "Old"), xtream_playlist(2, "Other")};
  store.playlists[0].source = XtreamSource{normalize_server_url("http://tv.example:8080/"), "user", "pass"};
  store.playlists[0].account = Account{"Active", std::nullopt, "1", "0"};
  store.active = 1;
  FramedApp f(store);
  auto shown = std::make_shared<Catalog>();
  f.app.catalogue.install(shown);
  // A catalogue is shown and loading is cleared, so any reload would appear as a new load or a
  // replaced catalog.
  f.app.catalogue.loading.reset();

  PlaylistForm form = form_of(FormMode::Login);
  form.server = "http://tv.example:8080/";
  form.username = "user";
  form.password = "pass";
  form.name = "New name";
  // editing holds the id being changed. With the same server, username and password, only the name
  // changes and a Success toast is shown.
  form.editing = 1;
  f.app.dialogs.form = form;
  f.app.submit_playlist_form();
  EXPECT_EQ(f.app.store.playlists[0].name, "New name");
  EXPECT_TRUE(f.app.store.playlists[0].account);
  EXPECT_EQ(f.app.toasts.back().text, "Playlist saved");
  EXPECT_EQ(f.app.toasts.back().kind, ToastKind::Success);
  EXPECT_TRUE(f.h.loads.empty());
  EXPECT_EQ(f.app.catalogue.catalog, shown);

  // A changed source of an inactive playlist: account dropped, made active, loaded afresh.
  form.editing = 2;
  form.password = "new-pass";
  // An empty name falls back to the default name rather than keeping Other.
  form.name = "";
  f.app.dialogs.form = form;
  f.app.submit_playlist_form();
  EXPECT_FALSE(f.app.store.playlists[1].account);
  EXPECT_EQ(f.app.store.playlists[1].name, "KALDORA VIEW");
  // Id 2 is kept: the edit changes the playlist in place instead of adding another.
  EXPECT_EQ(f.app.store.playlists[1].id, 2u);
  EXPECT_EQ(f.app.store.active, 2u);
  ASSERT_EQ(f.h.loads.size(), 1u);
  EXPECT_FALSE(f.h.loads[0].use_cache);
  EXPECT_EQ(f.app.toasts.back().text, "Loading \xE2\x80\x9CKALDORA VIEW\xE2\x80\x9D\xE2\x80\xA6");
}

TEST(FormSubmit, EditingARemovedPlaylistSaysTheChangesWereNotSaved) {
  FramedApp f;
  PlaylistForm form = form_of(FormMode::Link);
  form.link = "https://tv.example/list.m3u";
  // Id 7 is not in the empty library, so the submit closes the form with an Error toast and adds
  // nothing.
  form.editing = 7;
  f.app.dialogs.form = form;
  f.app.submit_playlist_form();
  EXPECT_FALSE(f.app.dialogs.form);
  EXPECT_TRUE(f.app.store.playlists.empty());
  ASSERT_FALSE(f.app.toasts.empty());
  EXPECT_EQ(f.app.toasts.back().text, "That playlist was removed, so the changes weren't saved.");
  EXPECT_EQ(f.app.toasts.back().kind, ToastKind::Error);
}
