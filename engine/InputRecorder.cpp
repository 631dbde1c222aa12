#include "engine/InputRecorder.h"

#include "engine/ExitStatus.h"
#include "engine/Log.h"

#include <cerrno>
#include <cstring>
#include <sstream>

namespace eng {

InputRecorder::~InputRecorder() {
    if (file_) std::fclose(file_);
}

bool InputRecorder::open(const std::string& path, const std::string& header) {
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        log("Recording: cannot write %s (%s)", path.c_str(), std::strerror(errno));
        return false;
    }
    path_ = path;
    std::istringstream lines(header);
    // A header that cannot be written refuses the recording at its start.
    opening_ = true;
    for (std::string l; std::getline(lines, l);) line("# " + l);
    opening_ = false;
    return file_ != nullptr;
}

std::string InputRecorder::format(double value) {
    // Seventeen significant digits bring a double back exactly: a time lands
    // on the very frame it was taken before, a float coordinate on itself.
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

void InputRecorder::touch(double time, const char* verb, const Vec2& at) {
    line("at " + format(time) + " " + verb + " " + format(static_cast<double>(at.x)) + " " +
         format(static_cast<double>(at.y)));
}

void InputRecorder::back(double time) {
    line("at " + format(time) + " back");
}

void InputRecorder::key(double time, KeyCode key) {
    std::string name = keyName(key);
    if (!name.empty()) line("at " + format(time) + " key " + name);
}

void InputRecorder::leave(double time) {
    line("at " + format(time) + " leave");
}

void InputRecorder::finish(double time) {
    if (!file_) return;
    line("at " + format(time) + " quit");
    if (std::fclose(file_) != 0) {
        log("Recording: %s was not written completely", path_.c_str());
        ExitStatus::setFailure(1);
    }
    file_ = nullptr;
}

void InputRecorder::line(const std::string& text) {
    if (!file_) return;
    if (std::fputs((text + "\n").c_str(), file_) < 0 || std::fflush(file_) != 0) {
        log("Recording: writing %s failed (%s); the recording stops, and so does the run", path_.c_str(),
            std::strerror(errno));
        std::fclose(file_);
        file_ = nullptr;
        // A recording with a gap would replay another session: the run ends as failed.
        if (!opening_) ExitStatus::fail(1);
    }
}

}  // namespace eng
