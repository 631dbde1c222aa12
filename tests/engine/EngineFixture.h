#pragma once

#include "support/HeadlessFixture.h"

#include "engine/Color.h"

#include <string>

// Engine tests draw their own small pictures, so they do not depend on the
// game's generated art: solid squares and bars written into a private
// resource folder before each test.
class EngineFixture : public HeadlessFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string resourceRoot() const override { return resources_; }
    // Writes a solid picture NAME (a resource name such as "red.png").
    void writePicture(const std::string& name, int width, int height, const eng::Color4B& color);
    uint32_t pixelAt(float designX, float designY);  // 0xAARRGGBB of the last frame

private:
    std::string resources_ = makeResourceDir();
    static std::string makeResourceDir();
};
