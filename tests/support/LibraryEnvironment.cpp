// Hands the engine the game's name before the first test, as the game's
// main does, and shuts the media libraries down once every test has run, so
// that fonts, the audio device and SDL's own state are released before the
// leak checker of the sanitizer build looks.
#include <gtest/gtest.h>

#include "app/BuildInfo.h"
#include "engine/Director.h"
#include "engine/GameName.h"
#include "engine/Runtime.h"

namespace {

class LibraryEnvironment : public ::testing::Environment {
public:
    void SetUp() override { eng::GameName::set(BuildInfo::kTitle, BuildInfo::kShortName); }
    void TearDown() override {
        eng::Director::reset();
        eng::Runtime::stopLibraries();
    }
};

const ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new LibraryEnvironment);

}  // namespace
