/*
 * Checks the welcome screen shown while the store holds no playlist, the contact links drawn on
 * it, and the pairing panel with its code chips, QR code and polling. Most tests build a
 * FramedScreen from a store made by without_playlists, run frames, then read the drawn text, the
 * app's dialogs, pairing state and toasts, and what the harness recorded: opened links, copied
 * text and pairing jobs. Pure helpers such as welcome_choices_gap, pairing_poll_due and
 * qr_placement are called directly with tables of cases.
 */
#include "ui/screens/welcome.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framed_screen.hpp"
#include "maker/pairing_client.hpp"
#include "ui/screens/pairing_panel.hpp"
#include "ui/widgets/contact_links.hpp"
#include "ui/widgets/spinner.hpp"

namespace {

// A store with a device secret and no playlists. The device defaults to code ABC123 with PIN 4821,
// and nullopt stands for a computer not yet registered.
Store without_playlists(std::optional<Device> device = Device{"ABC123", "4821"}) {
  Store store;
  store.device_secret = "kept-secret";
  store.device = std::move(device);
  return store;
}

}  // namespace

TEST(Welcome, ShowsTheProductAndItsChoicesWhileNoPlaylistExists) {
  FramedScreen screen(without_playlists());
  // Each listed screen must show the welcome content while no playlist exists. Settings, checked
  // at the end, is the one that doesn't.
  for (Screen shown : {Screen{Screen::Home}, Screen::browse(Kind::Live), Screen::browse(Kind::Series),
                       Screen{Screen::Favorites}, Screen{Screen::Recent}}) {
    screen.app.navigation.screen = shown;
    screen.frame();
    SCOPED_TRACE(static_cast<int>(shown.tag));
    for (const char* text : {"Streaming is Kaldora.", "Live sports, movies and series in up to 4K.",
                             "Paste the link we sent you on WhatsApp to start watching.", "Paste your link", "Log in",
                             "No subscription yet, or need help?",
                             "Plans start at $9/month. Our team answers 24/7 on WhatsApp."}) {
      EXPECT_TRUE(drawn(text)) << text;
    }
  }
  screen.app.navigation.screen = Screen{Screen::Settings};
  screen.frame();
  EXPECT_FALSE(drawn("Paste your link"));
}

TEST(Welcome, WithoutTheLogoImageTheProductNameIsWritten) {
  FramedScreen screen(without_playlists());
  screen.frame();
  bool in_central_panel = false;
  // The name is checked as drawn text. Runs are recorded without spaces, hence the joined words,
  // and only a run starting right of x = 240 counts.
  for (const DrawnText& run : drawn_texts()) {
    if (run.text.find("KALDORAVIEW") != std::string::npos && run.min.x > 240) in_central_panel = true;
  }
  EXPECT_TRUE(in_central_panel);
}

TEST(Welcome, EitherChoiceCardOpensAnEmptyLinkForm) {
  // A fresh screen per card keeps the first card's form from carrying over into the second.
  for (const char* card : {"Paste your link", "Log in"}) {
    SCOPED_TRACE(card);
    FramedScreen screen(without_playlists());
    ASSERT_TRUE(screen.click_text(card));
    ASSERT_TRUE(screen.app.dialogs.form.has_value());
    const PlaylistForm& form = *screen.app.dialogs.form;
    EXPECT_EQ(form.mode, FormMode::Link);
    EXPECT_FALSE(form.editing.has_value());
    EXPECT_FALSE(form.error.has_value());
    for (const std::string* text : {&form.server, &form.username, &form.password, &form.link, &form.file, &form.name}) {
      EXPECT_TRUE(text->empty());
    }
  }
}

TEST(Welcome, ChoiceCardsCentreAndNeverStartLeftOfTheEdge) {
  struct Case {
    float available, gap;
  };
  // The expected values match half of whatever exceeds 618, rounded to sixteenths and never below
  // zero. For example (700.1 − 618) / 2 = 41.05, which rounds to 41.0625, while 617.9 and 500 both
  // give 0.
  for (const Case& c : {Case{1000, 191}, Case{618, 0}, Case{619, 0.5f}, Case{500, 0}, Case{617.9f, 0},
                        Case{700.1f, 41.0625f}}) {
    EXPECT_FLOAT_EQ(welcome_choices_gap(c.available), c.gap) << c.available;
  }
}

