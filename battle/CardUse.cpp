/*
 * Plays a card from the adventurer's deck, either on the room or into a hand. The rules, the deck
 * order and the save row change at once, while the movement, hit picture and floating numbers
 * follow from an action sequence run on the card. That sequence is put together first and started
 * last, so its callbacks meet a deck that is already up to date. Callbacks run long after the call
 * has returned, which is why they hold counted references to the fighters they touch.
 */
#include "battle/CardUse.h"

#include "app/GameManager.h"
#include "app/SettingOption.h"
#include "battle/BattleEffectHost.h"
#include "battle/DungeonClass.h"
#include "battle/DungeonEvent.h"
#include "battle/Monster.h"
#include "battle/RegionClass.h"
#include "cards/Character.h"
#include "db/SaveWriter.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Log.h"

#include <algorithm>

namespace {

float screenHeight() {
    return eng::Director::getInstance()->getWinSize().height;
}
float revisionHeight() {
    return static_cast<float>(GameManager::getInstance()->getRivisionHeight());
}
eng::Vec2 roomPoint() {
    // The offsets are measured from the top of a 1920-high layout. With a window height of 2340
    // and a revision of 0, y is 2340 - 1920 + 1163 = 1583, and the player's point below comes to
    // 685.
    return eng::Vec2(540, screenHeight() - 1920 + 1163 - revisionHeight());
}
eng::Vec2 playerPoint() {
    return eng::Vec2(540, screenHeight() - 1920 + 265 - revisionHeight());
}

void playEffect(const char* path) {
    SettingOption::getInstance()->playEffect(path, false, 1.0f, 0.0f, 1.0f);
}

// Matches by pointer and does nothing when the card is not in the deck. It drops the deck's
// reference, so a caller that still needs the card must hold its own.
void removeFromDeck(RegionClass* player, Card* card) {
    std::vector<eng::RefPtr<Card>>& deck = player->getDeck();
    deck.erase(std::remove_if(deck.begin(), deck.end(),
                              [card](const eng::RefPtr<Card>& c) { return c.get() == card; }),
               deck.end());
}

}  // namespace

// The entry of every card move of the battle (declared with the card).
void Card::UsingCard(RegionClass* player, DungeonClass* dc, UsingOption option) {
    CardUse::use(this, player, dc, option);
}

// ---- Rules ------------------------------------------------------------------------

CardUse::ThrowOutcome CardUse::applyThrow(Card* card, Character* player, Character* monster) {
    // Works in a fixed order: the amount, the extra hit of card 2001, the status effect, then the
    // count. The 2001 hit comes on top of the amount: attack 30 against defence 12 sends 42 to
    // subHp. A missing card, throwable or fighter gives the default outcome with nothing changed.
    ThrowOutcome out;
    Throwable* t = card ? card->getThrowable() : nullptr;
    if (!t || !player || !monster) return out;

    // Two separate selectors: this one picks whose stats the amount is worked out from, the next
    // picks who receives it. A card can therefore scale with one fighter and act on the other.
    Character* sampled = t->getSampleSelector() ? monster : player;
    out.amount = static_cast<int>(card->getResultStat(sampled));
    Character* target = t->getTargetSelector() ? monster : player;
    switch (t->getTarget()) {
        case STAT_HP:
            if (!t->getMinus()) {
                target->addHp(out.amount);
            } else if (t->getSkillType() == SKILL_MAGICAL) {
                // Magical damage goes in the second argument of subHp, other damage in the first.
                target->subHp(0, out.amount);
            } else {
                target->subHp(out.amount, 0);
            }
            break;
        case STAT_BREAK_WEAPON:
        case STAT_BREAK_SHIELD:
            // The flag is false for the weapon and true for the shield. A break throw without the
            // minus mark has no effect here.
            if (t->getMinus()) target->gearBreak(out.amount, t->getTarget() == STAT_BREAK_SHIELD);
            break;
        default:
            break;
    }
    // "Soul cutter" cuts through the monster's defence by the player's attack.
    if (card->getRefID() == 2001) monster->subHp(player->getTotalAtk() + monster->getTotalDef(), 0);

    if (t->getEffectType() != EFFECT_NONE) {
        int stat = static_cast<int>(card->getLevelledEffectStat());
        float turns = card->getLevelledTurn();
        Character* e = t->getEffectSelector() ? monster : player;
        out.effectTarget = e;
        out.effectStat = stat;
        StatusEffect* stun = nullptr;
        // Only a stun is looked up among the running effects; other kinds are added as new ones
        // even if the same kind is already there.
        if (t->getEffectType() == EFFECT_STUN)
            for (const eng::RefPtr<StatusEffect>& effect : e->getStatusEffects())
                if (effect->getType() == EFFECT_STUN) {
                    stun = effect.get();
                    break;
                }
        if (stun) {
            // The sum is cut to whole turns, not the parts: 1.5 new turns on a stun with 2 left
            // give int(3.5) = 3. newEffect stays EFFECT_NONE, so useOnRoom shows no number for it.
            stun->setTurn(static_cast<int>(turns + static_cast<float>(stun->getTurn())));
            out.stunExtended = true;
        } else {
            e->addStatusEffect(StatusEffect::create(stat, static_cast<int>(turns), t->getEffectType()));
            out.newEffect = t->getEffectType();
        }
    }

    if (t->getType() == THROW_ITEM) {
        // Gear counts upward as it wears, while other thrown items count their charges down.
        if (card->getCardType() == CARD_GEAR) {
            card->addCount(1);
        } else {
            card->subCount(1);
        }
        out.countChanged = true;
    }
    return out;
}

