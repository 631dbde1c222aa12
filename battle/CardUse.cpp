/*
 * Takes one card use from the rule that decides it to the pictures and sounds that show it.
 * CardUse::use first offers the use to the battle around the player; if no host takes it, a
 * RunSolo resolves and commits it, and its list of events goes to one of two show functions. These
 * turn the events into actions run on the card, so part of what they set up happens after use has
 * returned. Results must therefore be committed before anything is shown, and delayed steps may
 * hold only what outlives the call.
 */
#include "battle/CardUse.h"

#include "app/GameManager.h"
#include "app/SettingOption.h"
#include "battle/BattleEffectHost.h"
#include "battle/DungeonClass.h"
#include "battle/DungeonEvent.h"
#include "battle/ExchangeResolver.h"
#include "battle/Monster.h"
#include "battle/RegionClass.h"
#include "battle/RunSolo.h"
#include "cards/Character.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Log.h"

namespace {

float screenHeight() {
    return eng::Director::getInstance()->getWinSize().height;
}
float revisionHeight() {
    return static_cast<float>(GameManager::getInstance()->getRivisionHeight());
}
// Measured from the top of the screen: with no revision height, y is 1163 on a screen 1920 high
// and 1403 on one 2160 high, 757 below the top edge in both.
eng::Vec2 roomPoint() {
    return eng::Vec2(540, screenHeight() - 1920 + 1163 - revisionHeight());
}
// Stays 898 below roomPoint, since both shift alike with the screen and revision heights.
eng::Vec2 playerPoint() {
    return eng::Vec2(540, screenHeight() - 1920 + 265 - revisionHeight());
}

void playEffect(const char* path) {
    SettingOption::getInstance()->playEffect(path, false, 1.0f, 0.0f, 1.0f);
}

// Takes the amount of a TOOL_USED event; a number outside 3000 to 3003 plays nothing.
void playToolSound(int refID) {
    switch (refID) {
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
}

}  // namespace

// The entry of every card move of the battle (declared with the card).
void Card::UsingCard(RegionClass* player, DungeonClass* dc, UsingOption option) {
    CardUse::use(this, player, dc, option);
}

// ---- Rules on fighters as they stand --------------------------------------------------

CardUse::ThrowOutcome CardUse::applyThrow(Card* card, Character* player, Character* monster) {
    ThrowOutcome out;
    if (!card || !player || !monster) return out;
    RunSolo solo(player, monster);
    int key = solo.addCard(card);
    ExchangeResolver::useOnRoom(solo.context(), key);
    solo.commit(false);
    // A throw without a status effect has a negative effectSide and leaves the outcome empty. When
    // a stun is only extended, newEffect stays EFFECT_NONE and stunExtended is set, while
    // effectTarget still names the receiver.
    for (const RunEvent& e : solo.getEvents()) {
        if (e.kind != RunEvent::THROWN || e.effectSide < 0) continue;
        out.effectTarget = e.effectSide == RunEvent::PLAYER ? player : monster;
        out.newEffect = e.newEffect ? e.effect : EFFECT_NONE;
        out.effectStat = e.amount;
        out.stunExtended = e.effect == EFFECT_STUN && !e.newEffect;
    }
    return out;
}

bool CardUse::canEquip(const Card* card, const Character* player, bool hasOccupant) {
    if (!card || !player) return false;
    return ExchangeResolver::mayHold(card->getHandable(), player->getHp(), player->getTotalHp(), hasOccupant);
}

// Writes atPlayer on every path, also when the answer is empty because the card is missing or has
// no throwable part. A THROW_SELF card is shown by its own picture.
std::string CardUse::hitPicture(const Card* card, bool& atPlayer) {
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

// EFFECT_NONE and stun end at 0, which showUseOnRoom takes as "float no number".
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

// False means "down" only for the four stats. Other effects answer false too, so effectLabelTag
// has to be checked for 0 first.
bool CardUse::isUpEffect(EffectType type) {
    return type == EFFECT_ATK_UP || type == EFFECT_DEF_UP || type == EFFECT_MGC_UP || type == EFFECT_MRG_UP;
}

// ---- Looks ------------------------------------------------------------------------

void CardUse::resetLook(Card* card) {
    if (!card) return;
    // Actions stop first, or a fade or move still running would overwrite the values set below.
    card->stopAllActions();
    card->setOpacity(255);
    card->setScale(1.0f);
    card->setRotation(0.0f);
    card->setRotationY(0.0f);
    card->setColor(eng::Color3B(255, 255, 255));
    card->setVisible(true);
    card->setPosition(0, 0);
    card->setLocalZOrder(0);
    // The panel can have actions of its own, so it is stopped separately before its opacity is
    // set.
    if (eng::Node* fade = card->getChildByTag(CARD_TAG_FADE_PANEL)) {
        fade->stopAllActions();
        fade->setOpacity(0);
    }
}

void CardUse::appendDeparture(std::vector<eng::RefPtr<eng::FiniteTimeAction>>& sequence, Card* card,
                              RegionClass* player, DungeonClass* dc) {
    // The row is sorted half a second later, so the callback holds counted references to both. The
    // occupant may be null, as it is when a card is cycled.
    eng::RefPtr<RegionClass> owner = eng::refOf(player);
    eng::RefPtr<DungeonClass> occupant = eng::refOf(dc);
    // Fade and move run side by side, so the following steps, and whatever the caller appends,
    // start at 0.5 s and not at 1 s.
    sequence.push_back(
        eng::Spawn::create(eng::FadeOut::create(0.5f), eng::MoveBy::create(0.5f, eng::Vec2(0, 200))));
    sequence.push_back(eng::CallFunc::create([owner, occupant] {
        if (owner) owner->cardSorting(occupant.get());
    }));
    // Parked before the opacity comes back, or the card would flash up again above the row.
    sequence.push_back(eng::Place::create(eng::Vec2(2000, 2000)));
    // The plain pointer relies on the sequence being run on this same card, which is up to the
    // caller.
    sequence.push_back(eng::CallFunc::create([card] {
        card->changeTouchable(nullptr, true);
        card->setOpacity(255);
    }));
}

// ---- Showing a use -------------------------------------------------------------------

void CardUse::showUseBetweenRooms(const RunEvents& events, RegionClass* player, const CardOf& cardOf,
                                  const Other& other) {
    // Remembers that a card was equipped or eaten and the player's figures are not yet redrawn.
    // For EQUIPPED followed by SKILLS_SHOWN the redraw comes just before the second event is
    // handed on; for EATEN alone it comes after the loop.
    bool inHand = false;
    for (const RunEvent& e : events) {
        Card* card = cardOf(e.card);
        switch (e.kind) {
            case RunEvent::HAND_RETURNED:
                if (!card) break;
                // This card is not animated: its actions are stopped so that none moves it back,
                // and it goes straight to the parking place.
                card->stopAllActions();
                card->setPosition(2000, 2000);
                card->selfConstruct();
                card->changeTouchable(nullptr, true);
                player->updateSkillCard(player, nullptr);
                break;
            case RunEvent::EQUIPPED:
                if (!card) break;
                card->selfConvertSlotSprite();
                // Starts invisible so that the fade-in below has something to raise.
                card->setOpacity(0);
                player->updateSkillCard(player, nullptr);
                card->runAction(eng::FadeIn::create(0.5f));
                player->cardSorting(nullptr);
                playEffect("sound/equip.wav");
                inHand = true;
                break;
            case RunEvent::EATEN:
                if (!card) break;
                playEffect("sound/eat.wav");
                // The node stays for its 0.5 s fade and then removes itself, while the row is
                // re-laid without waiting for it.
                card->runAction(eng::Sequence::create(eng::FadeOut::create(0.5f), eng::RemoveSelf::create()));
                player->cardSorting(nullptr);
                inHand = true;
                break;
            case RunEvent::CYCLED: {
                if (!card) break;
                std::vector<eng::RefPtr<eng::FiniteTimeAction>> sequence;
                appendDeparture(sequence, card, player, nullptr);
                card->runAction(eng::Sequence::create(sequence));
                playEffect("sound/drop.wav");
                break;
            }
            default:
                // The numbers after a card went into a hand, before the gear's charge.
                if (inHand) player->updateInformation();
                inHand = false;
                if (other) other(e);
                break;
        }
    }
    if (inHand) player->updateInformation();
}

void CardUse::showUseOnRoom(const RunEvents& events, RegionClass* player, DungeonClass* dc,
                            const CardOf& cardOf, const Other& other) {
    eng::RefPtr<Card> used;
    // The steps are gathered here and started as one sequence after the loop, on the card last
    // used. Events given to other are handled at once, ahead of all these steps.
    std::vector<eng::RefPtr<eng::FiniteTimeAction>> sequence;
    for (const RunEvent& e : events) {
        Card* card = cardOf(e.card);
        switch (e.kind) {
            case RunEvent::TOOL_USED:
                if (!card) break;
                used = eng::refOf(card);
                // A tool's face is rebuilt before it departs; a thrown card's is rebuilt only at
                // the end of its sequence.
                card->selfConstruct();
                appendDeparture(sequence, card, player, dc);
                if (e.destroyed) sequence.push_back(eng::RemoveSelf::create());
                playToolSound(e.amount);
                break;
            case RunEvent::THROWN: {
                if (!card) break;
                used = eng::refOf(card);
                bool atPlayer = false;
                std::string picture = hitPicture(card, atPlayer);
                eng::Vec2 where = atPlayer ? playerPoint() : roomPoint();
                bool hit = !atPlayer;
                eng::RefPtr<RegionClass> owner = eng::refOf(player);
                // The target is held twice: as the Character to call, and as a counted node that
                // keeps it alive until then. With a negative side, or an occupant that is not a
                // Monster, both stay null and the marker step does nothing.
                Character* effectTarget = nullptr;
                eng::RefPtr<eng::Node> effectNode;  // held until its markers are drawn
                if (e.effectSide == RunEvent::PLAYER) {
                    effectTarget = player;
                    effectNode = owner;
                } else if (e.effectSide == RunEvent::OCCUPANT) {
                    auto* monster = dynamic_cast<Monster*>(dc);
                    effectTarget = monster;
                    effectNode = eng::refOf<eng::Node>(monster);
                }
                appendDeparture(sequence, card, player, dc);
                // The host is looked up when the hit lands, 0.5 s in, and not when the card is
                // thrown. A card shown at the player passes hit as false, so it brings no screen
                // shake.
                sequence.push_back(eng::CallFunc::create([owner, picture, where, hit] {
                    if (BattleEffectHost* host = BattleEffectHost::find(owner.get()))
                        host->callBattleEffect(picture, where, hit);
                }));
                // Puts the markers and the number 0.4 s after the hit, 0.9 s after the start.
                sequence.push_back(eng::DelayTime::create(0.4f));
                // An effect that was only extended counts as none here: the markers are refreshed
                // but no number floats.
                EffectType created = e.newEffect ? e.effect : EFFECT_NONE;
                int stat = e.amount;
                sequence.push_back(eng::CallFunc::create([effectTarget, effectNode, created, stat] {
                    if (!effectTarget || !effectNode) return;
                    effectTarget->updateEffect();
                    int tag = effectLabelTag(created);
                    // The direction comes from the effect's type: an amount of 3 is passed as 3
                    // for EFFECT_DEF_UP and as -3 for EFFECT_DEF_DOWN.
                    if (tag != 0) effectTarget->statUpdateAction(tag, isUpEffect(created) ? stat : -stat);
                }));
                // Removal has to be the last step, because the sequence runs on the card being
                // removed.
                if (e.destroyed) {
                    sequence.push_back(eng::RemoveSelf::create());
                } else {
                    sequence.push_back(eng::CallFunc::create([card] { card->selfConstruct(); }));
                }
                break;
            }
            default:
                if (other) other(e);
                break;
        }
    }
    if (used && !sequence.empty()) used->runAction(eng::Sequence::create(sequence));
}

// ---- The flow ---------------------------------------------------------------------

void CardUse::use(Card* card, RegionClass* player, DungeonClass* dc, UsingOption option) {
    if (!card || !player) return;
    eng::RefPtr<Card> keep = eng::refOf(card);  // the deck may drop it on the way
    // In a battle its own run makes the move.
    if (BattleEffectHost* host = BattleEffectHost::find(player))
        if (host->useCardInRun(card, player, option)) return;
    // Reached only when no host is found or the host declined, so a use is never made twice.
    RunSolo solo(player, dc);
    int key = solo.addCard(card);
    // USE_ON_ROOM covers two moves: with an occupant the card is used on it, without one the card
    // is cycled. An option that is neither this nor USE_LEFT_HAND means hand 1.
    bool onRoom = option == USE_ON_ROOM;
    if (onRoom && dc) {
        ExchangeResolver::useOnRoom(solo.context(), key);
    } else if (onRoom) {
        ExchangeResolver::cycle(solo.context(), key);
    } else {
        ExchangeResolver::useInHand(solo.context(), key, option == USE_LEFT_HAND ? 0 : 1);
    }
    // Committed before the showing, which reads the fighters as they now stand, such as the cards
    // in their hands.
    solo.commit();
    // Refers to the local solo, so it may be called only while the events are walked; the delayed
    // steps capture the Card pointer instead.
    auto cardOf = [&solo](int k) { return solo.cardOf(k); };
    // A side other than the player's stands for the monster. Without a Monster in the room c is
    // null and WORN is passed over.
    auto other = [player, dc](const RunEvent& e) {
        Character* c =
            e.side == RunEvent::PLAYER ? static_cast<Character*>(player) : dynamic_cast<Monster*>(dc);
        if (e.kind == RunEvent::SKILLS_SHOWN) player->updateSkillCard(player, nullptr);
        if (e.kind == RunEvent::WORN && c) {
            Card* held = e.hand == 0 ? c->getLeftHand() : c->getRightHand();
            if (held) held->selfConvertSlotSprite();
        }
    };
    // Must stay the same test as the one that chose the rule, since each show function draws only
    // its own kinds of event and hands the rest to other.
    if (onRoom && dc) {
        showUseOnRoom(solo.getEvents(), player, dc, cardOf, other);
    } else {
        showUseBetweenRooms(solo.getEvents(), player, cardOf, other);
    }
}
