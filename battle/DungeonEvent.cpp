/*
 * Builds a room event from its dictionary values, plays its springing on screen and draws its
 * picture. The rules are resolved elsewhere: the two-argument Action receives the turn's events
 * and turns them into card and picture changes, while the one-argument Action first resolves a
 * turn on its own and then hands its events over. The overcome flag must be set before either
 * runs, because it selects the animation here and is what rewardCount goes by. selfConstruct needs
 * the background path set beforehand.
 */
#include "battle/DungeonEvent.h"

#include "battle/ExchangeResolver.h"
#include "battle/RegionClass.h"
#include "battle/RunSolo.h"
#include "battle/Shake.h"
#include "cards/Card.h"
#include "gear/PassivePass.h"

#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Log.h"

eng::RefPtr<DungeonEvent> DungeonEvent::create(int id, int refID, const std::string& eventName,
                                               DungeonEventType eventType, int stat, int toolKey) {
    eng::RefPtr<DungeonEvent> event(new DungeonEvent());
    event->init();
    event->id_ = id;
    event->setRefID(refID);
    event->eventName_ = eventName;
    event->eventType_ = eventType;
    event->stat_ = stat;
    event->toolKey_ = toolKey;
    return event;
}

// Keeps the picture path in step with the id, so a path given through setImagePath is lost when
// the id is set again.
void DungeonEvent::setRefID(int refID) {
    refID_ = refID;
    imagePath_ = getImagePathFor(refID);
}

std::string DungeonEvent::getImagePathFor(int refID) {
    switch (refID) {
        case 0:
            return "dungeon_event/sink_hole.png";
        case 1:
            return "dungeon_event/falling_rocks.png";
        case 2:
            return "dungeon_event/trap.png";
        case 3:
            return "dungeon_event/swap_bag.png";
        case 4:
            return "dungeon_event/chest.png";
        case 5:
            return "dungeon_event/chlice.png";
        case 6:
            return "dungeon_event/pottery.png";
        case 7:
            return "dungeon_event/spider_web.png";
        default:
            return "";
    }
}

// ---- Rules -------------------------------------------------------------------

int DungeonEvent::rewardCountFor(DungeonEventType type, int stat, bool overcome) {
    // A treasure of strength 3 pays 3 pieces, or 4 when overcome.
    if (type != EVENT_TREASURE) return 0;
    return overcome ? stat + 1 : stat;
}

int DungeonEvent::rewardCount() {
    return rewardCountFor(eventType_, stat_, overcome_);
}

int DungeonEvent::healAmountFor(int hp, int totalHp, bool overcome) {
    // With 7 of 20 hit points, 13 are lost: the tool gives back 13, otherwise 13 / 2 = 6.
    return overcome ? totalHp - hp : (totalHp - hp) / 2;
}

void DungeonEvent::Action(RegionClass* player, const RunEvents& turn) {
    eng::RefPtr<eng::FiniteTimeAction> look;
    if (overcome_) {
        look = eng::FadeOut::create(0.3f);
    } else {
        // The shake ends at 0.4 s and the fade at 0.2 + 0.3 = 0.5 s, which is the time
        // getActionTime reports; the two have to change together.
        look = eng::Spawn::create(
            Shake::actionWithDuration(0.4f, 20.0f),
            eng::Sequence::create(eng::DelayTime::create(0.2f), eng::FadeOut::create(0.3f)));
    }
    for (const RunEvent& e : turn) {
        if (!player) break;
        // The dropped card is looked up as the deck's last one, so the player's deck must already
        // hold the result of the turn.
        if (e.kind == RunEvent::DROPPED && !player->getDeck().empty()) {
            // The card fell back to the end of the deck.
            Card* card = player->getDeck().back().get();
            card->setPosition(2000, 2000);
            card->selfConstruct();
            card->changeTouchable(this, true);
            // A deck shorter than the row takes the card into it: the row is laid out again.
            player->cardSorting(this);
        } else if (e.kind == RunEvent::WORN && e.side == RunEvent::PLAYER) {
            Card* held = e.hand == 0 ? player->getLeftHand() : player->getRightHand();
            if (held) held->selfConvertSlotSprite();
        }
    }
    // Set at once rather than when the fade ends, so isClear() is already true while the animation
    // plays.
    clear_ = true;

    // The reference keeps the adventurer alive until the callback at the end of the animation;
    // with no player the callback does nothing.
    eng::RefPtr<RegionClass> hold = eng::refOf(player);
    runAction(eng::Sequence::create(look, eng::CallFunc::create([hold] {
                                        if (hold) hold->updateInformation();
                                    })));
}

void DungeonEvent::Action(RegionClass* player) {
    RunSolo solo(player, this);
    // The turn is resolved and committed before it is shown, since showing it reads the player's
    // deck and hands.
    ExchangeResolver::occupantTurn(solo.context());
    solo.commit();
    Action(player, solo.getEvents());
}

void DungeonEvent::successDungeonPass(DungeonEvent* event, PassivePass* pass) {
    if (event) event->setOvercome(true);
    if (pass) pass->setTurn(-1);
}

// ---- Picture ---------------------------------------------------------------------

bool DungeonEvent::selfConstruct() {
    // Old children go first, so a rebuild does not stack a second picture and name. They are gone
    // even if the background then fails to load and false is returned; a missing event picture or
    // label does not fail the build.
    removeAllChildren();
    if (!setTexture(getBackgroundPath())) return false;
    const eng::Size size = getContentSize();

    if (imagePath_.empty()) {
        eng::log("No picture for the dungeon event %d", refID_);
    } else if (eng::RefPtr<eng::Sprite> picture = eng::Sprite::create(imagePath_)) {
        picture->setAnchorPoint(eng::Vec2(0.0f, 1.0f));
        picture->setPosition(0, size.height);
        addChild(picture);
    }

    eng::RefPtr<eng::Label> name =
        eng::Label::createWithTTF(eventName_, "fonts/bold.otf", 55, eng::Size(), eng::TextHAlignment::CENTER);
    if (name) {
        name->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        name->setTextColor(eng::Color4B(234, 234, 234, 255));
        name->setPosition(350, 65);
        addChild(name, 1);
    }

    // The damage display depends on the dictionary id, not on eventType_.
    if (refID_ == 2) {
        if (eng::RefPtr<eng::Sprite> area = eng::Sprite::create("character/ui/area_bot_1.png")) {
            area->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
            area->setPosition(0, 0);
            addChild(area, 1);
        }
        const eng::Vec2 iconPosition(29, 45);
        if (eng::RefPtr<eng::Sprite> icon = eng::Sprite::create("character/ui/icon_atk.png")) {
            icon->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            icon->setPosition(iconPosition);
            addChild(icon, 2);
        }
        eng::RefPtr<eng::Label> stat = eng::Label::createWithTTF(std::to_string(stat_), "fonts/bold.otf", 60);
        if (stat) {
            stat->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
            stat->setTextColor(eng::Color4B(78, 78, 78, 255));
            stat->setPosition(iconPosition + eng::Vec2(40, 0));
            // The tag is how drawUpdate finds this label again; events built without it are left
            // untouched there.
            addChild(stat, 2, EVENT_TAG_STAT_LABEL);
        }
    }
    return true;
}

void DungeonEvent::drawUpdate() {
    if (auto* label = getChildByTag<eng::Label>(EVENT_TAG_STAT_LABEL))
        label->setString(std::to_string(stat_));
}
