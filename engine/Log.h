#pragma once

#include <functional>
#include <string>

namespace eng {

// The engine's printf-style log. Every line goes to standard error; tests and
// tools can add a listener to see the same lines (for example to assert the
// order of start-up messages). Safe to call from any thread.
class Log {
public:
    using Listener = std::function<void(const std::string& line)>;

    static void print(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void write(const std::string& line);  // one finished line, no formatting

    static int addListener(Listener listener);  // returns a handle for removeListener
    static void removeListener(int handle);

    static void setEchoToStderr(bool echo);  // tests may silence the console copy
    static bool isEchoToStderr();
};

}  // namespace eng

// Shorthand used across the game: eng::log("Size - width : %d", w);
namespace eng {
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
}
