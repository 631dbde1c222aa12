#pragma once

#include "engine/Color.h"
#include "engine/ModalLayer.h"
#include "engine/RefPtr.h"
#include "tutorial/TutorialTalk.h"

#include <functional>
#include <vector>

namespace eng {
class Label;
class Sprite;
}  // namespace eng

// Who a guide talk belongs to, which decides its look.
enum TutorialMode {
    TUTORIAL_TOWN = 0,    // the town tour: a speech bubble by the pub guide
    TUTORIAL_BATTLE = 1,  // the battle tutorial: the story talk's panel with names
};

// The tutorial's guide talk: lines typed out like the story talk's over a
// dimmed screen, with the guide's or the barbarians' portraits; a line may ask
// the owner for the next highlight (and lift the dimming). A touch completes
// the typing, the next moves on; after the last line the talk fades out and
// leaves. While it is shown it takes every touch itself: nothing under it
// hears one. The town shows it under tag 60000, the battle tutorial under
// 69697474.
class TalkGuide : public eng::ModalLayer {
public:
    static constexpr int TAG_DIM = 58;
    static constexpr int TAG_PORTRAIT = 69;
    static constexpr int TAG_BUBBLE = 14;
    static constexpr int TAG_TEXT = 82;
    static constexpr int TAG_NAME = 74;
    static constexpr int TAG_TOWN = 60000;
    static constexpr int TAG_BATTLE = 69697474;

    // None when there are no lines.
    static eng::RefPtr<TalkGuide> create(TutorialMode mode, std::vector<eng::RefPtr<TutorialTalk>> lines);

    // The owner's next highlight (the town's loadGuide, the battle's loadArrow).
    // A line shown before the owner was known (the first, as the talk is
    // made) asks for its highlight as soon as the owner is set.
    void setArrowRequest(std::function<void()> request);
    // Called when the last line is done, as the talk starts to fade out.
    void setOnFinished(std::function<void()> finished) { finished_ = std::move(finished); }

    void updateChildren();
    void onTouchBegan();
    void nextTalk();

    int getCount() const { return count_; }
    int getLineCount() const { return static_cast<int>(lines_.size()); }
    TutorialMode getMode() const { return mode_; }
    eng::Label* getTextLabel() const { return text_.get(); }
    eng::Sprite* getPortraitHolder() const { return portrait_.get(); }
    bool isDimmed() const;
    float getTypingDelay() const { return delay_; }

    // The portrait file of a line in a mode.
    static std::string portraitFile(TutorialMode mode, const TutorialTalk& line);

    void cleanup() override;

protected:
    void onModalTouchBegan(eng::Touch* touch) override;

private:
    TalkGuide() = default;
    bool initWithLines(TutorialMode mode, std::vector<eng::RefPtr<TutorialTalk>> lines);

    TutorialMode mode_ = TUTORIAL_TOWN;
    std::vector<eng::RefPtr<TutorialTalk>> lines_;
    int count_ = 0;
    bool character_ = false;
    eng::Color3B textColor_{43, 43, 43};
    float delay_ = 0.4f;
    bool ending_ = false;
    bool arrowPending_ = false;
    std::function<void()> arrowRequest_;
    std::function<void()> finished_;

    eng::RefPtr<eng::Sprite> dim_;
    eng::RefPtr<eng::Sprite> portrait_;
    eng::RefPtr<eng::Sprite> bubble_;
    eng::RefPtr<eng::Label> text_;
    eng::RefPtr<eng::Label> name_;
};