void CardUse::applyFood(Card* card, Character* player) {
    if (card && card->getHandable() && player) player->addHp(card->getHandable()->getPhy());
}

bool CardUse::canEquip(const Card* card, const Character* player, bool hasOccupant) {
    if (!card || !card->getHandable() || hasOccupant) return false;
    // Food is refused at full health. useInHand does not repeat this test, so it has to be asked
    // before the card is used.
    if (card->getHandable()->getType() == HAND_HEAL && player && player->getHp() >= player->getTotalHp())
        return false;
    return true;
}

std::string CardUse::hitPicture(const Card* card, bool& atPlayer) {
    // Set before the early return, so the caller gets a defined value even for a card that cannot
    // be thrown.
    atPlayer = false;
    Throwable* t = card ? card->getThrowable() : nullptr;
    if (!t) return "";
    switch (t->getType()) {
        case THROW_SLASH:
            return "ui/battle_effect/slash.png";
        case THROW_SELF:
            atPlayer = true;
            return card->getImagePath();
        case THROW_NORMAL:
        case THROW_ITEM:
        default:
            return "ui/battle_effect/normal.png";
    }
}

int CardUse::effectLabelTag(EffectType type) {
    switch (type) {
        case EFFECT_ATK_UP:
        case EFFECT_ATK_DOWN:
            return CHARACTER_TAG_LABEL_ATK;
        case EFFECT_DEF_UP:
        case EFFECT_DEF_DOWN:
            return CHARACTER_TAG_LABEL_DEF;
        case EFFECT_MGC_UP:
        case EFFECT_MGC_DOWN:
            return CHARACTER_TAG_LABEL_MGC;
        case EFFECT_MRG_UP:
        case EFFECT_MRG_DOWN:
            return CHARACTER_TAG_LABEL_MRG;
        default:
            return 0;
    }
}

bool CardUse::isUpEffect(EffectType type) {
    return type == EFFECT_ATK_UP || type == EFFECT_DEF_UP || type == EFFECT_MGC_UP || type == EFFECT_MRG_UP;
}

// ---- Save rows --------------------------------------------------------------------

void CardUse::storeCount(Card* card) {
    // A negative id is treated as a card without a save row, so nothing is written.
    if (!card || card->getID() < 0) return;
    SaveWriter::getCurrent()->update(card, DECK, card->getID());
}

void CardUse::storeDestroyed(Card* card) {
    if (!card || card->getID() < 0) return;
    SaveWriter::getCurrent()->delete_row(DECK, card->getID());
}

// ---- Looks ------------------------------------------------------------------------

