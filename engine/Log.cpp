/*
 * Formats a line, echoes it to standard error and passes it to the registered listeners. Both
 * printf-style entry points format first and then go through Log::write, and one mutex guards the
 * listeners, the handle counter and the echo flag.
 */
#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

namespace eng {
namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, Log::Listener> listeners;
    int nextHandle = 1;
    bool echo = true;
};

// A function-local static is built on first use, so logging also works during the start-up of
// other static objects.
LogState& state() {
    static LogState s;
    return s;
}

__attribute__((format(printf, 1, 0))) std::string vformat(const char* format, va_list args) {
    // vsnprintf uses up its va_list, so the first try runs on a copy and args stays fresh for a
    // second.
    va_list copy;
    va_copy(copy, args);
    char small[512];
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return std::string(format);
    // n leaves out the terminator: 511 characters still fit the buffer, 512 take the second pass.
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(big.data(), big.size(), format, args);
    big.resize(static_cast<size_t>(n));
    return big;
}

}  // namespace

void Log::write(const std::string& line) {
    LogState& s = state();
    std::vector<Listener> listeners;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.echo) {
            std::fwrite(line.data(), 1, line.size(), stderr);
            std::fputc('\n', stderr);
        }
        listeners.reserve(s.listeners.size());
        for (auto& entry : s.listeners) listeners.push_back(entry.second);
    }
    // Called on a copy with the mutex released, so a listener may itself log or remove a listener
    // without deadlocking.
    for (auto& listener : listeners) listener(line);
}

void Log::print(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = vformat(format, args);
    va_end(args);
    write(line);
}

int Log::addListener(Listener listener) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    int handle = s.nextHandle++;
    s.listeners[handle] = std::move(listener);
    return handle;
}

void Log::removeListener(int handle) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.listeners.erase(handle);
}

void Log::setEchoToStderr(bool echo) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.echo = echo;
}

bool Log::isEchoToStderr() {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.echo;
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = vformat(format, args);
    va_end(args);
    Log::write(line);
}

}  // namespace eng
