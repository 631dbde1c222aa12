/*
 * Builds and runs the panel on which one quest is settled. create() draws the content by the
 * quest's type and state and adds the buttons locked; whoever opens the panel unlocks them. A
 * press goes through acceptQuest, successReward or giveUpQuest, which let QuestManager make the
 * change and tell the change listener only when it succeeded; closeThen then fades the panel out
 * and removes it. Once closing_ is set, later presses do nothing. A guided panel never unlocks its
 * buttons and takes its steps through touchBegan instead.
 */
#include "quests/QuestAcceptLayer.h"

#include "app/GameManager.h"
#include "app/PopupLayer.h"
#include "db/Account.h"
#include "engine/Actions.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "quests/QuestManager.h"

#include <algorithm>

namespace {

const char* const kBold = "fonts/bold.otf";
const char* const kThin = "fonts/thin.otf";
const eng::Color4B kInk(70, 45, 25, 255);
const eng::Color3B kButtonText(230, 230, 230);
// Our figures stand in the middle of a tall canvas: drawn a little smaller,
// and smaller still when a long summary leaves less room above them.
constexpr float kPortraitScale = 0.78f;
constexpr float kPortraitGap = 8.0f;  // between the summary's last line and the portrait
constexpr float kTextX = 165.0f;
constexpr float kSummaryTop = 505.0f;  // below the screen's top
// From kTextX to the inside of the panel's frame (x 935), less a margin.
constexpr float kSummaryWidth = 750.0f;
const char* const kGiveUpQuestion = "Give up this quest?\nIts dungeon's progress\nwill be lost.";

}  // namespace

// An unknown state gives an empty title rather than null, so the result can go straight into a
// button's text.
const char* QuestAcceptLayer::Titles::shortFor(int state) const {
    switch (state) {
        case Quest::kOffered:
            return offered;
        case Quest::kInProgress:
            return inProgress;
        case Quest::kComplete:
            return complete;
    }
    return "";
}

// Unlike shortFor, this has no empty case: any state other than complete, even an unknown one,
// gets the dungeon title.
const char* QuestAcceptLayer::Titles::longFor(int state) const {
    return state == Quest::kComplete ? reward : toDungeon;
}

const QuestAcceptLayer::Titles& QuestAcceptLayer::ordinaryTitles() {
    // The strings fill Titles by position: cancel, the three short titles in state order, the two
    // long ones, then guided. Reordering the struct's fields means reordering both lists.
    static const Titles titles{"cancel",        "Add to map", "PROCEEDING", "COMPLETE",
                               "go to dungeon", "reward",     false};
    return titles;
}

const QuestAcceptLayer::Titles& QuestAcceptLayer::guideTitles() {
    static const Titles titles{"Cancel",    "Add to map", "Proceeding", "Quest Clear",
                               "Go to map", "Get reward", true};
    return titles;
}

const char* QuestAcceptLayer::shortTitleFor(int state) {
    return ordinaryTitles().shortFor(state);
}

const char* QuestAcceptLayer::longTitleFor(int state) {
    return ordinaryTitles().longFor(state);
}

// Divides the room between the portrait's foot and the summary by the picture's height, and takes
// the usual scale when that is smaller. With a summary 200 high the room is 1193 - 505 - 200 - 8 =
// 480: a picture 800 high gets 480 / 800 = 0.6, one 600 high would get 0.8 and stays at 0.78. A
// summary that reaches below the foot gives 0, not a negative scale that would flip the picture.
float QuestAcceptLayer::portraitScale(float summaryBottom, float portraitBase, float portraitHeight) {
    // Guards the division below; a picture cropped to nothing has height 0.
    if (portraitHeight <= 0) return kPortraitScale;
    const float room = summaryBottom - kPortraitGap - portraitBase;
    return std::max(0.0f, std::min(kPortraitScale, room / portraitHeight));
}

eng::RefPtr<QuestAcceptLayer> QuestAcceptLayer::create(Quest* quest, const Titles& titles) {
    if (!quest) return nullptr;
    eng::RefPtr<QuestAcceptLayer> layer(new QuestAcceptLayer(titles));
    if (!layer->initWithQuest(quest)) return nullptr;
    return layer;
}

