/*
 * Plays a quest's talk lines for one timing as a scene and leads on to what follows. A scene
 * exists only with at least one line; one routine puts up each line, swapping background and
 * portrait where they changed, then starts the typing. Taps, the skip button and a held touch all
 * reach the same ending, which marks the scene seen, opens a panel on the owner's quest page if
 * one is due, fades out and removes the layer. Running actions serve as state: on the text label
 * they mean unfinished typing, on the layer a fade that blocks input.
 */
#include "quests/TalkLayer.h"

#include "app/BackgroundMusicProtocol.h"
#include "app/GameManager.h"
#include "app/SettingOption.h"
#include "battle/RegionClass.h"
#include "db/Account.h"
#include "engine/Actions.h"
#include "engine/AudioEngine.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/Sprite.h"
#include "gear/Gear.h"
#include "quests/QuestLayer.h"
#include "quests/TutorialHost.h"
#include "quests/TypeWriting.h"

#include <algorithm>

namespace {

const eng::Color3B kSpeakerText(247, 247, 247);
const eng::Color3B kNarrationText(162, 162, 162);
// Every placement anchors at the bottom, so this is the height of the portrait's lower edge
// whatever the picture's size.
constexpr float kPortraitY = 630.0f;
constexpr int kFadeTag = 7001;
// The hold timer is armed and cancelled by this one key, so a release, a new touch and the scene's
// end all stop the same timer.
const char* const kHoldKey = "talk_hold_to_skip";

// Counts UTF-8 characters, not bytes: continuation bytes (binary 10xxxxxx) are passed over, and so
// are line breaks. An accented e, a line break and "ab" make five bytes but count as 3.
int letterCount(const std::string& text) {
    int count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80 && c != '\n') ++count;
    return count;
}

// Anchor, x and text alignment of a portrait position.
struct Placement {
    eng::Vec2 anchor;
    float x;
    eng::TextHAlignment align;
};

// The anchor changes with the side, so a portrait of any width starts at x 0, is centred on 540 or
// ends at 1080.
Placement placementOf(TalkPosition position) {
    switch (position) {
        case TALK_LEFT:
            return {eng::Vec2(0, 0), 0.0f, eng::TextHAlignment::LEFT};
        case TALK_CENTER:
            return {eng::Vec2(0.5f, 0), 540.0f, eng::TextHAlignment::CENTER};
        case TALK_RIGHT:
            return {eng::Vec2(1, 0), 1080.0f, eng::TextHAlignment::RIGHT};
    }
    // The enum's underlying type is int, so a stored number without an enumerator passes the
    // switch and ends here.
    return {eng::Vec2(0, 0), -10000.0f, eng::TextHAlignment::LEFT};
}

}  // namespace

// The pointers are borrowed from the quest's references, so whoever keeps them longer must take
// references, as initWithQuest does. Timings are compared as plain ints because battle moments
// have no enumerator: stage place 1 at moment 2 is 3 + 3 x 1 + 2 = 8.
std::vector<Talk*> TalkLayer::linesFor(const Quest* quest, int timing) {
    std::vector<Talk*> lines;
    if (!quest) return lines;
    for (const eng::RefPtr<Talk>& talk : quest->getTalks())
        if (talk && static_cast<int>(talk->getTiming()) == timing) lines.push_back(talk.get());
    return lines;
}

TalkLayer::Ending TalkLayer::endingFor(const Quest* quest, bool tutorialRunning) {
    if (!quest) return Ending::NONE;
    const int state = quest->getState();
    // A side quest on its way waits for one too: it may be given up.
    const bool waitsForDecision = state == Quest::kOffered || state == Quest::kComplete ||
                                  (state == Quest::kInProgress && quest->getType() == QUEST_SUB);
    // A main quest in progress stops here, while a side quest in progress goes on to a panel.
    if (!waitsForDecision) return Ending::NONE;
    // The tutorial's own panel only while the tutorial runs: an ordinary
    // panel for the guide quest afterwards, so it can always be collected.
    if (tutorialRunning && quest->getPrevQuest() <= -1) return Ending::TUTORIAL_ACCEPT_PANEL;
    // Any other type, such as a wanted poster, gets no panel even when offered or complete.
    if (quest->getType() == QUEST_MAIN || quest->getType() == QUEST_SUB) return Ending::ACCEPT_PANEL;
    return Ending::NONE;
}

// A line of 45 letters types for 45 / 30 = 1.5 seconds.
float TalkLayer::typingSeconds(const std::string& text) {
    return static_cast<float>(letterCount(text)) / kLettersPerSecond;
}

