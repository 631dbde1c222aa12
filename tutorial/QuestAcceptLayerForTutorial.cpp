/*
 * Shows the guide quest with buttons that stay disabled; presses arrive through touchBegan, which
 * tests the point against a button's box according to the quest's state. The short button accepts
 * an offered quest and the long one collects a complete quest's reward. Either success tells the
 * change listener, then fades the panel out and removes it. QuestManager is asked first, so a
 * refused change leaves the panel open for another touch.
 */
#include "tutorial/QuestAcceptLayerForTutorial.h"

#include "app/GameManager.h"
#include "db/Account.h"
#include "engine/Actions.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "quests/QuestAcceptLayer.h"
#include "quests/QuestManager.h"

namespace {
const char* const kBold = "fonts/bold.otf";
}

const char* QuestAcceptLayerForTutorial::shortTitleFor(int state) {
    switch (state) {
        case Quest::kOffered:
            return "Add to map";
        case Quest::kInProgress:
            return "Proceeding";
        case Quest::kComplete:
            return "Quest Clear";
    }
    return "";
}

// Any state but complete reads "Go to map", while touchBegan acts on this button only once the
// quest is complete.
const char* QuestAcceptLayerForTutorial::longTitleFor(int state) {
    return state == Quest::kComplete ? "Get reward" : "Go to map";
}

eng::RefPtr<QuestAcceptLayerForTutorial> QuestAcceptLayerForTutorial::create(Quest* quest) {
    if (!quest) return nullptr;
    eng::RefPtr<QuestAcceptLayerForTutorial> layer(new QuestAcceptLayerForTutorial());
    if (!layer->initWithQuest(quest)) return nullptr;
    return layer;
}

bool QuestAcceptLayerForTutorial::initWithQuest(Quest* quest) {
    if (!eng::Layer::init()) return false;
    quest_ = eng::RefPtr<Quest>(quest);
    setCascadeOpacityEnabled(true);
    if (!QuestAcceptLayer::buildContent(this, quest, &stamp_)) return false;
    const float H = eng::Director::getInstance()->getWinSize().height;
    // Measured down from the top of the window, so the row keeps its distance from the top edge
    // whatever the window's height.
    const float y = H - QuestAcceptLayer::kButtonRowFromTop -
                    static_cast<float>(GameManager::getInstance()->getRivisionHeight());
    struct Made {
        eng::RefPtr<eng::Button>* button;
        const char* image;
        const char* title;
        float x;
        int tag;
    };
    // The titles are picked once, from the state at creation; a change made through this panel
    // closes it, so they are not rewritten.
    const int state = quest->getState();
    const Made made[] = {{&cancel_, "ui/cancel.png", "Cancel", 170, 0},
                         {&short_, "ui/short_button.png", shortTitleFor(state), 430, TAG_SHORT},
                         {&long_, "ui/long_button.png", longTitleFor(state), 810, TAG_LONG}};
    for (const Made& m : made) {
        eng::RefPtr<eng::Button> button = eng::Button::create(m.image);
        if (!button) return false;
        button->setTitleFontName(kBold);
        button->setTitleFontSize(38);
        button->setTitleColor(eng::Color3B(230, 230, 230));
        button->setTitleText(m.title);
        button->setPosition(m.x, y);
        button->setEnabled(false);  // the tour presses them, not the player's finger
        addChild(button, 5, m.tag);
        *m.button = button;
    }
    return true;
}

bool QuestAcceptLayerForTutorial::touchBegan(const eng::Vec2& point) {
    // Once closing_ is set a second tap cannot accept or collect again, and any other action
    // running on the layer holds touches back too.
    if (closing_ || getNumberOfRunningActions() > 0 || !quest_) return false;
    const int state = quest_->getState();
    if (state == Quest::kOffered && short_->getBoundingBox().containsPoint(point)) {
        if (!QuestManager::getInstance()->acceptQuest(quest_.get(), Account::getInstance())) return false;
        if (changed_) changed_(quest_.get());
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

// The panel's quest is matched with the main slot's by reference id, not by pointer, so two
// objects for the same quest still match. The listener hears only of a reward that was really
// paid.
bool QuestAcceptLayerForTutorial::successReward() {
    QuestManager* board = QuestManager::getInstance();
    Quest* main = board->getSlot(QuestManager::kMainSlot).getQuest();
    if (!quest_ || !main || main->getRefID() != quest_->getRefID()) return false;
    if (!board->successReward(quest_.get(), Account::getInstance(), QuestManager::now())) return false;
    if (changed_) changed_(quest_.get());
    return true;
}

// The callback holds a reference to the panel, so it outlives the one-second fade even if its
// owner lets go; `then` runs before the removal, while the panel is still attached.
void QuestAcceptLayerForTutorial::closeThen(std::function<void()> then) {
    closing_ = true;
    eng::RefPtr<QuestAcceptLayerForTutorial> self(this);
    runAction(eng::Sequence::create(eng::FadeOut::create(1.0f), eng::CallFunc::create([self, then] {
                                        if (then) then();
                                        self->removeFromParentAndCleanup(true);
                                    })));
}

// Drops the listener and whatever it captured, so a panel still referenced after its removal can
// no longer call back.
void QuestAcceptLayerForTutorial::cleanup() {
    changed_ = nullptr;
    eng::Layer::cleanup();
}
