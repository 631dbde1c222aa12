/*
 * Plays a list of talk lines one at a time, in one of two looks chosen by the mode. Creation
 * builds the nodes for that look and lays out the first line; from then on touches drive it,
 * either completing the line being typed or stepping to the next. The running actions on the text
 * label serve as the "still typing" state, so there is no separate flag for it. After the last
 * line the owner's callback runs and the layer fades out and removes itself.
 */
#include "tutorial/TalkGuide.h"

#include "engine/Actions.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "quests/TalkLayer.h"
#include "quests/TypeWriting.h"

namespace {
// The town's speech bubble: its text box and type, smaller for long lines.
const eng::Size kBubbleTextBox(470, 310);
constexpr float kBubbleFontSize = 44.0f;
constexpr float kBubbleSmallestFont = 30.0f;
}  // namespace

eng::RefPtr<TalkGuide> TalkGuide::create(TutorialMode mode, std::vector<eng::RefPtr<TutorialTalk>> lines) {
    // The setup reads the first line without a check, so an empty list has to stop here.
    if (lines.empty()) return nullptr;
    eng::RefPtr<TalkGuide> guide(new TalkGuide());
    if (!guide->initWithLines(mode, std::move(lines))) return nullptr;
    return guide;
}

// The flag picks a different folder in each mode: with face 2 and the flag set, the town gives
// "character/npc52/2.png" and the battle "character/npc1/2.png".
std::string TalkGuide::portraitFile(TutorialMode mode, const TutorialTalk& line) {
    const std::string face = std::to_string(line.getFace()) + ".png";
    if (mode == TUTORIAL_TOWN) return (line.getCharacter() ? "character/npc52/" : "character/npc1/") + face;
    return (line.getCharacter() ? "character/npc1/" : "character/baba/") + face;
}

bool TalkGuide::initWithLines(TutorialMode mode, std::vector<eng::RefPtr<TutorialTalk>> lines) {
    if (!eng::ModalLayer::init()) return false;
    mode_ = mode;
    lines_ = std::move(lines);
    character_ = !lines_.front()->getCharacter();  // the first line always loads its portrait
    textColor_ = mode == TUTORIAL_TOWN ? eng::Color3B(43, 43, 43) : eng::Color3B(247, 247, 247);
    // Lets the closing FadeOut, which runs on the layer itself, reach the dimming, portrait and
    // text below it.
    setCascadeOpacityEnabled(true);

    dim_ = eng::Sprite::create("popup/bg_none.png");
    portrait_ = eng::Sprite::create();
    if (!dim_ || !portrait_) return false;
    dim_->setAnchorPoint(eng::Vec2(0, 0));
    addChild(dim_, 0, TAG_DIM);
    portrait_->setCascadeOpacityEnabled(true);
    addChild(portrait_, 1, TAG_PORTRAIT);
    // Only one look's nodes are made: name_ stays null in the town and bubble_ stays null in
    // battle. Code that touches either has to test the mode first, as updateChildren does.
    if (mode == TUTORIAL_TOWN) {
        bubble_ = eng::Sprite::create();
        text_ = eng::Label::createWithTTF("", "fonts/thin.otf", kBubbleFontSize, kBubbleTextBox,
                                          eng::TextHAlignment::CENTER);
        if (!bubble_ || !text_) return false;
        bubble_->setAnchorPoint(eng::Vec2(0, 0));
        addChild(bubble_, 2, TAG_BUBBLE);
        text_->setAlignment(eng::TextHAlignment::CENTER, eng::TextVAlignment::TOP);
        text_->setLineSpacing(6);
        addChild(text_, 3, TAG_TEXT);
    } else {
        eng::RefPtr<eng::Sprite> panel = eng::Sprite::create("talk/panel.png");
        name_ = eng::Label::createWithTTF("", "fonts/bold.otf", 50, eng::Size(947, 50));
        text_ = eng::Label::createWithTTF("", "fonts/thin.otf", 48, eng::Size(947, 392));
        if (!panel || !name_ || !text_) return false;
        panel->setAnchorPoint(eng::Vec2(0, 0));
        addChild(panel, 2);
        name_->setPosition(540, 589);
        name_->setOpacity(127);
        name_->setTextColor(eng::Color4B(247, 247, 247, 255));
        addChild(name_, 3, TAG_NAME);
        text_->setPosition(540, 327);
        text_->setLineSpacing(10);
        addChild(text_, 4, TAG_TEXT);
    }
    updateChildren();
    return true;
}

bool TalkGuide::isDimmed() const {
    return dim_ && dim_->isVisible();
}

