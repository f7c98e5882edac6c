// The subscription dialog shown over the playlists screen by the frame's dialog step, driven by
// clicks and keys on the words it draws; what it submits goes through the App's real form check.
#include "ui/dialogs/subscription.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>

#include "ui/screens/screen_host.hpp"
#include "ui/screens/playlist_manager.hpp"

namespace {

// A link carrying both username and password, which the dialog recognises as a provider link;
// without the password it becomes a plain M3U link.
constexpr const char* kProviderLink = "http://tv.example:8080/get.php?username=anna&password=secret&type=m3u_plus";

// The playlists screen hosted over a given store. open writes the form that the dialog reads, then
// runs two frames so the dialog is drawn before any check.
struct FormHost : ScreenHost {
  explicit FormHost(Store store = {}) : ScreenHost(std::move(store), playlist_manager_screen) {}
  void open(PlaylistForm form = {}) {
    app.dialogs.form = std::move(form);
    frames(2);
  }
};

// The clipboard the fields paste from while it lives, and Ctrl with a key.
struct TestClipboard {
  // What Ctrl+V pastes; the getter installed below reads it through ClipboardUserData.
  std::string text;
  ImGuiIO& io;

  // Points ImGui's clipboard getter at text and maps ImGuiKey_A and ImGuiKey_V to the key indices
  // 'A' and 'V', the ones with_ctrl presses, so Ctrl+A and Ctrl+V reach the focused field.
  explicit TestClipboard(ImGuiIO& used) : io(used) {
    io.ClipboardUserData = &text;
    io.GetClipboardTextFn = [](void* data) { return static_cast<const std::string*>(data)->c_str(); };
    io.KeyMap[ImGuiKey_A] = 'A';
    io.KeyMap[ImGuiKey_V] = 'V';
  }
  // Unhooks the getter, since ClipboardUserData points at text, which dies with this object.
  ~TestClipboard() {
    io.GetClipboardTextFn = nullptr;
    io.ClipboardUserData = nullptr;
  }
  // Not copyable, since a copy's text would not be the string that io points at.
  TestClipboard(const TestClipboard&) = delete;
  TestClipboard& operator=(const TestClipboard&) = delete;

  // Ctrl is held only around the single press, so later typing goes in plain.
  void with_ctrl(FormHost& f, char key) {
    io.KeyCtrl = true;
    f.press(static_cast<Key>(key));
    io.KeyCtrl = false;
  }
  // The clipboard is filled before the shortcut, so this press pastes the new text.
  void paste(FormHost& f, std::string pasted) {
    text = std::move(pasted);
    with_ctrl(f, 'V');
  }
};

// Makes the first playlist active and sets next_id to 10, above the id 3 that the tests' playlists
// use.
Store store_with(std::vector<Playlist> playlists) {
  Store store;
  store.playlists = std::move(playlists);
  if (!store.playlists.empty()) store.active = store.playlists.front().id;
  store.next_id = 10;
  return store;
}

}  // namespace

// For each source kind, from_playlist copies the id and name, picks the matching tab and fills
// only that tab's fields. The other fields stay as in an empty form, with no error and the
// password hidden.
TEST(PlaylistFormFill, EditingFillsTheModeOfTheSourceAndNothingElse) {
  struct Case {
    Source source;
    FormMode mode;
    PlaylistForm expected_texts;
  };
  PlaylistForm login, link, file;
  login.server = "http://tv.example:8080";
  login.username = "anna";
  login.password = "secret";
  link.link = "https://tv.example/list.m3u";
  file.file = "/home/you/TV/list.m3u";
  const Case cases[] = {
      {XtreamSource{"http://tv.example:8080", "anna", "secret"}, FormMode::Login, login},
      {M3uUrlSource{"https://tv.example/list.m3u"}, FormMode::Link, link},
      {M3uFileSource{"/home/you/TV/list.m3u"}, FormMode::File, file},
  };
  for (const Case& c : cases) {
    const PlaylistForm form = PlaylistForm::from_playlist(Playlist{7, "Evening", c.source, 1, std::nullopt});
    EXPECT_EQ(form.editing, 7u);
    EXPECT_EQ(form.name, "Evening");
    EXPECT_EQ(form.mode, c.mode);
    EXPECT_EQ(form.server, c.expected_texts.server);
    EXPECT_EQ(form.username, c.expected_texts.username);
    EXPECT_EQ(form.password, c.expected_texts.password);
    EXPECT_EQ(form.link, c.expected_texts.link);
    EXPECT_EQ(form.file, c.expected_texts.file);
    EXPECT_FALSE(form.error);
    EXPECT_FALSE(form.show_password);
  }
  EXPECT_EQ(PlaylistForm{}.mode, FormMode::Link) << "a new form opens on the link";
}