TEST(ContactLinks, EachOpensItsAddress) {
  struct Case {
    const char* text;
    const char* address;
  };
  // The test build's contact values.
  const std::vector<Case> cases = {
      {"\xF0\x9F\x92\xAC  WhatsApp +1 555 0100", "http://127.0.0.1:18482/chat"},
      {"\xE2\x9C\x89  support@kaldora.example", "mailto:support@kaldora.example"},
      {"\xF0\x9F\x8C\x90  127.0.0.1:18482", "http://127.0.0.1:18482"},
      {"\xF0\x9F\x93\x96  Setup guide", "http://127.0.0.1:18482/setup"},
  };
  // The list must match the table in order and content. Each entry is then clicked on a fresh
  // screen, so each click records exactly one opened link.
  const std::vector<ContactLink> links = contact_link_list();
  ASSERT_EQ(links.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(links[i].text, cases[i].text);
    EXPECT_EQ(links[i].address, cases[i].address);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FramedScreen screen(without_playlists());
    ASSERT_TRUE(screen.click_text(c.text));
    ASSERT_EQ(screen.h.opened_links.size(), 1u);
    EXPECT_EQ(screen.h.opened_links[0], c.address);
  }
}

TEST(PairingPanel, ChipsShowTheCodeWithADashAndCopyItWithout) {
  struct Case {
    const char* chip;
    const char* copied;
    const char* toast;
  };
  // The code chip shows a dash after the third character but copies the stored code without it.
  // The PIN is shown and copied as it is, and each copy gives one Info toast.
  for (const Case& c : {Case{"ABC-123", "ABC123", "Code copied"}, Case{"4821", "4821", "PIN copied"}}) {
    SCOPED_TRACE(c.chip);
    FramedScreen screen(without_playlists());
    screen.frame();
    EXPECT_TRUE(drawn("TV CODE"));
    EXPECT_TRUE(drawn("Scan the code with your phone, or go to http://127.0.0.1:18480/tv and enter:"));
    ASSERT_TRUE(screen.click_text(c.chip));
    EXPECT_EQ(screen.h.copied, std::vector<std::string>{c.copied});
    ASSERT_EQ(screen.app.toasts.size(), 1u);
    EXPECT_EQ(screen.app.toasts[0].text, c.toast);
    EXPECT_EQ(screen.app.toasts[0].kind, ToastKind::Info);
  }
}

TEST(PairingPanel, BeforeRegistrationShowsThePlaceholderAndNoChips) {
  FramedScreen screen(without_playlists(std::nullopt));
  screen.frame();
  EXPECT_TRUE(drawn("Getting this computer's code from http://127.0.0.1:18480\xE2\x80\xA6"));
  EXPECT_TRUE(drawn("This needs an internet connection. You can still paste your link above."));
  EXPECT_FALSE(drawn("TV CODE"));
  EXPECT_FALSE(drawn("PIN"));
  // Without a device there is nothing to encode, so no QR code is cached.
  EXPECT_FALSE(screen.app.pairing.qr.has_value());
}

TEST(PairingPanel, EncodesThePageAddressOnceAndKeepsItWhenAnAddressDoesNotFit) {
  FramedScreen screen(without_playlists());
  screen.frame();
  ASSERT_TRUE(screen.app.pairing.qr.has_value());
  const std::string page = pairing_page_url(Device{"ABC123", "4821"});
  // The cache pairs the encoded page address with its code, which must be more than 20 modules on
  // a side.
  EXPECT_EQ(screen.app.pairing.qr->first, page);
  EXPECT_GT(screen.app.pairing.qr->second.size, 20u);

  // A code far too long for any QR symbol: the placeholder stays and the cached code is left alone.
  screen.app.change_library_unsaved([&](Store& library) { library.device = Device{std::string(4000, 'Q'), "1"}; });
  screen.frame();
  ASSERT_TRUE(screen.app.pairing.qr.has_value());
  EXPECT_EQ(screen.app.pairing.qr->first, page);
}

