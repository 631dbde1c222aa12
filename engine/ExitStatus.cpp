/*
 * Keeps the exit code and the stop flag as two atomics, set by failing code or the signal handler
 * and read back by polling. The code changes only from 0, so the first failure stays until reset.
 */
#include "engine/ExitStatus.h"

#include <atomic>
#include <csignal>

namespace eng {
namespace {

std::atomic<int> status{0};
std::atomic<bool> stopRequested{false};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free status");

void onStopSignal(int signal) {
    ExitStatus::requestStopBySignal(signal);
    // A second one ends the process at once, should the clean stop hang.
    std::signal(signal, SIG_DFL);
}

}  // namespace

void ExitStatus::fail(int code) {
    int none = 0;
    status.compare_exchange_strong(none, code);
    stopRequested = true;
}

void ExitStatus::setFailure(int code) {
    int none = 0;
    status.compare_exchange_strong(none, code);
}

void ExitStatus::requestStopBySignal(int signal) {
    int none = 0;
    // SIGINT is 2, giving 130; SIGTERM is 15, giving 143.
    status.compare_exchange_strong(none, 128 + signal);
    stopRequested = true;
}

bool ExitStatus::isStopRequested() {
    return stopRequested.load();
}

int ExitStatus::get() {
    return status.load();
}

void ExitStatus::reset() {
    status = 0;
    stopRequested = false;
}

void ExitStatus::installSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // Many system calls interrupted by the signal then resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace eng