// Quest 12 at timing 0 gives "TALK_SEEN_12_0". Changing this format makes every stored scene count
// as unseen.
std::string TalkLayer::seenKey(const Quest* quest, int timing) {
    return "TALK_SEEN_" + std::to_string(quest ? quest->getID() : -1) + "_" + std::to_string(timing);
}

bool TalkLayer::wasSeen(const Quest* quest, int timing) {
    return quest && eng::SettingsStore::getInstance().getBoolForKey(seenKey(quest, timing), false);
}

eng::RefPtr<TalkLayer> TalkLayer::create(Quest* quest, int timing) {
    if (!quest || quest->getTalks().empty()) return nullptr;
    // Guarantees at least one line, so index 0 is valid and updateChildren finds a talk for the
    // first display.
    if (linesFor(quest, timing).empty()) return nullptr;
    eng::RefPtr<TalkLayer> layer(new TalkLayer());
    if (!layer->initWithQuest(quest, timing)) return nullptr;
    return layer;
}

bool TalkLayer::initWithQuest(Quest* quest, int timing) {
    if (!eng::ModalLayer::init()) return false;
    quest_ = eng::RefPtr<Quest>(quest);
    timing_ = timing;
    // Takes a reference to each line, so the scene keeps them even if the quest's own list changes
    // while it plays.
    for (Talk* talk : linesFor(quest, timing)) talks_.emplace_back(talk);
    Account* account = Account::getInstance();
    const auto& regions = account->getRegions();
    int selected = account->getSelectedCharacter();
    // With no valid selection character_ stays null, and the player's lines then fall back to the
    // talker name of the row and, without a portrait file, to narration.
    if (selected >= 0 && selected < static_cast<int>(regions.size())) character_ = regions[selected];
    // Lets the layer's closing fade-out carry its children with it.
    setCascadeOpacityEnabled(true);

    backgroundHolder_ = eng::Sprite::create();
    backgroundHolder_->setCascadeOpacityEnabled(true);
    backgroundHolder_->setAnchorPoint(eng::Vec2(0, 0));
    addChild(backgroundHolder_, 0, TAG_BACKGROUND);

    if (eng::RefPtr<eng::Sprite> panel = eng::Sprite::create("talk/panel.png")) {
        panel->setAnchorPoint(eng::Vec2(0, 0));
        panel->setPosition(0, 0);
        addChild(panel, 1);
    }

    portraitHolder_ = eng::Sprite::create();
    portraitHolder_->setCascadeOpacityEnabled(true);
    addChild(portraitHolder_, 2, TAG_PORTRAIT);

    nameLabel_ = eng::Label::createWithTTF("", "fonts/bold.otf", 50, eng::Size(947, 50));
    textLabel_ = createTextLabel();
    // Both labels are used without null checks from here on, so the scene is refused without them;
    // the panel picture and the skip button are optional.
    if (!nameLabel_ || !textLabel_) return false;
    nameLabel_->setPosition(540, 589);
    nameLabel_->setOpacity(127);
    nameLabel_->setTextColor(eng::Color4B(247, 247, 247, 255));
    addChild(nameLabel_, 3, TAG_NAME);
    textLabel_->setPosition(540, 327);
    textLabel_->setTextColor(eng::Color4B(247, 247, 247, 255));
    addChild(textLabel_, 4, TAG_TEXT);

    // Must be read before createSkipButton, which takes the button's first visibility from it.
    seenBefore_ = wasSeen(quest, timing);
    createSkipButton();
    updateChildren();
    return true;
}

void TalkLayer::createSkipButton() {
    skipButton_ = eng::Button::create("popup/button.png");
    if (!skipButton_) return;  // the scene still ends by a held touch
    skipButton_->setTitleFontName("fonts/bold.otf");
    skipButton_->setTitleFontSize(44);
    skipButton_->setTitleText("Skip");
    skipButton_->setPressedActionEnabled(true);
    // Top right, clear of the portrait's face and the panel.
    const float top = eng::Director::getInstance()->getWinSize().height -
                      static_cast<float>(GameManager::getInstance()->getRivisionHeight());
    skipButton_->setPosition(970, top - 90);
    skipButton_->addTouchEventListener([this](eng::Ref*, eng::Button::TouchEventType type) {
        if (type == eng::Button::TouchEventType::ENDED) skip();
    });
    skipButton_->setVisible(seenBefore_);
    addChild(skipButton_, 5, TAG_SKIP);
}

eng::RefPtr<eng::Label> TalkLayer::createTextLabel() {
    eng::RefPtr<eng::Label> label = eng::Label::createWithTTF("", "fonts/thin.otf", 48, eng::Size(947, 392));
    if (label) label->setLineSpacing(10);
    return label;
}