// A new form shows the add title and the start button. An edited form shows the edit title and the
// save button on every tab, and a failure is traced by tab name.
TEST(SubscriptionDialog, TitleAndPrimaryButtonFollowEditingOnEveryTab) {
  FormHost f(store_with({m3u_file_playlist(3)}));
  f.open();
  EXPECT_TRUE(f.shows("Add your subscription"));
  EXPECT_TRUE(f.shows("Start watching"));
  EXPECT_TRUE(f.shows("Your KALDORA link"));
  EXPECT_TRUE(f.shows("Use the details we sent you on WhatsApp after you subscribed."));

  f.open(PlaylistForm::from_playlist(f.app.store.playlists.front()));
  for (const char* tab : {"File", "Your link", "Login"}) {
    SCOPED_TRACE(tab);
    ASSERT_TRUE(f.click_text(tab));
    EXPECT_TRUE(f.shows("Edit subscription"));
    EXPECT_TRUE(f.shows("Save changes"));
    EXPECT_FALSE(f.shows("Start watching"));
  }
}

// The file tab opens holding the playlist's path. The link and login tabs show only their hints,
// since from_playlist left those fields empty.
TEST(SubscriptionDialog, EditingAFilePlaylistOpensOnItsPathAndOtherTabsAreEmpty) {
  FormHost f(store_with({m3u_file_playlist(3)}));
  f.open(PlaylistForm::from_playlist(f.app.store.playlists.front()));
  EXPECT_TRUE(f.shows("Playlist file"));
  EXPECT_TRUE(f.shows("/tmp/list.m3u"));
  ASSERT_TRUE(f.click_text("Your link"));
  EXPECT_EQ(f.app.dialogs.form->mode, FormMode::Link);
  EXPECT_TRUE(f.shows("Paste the link from WhatsApp here")) << "the empty field shows its hint";
  ASSERT_TRUE(f.click_text("Login"));
  EXPECT_TRUE(f.shows("http://server-address:port"));
  EXPECT_TRUE(f.shows("Your username"));
  EXPECT_TRUE(f.shows("Your password"));
}

// Each mode keeps its own fields in the form, so switching back to a tab shows what was set under
// it.
TEST(SubscriptionDialog, TabsKeepWhatWasTypedUnderEachMode) {
  FormHost f;
  f.open();
  f.app.dialogs.form->link = "https://tv.example/a.m3u";
  ASSERT_TRUE(f.click_text("Login"));
  f.app.dialogs.form->server = "http://tv.example";
  ASSERT_TRUE(f.click_text("Your link"));
  EXPECT_TRUE(f.shows("https://tv.example/a.m3u"));
  ASSERT_TRUE(f.click_text("Login"));
  EXPECT_TRUE(f.shows("http://tv.example"));
}

// An empty link fails the check and sets form.error. Clicking the tab already open still clears
// it, and the mode stays Link.
TEST(SubscriptionDialog, AnyTabClickRemovesTheErrorBoxEvenTheCurrentOne) {
  FormHost f;
  f.open();
  ASSERT_TRUE(f.click_text("Start watching"));  // an empty link fails the check
  ASSERT_TRUE(f.app.dialogs.form);
  EXPECT_TRUE(f.shows("\xE2\x9A\xA0  Paste the full link we sent you. It starts with http:// or https://"));
  ASSERT_TRUE(f.click_text("Your link"));
  EXPECT_EQ(f.app.dialogs.form->mode, FormMode::Link);
  EXPECT_FALSE(f.app.dialogs.form->error);
  EXPECT_FALSE(f.shows("Paste the full link we sent you."));
}

