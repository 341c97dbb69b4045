/*
 * Passes whenever the test program builds and runs.
 */
#include <gtest/gtest.h>
TEST(Framework, Builds) { SUCCEED(); }