void CardUse::resetLook(Card* card) {
    if (!card) return;
    // Stopped first, or a move or fade still running would overwrite the resting values set below.
    // The fade panel runs its own actions and is stopped separately.
    card->stopAllActions();
    card->setOpacity(255);
    card->setScale(1.0f);
    card->setRotation(0.0f);
    card->setRotationY(0.0f);
    card->setColor(eng::Color3B(255, 255, 255));
    card->setVisible(true);
    card->setPosition(0, 0);
    card->setLocalZOrder(0);
    if (eng::Node* fade = card->getChildByTag(CARD_TAG_FADE_PANEL)) {
        fade->stopAllActions();
        fade->setOpacity(0);
    }
}

// Only appends; the caller may add more steps and must run the sequence on this same card. The row
// is laid out again after 0.5 s, by which time the caller has already removed or requeued the
// card.
void CardUse::appendDeparture(std::vector<eng::RefPtr<eng::FiniteTimeAction>>& sequence, Card* card,
                              RegionClass* player, DungeonClass* dc) {
    eng::RefPtr<RegionClass> owner = eng::refOf(player);
    eng::RefPtr<DungeonClass> occupant = eng::refOf(dc);
    sequence.push_back(
        eng::Spawn::create(eng::FadeOut::create(0.5f), eng::MoveBy::create(0.5f, eng::Vec2(0, 200))));
    sequence.push_back(eng::CallFunc::create([owner, occupant] {
        if (owner) owner->cardSorting(occupant.get());
    }));
    // Parked off screen before the opacity returns, so that the faded card does not flash up over
    // the room.
    sequence.push_back(eng::Place::create(eng::Vec2(2000, 2000)));
    // The card is captured as a plain pointer because it runs this action itself; a counted
    // reference would have card and action hold each other.
    sequence.push_back(eng::CallFunc::create([card] {
        card->changeTouchable(nullptr, true);
        card->setOpacity(255);
    }));
}

// ---- The flow ---------------------------------------------------------------------

void CardUse::use(Card* card, RegionClass* player, DungeonClass* dc, UsingOption option) {
    if (!card || !player) return;
    eng::RefPtr<Card> keep = eng::refOf(card);  // the deck may drop it on the way
    switch (option) {
        case USE_ON_ROOM:
            useOnRoom(card, player, dc);
            break;
        case USE_LEFT_HAND:
        case USE_RIGHT_HAND:
            useInHand(card, player, dc, option);
            break;
    }
}

