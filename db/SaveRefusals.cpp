#include "db/SaveRefusals.h"

#include "engine/Log.h"

#include <mutex>

namespace {

struct State {
    std::mutex mutex;
    int count = 0;
    bool waiting = false;
    std::string reason;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void SaveRefusals::raise(const std::string& reason) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    ++s.count;
    s.waiting = true;
    s.reason = reason;
    eng::log("The save refused an action (%s); the player is told",
             reason.empty() ? "no reason known" : reason.c_str());
}

bool SaveRefusals::takeNotice(std::string& reason) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.waiting) return false;
    s.waiting = false;
    reason = s.reason;
    return true;
}

int SaveRefusals::getCount() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.count;
}

void SaveRefusals::reset() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.count = 0;
    s.waiting = false;
    s.reason.clear();
}

std::string SaveRefusals::message(const std::string& reason) {
    std::string text = "The game could not save.\nNothing has changed.";
    if (!reason.empty()) text += "\n(" + reason + ")";
    return text;
}
