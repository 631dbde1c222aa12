/*
 * Checks that a log listener gets each formatted line whole and in order, and nothing once its
 * handle is removed.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"

#include <string>
#include <vector>

TEST(Log, ListenersSeeFormattedLinesInOrder) {
    std::vector<std::string> seen;
    int handle = eng::Log::addListener([&](const std::string& line) { seen.push_back(line); });
    eng::log("Size - width : %d, height : %d", 1080, 1920);
    eng::log("%s", std::string(600, 'x').c_str());  // longer than the fast path buffer
    // The listener writes to a local vector, so it must not stay registered past this test.
    eng::Log::removeListener(handle);
    eng::log("not seen");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "Size - width : 1080, height : 1920");
    EXPECT_EQ(seen[1].size(), 600u);
}
