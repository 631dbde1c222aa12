#pragma once

#include "engine/Color.h"
#include "engine/ModalLayer.h"
#include "engine/RefPtr.h"
#include "quests/Quest.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {
class Button;
class Label;
class Sprite;
}  // namespace eng
class RegionClass;

// A story scene: the lines of one quest for one moment (offered, in
// progress, complete, or a moment of the battle), each spoken by a portrait at
// the left, centre or right over a background, the text typed out at 30
// letters a second. A touch completes the typing and the next one moves on;
// after the last line the scene fades out, gives the owner its music back and,
// for a quest that waits for the player's decision, opens the accept panel on
// the owner's quest page. The quest page and the battle scene create it; while
// it is shown it takes every touch itself, so nothing under it (the settings
// button, the page behind) hears one. The player can end it at once: its Skip
// button (there from the first line for a scene seen to its end before, from
// the second otherwise) or a touch held down; the back key acts as a tap.
class TalkLayer : public eng::ModalLayer {
public:
    static constexpr int TAG_TEXT = 0;
    static constexpr int TAG_NAME = 1;
    static constexpr int TAG_PORTRAIT = 2;
    static constexpr int TAG_BACKGROUND = 3;
    static constexpr int TAG_ON_TOWN = 24010;
    static constexpr int TAG_ON_BATTLE = 30005;
    static constexpr int TAG_QUEST_PAGE = 24000;
    static constexpr int TAG_ACCEPT_PANEL = 24020;
    static constexpr float kLettersPerSecond = 30.0f;
    static constexpr float kSpeakerChangeDelay = 0.4f;
    static constexpr float kSameSpeakerDelay = 0.01f;
    // A touch held this long ends the scene.
    static constexpr float kHoldToSkipSeconds = 0.8f;
    static constexpr int TAG_SKIP = 5;

    // What follows the last line, chosen by the quest.
    enum class Ending { NONE, ACCEPT_PANEL, TUTORIAL_ACCEPT_PANEL };

    // None when the quest has no talks, or none for the timing.
    static eng::RefPtr<TalkLayer> create(Quest* quest, int timing);
    // The label a line is written in: its font, box and spacing.
    static eng::RefPtr<eng::Label> createTextLabel();

    // The lines of the quest for the timing, in the quest's order.
    static std::vector<Talk*> linesFor(const Quest* quest, int timing);
    // Whether the tutorial is running decides the tutorial panel; otherwise
    // an offered or complete main or side quest opens the ordinary panel.
    static Ending endingFor(const Quest* quest, bool tutorialRunning);
    // The typing time of a line.
    static float typingSeconds(const std::string& text);
    // The settings key that remembers a quest's scene for a timing was seen
    // to its end (or skipped), and whether it was.
    static std::string seenKey(const Quest* quest, int timing);
    static bool wasSeen(const Quest* quest, int timing);

    void onTouchBegan();
    void nextTalk();
    // Ends the scene at once, as after its last line (the accept panel follows
    // where it would). Nothing while it fades in or is already ending.
    void skip();
    // The back key: the same as a tap on the line.
    void onBackKey() { onTouchBegan(); }
    // 0 starts the talk music, 2 gives the owner its music back.
    void playTalkBGM(int which);

    int getIndex() const { return index_; }
    int getLineCount() const { return static_cast<int>(talks_.size()); }
    Talk* getCurrentTalk() const { return index_ < getLineCount() ? talks_[index_].get() : nullptr; }
    eng::Label* getTextLabel() const { return textLabel_.get(); }
    eng::Label* getNameLabel() const { return nameLabel_.get(); }
    eng::Sprite* getPortraitHolder() const { return portraitHolder_.get(); }
    eng::Sprite* getBackgroundHolder() const { return backgroundHolder_.get(); }
    const std::string& getCurrentBackground() const { return currentBackground_; }
    float getTypingDelay() const { return typingDelay_; }
    eng::Button* getSkipButton() const { return skipButton_.get(); }
    bool isEnding() const { return ending_; }

protected:
    void onModalTouchBegan(eng::Touch* touch) override;
    void onModalTouchEnded(eng::Touch* touch) override;

private:
    TalkLayer() = default;
    bool initWithQuest(Quest* quest, int timing);
    void updateChildren();
    void showPortrait(Talk* talk);
    void finishScene();
    void createSkipButton();

    eng::RefPtr<Quest> quest_;
    int timing_ = 0;
    eng::RefPtr<RegionClass> character_;
    std::vector<eng::RefPtr<Talk>> talks_;
    int index_ = 0;
    std::string currentBackground_;
    std::string currentPortrait_;
    eng::Color3B textColor_{247, 247, 247};
    float typingDelay_ = kSpeakerChangeDelay;
    bool ending_ = false;
    bool seenBefore_ = false;

    eng::RefPtr<eng::Sprite> backgroundHolder_;
    eng::RefPtr<eng::Sprite> portraitHolder_;
    eng::RefPtr<eng::Label> nameLabel_;
    eng::RefPtr<eng::Label> textLabel_;
    eng::RefPtr<eng::Button> skipButton_;
};
