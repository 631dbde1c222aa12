#pragma once

#include "battle/RunEvent.h"
#include "battle/ShownCharacter.h"
#include "cards/Character.h"
#include "db/CurrentState.h"

#include "engine/Rect.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"

#include <string>
#include <vector>

class Card;
class DungeonClass;

// Tags of the adventurer's pictures.
enum RegionTag {
    REGION_TAG_NO_GEAR = 99,   // equip() of a part that is no suit slot
    REGION_TAG_DEFAULT = 301,  // the bare-body picture of the town figure
};

// The player's adventurer: a character that is also its own picture. In
// town it is the full figure wearing its suit pieces over the bare body; in
// battle it is the panel at the bottom of the screen with the figure's upper
// body and the stat display. It owns its cards: the battle deck (the first
// four are the playable row) and, in town, the deck split by card type. In
// battle it lays out the card row, shows floating stat changes, and shows
// its plain blow on a monster, after its own poison, bleeding and healing
// have acted; a stunned adventurer only wobbles.
class RegionClass : public ShownCharacter, public eng::Sprite {
public:
    // Builds the picture for the account's current state with no panel
    // folder; empty when that fails.
    static eng::RefPtr<RegionClass> create(int id, int refID, const std::string& name, int atk, int mgc,
                                           int baseHp, int def, int mrg, int spd, ClassType type,
                                           const std::string& imagePath, int hp);
    ~RegionClass() override;

    // The town figure (state 0) or the battle panel of the stage folder (1-3),
    // for the scene state the account holds (getSceneState).
    bool selfConstruct(const std::string& panelFolder);
    bool selfConstruct(const std::string& panelFolder, CurrentState state);
    // The account's scene state as the adventurers build by it; the account
    // sets it whenever its own changes.
    static void setSceneState(CurrentState state) { sceneState_ = state; }
    static CurrentState getSceneState() { return sceneState_; }
    // Puts the worn piece of part 0 head, 1 shoulder or 2 body on the figure.
    void equip(int part);
    // Shows the bare body (tag 301) unless a worn piece erases it.
    void drawDefault();
    // Whether a worn head, shoulder or body piece hides the bare body.
    bool isDefaultErased() const;
    // A standalone copy of the town figure.
    eng::RefPtr<eng::Sprite> getCloneSprite() const;

    // Slides the deck cards into the row (143 + 235 i); only the first four
    // stay pickable.
    void cardSorting(DungeonClass* dc);
    static float getCardRowX(int index) { return 143.0f + 235.0f * static_cast<float>(index); }
    static float getCardRowY();
    static bool isRowPickable(int index) { return index < 4; }
    // Refreshes the numbers on every deck card's skill face.
    void updateSkillCard(Character* user, Character* opponent);

    // Shows the plain blow as the run resolved it: the ticks, the hit on the
    // room (and what the monster's passives did to either side) or the
    // stunned wobble.
    void Action(DungeonClass* dc, const RunEvents& blow);
    // The plain blow resolved by the run's rules on the two fighters as they
    // stand (outside a battle's own run), then shown; nothing against an event.
    void Action(DungeonClass* dc);
    float getActionTime(DungeonClass* dc) const;

    // ---- The character's display --------------------------------------------
    // Drawn by the shared stat display on this node, with its own layout.
    eng::Node* getStatNode() const override;
    const StatDisplay::Layout& getStatLayout() const override;
    int getCharacterType() const override { return 0; }
    // Redraws the worn card and writes its deck row.
    void onHandWorn(Card* card) override;
    // Shuffles the deck and lays the row out again against the occupant.
    void reshuffleDeckAgainst(Character* occupant) override;

    // ---- Cards ----------------------------------------------------------------
    std::vector<eng::RefPtr<Card>>& getDeck() { return deck_; }
    std::vector<eng::RefPtr<Card>>& getGearCards() { return gearCards_; }
    std::vector<eng::RefPtr<Card>>& getSkillCards() { return skillCards_; }
    std::vector<eng::RefPtr<Card>>& getToolCards() { return toolCards_; }
    std::vector<eng::RefPtr<Card>>& getFoodCards() { return foodCards_; }

    // The part of the figure pictures the battle panel shows.
    static eng::Rect getPanelRect() { return eng::Rect(0, 45, 743, 325); }

private:
    RegionClass(int id, int refID, const std::string& name, int atk, int mgc, int baseHp, int def, int mrg,
                int spd, ClassType type, const std::string& imagePath, int hp);
    bool buildTownFigure();
    bool buildBattlePanel(const std::string& panelFolder);
    Gear* getSuitPiece(int part) const;

    std::vector<eng::RefPtr<Card>> gearCards_;
    std::vector<eng::RefPtr<Card>> skillCards_;
    std::vector<eng::RefPtr<Card>> toolCards_;
    std::vector<eng::RefPtr<Card>> foodCards_;
    std::vector<eng::RefPtr<Card>> deck_;

    static CurrentState sceneState_;
};