void CardUse::useOnRoom(Card* card, RegionClass* player, DungeonClass* dc) {
    eng::RefPtr<Card> keep = eng::refOf(card);
    std::vector<eng::RefPtr<eng::FiniteTimeAction>> sequence;

    // Between rooms: the card goes to the back of the deck. Nothing is written.
    if (!dc) {
        removeFromDeck(player, card);
        player->getDeck().push_back(keep);
        appendDeparture(sequence, card, player, nullptr);
        card->runAction(eng::Sequence::create(sequence));
        playEffect("sound/drop.wav");
        return;
    }
    // With an occupant in the room, a card that cannot be thrown stays where it is in the deck.
    if (!card->getThrowable()) return;

    if (auto* event = dynamic_cast<DungeonEvent*>(dc)) {
        // A tool on an event overcomes it and spends a charge.
        event->setOvercome(true);
        card->subCount(1);
        card->selfConstruct();
        removeFromDeck(player, card);
        appendDeparture(sequence, card, player, dc);
        // From 3 charges the card goes to the back of the deck with 2 and its row is updated. From
        // 1 it reaches 0, its row is deleted at once, and the node is removed only after the
        // departure has played.
        if (card->getCount() > 0) {
            player->getDeck().push_back(keep);
            storeCount(card);
        } else {
            sequence.push_back(eng::RemoveSelf::create());
            storeDestroyed(card);
        }
        card->runAction(eng::Sequence::create(sequence));
        switch (card->getRefID()) {
            case 3000:
                playEffect("sound/digg.wav");
                break;
            case 3001:
            case 3003:
                playEffect("sound/torch.wav");
                break;
            case 3002:
                playEffect("sound/key_open.wav");
                break;
            default:
                break;
        }
        return;
    }

    auto* monster = dynamic_cast<Monster*>(dc);
    if (!monster) return;
    // The fighters change here, before anything moves; the sequence below only shows the result.
    ThrowOutcome outcome = applyThrow(card, player, monster);

    bool atPlayer = false;
    std::string picture = hitPicture(card, atPlayer);
    eng::Vec2 where = atPlayer ? playerPoint() : roomPoint();
    bool hit = !atPlayer;
    eng::RefPtr<RegionClass> owner = eng::refOf(player);
    Character* effectTarget = outcome.effectTarget;
    // The one who got the effect stays alive until its markers are drawn.
    eng::RefPtr<eng::Node> effectNode;
    if (effectTarget == player) effectNode = owner;
    if (effectTarget == monster) effectNode = eng::refOf<eng::Node>(monster);

    appendDeparture(sequence, card, player, dc);
    sequence.push_back(eng::CallFunc::create([owner, picture, where, hit] {
        if (BattleEffectHost* host = BattleEffectHost::find(owner.get()))
            host->callBattleEffect(picture, where, hit);
    }));
    // The departure takes 0.5 s and this wait 0.4 s, so the effect markers and the number appear
    // 0.9 s after the throw.
    sequence.push_back(eng::DelayTime::create(0.4f));
    EffectType created = outcome.newEffect;
    int stat = outcome.effectStat;
    sequence.push_back(eng::CallFunc::create([effectTarget, effectNode, created, stat] {
        if (!effectTarget || !effectNode) return;
        effectTarget->updateEffect();
        int tag = effectLabelTag(created);
        // The sign comes from the kind of effect: a stat of 5 shows as 5 for EFFECT_DEF_UP and as
        // -5 for EFFECT_DEF_DOWN. An extended stun gets tag 0 and so no number.
        if (tag != 0) effectTarget->statUpdateAction(tag, isUpEffect(created) ? stat : -stat);
    }));
    if (outcome.effectTarget && outcome.newEffect != EFFECT_NONE) player->updateSkillCard(player, nullptr);

    removeFromDeck(player, card);
    // Must come after applyThrow, which has just changed the count of a thrown item.
    if (card->isDestoryCheck()) {
        sequence.push_back(eng::RemoveSelf::create());
        storeDestroyed(card);
    } else {
        // Rebuilt at the end of the sequence, when the card is already parked out of sight.
        sequence.push_back(eng::CallFunc::create([card] { card->selfConstruct(); }));
        player->getDeck().push_back(keep);
        storeCount(card);
    }
    card->runAction(eng::Sequence::create(sequence));
}

void CardUse::returnHandToDeck(RegionClass* player, bool left) {
    Card* held = left ? player->getLeftHand() : player->getRightHand();
    if (!held) return;
    // Taken before the hand is emptied, so that the card outlives setLeftHand or setRightHand and
    // can go into the deck.
    eng::RefPtr<Card> card = eng::refOf(held);
    card->stopAllActions();
    card->setPosition(2000, 2000);
    card->selfConstruct();
    card->changeTouchable(nullptr, true);
    if (left) {
        player->setLeftHand(nullptr);
    } else {
        player->setRightHand(nullptr);
    }
    player->getDeck().push_back(card);
    player->updateSkillCard(player, nullptr);
}

void CardUse::useInHand(Card* card, RegionClass* player, DungeonClass* dc, UsingOption option) {
    if (dc || !card->getHandable()) return;
    eng::RefPtr<Card> keep = eng::refOf(card);
    bool left = option == USE_LEFT_HAND;
    // Done for food as well: eating into a hand sends the card held there to the back of the deck
    // and leaves that hand empty.
    returnHandToDeck(player, left);

    if (card->getHandable()->getType() != HAND_HEAL) {
        card->selfConvertSlotSprite();
        // Starts invisible for the FadeIn below.
        card->setOpacity(0);
        if (left) {
            player->setLeftHand(keep);
        } else {
            player->setRightHand(keep);
        }
        player->updateSkillCard(player, nullptr);
        // Has to precede cardSorting, which would otherwise lay out the row with the equipped card
        // still in it.
        removeFromDeck(player, card);
        card->runAction(eng::FadeIn::create(0.5f));
        player->cardSorting(nullptr);
        playEffect("sound/equip.wav");
    } else {
        applyFood(card, player);
        playEffect("sound/eat.wav");
        // One meal uses the card up: its row is deleted without a look at the count.
        storeDestroyed(card);
        removeFromDeck(player, card);
        card->runAction(eng::Sequence::create(eng::FadeOut::create(0.5f), eng::RemoveSelf::create()));
        player->cardSorting(nullptr);
    }
    player->updateInformation();
}
