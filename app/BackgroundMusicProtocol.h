#pragma once

#include <string>

// What a scene with music of its own answers: the file of its background
// music. The settings panel asks its scene for it when the player turns the
// music back on, and story talk when it hands the music back to the scene.
class BackgroundMusicProtocol {
public:
    virtual ~BackgroundMusicProtocol();
    virtual std::string getMusicPath() const = 0;
};