// Only a missing panel picture makes this fail; any other picture or label that cannot be made is
// left out. The z-orders stack the parts: background 0, panel 1, portrait 2, texts and coin 3,
// stamp 4, and initWithQuest's buttons on 5. stamp must point to a RefPtr, and it is written only
// for a complete quest.
bool QuestAcceptLayer::buildContent(eng::Node* layer, Quest* quest, eng::RefPtr<eng::Sprite>* stamp) {
    const float H = eng::Director::getInstance()->getWinSize().height;
    // Subtracted from every height measured from the top, so the whole content moves down
    // together. A new element has to subtract it too.
    const float r = static_cast<float>(GameManager::getInstance()->getRivisionHeight());
    const bool poster = quest->getType() == QUEST_WANTED;

    if (eng::RefPtr<eng::Sprite> blur = eng::Sprite::create("mainframe/pub_layer_blur.png")) {
        blur->setAnchorPoint(eng::Vec2(0, 0));
        layer->addChild(blur, 0);
    }
    // A poster's image path is a prefix to which the file name is added, so each poster brings its
    // own panel.
    eng::RefPtr<eng::Sprite> panel = eng::Sprite::create(poster ? quest->getImagePath() + "quest_panel.png"
                                                                : std::string("ui/accept_panel.png"));
    if (!panel) return false;
    panel->setCascadeOpacityEnabled(true);
    panel->setPosition(540, H - 914 - r);
    layer->addChild(panel, 1);

    if (!poster) {
        // The summary wraps within the panel's frame; the portrait stands
        // under its last line.
        float summaryBottom = H - kSummaryTop - r;
        if (auto summary = eng::Label::createWithTTF(quest->getSummary(), kThin, 40)) {
            summary->setLineSpacing(8);
            summary->setAlignment(eng::TextHAlignment::LEFT);
            summary->setMaxLineWidth(kSummaryWidth);
            summary->setTextColor(kInk);
            summary->setAnchorPoint(eng::Vec2(0, 1));
            summary->setPosition(kTextX, H - kSummaryTop - r);
            layer->addChild(summary, 3, TAG_SUMMARY);
            // Read after the font, spacing and line width are set, because these decide how many
            // lines the text wraps to and so how high it is. Without a summary the bottom stays at
            // the summary's top and the portrait gets the full room.
            summaryBottom -= summary->getContentSize().height;
        }
        // A side quest's image path is a prefix as well, while a main quest's is the whole file
        // name.
        const std::string portraitFile =
            quest->getType() == QUEST_SUB ? quest->getImagePath() + "0.png" : quest->getImagePath();
        if (eng::RefPtr<eng::Sprite> portrait = eng::Sprite::create(portraitFile)) {
            eng::Size size = portrait->getContentSize();
            // Leaves 130 of the picture's height out. The scale below must be worked out from this
            // cropped height, not from the full one.
            const float height = std::max(0.0f, size.height - 130);
            portrait->setTextureRect(eng::Rect(0, 0, size.width, height));
            // Anchored at its bottom right corner, so a smaller scale lowers the top and leaves
            // the foot and the right edge where they are.
            portrait->setAnchorPoint(eng::Vec2(1, 0));
            const float base = H - 1193 - r;
            portrait->setPosition(930, base);
            portrait->setScale(portraitScale(summaryBottom, base, height));
            layer->addChild(portrait, 2, TAG_PORTRAIT);
        }
        if (auto title = eng::Label::createWithTTF(quest->getTitle(), kBold, 55)) {
            title->setTextColor(kInk);
            title->setAnchorPoint(eng::Vec2(0, 0.5f));
            title->setPosition(kTextX, H - 460 - r);
            title->fitWidth(kSummaryWidth);
            layer->addChild(title, 3, TAG_TITLE);
        }
        if (auto reward = eng::Label::createWithTTF("Reward", kBold, 55)) {
            reward->setTextColor(kInk);
            reward->setAnchorPoint(eng::Vec2(0, 0.5f));
            reward->setPosition(kTextX, H - 1300 - r);
            layer->addChild(reward, 3);
        }
    }
    // The poster prints its own "REWARD" heading; its gold goes under it.
    const float goldY = poster ? H - 1400 - r : H - 1300 - r;
    const float coinX = poster ? 470.0f : 405.0f;
    if (eng::RefPtr<eng::Sprite> coin = eng::Sprite::create("reward/mini_coin.png")) {
        coin->setPosition(coinX, goldY);
        layer->addChild(coin, 3);
    }
    if (auto gold = eng::Label::createWithTTF(std::to_string(quest->getGold()), kBold, 72)) {
        gold->setTextColor(kInk);
        gold->setAnchorPoint(eng::Vec2(0, 0.5f));
        gold->setPosition(coinX + 50, goldY);
        layer->addChild(gold, 3);
    }

    const int state = quest->getState();
    if (state == Quest::kComplete) {
        *stamp = eng::Sprite::create("quest/stemp_clear.png");
        if (*stamp) {
            (*stamp)->setPosition(poster ? 535.0f : 345.0f, poster ? H - 920 - r : H - 886 - r);
            layer->addChild(*stamp, 4);
        }
    } else if (state != Quest::kOffered && state != Quest::kInProgress) {
        // Such a quest still gets its panel, without a stamp and with an empty title on the short
        // button.
        eng::log("Quest State Error!");
    }
    return true;
}

