// Shuts the media libraries down once every test has run, so that fonts,
// the audio device and SDL's own state are released before the leak checker
// of the sanitizer build looks.
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/Runtime.h"

namespace {

class LibraryEnvironment : public ::testing::Environment {
public:
    void TearDown() override {
        eng::Director::reset();
        eng::Runtime::stopLibraries();
    }
};

const ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new LibraryEnvironment);

}  // namespace