// Lays out the line at count_ and starts its typing. It does not move count_ itself; nextTalk does
// that before calling.
void TalkGuide::updateChildren() {
    if (count_ >= getLineCount()) return;
    const TutorialTalk& line = *lines_[static_cast<size_t>(count_)];
    const bool right = line.getPosition();
    const eng::TextHAlignment align = right ? eng::TextHAlignment::RIGHT : eng::TextHAlignment::LEFT;
    const float x = right ? 1080.0f : 0.0f;

    if (line.getCallArrow()) {
        if (arrowRequest_) {
            arrowRequest_();
        } else {
            // The first line is laid out during creation, before an owner can have set its
            // callback, so the request is kept for setArrowRequest.
            arrowPending_ = true;
        }
        dim_->setVisible(false);
    } else {
        dim_->setVisible(true);
    }

    if (line.getCharacter() != character_) {
        character_ = line.getCharacter();
        // The suit pieces are children of the portrait, so they have to go before another
        // speaker's picture takes its place.
        portrait_->removeAllChildrenWithCleanup(true);
        const std::string file = portraitFile(mode_, line);
        if (!eng::FileUtils::isFileExist(file) || !portrait_->setTexture(file))
            portrait_->setTexture(eng::RefPtr<eng::Texture>());
        if (mode_ == TUTORIAL_BATTLE && !line.getCharacter()) {
            const char* suits[] = {"suit/head/baba1/equip.png", "suit/shoulder/baba1/equip.png",
                                   "suit/body/baba1/equip.png"};
            for (int z = 0; z < 3; ++z)
                if (eng::RefPtr<eng::Sprite> suit = eng::Sprite::create(suits[z])) {
                    suit->setAnchorPoint(eng::Vec2(0, 0));
                    portrait_->addChild(suit, z + 1);
                }
        }
        // The suit pieces fade in along with the portrait, because it cascades its opacity.
        portrait_->setOpacity(0);
        portrait_->runAction(eng::FadeIn::create(0.4f));
        delay_ = 0.4f;
    } else {
        delay_ = 0.01f;
    }
    // The anchor goes with x: a right-hand portrait has its right edge at 1080, a left-hand one
    // its left edge at 0.
    portrait_->setAnchorPoint(right ? eng::Vec2(1, 0) : eng::Vec2(0, 0));
    portrait_->setPosition(x, mode_ == TUTORIAL_TOWN ? 0.0f : 630.0f);

    if (mode_ == TUTORIAL_BATTLE) {
        name_->setAlignment(align, eng::TextVAlignment::CENTER);
        name_->setString(line.getTalker());
    } else {
        // Our bubbles are pictures of their own size: each stands centred on
        // its text, above the speaker's head (our portraits stand taller).
        const eng::Vec2 at = right ? eng::Vec2(456, 1150) : eng::Vec2(683, 1150);
        bubble_->setTexture(std::string(right ? "tutorial/bubbletalk1.png" : "tutorial/bubbletalk2.png"));
        bubble_->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        bubble_->setPosition(at);
        bubble_->setOpacity(0);
        // The bubble waits out the portrait's delay, then its own fade is added for the text.
        // Typing in the town therefore starts after 0.4 + 0.15 = 0.55 s with a new speaker and
        // after 0.01 + 0.15 = 0.16 s with the same one.
        bubble_->runAction(eng::Sequence::create(eng::DelayTime::create(delay_), eng::FadeIn::create(0.15f)));
        delay_ += 0.15f;
        text_->setPosition(at);
    }

    text_->stopAllActions();
    if (mode_ == TUTORIAL_BATTLE) text_->setAlignment(align, eng::TextVAlignment::TOP);
    text_->setVisibleLetterCount(-1);
    // An earlier long line may have left the label at a smaller size, so each line is measured
    // from the full size again.
    if (mode_ == TUTORIAL_TOWN) text_->setFontSize(kBubbleFontSize);
    text_->setString(line.getTalk());
    // A long line is set smaller until the whole of it stands in the bubble.
    if (mode_ == TUTORIAL_TOWN)
        for (float size = kBubbleFontSize - 2; text_->isCutShort() && size >= kBubbleSmallestFont; size -= 2)
            text_->setFontSize(size);
    text_->setTextColor(eng::Color4B(textColor_.r, textColor_.g, textColor_.b, 255));
    text_->runAction(eng::Sequence::create(eng::Hide::create(), eng::DelayTime::create(delay_),
                                           eng::Show::create(),
                                           TypeWriting::create(TalkLayer::typingSeconds(line.getTalk()))));
}

void TalkGuide::setArrowRequest(std::function<void()> request) {
    arrowRequest_ = std::move(request);
    // A null request leaves the pending mark set, so a real one given later is still called at
    // once.
    if (!arrowRequest_ || !arrowPending_) return;
    arrowPending_ = false;
    arrowRequest_();
}

void TalkGuide::onModalTouchBegan(eng::Touch* /*touch*/) {
    onTouchBegan();
}

void TalkGuide::onTouchBegan() {
    // An action running on the layer itself, such as the closing fade, makes touches do nothing.
    if (ending_ || getNumberOfRunningActions() > 0) return;
    if (text_->getNumberOfRunningActions() == 0) {
        nextTalk();
        return;
    }
    text_->stopAllActions();
    // A touch during the opening delay finds the label hidden by the Hide action, and stopping the
    // sequence also drops its Show, so it is made visible here.
    text_->setVisible(true);
    text_->setVisibleLetterCount(-1);
}

void TalkGuide::nextTalk() {
    if (ending_) return;
    // With three lines count_ goes 0, 1, 2; at 2 there is no next line and the talk ends.
    if (count_ + 1 < getLineCount()) {
        ++count_;
        updateChildren();
        return;
    }
    // Set before the callback, so that a touch or a nextTalk call made from inside it cannot end
    // the talk twice.
    ending_ = true;
    // The owner hears of the end first (the battle shows its next arrow), then the talk fades away.
    if (finished_) finished_();
    runAction(eng::Sequence::create(eng::FadeOut::create(1.0f), eng::RemoveSelf::create()));
}

// Dropping the callbacks releases whatever they captured, so the talk no longer holds on to its
// owner's objects.
void TalkGuide::cleanup() {
    arrowRequest_ = nullptr;
    finished_ = nullptr;
    eng::ModalLayer::cleanup();
}
