/*
 * Logs each requested duration and keeps it in one process-wide list, in call order, until
 * cleared.
 */
#include "engine/Vibrator.h"

#include "engine/Log.h"

namespace eng {
namespace {

std::vector<float>& history() {
    static std::vector<float> h;
    return h;
}

}  // namespace

void Vibrator::vibrate(float seconds) {
    history().push_back(seconds);
    log("Vibrate for %.2f s", static_cast<double>(seconds));
}

// A reference to the live list, so later calls change it.
const std::vector<float>& Vibrator::getHistory() {
    return history();
}

void Vibrator::clearHistory() {
    history().clear();
}

}  // namespace eng
