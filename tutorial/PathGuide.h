#pragma once

#include <string>

// A full-screen highlight picture of the town tour, whose clear areas point
// at the control the player should touch next, and whether it hangs from the
// top of the screen or stands on the bottom.
class PathGuide {
public:
    PathGuide(std::string path, bool anchorTop) : path_(std::move(path)), anchorTop_(anchorTop) {}

    const std::string& getPath() const { return path_; }
    bool getAnchorTop() const { return anchorTop_; }

private:
    std::string path_;
    bool anchorTop_;
};