// Each row picks a tab, fills the form and submits. The dialog must stay open with that row's
// sentence in form.error, drawn after the warning glyph, and nothing may be saved.
TEST(SubscriptionDialog, EveryFailedCheckShowsItsSentenceInTheErrorBox) {
  FormHost f;
  // The harness's home folder, where missing.m3u does not exist and the pipe is created.
  const std::string folder = f.h.home.path().string();
  struct Case {
    const char* tab;
    std::function<void(PlaylistForm&)> fill;
    const char* message;
  };
  const Case cases[] = {
      {"Login", [](PlaylistForm&) {}, "Enter the server address from your provider."},
      {"Login", [](PlaylistForm& form) { form.server = "http://tv.example"; form.username = "anna"; },
       "Enter both your username and password."},
      {"Your link", [](PlaylistForm& form) { form.link = "tv.example/list.m3u"; },
       "Paste the full link we sent you. It starts with http:// or https://"},
      {"File", [](PlaylistForm&) {}, "Choose an M3U file on this computer."},
      {"File", [&](PlaylistForm& form) { form.file = folder + "/missing.m3u"; },
       "That file wasn't found. Choose it again with Browse."},
      {"File", [&](PlaylistForm& form) { form.file = folder + "/pipe.m3u"; },
       "Couldn't open that file: Is a named pipe, not a file. Choose an M3U file with Browse."},
  };
  // A named pipe exists but is not a regular file, which gives the last row its own refusal. It is
  // made before the loop, because the lambdas only name its path.
  ASSERT_EQ(::mkfifo((folder + "/pipe.m3u").c_str(), 0600), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // A fresh empty form each round, so no field or error carries over from the previous row.
    f.open();
    ASSERT_TRUE(f.click_text(c.tab));
    c.fill(*f.app.dialogs.form);
    ASSERT_TRUE(f.click_text("Start watching"));
    ASSERT_TRUE(f.app.dialogs.form) << "a failed check leaves the dialog open";
    EXPECT_EQ(f.app.dialogs.form->error, c.message);
    EXPECT_TRUE(f.shows(std::string("\xE2\x9A\xA0  ") + c.message));
    EXPECT_TRUE(f.app.store.playlists.empty());
  }
}

// A 540-character error (60 times "provider " with its space) wraps inside the fixed content
// width. The window grows by more than three lines and stays about 532 px wide.
TEST(SubscriptionDialog, ALongErrorWrapsAndTheWindowGrowsWithIt) {
  FormHost f;
  f.open();
  // An extra frame gives the window its settled height before that height is measured.
  f.frame();
  const float short_height = ImGui::FindWindowByName(kSubscriptionModalId)->Size.y;
  std::string long_error;
  for (int i = 0; i < 60; ++i) long_error += "provider ";
  f.app.dialogs.form->error = long_error;
  // Three frames let the window's size catch up with the longer content.
  f.frames(3);
  ImGuiWindow* window = ImGui::FindWindowByName(kSubscriptionModalId);
  EXPECT_GT(window->Size.y, short_height + 3 * ImGui::GetFontSize());
  EXPECT_NEAR(window->Size.x, 532, 1) << "the content stays 480 px wide";
}

// The recognised line follows each edit of the link, checked after every change.
TEST(SubscriptionDialog, ARecognisedProviderLinkShowsItsLineWhileItStaysRecognised) {
  FormHost f;
  f.open();
  const char* line = "\xE2\x9C\x94  Link recognized: you'll get live TV, movies, series and the TV guide.";
  EXPECT_FALSE(f.shows(line));
  f.app.dialogs.form->link = kProviderLink;
  EXPECT_TRUE(f.shows(line));
  f.app.dialogs.form->link = "http://tv.example:8080/get.php?username=anna&type=m3u_plus";
  EXPECT_FALSE(f.shows(line)) << "without the password the link is a plain M3U link";
}