void TalkLayer::updateChildren() {
    Talk* talk = getCurrentTalk();
    if (!talk) return;
    Placement place = placementOf(talk->getTalkPosition());

    // Consecutive lines with the same background keep it without a new fade. The path is
    // remembered even if its file is missing, in which case the old picture is cleared.
    if (talk->getPathBackground() != currentBackground_) {
        currentBackground_ = talk->getPathBackground();
        if (!eng::FileUtils::isFileExist(currentBackground_) ||
            !backgroundHolder_->setTexture(currentBackground_))
            backgroundHolder_->setTexture(eng::RefPtr<eng::Texture>());
        backgroundHolder_->setAnchorPoint(eng::Vec2(0, 0));
        backgroundHolder_->setPosition(0, 0);
        backgroundHolder_->setOpacity(0);
        backgroundHolder_->runAction(eng::FadeIn::create(0.2f));
    }

    const bool speaker = talk->getTalkerID() == Talk::kPlayerTalker;
    if (talk->getPathCharacterTotal() != currentPortrait_) {
        // Also sets textColor_, which the text label takes further down, so this must come first.
        // While the portrait stays the same, the colour of the earlier line remains.
        showPortrait(talk);
        portraitHolder_->setAnchorPoint(place.anchor);
        portraitHolder_->setPosition(place.x, kPortraitY);
        currentPortrait_ = talk->getPathCharacterTotal();
        portraitHolder_->setOpacity(0);
        portraitHolder_->runAction(eng::FadeIn::create(kSpeakerChangeDelay));
        typingDelay_ = kSpeakerChangeDelay;
    } else {
        typingDelay_ = kSameSpeakerDelay;
    }

    nameLabel_->setAlignment(place.align, eng::TextVAlignment::CENTER);
    nameLabel_->setString(speaker && character_ ? character_->getCharacterName() : talk->getTalker());

    // Ends the previous line's typing before the new text goes in, so that two sequences never run
    // on the label together.
    textLabel_->stopAllActions();
    textLabel_->setAlignment(place.align, eng::TextVAlignment::TOP);
    textLabel_->setString(talk->getText());
    textLabel_->setTextColor(eng::Color4B(textColor_.r, textColor_.g, textColor_.b, 255));
    // The text stays hidden during the delay, then types out. The label has a running action
    // throughout, which is how onTouchBegan knows the line is unfinished: 60 letters after a
    // portrait change take 0.4 + 2.0 = 2.4 seconds.
    textLabel_->runAction(eng::Sequence::create(eng::Hide::create(), eng::DelayTime::create(typingDelay_),
                                                eng::Show::create(),
                                                TypeWriting::create(typingSeconds(talk->getText()))));
}

void TalkLayer::showPortrait(Talk* talk) {
    // The adventurer's gear sprites are children of the holder and would otherwise stay on over
    // the next speaker.
    portraitHolder_->removeAllChildrenWithCleanup(true);
    const std::string file = talk->getPathCharacterTotal();
    // An existing portrait file wins for every talker, the player's included; the cases below
    // handle only lines without one.
    if (eng::FileUtils::isFileExist(file) && portraitHolder_->setTexture(file)) {
        portraitHolder_->setVisible(true);
        nameLabel_->setVisible(true);
        textColor_ = kSpeakerText;
        return;
    }
    if (talk->getTalkerID() != Talk::kPlayerTalker || !character_) {
        // Narration: no portrait, no name, grey text.
        portraitHolder_->setTexture(eng::RefPtr<eng::Texture>());
        portraitHolder_->setVisible(false);
        nameLabel_->setVisible(false);
        textColor_ = kNarrationText;
        return;
    }
    // The player's own adventurer, dressed in what it wears.
    const std::string own = character_->getImagePath() + std::to_string(talk->getFace()) + ".png";
    // If the base picture is missing the old texture is cleared, and the gear pieces are still
    // added.
    if (!eng::FileUtils::isFileExist(own) || !portraitHolder_->setTexture(own))
        portraitHolder_->setTexture(eng::RefPtr<eng::Texture>());
    for (Gear* piece :
         {character_->getGearHead(), character_->getGearShoulder(), character_->getGearBody()}) {
        if (!piece) continue;
        if (eng::RefPtr<eng::Sprite> suit = piece->getSuitSprite(eng::Rect())) {
            suit->setAnchorPoint(eng::Vec2(0, 0));
            suit->setPosition(0, 0);
            portraitHolder_->addChild(suit);
        }
    }
    portraitHolder_->setVisible(true);
    nameLabel_->setVisible(true);
    textColor_ = kSpeakerText;
}

