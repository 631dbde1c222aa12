#pragma once

#include "engine/KeyListener.h"
#include "engine/Vec2.h"

#include <cstdio>
#include <string>

namespace eng {

// Writes the input a window session delivers to the game as a script that
// --script plays back: each mouse event as press, move or release at the
// simulated time of the frame it came before, in design coordinates, the keys,
// and a quit after the last frame. Lines are flushed as they are
// written, so a session that ends badly leaves its input up to that moment.
class InputRecorder {
public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // `header` goes first, each of its lines as a comment; false (and
    // logged) when the file cannot be written.
    bool open(const std::string& path, const std::string& header);
    bool isOpen() const { return file_ != nullptr; }

    void press(double time, const Vec2& at) { touch(time, "press", at); }
    void move(double time, const Vec2& at) { touch(time, "move", at); }
    void release(double time, const Vec2& at) { touch(time, "release", at); }
    void hover(double time, const Vec2& at) { touch(time, "hover", at); }
    void inspect(double time, const Vec2& at) { touch(time, "inspect", at); }
    void leave(double time);
    void back(double time);
    void key(double time, KeyCode key);
    void finish(double time);  // the quit at the last frame, then the file closes

    // A number as the script reads it back to the very same value.
    static std::string format(double value);

private:
    void touch(double time, const char* verb, const Vec2& at);
    void line(const std::string& text);

    std::FILE* file_ = nullptr;
    std::string path_;
    bool opening_ = false;
};

}  // namespace eng
