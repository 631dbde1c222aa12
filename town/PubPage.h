#pragma once

#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "engine/Vec2.h"

#include <functional>
#include <vector>

class Account;
class CharacterLayer;
class GearLayer;
class PackTableLayer;
class RegionClass;
class SkillLayer;

// The town's pub page (page 22000, "PUB"): the pub's picture with the
// selected adventurer's figure and four entrances, to the gear screen, the
// skill screen, the character pub and the pack table. An entrance opens its
// screen over the pub, which is covered (blurred) until that screen closes;
// the gear screen, the character pub and the pack table are built once with
// the page and shown and hidden, the skill screen is built on each opening.
// The page hands the town's touches to whichever of them is open; what the
// other pages must show anew after them comes back through the town's hooks.
class PubPage : public eng::Layer {
public:
    static constexpr int TAG = 22000;
    static constexpr int TAG_GEAR_ENTRANCE = 22001;
    static constexpr int TAG_SKILL_ENTRANCE = 22002;
    static constexpr int TAG_CHARACTER_ENTRANCE = 22003;
    static constexpr int TAG_CARDPACK_ENTRANCE = 22004;
    static constexpr int TAG_BACKGROUND = 22006;
    static constexpr int TAG_COVER = 22007;
    static constexpr int TAG_SKILL_SCREEN = 22200;
    static constexpr int TAG_CHARACTER_PUB = 22300;
    static constexpr int TAG_PACK_TABLE = 22400;
    static constexpr int TAG_GEAR_SCREEN = 22500;
    static constexpr int TAG_FIGURE = 638994;
    static constexpr float FADE_SECONDS = 0.3f;

    // What the pub asks of the town around it.
    struct TownHooks {
        std::function<void()> decksChanged;  // the account's cards changed: the deck page lists them anew
        std::function<void()>
            adventurerLeaving;             // another adventurer is chosen: the deck page lets go of the cards
        std::function<void()> itemLanded;  // an opened pack's item landed: gold and tool counts anew
    };

    // The page of the account; the opened packs' items fly over
    // `flightLayer` (the town). Empty when a picture is missing.
    static eng::RefPtr<PubPage> create(Account* account, eng::Node* flightLayer);
    void setTownHooks(TownHooks hooks) { hooks_ = std::move(hooks); }

    // Touches (the town hands them over while the page is in view); began
    // answers whether a screen of the pub holds what the touch moves.
    bool touchBegan(const eng::Vec2& point);
    void touchMoved(const eng::Vec2& point);
    void touchEnded(const eng::Vec2& point);
    // A touch taken away: what a screen holds goes back.
    void cancelTouch();

    // Opens the screen behind an entrance (gear, skill, character, card packs).
    void openEntrance(int entranceTag);
    // Opens the skill screen of the selected adventurer; false when it cannot.
    bool openSkillScreen();
    // Uncovers the pub (clear) or covers it under an open screen.
    void pubLayerBlur(bool clear);
    // The selected adventurer's figure in the pub, drawn anew.
    void drawCharacter();
    // The selected adventurer rebuilds its figure, which the pub then shows.
    void changeCharacter();
    // Whether the pub's picture is still fading (a screen opens or closes).
    bool isFading() const;

    bool isBlurred() const { return blurred_; }
    PackTableLayer* getPackTable() const;
    GearLayer* getGearScreen() const;
    CharacterLayer* getCharacterPub() const;
    SkillLayer* getSkillScreen() const;

private:
    PubPage() = default;
    bool initWithAccount(Account* account, eng::Node* flightLayer);
    RegionClass* selectedRegion() const;
    // The entrances, the one drawn on top first.
    std::vector<eng::Node*> entrancesFrontFirst();

    Account* account_ = nullptr;
    bool blurred_ = false;
    TownHooks hooks_;
};
