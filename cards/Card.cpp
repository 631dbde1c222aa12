/*
 * Creates and copies cards, answers the battle's questions about them and decides when a face is
 * built. Both createCard forms fill the fields before initCardPanel, which derives the picture's
 * path from type and selector. Several rules are static functions on plain values, and the member
 * forms feed them the card's own state. The drawing itself is left to CardFace, while facePending_
 * holds back the full face until the card is both running and visible.
 */
#include "cards/Card.h"

#include "battle/DungeonClass.h"
#include "cards/CardFace.h"
#include "cards/Character.h"

#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Log.h"

#include <cstdio>

// ---- Creation --------------------------------------------------------------

eng::RefPtr<Card> Card::createCard(int id, int count, int level, int refID, const std::string& name,
                                   const std::string& imagePath, CardType type, PanelSelector selector,
                                   int usingClass, int priority) {
    // The hand and throw parts stay empty here. Until they are set the levelled values are 0, and
    // a gear with a count of 0 already counts as destroyed.
    auto card = eng::makeRef<Card>();
    card->id_ = id;
    card->count_ = count;
    card->level_ = level;
    card->refID_ = refID;
    card->cardName_ = name;
    card->imagePath_ = imagePath;
    card->cardType_ = type;
    card->selector_ = selector;
    card->usingClass_ = usingClass;
    card->priority_ = priority;
    if (!card->init()) return nullptr;
    card->setCascadeColorEnabled(true);
    card->setCascadeOpacityEnabled(true);
    if (!card->initCardPanel()) return nullptr;
    return card;
}

eng::RefPtr<Card> Card::createCard(const Card* card) {
    if (!card) return nullptr;
    auto copy = eng::makeRef<Card>(card);
    if (!copy->init()) return nullptr;
    copy->setCascadeColorEnabled(true);
    copy->setCascadeOpacityEnabled(true);
    if (!copy->initCardPanel()) return nullptr;
    return copy;
}

// The base is default-constructed, so no sprite state comes over and the copy still needs init and
// its panel. A pending face is not carried over either.
Card::Card(const Card* other) : CustomSprite() {
    if (!other) return;
    id_ = other->id_;
    count_ = other->count_;
    refID_ = other->refID_;
    level_ = other->level_;
    cardName_ = other->cardName_;
    imagePath_ = other->imagePath_;
    cardType_ = other->cardType_;
    selector_ = other->selector_;
    usingClass_ = other->usingClass_;
    priority_ = other->priority_;
    // The parts are cloned, not shared, so changing a part of one card leaves the other card
    // alone.
    if (other->handable_) handable_ = eng::makeRef<Handable>(*other->handable_);
    if (other->throwable_) throwable_ = eng::makeRef<Throwable>(*other->throwable_);
}

Card::Card(const Card& other) : Card(&other) {}

void Card::subCount(int n) {
    count_ -= n;
    // The floor also serves isDestroyedFor, which tests tools and food for exactly 0: a count of 2
    // less 5 must end at 0, not -3.
    if (count_ < 0) count_ = 0;
}

std::string Card::getTypeWord(int type) {
    switch (type) {
        case CARD_GEAR:
            return "gear";
        case CARD_SKILL:
            return "skill";
        case CARD_TOOL:
            return "tool";
        case CARD_FOOD:
            return "food";
        default:
            return "";
    }
}

// ---- Rules -----------------------------------------------------------------

float Card::getLevelledStat() const {
    return throwable_ ? throwable_->getLevelledStat(level_) : 0.0f;
}

float Card::getLevelledEffectStat() const {
    return throwable_ ? throwable_->getLevelledEffectStat(level_) : 0.0f;
}

float Card::getLevelledTurn() const {
    return throwable_ ? throwable_->getLevelledTurn(level_) : 0.0f;
}

float Card::getResultStat(const Character* c) const {
    if (!throwable_) return 0.0f;
    // Without a character the sampled stat counts as 0; the throw part still works out a result
    // from the level.
    float x = c ? static_cast<float>(c->getSampleStat(throwable_->getSample())) : 0.0f;
    return throwable_->getResultStat(level_, x);
}

