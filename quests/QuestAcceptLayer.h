#pragma once

#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "engine/Vec2.h"
#include "quests/Quest.h"

#include <functional>

namespace eng {
class Button;
class Label;
class Sprite;
}  // namespace eng

// The panel where the player decides about one quest: its title, story
// summary, portrait and gold (a wanted poster shows its own poster instead),
// a "clear" stamp once it is complete, and the buttons to cancel, add the
// quest to the map, go to its dungeon, or collect the reward; a side quest
// or a poster on its way can also be given up, after a confirmation. The
// buttons stay disabled while the panel fades in. The quest screen opens it
// (tag 24020) and tells it how to open the map page and how to refresh itself.
// The town tour opens the same panel with the guide's titles: its buttons
// are never the player's to press, the tour hands it the lesson's touches
// (touchBegan) so that only the lesson's step can be taken.
class QuestAcceptLayer : public eng::Layer {
public:
    static constexpr int TAG = 24020;
    static constexpr int TAG_CANCEL = 0;
    static constexpr int TAG_SHORT = 1;
    static constexpr int TAG_LONG = 2;
    static constexpr int TAG_GIVE_UP = 3;
    // The content's own nodes (a poster has none of them).
    static constexpr int TAG_TITLE = 10;
    static constexpr int TAG_SUMMARY = 11;
    static constexpr int TAG_PORTRAIT = 12;
    static constexpr float kFadeIn = 0.5f;
    static constexpr float kFadeOut = 1.0f;
    static constexpr float kButtonRowFromTop = 1600.0f;  // the buttons stand below the panel

    // What the panel's buttons say, by the quest's state, and whether the
    // tour guides it.
    struct Titles {
        const char* cancel;
        const char* offered;  // the short button, by the quest's state
        const char* inProgress;
        const char* complete;
        const char* toDungeon;  // the long button before the quest is complete
        const char* reward;     // and once it is
        bool guided;
        const char* shortFor(int state) const;
        const char* longFor(int state) const;
    };
    static const Titles& ordinaryTitles();
    // The town tour's: "Add to map", then "Get reward".
    static const Titles& guideTitles();

    static eng::RefPtr<QuestAcceptLayer> create(Quest* quest, const Titles& titles = ordinaryTitles());

    // The titles of the short and long buttons for a state.
    static const char* shortTitleFor(int state);
    static const char* longTitleFor(int state);
    // Whether the short button may be pressed in that state.
    static bool shortEnabledFor(int state) { return state == Quest::kOffered; }

    void setButtonEnabled();
    void lockButton(bool lock);
    // Accepts the offered quest (quest-list row, account, dungeon on the map).
    bool acceptQuest();
    // Pays the completed quest.
    bool successReward();
    // Gives the quest up (its row, its dungeon and progress; the slot waits).
    bool giveUpQuest();
    // A touch the tour hands over, in the panel's coordinates (guided panels
    // only): true when it accepted the offered quest or collected the
    // complete one's reward; the panel then fades out.
    bool touchBegan(const eng::Vec2& point);
    bool isGuided() const { return titles_.guided; }

    // Opens the town's map page, as the map menu button does.
    void setMapOpener(std::function<void()> open) { openMap_ = std::move(open); }
    // Called after the quest changed (accepted, rewarded): the quest screen
    // and the map rebuild what they show.
    void setChangeListener(std::function<void(Quest*)> changed) { changed_ = std::move(changed); }

    // The same presses the buttons make, for the screen's own callers.
    void pressCancel();
    void pressShort();
    void pressLong();
    // "Give up": asks first; the pop-up's "Ok" gives the quest up.
    void pressGiveUp();

    Quest* getQuest() const { return quest_.get(); }
    eng::Button* getCancelButton() const { return cancel_.get(); }
    eng::Button* getShortButton() const { return short_.get(); }
    eng::Button* getLongButton() const { return long_.get(); }
    // None unless the quest can be given up.
    eng::Button* getGiveUpButton() const { return giveUp_.get(); }
    eng::Sprite* getStamp() const { return stamp_.get(); }

    void cleanup() override;

    // The panel's content for a quest, shared with the tutorial's panel: the
    // dimmed background, the panel or poster, portrait, title, summary, the
    // reward, and the "clear" stamp of a complete quest (returned in stamp).
    static bool buildContent(eng::Node* layer, Quest* quest, eng::RefPtr<eng::Sprite>* stamp);
    // The portrait's scale: its usual size, or smaller so that its top stays
    // under the summary's last line (all heights in screen pixels).
    static float portraitScale(float summaryBottom, float portraitBase, float portraitHeight);

private:
    explicit QuestAcceptLayer(const Titles& titles) : titles_(titles) {}
    bool initWithQuest(Quest* quest);
    eng::RefPtr<eng::Button> makeButton(const char* image, const std::string& title, float x, float y,
                                        int tag, void (QuestAcceptLayer::*press)());
    void closeThen(std::function<void()> then);

    Titles titles_;
    eng::RefPtr<Quest> quest_;
    std::function<void()> openMap_;
    std::function<void(Quest*)> changed_;
    eng::RefPtr<eng::Button> cancel_;
    eng::RefPtr<eng::Button> short_;
    eng::RefPtr<eng::Button> long_;
    eng::RefPtr<eng::Button> giveUp_;
    eng::RefPtr<eng::Sprite> stamp_;
    bool closing_ = false;
};
