#pragma once

#include <cstdint>
#include <string>

namespace eng {

// How quickly a launch answers, for ./bench start: from the process start to
// the first frame shown, to the first frame at which the first scene change
// has settled (the destination after the loading scene, its cross-fade over:
// the first frame that takes the player's input), the longest frame on the
// way and the time the main thread spent decoding pictures. Off unless the
// environment names a file (KESTRELGATE_LAUNCH_TIMES); the backends then
// report each frame and the figures are written there as "key value" lines
// when the run ends. The backends call it; the game never does.
class LaunchTimeline {
public:
    static LaunchTimeline& instance();
    bool isActive() const { return !file_.empty(); }
    void setFile(const std::string& file) { file_ = file; }

    double millisecondsSinceStart() const;
    // A frame was shown after `workMs` of work; `settled`: the first scene
    // change is done and input is on.
    void frameShown(double workMs, bool settled);
    void addMainThreadDecode(double ms) { decodeMs_ += ms; }
    double getMainThreadDecodeMs() const { return decodeMs_; }
    bool write() const;

    // The figures so far.
    double getFirstFrameMs() const { return firstFrameMs_; }
    double getSettledMs() const { return settledMs_; }
    uint64_t getSettledFrame() const { return settledFrame_; }
    double getLongestFrameMs() const { return longestMs_; }
    double getLongestLaunchFrameMs() const {
        return longestBeforeSettledMs_;
    }  // up to the first settled frame
    uint64_t getFrames() const { return frames_; }
    void reset();

private:
    LaunchTimeline();
    std::string file_;
    double firstFrameMs_ = -1, settledMs_ = -1, longestMs_ = 0, decodeMs_ = 0;
    double decodeAtSettledMs_ = -1, longestBeforeSettledMs_ = 0;
    uint64_t frames_ = 0, settledFrame_ = 0, longestFrame_ = 0;
};

}  // namespace eng