// The empty room is answered before the type is looked at, so with no occupant even CARD_NONE
// passes. Against an event (occupant type 1) a tool with ref id 12 passes for key 12 and fails for
// 13, while other cards fall through to the last line and fail. Against a monster (type 0) that
// same line lets a tool through.
bool Card::isTouchableAgainst(int cardType, int refID, bool hasOccupant, int occupantType, int toolKey) {
    if (!hasOccupant) return true;
    if (cardType < CARD_GEAR || cardType > CARD_FOOD) return false;
    if (cardType == CARD_TOOL && occupantType == 1) return toolKey == refID;
    return occupantType == 0;
}

bool Card::isTouchable(DungeonClass* dc) const {
    if (!dc) return isTouchableAgainst(cardType_, refID_, false, 0, 0);
    return isTouchableAgainst(cardType_, refID_, true, dc->getType(), dc->getToolKey());
}

void Card::changeTouchable(DungeonClass* dc, bool force) {
    // force does not make a card pickable: it shows the card as not pickable whatever the room
    // says.
    showTouchable(!force && isTouchable(dc));
}

void Card::showTouchable(bool touchable) {
    setLocalZOrder(touchable ? 4 : 0);
    eng::Node* fade = getChildByTag(CARD_TAG_FADE_PANEL);
    if (!fade) return;
    // A fade still running from an earlier change would work against the new one, so it is stopped
    // first. Fading the dark panel out is what makes the card look pickable.
    fade->stopAllActions();
    if (touchable) {
        fade->runAction(eng::FadeOut::create(0.3f));
    } else {
        fade->runAction(eng::FadeIn::create(0.3f));
    }
}

bool Card::isDestoryCheck() const {
    return isDestroyedFor(cardType_, count_, handable_.get());
}

bool Card::isDestroyedFor(int cardType, int count, const Handable* hand) {
    switch (cardType) {
        case CARD_TOOL:
        case CARD_FOOD:
            return count == 0;
        case CARD_GEAR: {
            // Gear counts upwards: with phy 3 and mgc 2 it holds at a count of 4 and breaks at 5.
            // Without a hand part the durability is 0.
            int durability = hand ? hand->getPhy() + hand->getMgc() : 0;
            return count >= durability;
        }
        default:
            return false;
    }
}

float Card::getActionTimeFor(int cardType, bool occupantIsEvent) {
    switch (cardType) {
        case CARD_GEAR:
        case CARD_SKILL:
        case CARD_FOOD:
            return 0.95f;
        case CARD_TOOL:
            return occupantIsEvent ? 0.55f : 0.95f;
        default:
            return 0.0f;
    }
}

float Card::getActionTime(DungeonClass* dc) const {
    // Without a room the occupant is taken as no event, so a tool then gets 0.95 s.
    return getActionTimeFor(cardType_, dc && dc->getType() == 1);
}

// ---- Faces -----------------------------------------------------------------

bool Card::initCardPanel() {
    // The order must match the PanelSelector values, which index this array; a selector outside
    // them falls back to the full panel.
    static const char* suffix[] = {"/panel.png", "/slot.png", "/detail.png"};
    int s = (selector_ >= PANEL_CARD && selector_ <= PANEL_DETAIL) ? selector_ : PANEL_CARD;
    std::string file = getTypeWord(cardType_) + suffix[s];
    return setTexture(file);
}

eng::RefPtr<eng::Sprite> Card::getCardDetail() const {
    return eng::Sprite::create(getTypeWord(cardType_) + "/detail.png");
}

void Card::selfConstruct() {
    // Cleared before the build, so that onEnter and setVisible don't build the face a second time.
    facePending_ = false;
    CardFace::buildFull(this);
}

void Card::onEnter() {
    // Before the children enter with the card; a card entering hidden waits
    // until it is shown.
    if (facePending_ && isVisible()) selfConstruct();
    CustomSprite::onEnter();
}

void Card::setVisible(bool visible) {
    CustomSprite::setVisible(visible);
    // A card shown before it is running is left to onEnter, which builds the face when the card
    // enters.
    if (visible && facePending_ && isRunning()) selfConstruct();
}

void Card::selfConstructForSkill() {
    // Clearing the flag here and in selfConvertSlotSprite cancels a waiting full face, which would
    // otherwise be built over this one.
    facePending_ = false;
    CardFace::buildSkill(this);
}

void Card::selfConvertSlotSprite() {
    facePending_ = false;
    CardFace::buildSlot(this);
}

void Card::updateSkillThrowStat(const Character* user, const Character* opponent) {
    CardFace::showSkillAmount(this, user, opponent);
}
