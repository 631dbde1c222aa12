/*
 * Turns a dictionary row or an existing monster into a room occupant and plays its turn. The
 * factories set the background, build the picture and only then load weapons and gear, each load
 * ending in a stat refresh. A turn arrives as a list of run events, already decided. The
 * occupant's events become one chain of engine actions on this node, so the animation itself
 * changes no stats. Without a list, the turn is first resolved through a RunSolo and then shown
 * the same way.
 */
#include "battle/Monster.h"

#include "battle/BattleEffectHost.h"
#include "battle/ExchangeResolver.h"
#include "battle/RegionClass.h"
#include "battle/RunSolo.h"
#include "battle/StatDisplay.h"
#include "battle/TurnTicks.h"
#include "cards/Card.h"
#include "db/ObjectLoader.h"
#include "gear/Gear.h"

#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Random.h"

Monster::Monster(int id, int refID, const std::string& name, int atk, int mgc, int baseHp, int def, int mrg,
                 int spd, int goldTier, ClassType type, const std::string& imagePath, int level, int hp)
    : ShownCharacter(id, refID, name, atk, mgc, baseHp, def, mrg, spd, type, imagePath, hp),
      level_(level),
      goldTier_(goldTier) {}

Monster::Monster(const Monster* source)
    : ShownCharacter(source), level_(source->level_), goldTier_(source->goldTier_) {}

Monster::~Monster() = default;

eng::RefPtr<Monster> Monster::createMonster(int id, int refID, const std::string& name, int atk, int mgc,
                                            int baseHp, int def, int mrg, int spd, int goldTier,
                                            ClassType type, const std::string& imagePath, int level,
                                            const std::string& backgroundPath, int hp) {
    eng::RefPtr<Monster> monster(
        new Monster(id, refID, name, atk, mgc, baseHp, def, mrg, spd, goldTier, type, imagePath, level, hp));
    monster->init();
    // Must come before selfConstruct, which picks the thumbnail or the room picture by whether
    // this path is empty.
    monster->setBackgroundPath(backgroundPath);
    if (!monster->selfConstruct()) return nullptr;
    monster->loadWeapon();
    monster->loadGear();
    return monster;
}

// The weapons and gear are read again by the copy's reference ID and level. A null source, or a
// picture that cannot be built, gives an empty pointer.
eng::RefPtr<Monster> Monster::createMonster(const Monster* source, const std::string& backgroundPath) {
    if (!source) return nullptr;
    eng::RefPtr<Monster> monster(new Monster(source));
    monster->init();
    monster->setBackgroundPath(backgroundPath);
    if (!monster->selfConstruct()) return nullptr;
    monster->loadWeapon();
    monster->loadGear();
    return monster;
}

// ---- Rules -------------------------------------------------------------------

int Monster::rewardCountFor(int goldTier, int roll) {
    // Rolls 0 to 99 split 60, 30 and 10. For tier 2, a roll of 59 gives 2, rolls 60 and 89 give 3,
    // and 90 gives 4.
    if (roll < 60) return goldTier;
    if (roll <= 89) return goldTier + 1;
    return goldTier + 2;
}

int Monster::rewardCount() {
    return rewardCountFor(goldTier_, eng::Random::randomInt(0, 99));
}

float Monster::getActionTime() const {
    return TurnTicks::turnTime(this, TurnTicks::kMonsterStunTime, TurnTicks::kMonsterAttackTime);
}

eng::Vec2 Monster::getAttackTarget() {
    return eng::Vec2(540, battleY(265));
}

float Monster::getReturnY() {
    return battleY(1470);
}

void Monster::Action(RegionClass* /*player*/, const RunEvents& turn) {
    std::vector<eng::RefPtr<eng::FiniteTimeAction>> sequence;
    // Keeps the sequence from being empty when the list holds nothing for the occupant to show.
    sequence.push_back(eng::DelayTime::create(0.0f));
    for (const RunEvent& e : turn) {
        // The list can hold events of both sides; those of the adventurer are not shown by this
        // node.
        if (e.side != RunEvent::OCCUPANT) continue;
        switch (e.kind) {
            case RunEvent::TICK:
                TurnTicks::appendTick(sequence, this, e.effect, e.amount);
                break;
            case RunEvent::HIT:
                appendAttack(sequence);
                break;
            case RunEvent::WOBBLE:
                // The values alternate in sign and shrink to 0. They start at -8, twice as wide as
                // the adventurer's own wobble.
                TurnTicks::appendWobble(sequence, {-8, 7, -6, 5, -4, 3, -2, 1, 0});
                break;
            default:
                break;
        }
    }
    runAction(eng::Sequence::create(sequence));
}

void Monster::Action(RegionClass* player) {
    RunSolo solo(player, static_cast<DungeonClass*>(this));
    // The events exist only after the rules have run, so the turn is resolved and committed before
    // it is shown. The solo stays alive until the events have been turned into actions.
    ExchangeResolver::occupantTurn(solo.context());
    solo.commit();
    Action(player, solo.getEvents());
}