// Needs quest_ set before the give-up question is asked or any press arrives. On false, create()
// drops the half-built layer, so the other methods can count on the three main buttons being
// there.
bool QuestAcceptLayer::initWithQuest(Quest* quest) {
    if (!eng::Layer::init()) return false;
    quest_ = eng::RefPtr<Quest>(quest);
    // Lets the fades run on the panel as a whole reach its children.
    setCascadeOpacityEnabled(true);
    if (!buildContent(this, quest, &stamp_)) return false;
    const float H = eng::Director::getInstance()->getWinSize().height;
    const float r = static_cast<float>(GameManager::getInstance()->getRivisionHeight());
    const int state = quest->getState();
    const float y = H - kButtonRowFromTop - r;
    cancel_ = makeButton("ui/cancel.png", titles_.cancel, 170, y, TAG_CANCEL, &QuestAcceptLayer::pressCancel);
    short_ = makeButton("ui/short_button.png", titles_.shortFor(state), 430, y, TAG_SHORT,
                        &QuestAcceptLayer::pressShort);
    long_ = makeButton("ui/long_button.png", titles_.longFor(state), 810, y, TAG_LONG,
                       &QuestAcceptLayer::pressLong);
    if (!cancel_ || !short_ || !long_) return false;
    // The short button is hidden, not left out, because lockButton, setButtonEnabled and
    // touchBegan use it without a null check.
    if (!titles_.guided && QuestManager::canGiveUp(quest)) {
        // In the short button's place, which only says "PROCEEDING" then.
        giveUp_ =
            makeButton("ui/short_button.png", "Give up", 430, y, TAG_GIVE_UP, &QuestAcceptLayer::pressGiveUp);
        if (!giveUp_) return false;
        short_->setVisible(false);
    }
    // Stays locked until the opener calls lockButton(false) or setButtonEnabled(), so a press
    // during the fade in does nothing.
    lockButton(true);
    return true;
}

// press is the member to call when a touch ends on the button. The listener holds a bare this,
// which is why cleanup() takes it off again.
eng::RefPtr<eng::Button> QuestAcceptLayer::makeButton(const char* image, const std::string& title, float x,
                                                      float y, int tag, void (QuestAcceptLayer::*press)()) {
    eng::RefPtr<eng::Button> button = eng::Button::create(image);
    if (!button) return nullptr;
    button->setTitleFontName(kBold);
    button->setTitleFontSize(38);
    button->setTitleColor(kButtonText);
    button->setTitleText(title);
    button->setPosition(x, y);
    if (!titles_.guided) {
        // A guided panel's buttons are the tour's to press, not the finger's.
        button->setPressedActionEnabled(true);
        button->addTouchEventListener([this, press](eng::Ref*, eng::Button::TouchEventType type) {
            if (type == eng::Button::TouchEventType::ENDED) (this->*press)();
        });
    }
    addChild(button, 5, tag);
    return button;
}

// Asks the quest's state anew each time, so it also fits after the state has changed. With an
// offered quest all three main buttons work; in progress or complete, the short one is only a
// label.
void QuestAcceptLayer::setButtonEnabled() {
    if (titles_.guided) return;
    const int state = quest_ ? quest_->getState() : Quest::kOffered;
    cancel_->setEnabled(true);
    long_->setEnabled(true);
    short_->setEnabled(shortEnabledFor(state));
    if (giveUp_) giveUp_->setEnabled(QuestManager::canGiveUp(quest_.get()));
}

// Unlocking goes through setButtonEnabled, so it never enables more than the quest's state allows,
// and nothing at all on a guided panel.
void QuestAcceptLayer::lockButton(bool lock) {
    if (!lock) {
        setButtonEnabled();
        return;
    }
    cancel_->setEnabled(false);
    short_->setEnabled(false);
    long_->setEnabled(false);
    if (giveUp_) giveUp_->setEnabled(false);
}

bool QuestAcceptLayer::acceptQuest() {
    // States from 0 up mean that the quest was accepted before; this keeps a second press from
    // accepting it twice.
    if (!quest_ || quest_->getState() >= 0) return false;
    if (!QuestManager::getInstance()->acceptQuest(quest_.get(), Account::getInstance())) return false;
    if (changed_) changed_(quest_.get());
    return true;
}

