#pragma once

#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Layer.h"

#include <functional>

// What the end of a run shows in place of its result when the save refused
// the result's writes (a full disk, a write turned down): it never shows a
// clear or a record that is not stored. A panel says so, and two buttons
// offer to try the save again (RETRY) or to go home without the result
// (TOWN). A try that holds is the owner's to show: the end layer then shows
// the run's end and takes the panel away; one that fails again says so.
// The buttons act on release and only while the panel and the layer it
// stands in are still.
class UnsavedEndPanel : public eng::Layer {
public:
    static constexpr int TAG = 6975;
    static constexpr int TAG_RETRY = 1;
    static constexpr int TAG_HOME = 2;

    // retry: tries the writes again; true when they held. home: leaves for
    // the town. The buttons stand on the line buttonY, where the end
    // layer's own buttons would.
    static eng::RefPtr<UnsavedEndPanel> create(std::function<bool()> retry, std::function<void()> home,
                                               float buttonY);

    eng::Button* getRetryButton() const { return retryButton_.get(); }
    eng::Button* getHomeButton() const { return homeButton_.get(); }
    eng::Label* getMessage() const { return message_.get(); }
    int getFailedTries() const { return failedTries_; }

private:
    UnsavedEndPanel() = default;
    bool initWithCallbacks(std::function<bool()> retry, std::function<void()> home, float buttonY);
    bool isStill() const;
    void onRetry();
    void onHome();

    std::function<bool()> retry_;
    std::function<void()> home_;
    int failedTries_ = 0;
    eng::RefPtr<eng::Label> message_;
    eng::RefPtr<eng::Button> retryButton_;
    eng::RefPtr<eng::Button> homeButton_;
};
