#pragma once

#include <string>
#include <sys/types.h>

// An X display for tests and benchmarks that open the game's window: the
// session's own when DISPLAY is set, otherwise a private Xvfb (a 1920x1080
// desktop) started here and stopped when this goes away.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool isAvailable() const { return !name_.empty(); }
    const std::string& getName() const { return name_; }  // such as ":1"
    bool isPrivate() const { return server_ > 0; }
    pid_t getServerPid() const { return server_; }  // the private Xvfb's, or -1
    const std::string& getError() const { return error_; }

private:
    std::string name_;
    std::string error_;
    pid_t server_ = -1;
};