// Four moves of 0.3, 0.2, 0.4 and 0.2 s, 1.1 s in all. The last two end at x 540 and 307 below the
// return height, wherever the monster started. In the numbers given to battleY that is 1470 - 307
// = 1163, the height RegionClass uses for its hit effect.
void Monster::appendAttack(std::vector<eng::RefPtr<eng::FiniteTimeAction>>& sequence) {
    const eng::Vec2 target = getAttackTarget();
    const float back = getReturnY();
    sequence.push_back(
        eng::Spawn::create(eng::MoveBy::create(0.3f, eng::Vec2(0, 350)), eng::ScaleTo::create(0.3f, 1.2f)));
    // Lifts the monster above siblings of lower order for the dive. It is later set to 1 outright,
    // not to a remembered value.
    sequence.push_back(eng::CallFunc::create([this] { setLocalZOrder(10); }));
    sequence.push_back(eng::EaseIn::create(
        eng::Spawn::create(eng::MoveTo::create(0.2f, target), eng::ScaleTo::create(0.2f, 0.9f)), 4.0f));
    // Runs when the dive has landed. The host is looked up at that moment, and without one the
    // blow goes on with no effect picture.
    sequence.push_back(eng::CallFunc::create([this, target] {
        if (BattleEffectHost* host = BattleEffectHost::find(this))
            host->callBattleEffect("ui/battle_effect/monster.png", target, true);
    }));
    sequence.push_back(eng::EaseOut::create(
        eng::Spawn::create(eng::MoveTo::create(0.4f, eng::Vec2(540, back)), eng::ScaleTo::create(0.4f, 1.2f)),
        4.0f));
    sequence.push_back(eng::CallFunc::create([this] { setLocalZOrder(1); }));
    sequence.push_back(
        eng::Spawn::create(eng::MoveBy::create(0.2f, eng::Vec2(0, -307)), eng::ScaleTo::create(0.2f, 1.0f)));
}

// ---- Weapons and gear ----------------------------------------------------------

void Monster::loadWeapon() {
    // Counts the cards taken, not the rows read, so an empty row uses up no hand. Of three valid
    // cards the first goes left, the second right, and the third is logged and ends the loop.
    int hand = 0;
    for (const eng::RefPtr<Card>& card :
         ObjectLoader::getCurrent()->selectMonsterWeapons(getRefID(), level_)) {
        if (!card) continue;
        if (hand >= 2) {
            eng::log("오버핸드다!!");
            break;
        }
        card->setCount(0);
        if (hand == 0) {
            setLeftHand(card);
        } else {
            setRightHand(card);
        }
        ++hand;
    }
    updateInformation();
}

void Monster::loadGear() {
    // Grows only on artifact rows. With head, artifact, artifact, the two artifacts get slots 0
    // and 1.
    int artifact = 0;
    for (const eng::RefPtr<Gear>& piece : ObjectLoader::getCurrent()->selectMonsterGear(getRefID(), level_)) {
        if (!piece) continue;
        switch (piece->getGearType()) {
            case GEAR_HEAD:
                setGearHead(piece);
                break;
            case GEAR_SHOULDER:
                setGearShoulder(piece);
                break;
            case GEAR_BODY:
                setGearBody(piece);
                break;
            case GEAR_ARTIFACT:
                setArtifact(piece, artifact++);
                break;
            default:
                break;
        }
    }
    updateInformation();
}

eng::RefPtr<eng::Sprite> Monster::getThumbnailSprite() const {
    eng::RefPtr<eng::Sprite> thumbnail = eng::Sprite::create(getImagePath() + "thumbnail.png");
    if (thumbnail) thumbnail->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    return thumbnail;
}

// ---- Picture ---------------------------------------------------------------------

bool Monster::selfConstruct() {
    // Lets the picture be built again without doubling its children.
    removeAllChildren();
    if (getBackgroundPath().empty()) return setTexture(getImagePath() + "thumbnail.png");
    if (!setTexture(getBackgroundPath())) return false;

    const eng::Size size = getContentSize();
    // A missing monster picture is only logged and the build still succeeds; only a texture that
    // fails to load makes it fail.
    eng::RefPtr<eng::Sprite> picture = eng::Sprite::create(getImagePath() + "0.png");
    if (picture) {
        // Pins the picture's top left corner to that of the room background, since y grows
        // upwards.
        picture->setAnchorPoint(eng::Vec2(0.0f, 1.0f));
        picture->setPosition(0, size.height);
        addChild(picture, 0, MONSTER_TAG_PICTURE);
    } else {
        eng::log("잘못해쪄요...");
    }

    eng::RefPtr<eng::Label> name = eng::Label::createWithTTF(getCharacterName(), "fonts/bold.otf", 55,
                                                             eng::Size(), eng::TextHAlignment::CENTER);
    if (name) {
        name->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        name->setTextColor(eng::Color4B(234, 234, 234, 255));
        name->setPosition(350, 65);
        addChild(name, 3);
    }

    // The stat display has to be on the node before the refresh that fills in its numbers.
    StatDisplay::build(this, StatDisplay::monsterLayout());
    updateInformation();
    return true;
}

eng::Node* Monster::getStatNode() const {
    return const_cast<Monster*>(this);
}

const StatDisplay::Layout& Monster::getStatLayout() const {
    return StatDisplay::monsterLayout();
}
