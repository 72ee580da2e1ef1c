/*
 * Succeeds whenever the test program builds, links and starts at all.
 */
#include <gtest/gtest.h>
TEST(Posix, Builds) { SUCCEED(); }
