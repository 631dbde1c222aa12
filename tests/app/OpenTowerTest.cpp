/*
 * Checks that the tower opens by its bare name, appears among the place names, and refuses an
 * argument with a reason that says so.
 */
#include <gtest/gtest.h>

#include "app/OpenPlace.h"

#include <string>

namespace {

TEST(OpenTower, TakesNoArguments) {
    OpenPlace place;
    std::string error;
    ASSERT_TRUE(OpenPlace::parse("tower", place, error)) << error;
    EXPECT_EQ(place.getName(), "tower");
    EXPECT_TRUE(place.getArguments().empty());
    EXPECT_NE(OpenPlace::placeNames().find("tower"), std::string::npos);

    EXPECT_FALSE(OpenPlace::parse("tower:3", place, error));
    EXPECT_NE(error.find("tower takes no arguments"), std::string::npos) << error;
}

}  // namespace