// A page pasted into the link field by mistake (2 MB) is refused by the field itself; what fits is
// taken, up to the longest link the form saves, and a link past that (given from elsewhere) is not
// recognised.
TEST(SubscriptionDialog, TheLinkFieldRefusesWhatPassesTheLongestLink) {
  FormHost f;
  f.open();
  // A provider link padded past kLongestAddress is not recognised. Cut back to exactly
  // kLongestAddress, it still starts with the provider link and is recognised.
  f.app.dialogs.form->link = kProviderLink + std::string("&padding=") + std::string(kLongestAddress, 'x');
  EXPECT_FALSE(f.shows("\xE2\x9C\x94  Link recognized"));
  f.app.dialogs.form->link.resize(kLongestAddress);
  EXPECT_TRUE(f.shows("\xE2\x9C\x94  Link recognized"));
  // Emptying the link makes the field draw its hint, which the next click aims at to focus the
  // field.
  f.app.dialogs.form->link.clear();

  ASSERT_TRUE(f.click_text("Paste the link from WhatsApp here"));
  ASSERT_TRUE(ImGui::GetIO().WantTextInput) << "the link field has the keyboard";
  // The clipboard lives for the rest of the test, so every paste below goes through it.
  TestClipboard clipboard(f.gui.io());
  auto paste = [&](std::string text) { clipboard.paste(f, std::move(text)); };
  // A page of about 2,000,000 bytes that starts with the provider link.
  std::string page = kProviderLink;
  while (page.size() < 2'000'000) page += "&padding=0123456789";
  paste(page);
  // The oversized paste is refused whole rather than cut, so the field stays empty.
  EXPECT_EQ(f.app.dialogs.form->link, "");
  paste(kProviderLink);
  EXPECT_EQ(f.app.dialogs.form->link, kProviderLink);
  EXPECT_TRUE(f.shows("\xE2\x9C\x94  Link recognized"));
  // Typing goes on up to the longest link, and no further.
  f.type(std::string(kLongestAddress - f.app.dialogs.form->link.size() + 10, 'x'));
  // Ten characters more than the remaining room were typed, and the link stops at exactly
  // kLongestAddress.
  EXPECT_EQ(f.app.dialogs.form->link.size(), kLongestAddress);
}

// A paste too long for an address field, over a selected address, keeps that address and its selection
// and says at once why nothing happened, in the words a submission would use (and only that); a paste
// that fits then replaces the selection and the sentence.
TEST(SubscriptionDialog, ARefusedPasteKeepsTheSelectedAddressAndSaysWhy) {
  // One case per address field, named by a member pointer, so the same steps run on the link field
  // and on the server field.
  struct Case {
    FormMode mode;
    std::string PlaylistForm::*field;
    const char* kept;
    const char* message;
  };
  // The kept link is a recognised one: the refusal alone is said, not that the kept link is fine.
  const Case cases[] = {{FormMode::Link, &PlaylistForm::link, kProviderLink, kLinkTooLong},
                        {FormMode::Login, &PlaylistForm::server, "http://old.example:8080/list.m3u", kServerTooLong}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    FormHost f;
    PlaylistForm form;
    form.mode = c.mode;
    form.*c.field = c.kept;
    f.open(form);
    // Clicking the start of the kept text, which the field draws, gives that field the keyboard.
    ASSERT_TRUE(f.click_text(std::string_view(c.kept).substr(0, 22)));
    ASSERT_TRUE(ImGui::GetIO().WantTextInput) << "the field has the keyboard";
    TestClipboard clipboard(f.gui.io());
    // Ctrl+A selects the whole address, so the next paste would replace it.
    clipboard.with_ctrl(f, 'A');
    // Longer than kLongestAddress by its prefix, so the field refuses the paste.
    clipboard.paste(f, "http://new.example/" + std::string(kLongestAddress, 'x'));
    // The address is unchanged, and the field's own too-long sentence is set at once, without any
    // submission. The recognised line stays hidden even for the link case.
    EXPECT_EQ((*f.app.dialogs.form).*c.field, c.kept);
    EXPECT_EQ(f.app.dialogs.form->error, c.message);
    EXPECT_TRUE(f.shows("\xE2\x9A\xA0  " + std::string(c.message)));
    EXPECT_FALSE(f.shows("\xE2\x9C\x94  Link recognized"));
    // A paste that fits replaces the whole kept selection, and that change clears the refusal's
    // sentence.
    clipboard.paste(f, "http://new.example/list.m3u");
    EXPECT_EQ((*f.app.dialogs.form).*c.field, "http://new.example/list.m3u") << "the selection was kept";
    EXPECT_FALSE(f.app.dialogs.form->error) << "the refusal's sentence goes with the change that follows";
  }
}

// Clicking the name field's hint focuses that field. Enter there submits, closing the dialog and
// saving one playlist with the typed name and a link source.
TEST(SubscriptionDialog, EnterInTheNameFieldSubmits) {
  FormHost f;
  f.open();
  f.app.dialogs.form->link = "https://tv.example/list.m3u";
  ASSERT_TRUE(f.click_text("KALDORA VIEW"));  // the name field's hint
  f.type("Evening");
  ASSERT_TRUE(ImGui::GetIO().WantTextInput) << "the name field has the keyboard";
  f.press(Key::Enter);
  EXPECT_FALSE(f.app.dialogs.form);
  ASSERT_EQ(f.app.store.playlists.size(), 1u);
  EXPECT_EQ(f.app.store.playlists.front().name, "Evening");
  EXPECT_EQ(f.app.store.playlists.front().source, Source(M3uUrlSource{"https://tv.example/list.m3u"}));
}

