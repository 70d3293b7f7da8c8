/*
 * Checks that captured log lines keep their order, level and text, with the arguments of one call
 * joined into one string.
 */
#include "platform/core/Log.h"

#include <gtest/gtest.h>

TEST(Log, CapturesLinesWithLevel) {
    Log::SetQuiet(true);
    Log::ClearCapture();
    Log::Error("Saves are deleted!");
    Log::Info("OnLevelStart: ", 3);
    auto lines = Log::Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_EQ(lines[0].text, "Saves are deleted!");
    EXPECT_EQ(lines[1].text, "OnLevelStart: 3");
}
