#pragma once

#include "cards/CustomSprite.h"
#include "cards/Handable.h"
#include "cards/Throwable.h"

#include <string>

class Character;
class DungeonClass;
class RegionClass;

// The kind of a card (TB_CARD.TYPE); the word names its picture folder.
enum CardType : int {
    CARD_GEAR = 1,    // weapons, shields and wands: "gear"
    CARD_SKILL = 2,   // "skill"
    CARD_TOOL = 3,    // "tool"
    CARD_FOOD = 4,    // "food"
    CARD_NONE = 999,  // a default-constructed card
};

// Which panel picture the card body shows.
enum PanelSelector : int {
    PANEL_CARD = 0,    // "panel": the full face in the deck row
    PANEL_SLOT = 1,    // "slot": the small face in a hand slot
    PANEL_DETAIL = 2,  // "detail"
};

// Where a card is used (the battle's card use).
enum UsingOption : int {
    USE_LEFT_HAND = 0,
    USE_RIGHT_HAND = 1,
    USE_ON_ROOM = 2,
};

// Tags of the face children that other code looks up.
enum CardFaceTag : int {
    CARD_TAG_DAMAGE_BADGE = 20000,   // the gear damage badge of the full face
    CARD_TAG_DAMAGE_LABEL = 50002,   // its "-%d"
    CARD_TAG_SLOT_NUMBER = 50006,    // tool value or remaining durability on the slot face
    CARD_TAG_FADE_PANEL = 50008,     // the dark panel that shows a card as not pickable
    CARD_TAG_SLOT_DAMAGE = 10000,    // the "-%d" damage label of the slot face
    CARD_TAG_SLOT_LEVEL = 60000,     // the "LV %d" of a skill's slot face
    CARD_TAG_SKILL_AREA = 6974,      // the throw area of the skill face
    CARD_TAG_SKILL_NUMBER = 691474,  // the amount under the skill's target icon
};

// The unit of play: an owned card (a TB_INVENTORY or TB_DECK row), a
// dictionary card on offer, or a weapon a monster holds. It is a sprite that
// draws its own face (the full panel in the deck row, the small slot face in
// a hand, the skill face) and carries up to two rule parts: the Handable says
// what it gives in a hand, the Throwable what it does when thrown at the room.
// The count is the remaining charges of tools, food and skills and the damage
// points of gear. Besides the faces it answers the rules the battle asks:
// levelled amounts, pickability against the room, wear-out and pacing.
class Card : public CustomSprite {
public:
    // Arguments exactly in the dictionary's order: count before level, level
    // before the dictionary id. Empty when the panel picture is missing.
    static eng::RefPtr<Card> createCard(int id, int count, int level, int refID, const std::string& name,
                                        const std::string& imagePath, CardType type, PanelSelector selector,
                                        int usingClass, int priority);
    // A deep copy with fresh hand and throw parts; the origin location is not copied.
    static eng::RefPtr<Card> createCard(const Card* card);

    Card() = default;
    explicit Card(const Card* other);
    Card(const Card& other);
    Card& operator=(const Card&) = delete;

    int getDetailType() const override { return 0; }

    int getID() const { return id_; }
    void setID(int id) { id_ = id; }
    int getCount() const { return count_; }
    void setCount(int count) { count_ = count; }
    int getRefID() const { return refID_; }
    void setRefID(int refID) { refID_ = refID; }
    int getLevel() const { return level_; }
    void setLevel(int level) { level_ = level; }
    const std::string& getCardName() const { return cardName_; }
    void setCardName(const std::string& name) { cardName_ = name; }
    const std::string& getImagePath() const { return imagePath_; }
    void setImagePath(const std::string& path) { imagePath_ = path; }
    CardType getCardType() const { return cardType_; }
    void setCardType(CardType type) { cardType_ = type; }
    int getUsingClass() const { return usingClass_; }
    void setUsingClass(int usingClass) { usingClass_ = usingClass; }
    int getPriority() const { return priority_; }
    void setPriority(int priority) { priority_ = priority; }
    PanelSelector getSelector() const { return selector_; }
    void setSelector(PanelSelector selector) { selector_ = selector; }
    Handable* getHandable() const { return handable_.get(); }
    void setHandable(const eng::RefPtr<Handable>& handable) { handable_ = handable; }
    Throwable* getThrowable() const { return throwable_.get(); }
    void setThrowable(const eng::RefPtr<Throwable>& throwable) { throwable_ = throwable; }

    void levelUp() { ++level_; }
    void addCount(int n) { count_ += n; }
    void subCount(int n);  // floored at 0

    // The folder word of a card type ("gear", "skill", "tool", "food"), empty for any other.
    static std::string getTypeWord(int type);

    // ---- Rules ----------------------------------------------------------
    // The throw part's levelled values at this card's level (0 without one).
    float getLevelledStat() const;
    float getLevelledEffectStat() const;
    float getLevelledTurn() const;
    // The levelled amount combined with the sampled stat of c.
    float getResultStat(const Character* c) const;
    // Pickability: no occupant (between rooms) -> always; against a dungeon
    // event only the tool whose ref id is the event's tool key; against a
    // monster every card. Card types outside 1..4 are never pickable.
    bool isTouchable(DungeonClass* dc) const;
    static bool isTouchableAgainst(int cardType, int refID, bool hasOccupant, int occupantType, int toolKey);
    // Shows the card as pickable or not (draw order and the fade panel).
    void changeTouchable(DungeonClass* dc, bool force);
    void showTouchable(bool touchable);
    // Used up (tools and food with no charge left) or broken (gear whose damage reached its durability).
    bool isDestoryCheck() const;
    // The same for a card of the type with the count and hand part given.
    static bool isDestroyedFor(int cardType, int count, const Handable* hand);
    // Seconds the battle waits after the card is used.
    float getActionTime(DungeonClass* dc) const;
    static float getActionTimeFor(int cardType, bool occupantIsEvent);

    // ---- Faces ----------------------------------------------------------
    bool initCardPanel();
    eng::RefPtr<eng::Sprite> getCardDetail() const;
    void selfConstruct();
    // The full face, built when the card is first shown (it enters the
    // running scene visible, or is made visible there) unless another face
    // is built before: a card held among thousands, on a later page of the
    // grid, costs its face only once someone looks at it.
    void selfConstructWhenShown() { facePending_ = true; }
    bool isFacePending() const { return facePending_; }
    void onEnter() override;
    void setVisible(bool visible) override;
    void selfConstructForSkill();
    void selfConvertSlotSprite();
    // Writes the real amount under a sampled skill's target icon, sampled on
    // the opponent or the user as the card says; no number while that one is
    // missing (an amount nobody knows yet is not shown).
    void updateSkillThrowStat(const Character* user, const Character* opponent);

    // ---- Battle ---------------------------------------------------------
    // Every card move of the battle: into a hand, eaten, cycled to the back
    // of the deck between rooms, used on an event or thrown at a monster.
    // The battle does the work (battle/CardUse); every change of the card's
    // count is written to its TB_DECK row at once.
    void UsingCard(RegionClass* player, DungeonClass* dc, UsingOption option);

private:
    int id_ = -1;
    int count_ = -1;
    int refID_ = -1;
    int level_ = -1;
    std::string cardName_;
    std::string imagePath_;
    CardType cardType_ = CARD_NONE;
    int usingClass_ = 1023;
    int priority_ = 0;
    eng::RefPtr<Handable> handable_;
    eng::RefPtr<Throwable> throwable_;
    PanelSelector selector_ = PANEL_CARD;
    bool facePending_ = false;
};
