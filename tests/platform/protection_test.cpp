#include <gtest/gtest.h>

#include <fstream>

#include "platform/protection.hpp"
#include "support/temp_home.hpp"

TEST(Protection, RoundTripAndPlainText) {
  TempHome home;
  EXPECT_FALSE(unprotect_stored_bytes(protect_stored_text("x").value().substr(0, 10)).ok());
  std::string text = "{\"password\": \"hunter2\"}";
  std::string first = protect_stored_text(text).value();
  std::string second = protect_stored_text(text).value();
  EXPECT_EQ(first.substr(0, 4), "KVP1");
  EXPECT_EQ(first.size(), 4 + 12 + text.size() + 16);
  EXPECT_NE(first, second);  // a fresh nonce each time
  EXPECT_EQ(first.find("hunter2"), std::string::npos);
  EXPECT_EQ(unprotect_stored_bytes(first).value(), text);
  EXPECT_EQ(unprotect_stored_bytes(second).value(), text);
  EXPECT_EQ(unprotect_stored_bytes("{\"plain\": 1}").value(), "{\"plain\": 1}");
  EXPECT_EQ(unprotect_stored_bytes("").value(), "");
  EXPECT_EQ(unprotect_stored_bytes(protect_stored_text("").value()).value(), "");

  std::string altered_marker = first;
  altered_marker[3] = '2';
  EXPECT_EQ(unprotect_stored_bytes(altered_marker).value(), altered_marker);  // no marker: plain
}

TEST(Protection, KeyProblemsFail) {
  TempHome home;
  std::string stored = protect_stored_text("{}").value();
  auto key = storage_key_path().value();
  EXPECT_EQ(key, home.path() / ".config" / "kaldora-view" / "storage.key");

  std::ofstream(key, std::ios::binary | std::ios::trunc) << "short";
  EXPECT_FALSE(unprotect_stored_bytes(stored).ok());
  EXPECT_FALSE(protect_stored_text("{}").ok());  // a damaged key is never replaced

  std::filesystem::remove(key);
  EXPECT_FALSE(unprotect_stored_bytes(stored).ok());  // reading never makes a key
  EXPECT_FALSE(std::filesystem::exists(key));
  std::string under_new_key = protect_stored_text("{}").value();
  EXPECT_FALSE(unprotect_stored_bytes(stored).ok());
  EXPECT_EQ(unprotect_stored_bytes(under_new_key).value(), "{}");

  std::string tampered = under_new_key;
  tampered.back() ^= 0x01;
  EXPECT_FALSE(unprotect_stored_bytes(tampered).ok());

  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(storage_key_path().value(), home.path() / ".config" / "kaldora-view" / "storage.key");
  unsetenv("HOME");
  EXPECT_FALSE(storage_key_path());
  EXPECT_FALSE(protect_stored_text("{}").ok());
}
