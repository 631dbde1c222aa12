/*
 * Collects launch timings in one process-wide object and writes them out as text. Successive
 * frameShown() calls update the running maxima until the first settled frame, which freezes the
 * launch figures; write() then prints whatever has been gathered, with -1 for a moment that did
 * not come.
 */
#include "engine/LaunchTimeline.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace eng {
namespace {

// As early as a static of the engine can be: close to the process start.
const std::chrono::steady_clock::time_point g_start = std::chrono::steady_clock::now();

}  // namespace

LaunchTimeline& LaunchTimeline::instance() {
    static LaunchTimeline timeline;
    return timeline;
}

// The environment is read once, on the first instance() call. An unset or empty variable leaves
// the file name empty, which keeps the timeline inactive.
LaunchTimeline::LaunchTimeline() {
    const char* file = std::getenv("KESTRELGATE_LAUNCH_TIMES");
    if (file && *file) file_ = file;
}

double LaunchTimeline::millisecondsSinceStart() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_start).count();
}

// The file name and the start time stay, so times recorded after a reset still count from the
// process start.
void LaunchTimeline::reset() {
    firstFrameMs_ = settledMs_ = decodeAtSettledMs_ = -1;
    longestMs_ = longestBeforeSettledMs_ = decodeMs_ = 0;
    frames_ = settledFrame_ = longestFrame_ = 0;
}

void LaunchTimeline::frameShown(double workMs, bool settled) {
    ++frames_;
    double now = millisecondsSinceStart();
    if (firstFrameMs_ < 0) firstFrameMs_ = now;
    // The strict comparison keeps the earliest of equally long frames.
    if (workMs > longestMs_) {
        longestMs_ = workMs;
        longestFrame_ = frames_;
    }
    if (settledMs_ < 0) {
        // This runs before settledMs_ is set, so the settling frame itself counts towards the
        // launch maximum.
        if (workMs > longestBeforeSettledMs_) longestBeforeSettledMs_ = workMs;
        if (settled) {
            settledMs_ = now;
            settledFrame_ = frames_;
            decodeAtSettledMs_ = decodeMs_;
        }
    }
}

bool LaunchTimeline::write() const {
    if (file_.empty()) return false;
    FILE* f = std::fopen(file_.c_str(), "w");
    if (!f) return false;
    std::fprintf(f, "first_frame_ms %.1f\n", firstFrameMs_);
    std::fprintf(f, "input_ms %.1f\n", settledMs_);
    std::fprintf(f, "input_frame %llu\n", static_cast<unsigned long long>(settledFrame_));
    std::fprintf(f, "longest_frame_ms %.1f\n", longestMs_);
    std::fprintf(f, "longest_frame %llu\n", static_cast<unsigned long long>(longestFrame_));
    std::fprintf(f, "longest_launch_frame_ms %.1f\n", longestBeforeSettledMs_);
    std::fprintf(f, "main_decode_ms %.1f\n", decodeMs_);
    std::fprintf(f, "main_decode_launch_ms %.1f\n", decodeAtSettledMs_);
    std::fprintf(f, "frames %llu\n", static_cast<unsigned long long>(frames_));
    // Buffered text may reach the disk only at fclose, so its result is part of success.
    return std::fclose(f) == 0;
}

}  // namespace eng