void TalkLayer::onModalTouchBegan(eng::Touch* /*touch*/) {
    onTouchBegan();
    // Held down long enough, the touch ends the scene.
    unschedule(kHoldKey);
    // The tap has already acted, so holding on after it skips the rest. If that tap ended the
    // scene, the timer is armed once more, but skip does nothing when ending_ is set.
    scheduleOnce([this](float) { skip(); }, kHoldToSkipSeconds, kHoldKey);
}

void TalkLayer::onModalTouchEnded(eng::Touch* /*touch*/) {
    unschedule(kHoldKey);
}

void TalkLayer::onTouchBegan() {
    // The layer's own actions are its fades, during which taps are ignored.
    if (ending_ || getNumberOfRunningActions() > 0) return;
    if (textLabel_->getNumberOfRunningActions() == 0) {
        nextTalk();
        return;
    }
    textLabel_->stopAllActions();
    // The touch may come during the delay, while the label is still hidden, so stopping the
    // actions alone would leave no text on screen.
    textLabel_->setVisible(true);
    textLabel_->setVisibleLetterCount(-1);
}

void TalkLayer::nextTalk() {
    if (ending_) return;
    ++index_;
    if (index_ < getLineCount()) {
        // Past the first line, every scene can be skipped.
        if (skipButton_) skipButton_->setVisible(true);
        updateChildren();
        return;
    }
    // Steps back onto the last line so that getCurrentTalk stays valid during the fade: with three
    // lines the index goes from 2 to 3 and back to 2.
    index_ = getLineCount() - 1;
    finishScene();
}

void TalkLayer::skip() {
    if (ending_ || getNumberOfRunningActions() > 0) return;
    textLabel_->stopAllActions();
    textLabel_->setVisible(true);
    textLabel_->setVisibleLetterCount(-1);
    // Only the index jumps to the last line; the screen keeps the interrupted line, shown in full,
    // while it fades.
    index_ = getLineCount() - 1;
    finishScene();
}

void TalkLayer::finishScene() {
    // Set first, since it is what turns away further taps and skips and keeps the ending from
    // running twice.
    ending_ = true;
    unschedule(kHoldKey);
    if (skipButton_) skipButton_->setVisible(false);
    if (quest_) eng::SettingsStore::getInstance().setBoolForKey(seenKey(quest_.get(), timing_), true);
    eng::Node* owner = getParent();
    auto* questPage = owner ? dynamic_cast<QuestLayer*>(owner->getChildByTag(TAG_QUEST_PAGE)) : nullptr;
    auto* tour = dynamic_cast<TutorialHost*>(owner);
    // The tutorial ending is possible only with a non-null tour, which is why the branch below
    // uses tour unchecked.
    Ending ending = endingFor(quest_.get(), tour && tour->checkTutorialMode());
    if (questPage && ending == Ending::ACCEPT_PANEL) {
        questPage->openAcceptPanelAfterTalk(quest_.get());
    } else if (questPage && ending == Ending::TUTORIAL_ACCEPT_PANEL) {
        if (eng::RefPtr<eng::Node> panel = tour->createTutorialQuestPanel(quest_.get())) {
            panel->setAnchorPoint(eng::Vec2(0, 0));
            panel->setPosition(0, 0);
            questPage->addChild(panel, 30, TAG_ACCEPT_PANEL);
        }
        tour->nextTutorialStep();
    }
    // The music is given back before the removal because playTalkBGM finds the owner through
    // getParent, which is gone once the layer is removed.
    auto end =
        eng::Sequence::create(eng::FadeOut::create(1.0f), eng::CallFunc::create([this] { playTalkBGM(2); }),
                              eng::RemoveSelf::create());
    end->setTag(kFadeTag);
    runAction(end);
}

void TalkLayer::playTalkBGM(int which) {
    if (which != 0 && which != 2) return;
    if (eng::AudioEngine::isBackgroundMusicPlaying()) eng::AudioEngine::stopBackgroundMusic();
    eng::AudioEngine::setBackgroundMusicVolume(0.35f);
    if (which == 0) {
        SettingOption::getInstance()->playBackgroundMusic("bgm/pub_talk.mp3", true);
        return;
    }
    // An owner without its own music leaves silence, as the talk music was already stopped above.
    auto* owner = dynamic_cast<BackgroundMusicProtocol*>(getParent());
    if (owner) SettingOption::getInstance()->playBackgroundMusic(owner->getMusicPath(), true);
}