// Each way reopens a form holding a valid link and then closes it. Afterwards the form is gone, no
// playlist exists, and the store was never saved.
TEST(SubscriptionDialog, CancelEscapeAndTheBackdropCloseWithoutSaving) {
  FormHost f;
  const std::vector<std::pair<const char*, std::function<void()>>> ways = {
      {"Cancel", [&] { ASSERT_TRUE(f.click_text("Cancel")); }},
      {"Escape", [&] { f.press(Key::Escape); }},
      {"backdrop", [&] { f.click(ImVec2(20, 20)); }},
  };
  for (const auto& [name, close] : ways) {
    SCOPED_TRACE(name);
    f.open();
    f.app.dialogs.form->link = "https://tv.example/list.m3u";
    close();
    EXPECT_FALSE(f.app.dialogs.form);
    EXPECT_TRUE(f.app.store.playlists.empty());
    EXPECT_EQ(f.h.saves, 0);
  }
}

// The password field draws the password only while show_password is set, and each click on the eye
// glyph flips that flag.
TEST(SubscriptionDialog, TheEyeButtonShowsAndHidesThePassword) {
  FormHost f;
  PlaylistForm form;
  form.mode = FormMode::Login;
  form.password = "hunter22";
  f.open(form);
  EXPECT_FALSE(f.shows("hunter22")) << "masked";
  ASSERT_TRUE(f.click_text("\xF0\x9F\x91\x81"));
  EXPECT_TRUE(f.app.dialogs.form->show_password);
  EXPECT_TRUE(f.shows("hunter22"));
  ASSERT_TRUE(f.click_text("\xF0\x9F\x91\x81"));
  EXPECT_FALSE(f.app.dialogs.form->show_password);
  EXPECT_FALSE(f.shows("hunter22"));
}

// file_answer is what the harness's file chooser returns; an empty optional acts as a cancelled
// chooser, which leaves the path as it was.
TEST(SubscriptionDialog, BrowseFillsTheFileFieldAndACancelledDialogChangesNothing) {
  FormHost f;
  PlaylistForm form;
  form.mode = FormMode::File;
  form.file = "/old.m3u";
  f.open(form);
  f.h.file_answer = std::optional<std::string>();
  ASSERT_TRUE(f.click_text("Browse\xE2\x80\xA6"));
  EXPECT_EQ(f.app.dialogs.form->file, "/old.m3u");
  // A path holding a byte that is not valid UTF-8 is stored with that byte replaced by the escaped
  // sequence the check expects.
  f.h.file_answer = std::optional<std::string>("/home/you/TV/b\xFF.m3u");
  ASSERT_TRUE(f.click_text("Browse\xE2\x80\xA6"));
  EXPECT_EQ(f.app.dialogs.form->file, "/home/you/TV/b\xEF\xBF\xBD.m3u") << "shown as text, the bad byte replaced";
  // Both Browse clicks made a request, each with the same title, filter name and three extensions.
  ASSERT_EQ(f.h.file_requests.size(), 2u);
  EXPECT_EQ(f.h.file_requests[0].title, "Choose a playlist file");
  EXPECT_EQ(f.h.file_requests[0].filter_name, "Playlists");
  EXPECT_EQ(f.h.file_requests[0].extensions, (std::vector<std::string>{"m3u", "m3u8", "txt"}));
}

// Loads are cleared after the host is built, so only loads started by the save are counted. A
// name-only change starts none and raises the saved toast.
TEST(SubscriptionDialog, EditingOnlyTheNameSavesWithoutReloading) {
  FormHost f(store_with({xtream_playlist(3, "Provider")}));
  f.h.loads.clear();
  f.open(PlaylistForm::from_playlist(f.app.store.playlists.front()));
  f.app.dialogs.form->name = "Renamed";
  ASSERT_TRUE(f.click_text("Save changes"));
  EXPECT_FALSE(f.app.dialogs.form);
  EXPECT_EQ(f.app.store.playlists.front().name, "Renamed");
  EXPECT_TRUE(f.h.loads.empty());
  ASSERT_FALSE(f.app.toasts.empty());
  EXPECT_EQ(f.app.toasts.back().text, "Playlist saved");
}