TEST(PairingPanel, PollsEveryFourWholeSecondsWhileShown) {
  struct Case {
    std::optional<double> since;  // seconds since the last poll; none = never polled
    bool polls;
  };
  // since is the time between the last poll and now. A screen never polled, or polled at least 4 s
  // ago, polls; one polled 3.9 s ago does not, and -5, a last poll in the future, does not.
  for (const Case& c : {Case{std::nullopt, true}, Case{3.9, false}, Case{4.0, true}, Case{4.5, true},
                        Case{-5.0, false}}) {
    SCOPED_TRACE(c.since.value_or(-1));
    FramedScreen screen(without_playlists());
    // With no poll running and earlier jobs cleared, the single frame alone decides whether a job
    // is queued.
    screen.app.pairing.poll_running = false;
    screen.app.pairing.last_poll.reset();
    if (c.since) screen.app.pairing.last_poll = screen.h.mono_now - *c.since;
    screen.h.pairing_jobs.clear();
    screen.frame();
    ASSERT_EQ(screen.h.pairing_jobs.size(), c.polls ? 1u : 0u);
    if (c.polls) {
      EXPECT_FALSE(screen.h.pairing_jobs[0].register_device);  // a device is stored
    }
  }
  FramedScreen screen(without_playlists());
  // With a code shown, the next repaint is due after the open panel's poll interval.
  EXPECT_NEAR(screen.next_repaint(), kOpenPanelPairingPollSeconds, 1e-9);
}

TEST(PairingPanel, ItsSpinnerTurnsBetweenPollsWithoutNetwork) {
  struct Case {
    const char* what;
    std::optional<Device> device;
    double repaint;
  };
  for (const Case& c : {Case{"no code yet: the spinner", std::nullopt, kSpinnerFrameSeconds},
                        Case{"the QR code", Device{"ABC123", "4821"}, kOpenPanelPairingPollSeconds}}) {
    SCOPED_TRACE(c.what);
    FramedScreen screen(without_playlists(c.device));
    screen.frame();
    // Without a code the spinner keeps repainting at its frame interval, while a shown code only
    // needs a repaint at the next poll. The result must be the same on Settings.
    screen.app.pairing.last_poll = screen.h.mono_now;  // polled just now; the answer is seconds away
    EXPECT_NEAR(screen.next_repaint(), c.repaint, 1e-9);
    screen.app.navigation.screen = Screen{Screen::Settings};  // the same panel on Settings
    EXPECT_NEAR(screen.next_repaint(), c.repaint, 1e-9);
  }
}

TEST(PairingPanel, PollDue) {
  // Called as pairing_poll_due(last, now): 13.999 − 10 = 3.999 falls short of 4, 14 − 10 = 4 is
  // due, and a now earlier than last is never due.
  EXPECT_TRUE(pairing_poll_due(std::nullopt, 0));
  EXPECT_FALSE(pairing_poll_due(10.0, 13.999));
  EXPECT_TRUE(pairing_poll_due(10.0, 14.0));
  EXPECT_FALSE(pairing_poll_due(10.0, 2.0));
}

TEST(PairingPanel, QrModulesAreWholePixelsWithAWhiteMargin) {
  struct Case {
    uint32_t n;
    float module, offset;  // offset of the code from the square's top-left corner
  };
  // Each offset centres n × module in the 150 px square. For n = 29, 29 × 4 = 116 and (150 − 116)
  // / 2 = 17; for n = 21, 6 × 21 = 126 gives 12. At n = 177 even a 1 px module overflows, 177 −
  // 150 = 27, and the expected offset is −13.
  for (const Case& c : {Case{29, 4, 17}, Case{33, 4, 9}, Case{21, 6, 12}, Case{177, 1, -13}}) {
    SCOPED_TRACE(c.n);
    const QrPlacement at = qr_placement(ImVec2(100, 50), 150, c.n);
    EXPECT_EQ(at.module, c.module);
    EXPECT_EQ(at.origin.x, 100 + c.offset);
    EXPECT_EQ(at.origin.y, 50 + c.offset);
  }
}
