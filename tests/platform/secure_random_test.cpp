/*
 * Checks that two 32-byte fills succeed and differ, and that an empty span still reports success.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/secure_random.hpp"

TEST(SecureRandom, FillsDistinctBuffers) {
  std::array<uint8_t, 32> first{}, second{};
  ASSERT_TRUE(fill_secure_random(first));
  ASSERT_TRUE(fill_secure_random(second));
  EXPECT_NE(first, second);
  EXPECT_TRUE(fill_secure_random(std::span<uint8_t>()));
}
