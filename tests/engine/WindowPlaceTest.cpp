#include <gtest/gtest.h>

#include "engine/WindowPlace.h"

#include <string>
#include <vector>

using eng::WindowPlace;

TEST(WindowPlace, ReadsBackWhatItWritesAndRefusesAnythingElse) {
    WindowPlace place;
    place.x = -1900;
    place.y = 40;
    place.w = 560;
    place.h = 996;
    place.fullscreen = true;
    WindowPlace back;
    ASSERT_TRUE(WindowPlace::parse(place.format(), back)) << place.format();
    EXPECT_EQ(back.format(), "-1900 40 560 996 1");
    for (const char* bad :
         {"", "1 2 300 400", "1 2 300 400 1 5", "1 2 300 400 2", "1 2 100 400 0", "1 2 300 -4 0",
          "a 2 300 400 0", "1.5 2 300 400 0", "1 2 300 400 0x", "99999999 2 300 400 0"}) {
        WindowPlace out;
        EXPECT_FALSE(WindowPlace::parse(bad, out)) << "'" << bad << "'";
    }
}

// A place is used again only on a display that holds the whole window: the
// second of two side by side, or none at all once that display is gone.
TEST(WindowPlace, IsOnTheDisplayThatHoldsTheWholeWindow) {
    std::vector<WindowPlace::Box> two = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    std::vector<WindowPlace::Box> one = {{0, 0, 1920, 1080}};
    struct Case {
        int x, y, w, h;
        int onTwo, onOne;
    } cases[] = {
        {100, 50, 560, 996, 0, 0},     // well inside the first
        {0, 0, 1920, 1080, 0, 0},      // exactly the first
        {2000, 10, 560, 996, 1, -1},   // on the second, gone with it
        {1700, 10, 560, 996, -1, -1},  // across the seam
        {100, 500, 560, 996, -1, -1},  // runs off the bottom
        {-600, 50, 560, 996, -1, -1},  // left of every display
        {3200, 0, 560, 996, -1, -1},   // right of every display
    };
    for (const Case& c : cases) {
        WindowPlace place;
        place.x = c.x;
        place.y = c.y;
        place.w = c.w;
        place.h = c.h;
        EXPECT_EQ(place.displayIn(two), c.onTwo) << place.format();
        EXPECT_EQ(place.displayIn(one), c.onOne) << place.format();
    }
}
