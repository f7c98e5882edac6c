/*
 * Tests for the toast list helpers and for how the App uses them. push_toast keeps at most four
 * toasts and drops the oldest first. expire_toasts removes a toast once the clock reaches its
 * creation time plus a lifetime that depends on its kind: 3.5 seconds for info and success, 7 for
 * errors, limit included. The App stamps each toast with the GUI clock the harness supplies, and
 * reports a failed store save as a toast only once per run.
 */
#include "app/toast.hpp"

#include <gtest/gtest.h>

#include "support/app_harness.hpp"

// Four is the limit: the fifth push drops t1 at once, leaving t2 to t5 in push order.
TEST(Toasts, FifthPushDropsTheOldestAtOnce) {
  std::vector<Toast> toasts;
  for (int i = 1; i <= 5; ++i) push_toast(toasts, Toast{"t" + std::to_string(i), 0.0, ToastKind::Info});
  ASSERT_EQ(toasts.size(), 4u);
  EXPECT_EQ(toasts.front().text, "t2");
  EXPECT_EQ(toasts.back().text, "t5");
}

// Created at 10.0, info and success toasts last until 13.5 and the error until 17.0. At 13.49 all
// three stay; at exactly 13.5 the two short ones go.
TEST(Toasts, LifetimesEndExactlyAtTheirLimit) {
  std::vector<Toast> toasts{{"info", 10.0, ToastKind::Info}, {"ok", 10.0, ToastKind::Success},
                            {"bad", 10.0, ToastKind::Error}};
  expire_toasts(toasts, 13.49);
  EXPECT_EQ(toasts.size(), 3u);
  expire_toasts(toasts, 13.5);
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0].text, "bad");
  expire_toasts(toasts, 16.99);
  EXPECT_EQ(toasts.size(), 1u);
  expire_toasts(toasts, 17.0);
  EXPECT_TRUE(toasts.empty());
}

// At 14.0, b (info, created at 10) has passed 13.5 and goes. c (success, created at 12) lasts
// until 15.5 and a (error) until 17, and both keep their order.
TEST(Toasts, ExpiringOneInTheMiddleKeepsTheOthersInOrder) {
  std::vector<Toast> toasts{{"a", 10.0, ToastKind::Error}, {"b", 10.0, ToastKind::Info},
                            {"c", 12.0, ToastKind::Success}};
  expire_toasts(toasts, 14.0);
  ASSERT_EQ(toasts.size(), 2u);
  EXPECT_EQ(toasts[0].text, "a");
  EXPECT_EQ(toasts[1].text, "c");
}

// Created at 42.25 with the 3.5 second success lifetime, the toast survives 45.74 and is gone at
// 45.75.
TEST(Toasts, AppStampsToastsWithTheGuiClock) {
  AppHarness h;
  App& app = h.start();
  h.gui_now = 42.25;
  app.toast_str("Playlist saved", ToastKind::Success);
  ASSERT_EQ(app.toasts.size(), 1u);
  EXPECT_EQ(app.toasts[0].created, 42.25);
  EXPECT_EQ(app.toasts[0].kind, ToastKind::Success);
  app.expire_toasts(45.74);
  EXPECT_EQ(app.toasts.size(), 1u);
  app.expire_toasts(45.75);
  EXPECT_TRUE(app.toasts.empty());
}

// Every call still attempts a save, five in all, but only the first failure raises a toast. A
// later failure, even after a successful save in between, adds none.
TEST(Toasts, AFailedSaveIsReportedOnceARun) {
  AppHarness h;
  App& app = h.start();
  h.forget_startup();
  app.save_store();
  EXPECT_TRUE(app.toasts.empty());
  h.save_failure = "Could not write library.json: No space left on device";
  app.save_store();
  app.save_store();
  ASSERT_EQ(app.toasts.size(), 1u);
  EXPECT_EQ(app.toasts[0].text, "Your library couldn't be saved.");
  EXPECT_EQ(app.toasts[0].kind, ToastKind::Error);
  h.save_failure.reset();
  app.save_store();
  h.save_failure = "again";
  app.save_store();
  EXPECT_EQ(app.toasts.size(), 1u);
  EXPECT_EQ(h.saves, 5);
}