bool QuestAcceptLayer::successReward() {
    if (!quest_) return false;
    if (titles_.guided) {
        // The tour pays the guide quest only while the main slot holds it.
        Quest* main = QuestManager::getInstance()->getSlot(QuestManager::kMainSlot).getQuest();
        // Compared by ref id, so it need not be the same Quest object as the one in the slot.
        if (!main || main->getRefID() != quest_->getRefID()) return false;
    }
    if (!QuestManager::getInstance()->successReward(quest_.get(), Account::getInstance(),
                                                    QuestManager::now()))
        return false;
    if (changed_) changed_(quest_.get());
    return true;
}

bool QuestAcceptLayer::giveUpQuest() {
    if (!QuestManager::canGiveUp(quest_.get())) return false;
    if (!QuestManager::getInstance()->giveUpQuest(quest_.get(), Account::getInstance(), QuestManager::now()))
        return false;
    if (changed_) changed_(quest_.get());
    return true;
}

// The buttons of a guided panel are disabled, so their boxes are tested by hand; they are direct
// children, which is why the point must be in the panel's coordinates. Touches during a running
// action, such as a fade, are refused. A quest in progress has no step to take and answers false.
bool QuestAcceptLayer::touchBegan(const eng::Vec2& point) {
    if (!titles_.guided || closing_ || getNumberOfRunningActions() > 0 || !quest_) return false;
    const int state = quest_->getState();
    if (state == Quest::kOffered && short_->getBoundingBox().containsPoint(point)) {
        if (!acceptQuest()) return false;
        closeThen(nullptr);
        return true;
    }
    if (state == Quest::kComplete && long_->getBoundingBox().containsPoint(point)) {
        // Paid at once, in one action of the save; the fade only shows it.
        if (!successReward()) return false;
        closeThen(nullptr);
        return true;
    }
    return false;
}

// Only the first call counts, so two quick presses cannot run two fades or remove the panel twice.
// then runs after the fade but before the removal, while the panel is still in the scene.
void QuestAcceptLayer::closeThen(std::function<void()> then) {
    if (closing_) return;
    closing_ = true;
    lockButton(true);
    // Held by the closing action, so the panel outlives its own removal from the parent inside the
    // callback.
    eng::RefPtr<QuestAcceptLayer> self(this);
    runAction(eng::Sequence::create(eng::FadeOut::create(kFadeOut), eng::CallFunc::create([self, then] {
                                        if (then) then();
                                        self->removeFromParentAndCleanup(true);
                                    })));
}

void QuestAcceptLayer::pressCancel() {
    closeThen(nullptr);
}

void QuestAcceptLayer::pressShort() {
    if (closing_ || !quest_) return;
    if (quest_->getState() < 0) acceptQuest();
    closeThen(nullptr);
}

// Does one of three things by state: a complete quest is paid and the panel closes, an offered one
// is accepted before the map opens, and one in progress goes straight to the map.
void QuestAcceptLayer::pressLong() {
    if (closing_ || !quest_) return;
    if (quest_->getState() == Quest::kComplete) {
        // The reward is paid at once (one action in the save); the fade only shows it.
        successReward();
        closeThen(nullptr);
        return;
    }
    if (quest_->getState() < 0) acceptQuest();
    // A copy, so that the closing action does not depend on openMap_, which cleanup() empties.
    std::function<void()> open = openMap_;
    closeThen(open);
}

void QuestAcceptLayer::pressGiveUp() {
    if (closing_ || !QuestManager::canGiveUp(quest_.get())) return;
    // The panel waits, untouchable, for the answer. The question is the
    // panel's own child, so the panel is there whenever it answers.
    lockButton(true);
    PopupLayer* question = PopupLayer::showOn(
        this,
        [this] {
            // The answer comes some time after the question, so the panel may have begun to close
            // in between.
            if (closing_) return;
            if (giveUpQuest()) {
                closeThen(nullptr);
            } else {
                eng::log("Give up not saved; the quest stays");
                lockButton(false);
            }
        },
        [this] {
            if (!closing_) lockButton(false);
        },
        POPUP_CONFIRM, kGiveUpQuestion);
    // With no pop-up on screen no answer would ever come, and the panel would stay locked.
    if (!question) lockButton(false);
}

// The listeners point back to this panel, and the two callbacks can point to the screen that set
// them. Dropping them here means that a touch or change arriving after the removal reaches
// neither.
void QuestAcceptLayer::cleanup() {
    openMap_ = nullptr;
    changed_ = nullptr;
    if (cancel_) cancel_->addTouchEventListener(nullptr);
    if (short_) short_->addTouchEventListener(nullptr);
    if (long_) long_->addTouchEventListener(nullptr);
    if (giveUp_) giveUp_->addTouchEventListener(nullptr);
    eng::Layer::cleanup();
}
