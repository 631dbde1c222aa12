#pragma once

#include "app/BackgroundMusicProtocol.h"
#include "db/AccountNotice.h"
#include "quests/TutorialHost.h"
#include "town/TownTutorial.h"

#include "engine/LabelCopyQueue.h"
#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/Vec2.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Account;
class DeckSettingPage;
class PubPage;
class Quest;

namespace eng {
class Event;
class KeyListener;
class Label;
class Sprite;
class Touch;
class TouchListener;
enum class KeyCode;
}  // namespace eng

// The town: the hub between dungeon runs. Five full-screen pages stand side
// by side (shop, deck setting, pub, quest, map) and slide under a bottom
// menu; the title names the page in view, the top right shows gold and
// diamonds and the settings button. The frame owns the one touch listener of
// the town and hands every touch to the page or pop-up that is active, opens
// the exit question on the back key and plays the town music. The pub page
// holds the adventurer's figure and the entrances to the gear screen, the
// skill screen, the character pub and the pack table where packs are opened.
// The frame sits in its scene under tag 69746974, where the other screens
// find it.
class MainFrame : public eng::Layer, public BackgroundMusicProtocol, public TutorialHost {
public:
    static constexpr int TAG = 69746974;

    // Menu icons, in tag order (note: map before quest).
    static constexpr int TAG_MENU_SHOP = 10000;
    static constexpr int TAG_MENU_SETTING = 10001;
    static constexpr int TAG_MENU_PUB = 10002;
    static constexpr int TAG_MENU_MAP = 10003;
    static constexpr int TAG_MENU_QUEST = 10004;
    static constexpr int TAG_TITLE = 10005;
    static constexpr int TAG_GOLD = 10006;
    static constexpr int TAG_DIAMOND = 10007;

    // Pages.
    static constexpr int TAG_SHOP_PAGE = 20000;
    static constexpr int TAG_SETTING_PAGE = 21000;
    static constexpr int TAG_PUB_PAGE = 22000;
    static constexpr int TAG_MAP_PAGE = 23000;
    static constexpr int TAG_QUEST_PAGE = 24000;

    // Overlays other screens open on the frame.
    static constexpr int TAG_DETAIL_VIEW = 21007;
    static constexpr int TAG_STORY_TALK = 24010;
    static constexpr int TAG_QUEST_POPUP = 52000;
    static constexpr int TAG_SETTINGS = 53000;
    static constexpr int TAG_DETAIL_POPUP = 54000;
    static constexpr int TAG_QUESTION = 55000;
    static constexpr int TAG_TALK_GUIDE = 60000;
    static constexpr int TAG_HIGHLIGHT = 61000;

    static constexpr float SLIDE_SECONDS = 0.3f;
    static constexpr float FADE_SECONDS = 0.3f;
    static constexpr int ICON_RISE = 14;
    static constexpr float ICON_Y = 107.0f;

    // The scene with a new frame under tag 69746974 (empty when a picture is
    // missing). A page's menu tag opens the frame on that page at once.
    static eng::RefPtr<eng::Scene> createScene(int menuTag = TAG_MENU_PUB);
    static eng::RefPtr<MainFrame> create();
    ~MainFrame() override;

    // A font the town sets labels in, at a size (and an outline width).
    struct FontUse {
        const char* name;
        int size;
        int outline;
    };
    // The fonts the town's pages lay out their labels in when the town is
    // built and first shown. The loading scene readies them a few a frame
    // before it builds the town: the first glyph of each font costs a
    // millisecond or two, and the town is built in one frame.
    static const std::vector<FontUse>& getFontsUsed();

    // ---- Rules of the menu ----------------------------------------------------
    // The x of an icon while another one is selected; 0 for a tag outside the five.
    static int menuIconX(int selectedMenu, int iconMenu);
    static std::string pageTitle(int menuTag);  // "SHOP", "DECK SETTING", ...; "" for others
    static int pageOfMenu(int menuTag);         // 20000 ... 24000, 0 for others
    static int menuOfPage(int pageTag);
    static std::string menuImage(int menuTag, bool on);
    // Where a page stands in the row at start: -2W (shop) ... +2W (map).
    static float pageStartX(int pageTag, float width);
    // The menu tags in the order they stand from left to right.
    static const std::vector<int>& menuOrder();

    // ---- Interface ------------------------------------------------------------
    std::string getMusicPath() const override { return musicPath_; }

    // Answers true when the point hit a menu icon and was handled.
    bool touchMenu(const eng::Vec2& point);
    // Switches to the page of the icon without sliding (the launch option).
    void jumpToMenu(int menuTag);

    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);
    void onTouchCancelled(eng::Touch* touch, eng::Event* event);
    void onKeyReleased(eng::KeyCode key, eng::Event* event);
    // The frame hears no more touches (a screen leaving the town calls it).
    void stopTouches();
    // The town is being left for a save reset: no touch, and no page's
    // once-a-second timer may write while the database worker has the file.
    void stopForReset();

    // The page handlers answer whether the page took the touch (it holds
    // something the touch's moves and end act on).
    bool touchBeganShopLayer(const eng::Vec2& point);
    void touchBeganMapLayer(const eng::Vec2& point);
    void touchBeganQuestLayer(const eng::Vec2& point);

    // The pages that are classes of their own.
    DeckSettingPage* getDeckPage() const;
    PubPage* getPubPage() const;
    // Whether an overlay of the tag is open on the frame or on its scene.
    bool isOpen(int tag) const;

    void updateGold();
    void updateDiamond();
    void updateDust();

    int getCurrentMenu() const { return currentMenu_; }
    int getCurrentPage() const { return currentPage_; }
    eng::Node* getPage(int pageTag) const { return getChildByTag(pageTag); }
    eng::Node* getSettingButton() const { return settingButton_.get(); }

    // ---- The town's lessons (TownTutorial) -------------------------------------
    TownTutorial* getTutorial() const { return tutorial_.get(); }
    // What a story scene or the map asks of the town while the tour runs.
    bool checkTutorialMode() const override;
    eng::RefPtr<eng::Node> createTutorialQuestPanel(Quest* quest) override;
    void nextTutorialStep() override;
    // Shows the page the running lesson is given on.
    void bringLessonPage();

private:
    // What the frame redraws when the account's change notice comes.
    void onAccountChange(AccountChange change);

    MainFrame() = default;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool initData();
    bool initBG();
    bool initUI();
    void openSettings();
    void askExit();
    void letGoOfTheAccountsNodes();

    // The page slots: each builds the real screen of its page when there is
    // one, or an honest empty page.
    eng::RefPtr<eng::Node> createShopPage();
    eng::RefPtr<eng::Node> createSettingPage();
    eng::RefPtr<eng::Node> createPubPage();
    eng::RefPtr<eng::Node> createQuestPage();
    eng::RefPtr<eng::Node> createMapPage();

    bool isAnyPageAnimating() const;

    Account* account_ = nullptr;
    std::string musicPath_ = "bgm/ready.mp3";
    int currentMenu_ = TAG_MENU_PUB;
    int currentPage_ = TAG_PUB_PAGE;
    int touchId_ = -1;  // the finger the frame follows, -1 when none
    eng::Vec2 touchBeganAt_;

    eng::RefPtr<eng::TouchListener> touchListener_;
    AccountNotice::Subscription accountChanges_;
    eng::LabelCopyQueue labelCopies_;  // the pages' labels still to get their copies
    eng::RefPtr<eng::KeyListener> keyListener_;
    eng::RefPtr<eng::Node> settingButton_;
    std::unique_ptr<TownTutorial> tutorial_;
};
