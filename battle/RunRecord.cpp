/*
 * Turns a run in play into a plain record, writes most of that record as lines of text, and builds
 * a run back from it. capture copies the state out, encodeText and decodeText carry the record
 * through text, and restoreInto checks it against a prepared RunState and the catalog before
 * taking it over. The text leaves out the account, place, dungeon, stage, quest, adventurer, room,
 * floor, hit points, gold and step, so these must be set on the record before decoding and
 * restoring. Capture, decoding and restoring build their result aside and assign it last, so a
 * refusal leaves the target as it was.
 */
#include "battle/RunRecord.h"

#include "battle/TowerLadder.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

namespace {

// Far beyond anything a run reaches; a number past them is damage.
constexpr int kMaxCount = 100000;
constexpr int kMaxStat = 100000;
constexpr int kMaxTurns = 10000;
// Multiplied by the number of rooms in restoreInto: a run of 10 rooms may hold at most 1000 gold.
constexpr int kMaxGoldPerRoom = 100;
constexpr int kMaxActions = 1000000;

// decodeText casts effect types from plain integers without checking them, so this list is what
// keeps an unknown type off a fighter. A new effect type has to be added here, or runs carrying it
// will be refused on restore.
bool isEffectType(int type) {
    switch (type) {
        case EFFECT_ATK_UP:
        case EFFECT_ATK_DOWN:
        case EFFECT_DEF_UP:
        case EFFECT_DEF_DOWN:
        case EFFECT_STUN:
        case EFFECT_POISON:
        case EFFECT_BLEEDING:
        case EFFECT_HEALING:
        case EFFECT_MGC_UP:
        case EFFECT_MGC_DOWN:
        case EFFECT_MRG_UP:
        case EFFECT_MRG_DOWN:
            return true;
        default:
            return false;
    }
}

// Stops at the first bad effect and names its owner in why. Zero turns and negative stats pass:
// the bounds are 0 to 10000 turns and -100000 to 100000 for the stat.
bool effectsInRange(const std::vector<RunEffect>& effects, const char* whose, std::string& why) {
    for (const RunEffect& e : effects) {
        if (!isEffectType(e.type) || e.turn < 0 || e.turn > kMaxTurns || e.stat < -kMaxStat ||
            e.stat > kMaxStat) {
            why = std::string("an effect of ") + whose + " is out of range";
            return false;
        }
    }
    return true;
}

RunRecord::Card cardOf(const RunCard& c) {
    return RunRecord::Card{c.id, c.refID, c.level, c.count, c.priority};
}

// Keeps only what tells the occupant apart and what the run changed on it; restoreOccupant takes
// the rest from the catalog. A monster's weapon is reduced to its count, and an empty hand leaves
// the record's default in place, which has to be negative to be read back as empty.
RunRecord::Occupant occupantOf(const RunOccupant& o) {
    RunRecord::Occupant out;
    out.kind = o.kind;
    out.serial = o.serial;
    if (o.isMonster()) {
        out.refID = o.fighter.refID;
        out.level = o.level;
        out.hp = o.fighter.hp;
        out.effects = o.fighter.effects;
        for (int hand : {RunFighter::LEFT, RunFighter::RIGHT})
            if (const RunCard* held = o.fighter.hand(hand))
                out.handCounts[static_cast<size_t>(hand)] = held->count;
    } else {
        out.refID = o.eventRefID;
        out.eventStat = o.eventStat;
        out.overcome = o.overcome;
        out.sprung = o.sprung;
    }
    return out;
}

// ---- Text -------------------------------------------------------------------------

void line(std::ostringstream& out, const char* key, std::initializer_list<long long> values) {
    out << key;
    for (long long v : values) out << ' ' << v;
    out << '\n';
}

void effectLines(std::ostringstream& out, const char* key, const std::vector<RunEffect>& effects) {
    for (const RunEffect& e : effects) line(out, key, {e.type, e.stat, e.turn});
}

// The effects follow their occupant's line because decodeText attaches them to an occupant it has
// already read. The first letter of which, 'c' for current, picks the effect key, so only
// "current" and "next" may be passed.
void occupantLines(std::ostringstream& out, const char* which, const RunRecord::Occupant& o) {
    out << "occupant " << which;
    if (o.kind == RunOccupant::MONSTER) {
        out << " monster " << o.serial << ' ' << o.refID << ' ' << o.level << ' ' << o.hp << ' '
            << o.handCounts[0] << ' ' << o.handCounts[1] << '\n';
        effectLines(out, which[0] == 'c' ? "current-effect" : "next-effect", o.effects);
    } else {
        out << " event " << o.serial << ' ' << o.refID << ' ' << o.eventStat << ' ' << (o.overcome ? 1 : 0)
            << ' ' << (o.sprung ? 1 : 0) << '\n';
    }
}

// Accepts a whole decimal number within 32 bits, so the cast to int in numbers loses nothing.
// "12x" fails because parsing stops at the x, and 2147483648 fails as one past the largest int.
bool toInt(const std::string& text, long long& out) {
    if (text.empty()) return false;
    // strtoll sets errno on overflow but does not clear it on success, so an older error would
    // otherwise look like a failure here.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < -2147483648LL || v > 2147483647LL) return false;
    out = v;
    return true;
}

// The minus sign is refused by hand because strtoull accepts it and wraps: "-1" would become the
// largest 64-bit value.
bool toWord(const std::string& text, uint64_t& out) {
    if (text.empty() || text[0] == '-') return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

// The numbers of a line after its key; false unless there are exactly `n`.
bool numbers(const std::vector<std::string>& words, size_t first, size_t n, std::vector<int>& out) {
    // Missing and surplus words are both refused: a deck line, with first 1 and n 5, must have
    // exactly six words.
    if (words.size() != first + n) return false;
    out.clear();
    for (size_t i = first; i < words.size(); ++i) {
        long long v = 0;
        if (!toInt(words[i], v)) return false;
        out.push_back(static_cast<int>(v));
    }
    return true;
}

bool isFlag(int v) {
    return v == 0 || v == 1;
}

}  // namespace

// ---- Capture ----------------------------------------------------------------------

bool RunRecord::capture(const RunState& s, const RunRandom& random, Phase phase, RunRecord& out) {
    // Refuses the tutorial, a run already over, and a run on the engine's generator, for which
    // getState yields only zeros and so nothing to go on from.
    if (s.place == RunState::TUTORIAL || !random.isOwn() || s.outcome != RunState::PLAYING) return false;
    RunRecord r;
    // The account, quest and step are not read from the run state. They are carried over from out,
    // which the assignment at the end replaces as a whole.
    r.account = out.account;
    r.questID = out.questID;
    r.step = out.step;
    r.place = s.place;
    r.dungeonID = s.dungeonID;
    r.stageRefID = s.stageRefID;
    r.playableID = s.playerID;
    r.room = s.room;
    r.floor = s.floor;
    r.hp = s.player.hp;
    r.gold = s.gold;
    r.phase = phase;
    r.startFloor = s.startFloor;
    r.actionCount = s.actionCount;
    r.actions = s.actions;
    r.paid = s.paid;
    r.revivalUsed = s.revivalUsed;
    r.nextSerial = s.nextSerial;
    r.random = random.getState();
    r.effects = s.player.effects;
    for (const RunCard& c : s.deck) r.deck.push_back(cardOf(c));
    for (int hand : {RunFighter::LEFT, RunFighter::RIGHT})
        if (const RunCard* held = s.player.hand(hand)) r.hands[static_cast<size_t>(hand)] = cardOf(*held);
    for (size_t at = 0; at < s.player.gear.size(); ++at) {
        // An empty place keeps the record's defaults; restoreInto expects an id of -1 and a charge
        // of 0 there.
        if (!s.player.gear[at]) continue;
        r.gearIDs[at] = s.player.gear[at]->id;
        r.gearTurns[at] = s.player.gear[at]->turn;
    }
    if (s.current) r.current = occupantOf(*s.current);
    if (s.next) r.next = occupantOf(*s.next);
    r.packs = s.heldPacks;
    out = std::move(r);
    return true;
}

// ---- Restore ----------------------------------------------------------------------

namespace {

// An occupant of the record as the catalog builds it, with what the run did to it.
bool restoreOccupant(const RunRecord::Occupant& o, const RunState& s, int room, bool mayBeDone,
                     const RunCatalog& catalog, RunOccupant& out, std::string& why) {
    const std::string where = "the occupant of room " + std::to_string(room);
    if (o.kind == RunOccupant::MONSTER) {
        // A monster must pass two tests: it may appear in this room, and the catalog knows it. In
        // the tower the first test uses the monsters listed for the level of the room's floor;
        // elsewhere it uses the stage's own monsters, with the boss allowed in the last room only,
        // unless it is also among the stage's monsters.
        RunCatalog::MonsterKey key{o.refID, o.level};
        bool allowed = false;
        if (s.place == RunState::TOWER) {
            int level = TowerLadder::towerLevel(TowerLadder::floorOfRoom(s.startFloor, room));
            if (const std::vector<RunCatalog::MonsterKey>* keys = catalog.findTowerMonsters(level))
                allowed = std::find(keys->begin(), keys->end(), key) != keys->end();
        } else {
            allowed =
                std::find(s.stageMonsters.begin(), s.stageMonsters.end(), key) != s.stageMonsters.end() ||
                (s.hasBoss && key == s.boss && room == s.roomsInRun());
        }
        const RunOccupant* known = catalog.findMonster(key);
        if (!allowed || !known) {
            why = where + " is monster " + std::to_string(o.refID) + " of level " + std::to_string(o.level) +
                  ", which does not appear there";
            return false;
        }
        // Starts from the catalog's copy, so the monster's other values come from there; only the
        // serial, hit points, effects and weapon counts are taken from the record.
        out = *known;
        out.serial = o.serial;
        RunFighter& f = out.fighter;
        // A beaten monster is accepted only with mayBeDone, and may then stand below zero: a
        // record with -7 hit points passes in a cleared, unpaid room but is refused for an
        // occupant still to be met.
        if (o.hp > f.getTotalHp() || (o.hp <= 0 && !mayBeDone) || o.hp < -kMaxStat) {
            why = where + " has " + std::to_string(o.hp) + " hit points of " + std::to_string(f.getTotalHp());
            return false;
        }
        f.hp = o.hp;
        if (!effectsInRange(o.effects, where.c_str(), why)) return false;
        f.effects = o.effects;
        for (int hand : {RunFighter::LEFT, RunFighter::RIGHT}) {
            int count = o.handCounts[static_cast<size_t>(hand)];
            std::optional<RunCard>& held = f.hands[static_cast<size_t>(hand)];
            // A negative count means the hand is empty, so the catalog's weapon is taken away.
            // Zero or more needs a weapon in that hand already, since the record has only a count
            // and could not say which weapon to create.
            if (count < 0) {
                held.reset();
            } else if (!held || count > kMaxCount) {
                why = where + " holds a weapon it does not have";
                return false;
            } else {
                held->count = count;
            }
        }
        return true;
    }
    // Tower events are listed under stage type 0, the others under the type of the run's stage.
    const std::vector<RunOccupant>* events =
        catalog.findEvents(s.place == RunState::TOWER ? 0 : s.stageTypeID);
    const RunOccupant* known = nullptr;
    if (events)
        for (const RunOccupant& e : *events)
            if (e.eventRefID == o.refID) known = &e;
    // The event's stat must equal the catalog's, so a record made before that stat was changed in
    // the catalog is refused, not restored with either value.
    if (!known || known->eventStat != o.eventStat) {
        why = where + " is event " + std::to_string(o.refID) + ", which does not appear there";
        return false;
    }
    if (o.sprung && !mayBeDone) {
        why = where + " has sprung but was never paid";
        return false;
    }
    out = *known;
    out.serial = o.serial;
    out.overcome = o.overcome;
    out.sprung = o.sprung;
    return true;
}

}  // namespace

// s must already be set up for the same run: its place, stage, adventurer, start floor, cards and
// gear are what the record is measured against. Neither random nor phase is written to s, so the
// caller has to take them from the record.
bool RunRecord::restoreInto(RunState& s, const RunCatalog& catalog, std::string& why) const {
    if (place != s.place || place == RunState::TUTORIAL) {
        why = "the run is not of the place it names";
        return false;
    }
    if (place == RunState::DUNGEON && (dungeonID != s.dungeonID || stageRefID != s.stageRefID)) {
        why = "the run is not of the stage it names";
        return false;
    }
    if (playableID != s.playerID) {
        why = "the run's adventurer " + std::to_string(playableID) + " is not the one chosen";
        return false;
    }
    if (startFloor != s.startFloor) {
        why = "the run started on floor " + std::to_string(startFloor) + ", the tower's record says " +
              std::to_string(s.startFloor);
        return false;
    }
    const int rooms = s.roomsInRun();
    if (room < 1 || room > rooms) {
        why =
            "room " + std::to_string(room) + " is beyond the " + std::to_string(rooms) + " rooms of the run";
        return false;
    }
    // The floor can be derived from the start floor and the room, so a stored floor that disagrees
    // shows that one of the numbers is wrong.
    if (floor != TowerLadder::floorOfRoom(startFloor, room)) {
        why = "floor " + std::to_string(floor) + " is not the floor of room " + std::to_string(room);
        return false;
    }
    // Inside a room, or while the revival is offered, there must be a current occupant and the
    // action count is -1. Between rooms there must be none, and the count is 0, 1 or 2.
    bool inRoom = phase == IN_ROOM || phase == REVIVAL;
    if (inRoom != current.has_value() || (inRoom ? actionCount != -1 : actionCount < 0 || actionCount > 2)) {
        why = "the free actions (" + std::to_string(actionCount) + ") do not match where the run stands";
        return false;
    }
    if (next && room >= rooms) {
        why = "an occupant waits beyond the last room";
        return false;
    }
    // An all-zero random state is refused here because RunRandom::restored would put another state
    // in its place, and the run would go on from a state that was not the recorded one.
    if (gold < 0 || gold > rooms * kMaxGoldPerRoom || actions < 0 || actions > kMaxActions ||
        nextSerial < 0 || random == RunRandom::State{}) {
        why = "the run's counters are out of range";
        return false;
    }
    if (phase == REVIVAL && revivalUsed) {
        why = "the revival is offered a second time";
        return false;
    }

    // The cards: every deck row of the adventurer once, none besides.
    std::map<int, RunCard> pool;
    // Gathers the cards of s by id from both deck and hands. A negative id is refused with the
    // same message as a repeated one.
    auto toPool = [&pool, &why](const RunCard& c) {
        if (c.id < 0 || !pool.emplace(c.id, c).second) {
            why = "the save holds card " + std::to_string(c.id) + " twice";
            return false;
        }
        return true;
    };
    for (const RunCard& c : s.deck)
        if (!toPool(c)) return false;
    for (const std::optional<RunCard>& held : s.player.hands)
        if (held && !toPool(*held)) return false;
    // Moves one card out of the pool, so a card named twice by the record fails the second time as
    // not being in the deck. The reference, level and count must match what s holds, which means s
    // needs the counts as they stood at capture. Only the priority comes from the record.
    auto take = [&pool, &why](const Card& c, RunCard& out) {
        auto found = pool.find(c.id);
        if (found == pool.end()) {
            why = "card " + std::to_string(c.id) + " is not in the adventurer's deck";
            return false;
        }
        const RunCard& saved = found->second;
        if (saved.refID != c.refID || saved.level != c.level || saved.count != c.count) {
            why = "card " + std::to_string(c.id) + " is not the card the save holds";
            return false;
        }
        out = saved;
        out.priority = c.priority;
        pool.erase(found);
        return true;
    };
    // The deck takes the order of the record's cards, whatever order s had them in.
    std::vector<RunCard> deckCards;
    for (const Card& c : deck) {
        RunCard card;
        if (!take(c, card)) return false;
        deckCards.push_back(std::move(card));
    }
    std::array<std::optional<RunCard>, 2> handCards;
    for (size_t hand = 0; hand < hands.size(); ++hand) {
        if (!hands[hand]) continue;
        RunCard card;
        if (!take(*hands[hand], card)) return false;
        handCards[hand] = std::move(card);
    }
    // Cards left in the pool are in the save but nowhere in the record; going on would drop them
    // from the run.
    if (!pool.empty()) {
        why =
            "the save's deck holds card " + std::to_string(pool.begin()->first) + ", which the run does not";
        return false;
    }

    // The worn gear is the gear the run started with; only the charges move.
    RunFighter player = s.player;
    player.hands = handCards;
    for (size_t at = 0; at < player.gear.size(); ++at) {
        std::optional<RunGear>& g = player.gear[at];
        // An empty place compares as -1, so gear missing on one side only is caught as well as a
        // different piece.
        if ((g ? g->id : -1) != gearIDs[at]) {
            why = "the gear worn in place " + std::to_string(at) + " is not the gear the run started with";
            return false;
        }
        int turn = gearTurns[at];
        if (!g) {
            if (turn != 0) {
                why = "an empty gear place holds a charge";
                return false;
            }
            continue;
        }
        // Gear with a turn skill may hold a charge from -1 to its turnMax, so with a turnMax of 4
        // the values -1 to 4 pass. Gear without one must hold 0.
        if (g->hasTurnSkill() ? turn < -1 || turn > g->turnMax : turn != 0) {
            why = "the charge of the gear in place " + std::to_string(at) + " is out of range";
            return false;
        }
        g->turn = turn;
    }
    // An offered revival needs a fallen adventurer, at 0 or down to -100000 hit points; in the
    // other phases at least 1 is needed. The upper bound is the total of the rebuilt player, with
    // the record's hands already in place.
    if (hp > player.getTotalHp() || (phase == REVIVAL ? hp > 0 || hp < -kMaxStat : hp < 1)) {
        why = "the adventurer has " + std::to_string(hp) + " hit points of " +
              std::to_string(player.getTotalHp());
        return false;
    }
    player.hp = hp;
    if (!effectsInRange(effects, "the adventurer", why)) return false;
    player.effects = effects;

    // The occupants.
    std::optional<RunOccupant> currentOccupant;
    std::optional<RunOccupant> nextOccupant;
    if (current) {
        RunOccupant o;
        // A room cleared and not yet paid holds its finished occupant.
        if (!restoreOccupant(*current, s, room, !paid, catalog, o, why)) return false;
        currentOccupant = std::move(o);
    }
    // The waiting occupant is checked for the room after this one and may not be done: a monster
    // needs hit points left and an event must not have sprung.
    if (next) {
        RunOccupant o;
        if (!restoreOccupant(*next, s, room + 1, false, catalog, o, why)) return false;
        nextOccupant = std::move(o);
    }
    // nextSerial is the first number not yet given out: when it is 7, serials 0 to 6 are valid. An
    // occupant at or above it could later share its serial with a new one.
    for (const std::optional<RunOccupant>* o : {&currentOccupant, &nextOccupant}) {
        if (*o && ((*o)->serial < 0 || (*o)->serial >= nextSerial)) {
            why = "an occupant's serial is out of range";
            return false;
        }
    }
    if (currentOccupant && nextOccupant && currentOccupant->serial == nextOccupant->serial) {
        why = "the two occupants share a serial";
        return false;
    }

    // The packs held for the run's end: the stage's first-clear pack, or the tower block's.
    std::vector<RunCatalog::Reward> offered;
    // Integer division picks the tower block: floors 10 to 14 all give 2. Outside the tower a pack
    // is on offer only when the stage has one and is not marked as cleared.
    if (place == RunState::TOWER) {
        if (const std::vector<RunCatalog::Reward>* block = catalog.findTowerRewards(floor / 5))
            offered = *block;
    } else if (s.clearPackID >= 0 && !s.stageCleared) {
        offered.push_back({RunCatalog::Reward::CARD_PACK, s.clearPackID});
    }
    // Packs may be held in the last room only. Each match is taken off the offer, so a pack
    // offered once cannot be held twice.
    for (const RunState::Pack& pack : packs) {
        auto found = std::find_if(offered.begin(), offered.end(), [&pack](const RunCatalog::Reward& r) {
            return r.kind == pack.kind && r.refID == pack.refID;
        });
        if (found == offered.end() || room != rooms) {
            why = "the run holds pack " + std::to_string(pack.refID) + ", which it was never given";
            return false;
        }
        offered.erase(found);
    }

    // All checks have passed, and from here nothing can refuse the record, so s is never left half
    // restored. The outcome is set to playing because capture takes no other kind of run.
    s.player = std::move(player);
    s.deck = std::move(deckCards);
    s.current = std::move(currentOccupant);
    s.next = std::move(nextOccupant);
    s.room = room;
    s.floor = floor;
    s.actionCount = actionCount;
    s.actions = actions;
    s.paid = paid;
    s.gold = gold;
    s.heldPacks = packs;
    s.revivalUsed = revivalUsed;
    s.nextSerial = nextSerial;
    s.outcome = RunState::PLAYING;
    return true;
}

// ---- Text -------------------------------------------------------------------------

std::string RunRecord::encodeText() const {
    std::ostringstream out;
    line(out, "version", {VERSION});
    line(out, "phase", {phase});
    line(out, "progress", {startFloor, actionCount, actions, paid ? 1 : 0, revivalUsed ? 1 : 0, nextSerial});
    // The random words are written straight to the stream because line takes signed numbers, and a
    // word of 2^63 or more would come out negative, which toWord refuses.
    out << "random " << random[0] << ' ' << random[1] << ' ' << random[2] << ' ' << random[3] << '\n';
    effectLines(out, "effect", effects);
    for (const Card& c : deck) line(out, "deck", {c.id, c.refID, c.level, c.count, c.priority});
    // An empty hand gets no line, so each line carries the hand's index for decodeText to tell
    // which one it fills.
    for (size_t hand = 0; hand < hands.size(); ++hand)
        if (const std::optional<Card>& c = hands[hand])
            line(out, "hand",
                 {static_cast<long long>(hand), c->id, c->refID, c->level, c->count, c->priority});
    // A place without gear is skipped only if its charge is 0 too. A stray charge is still
    // written, so that restoreInto can refuse it after a round trip.
    for (size_t at = 0; at < gearIDs.size(); ++at)
        if (gearIDs[at] >= 0 || gearTurns[at] != 0)
            line(out, "gear", {static_cast<long long>(at), gearIDs[at], gearTurns[at]});
    if (current) occupantLines(out, "current", *current);
    if (next) occupantLines(out, "next", *next);
    for (const RunState::Pack& pack : packs) line(out, "pack", {pack.kind, pack.refID});
    return out.str();
}

// Reads into a fresh record that first takes over the fields the text does not hold. Lines may
// come in any order, except that an occupant must precede its effects. This checks the form of the
// text; whether the values fit the run is left to restoreInto.
bool RunRecord::decodeText(const std::string& text, std::string& why) {
    RunRecord r;
    r.account = account;
    r.place = place;
    r.dungeonID = dungeonID;
    r.stageRefID = stageRefID;
    r.questID = questID;
    r.playableID = playableID;
    r.room = room;
    r.floor = floor;
    r.hp = hp;
    r.gold = gold;
    r.step = step;
    std::istringstream in(text);
    std::string row;
    int number = 0;
    bool versionSeen = false, phaseSeen = false, progressSeen = false, randomSeen = false;
    std::set<size_t> handsSeen, gearSeen;
    // Blank lines count towards the number, so it matches the line seen in a text editor.
    // Returning false lets callers report and leave in one statement.
    auto fail = [&why, &number](const std::string& what) {
        why = "line " + std::to_string(number) + ": " + what;
        return false;
    };
    while (std::getline(in, row)) {
        ++number;
        std::vector<std::string> words;
        std::istringstream split(row);
        for (std::string w; split >> w;) words.push_back(w);
        if (words.empty()) continue;
        const std::string& key = words[0];
        std::vector<int> v;
        if (key == "version") {
            // A repeated version line is refused just like a wrong one, as are repeated phase,
            // progress and random lines further down.
            if (versionSeen || !numbers(words, 1, 1, v) || v[0] != VERSION)
                return fail("not a version this game reads");
            versionSeen = true;
        } else if (key == "phase") {
            if (phaseSeen || !numbers(words, 1, 1, v) || v[0] < BETWEEN_ROOMS || v[0] > REVIVAL)
                return fail("no phase a run rests at");
            r.phase = static_cast<Phase>(v[0]);
            phaseSeen = true;
        } else if (key == "progress") {
            if (progressSeen || !numbers(words, 1, 6, v) || !isFlag(v[3]) || !isFlag(v[4]))
                return fail("progress wants six numbers");
            r.startFloor = v[0];
            r.actionCount = v[1];
            r.actions = v[2];
            r.paid = v[3] == 1;
            r.revivalUsed = v[4] == 1;
            r.nextSerial = v[5];
            progressSeen = true;
        } else if (key == "random") {
            if (randomSeen || words.size() != 5) return fail("random wants four words");
            for (size_t i = 0; i < 4; ++i)
                if (!toWord(words[i + 1], r.random[i])) return fail("random wants four words");
            randomSeen = true;
        } else if (key == "effect") {
            if (!numbers(words, 1, 3, v)) return fail("effect wants three numbers");
            r.effects.push_back({static_cast<EffectType>(v[0]), v[1], v[2]});
        } else if (key == "deck") {
            if (!numbers(words, 1, 5, v)) return fail("deck wants five numbers");
            r.deck.push_back({v[0], v[1], v[2], v[3], v[4]});
        } else if (key == "hand") {
            // The hand's index is tested before it is inserted, and insert reports a hand already
            // seen, so a second line cannot overwrite the first.
            if (!numbers(words, 1, 6, v) || (v[0] != 0 && v[0] != 1) || !handsSeen.insert(v[0]).second)
                return fail("hand wants the hand and five numbers");
            r.hands[static_cast<size_t>(v[0])] = Card{v[1], v[2], v[3], v[4], v[5]};
        } else if (key == "gear") {
            // The place is checked against both bounds before the cast to size_t, as a negative
            // number would turn into a huge index.
            if (!numbers(words, 1, 3, v) || v[0] < 0 || v[0] >= RunFighter::GEAR_PLACES ||
                !gearSeen.insert(static_cast<size_t>(v[0])).second)
                return fail("gear wants a place 0-5 and two numbers");
            r.gearIDs[static_cast<size_t>(v[0])] = v[1];
            r.gearTurns[static_cast<size_t>(v[0])] = v[2];
        } else if (key == "occupant") {
            if (words.size() < 3 || (words[1] != "current" && words[1] != "next"))
                return fail("occupant wants current or next");
            std::optional<Occupant>& slot = words[1] == "current" ? r.current : r.next;
            if (slot) return fail("a second occupant in one room");
            Occupant o;
            if (words[2] == "monster") {
                if (!numbers(words, 3, 6, v)) return fail("a monster wants six numbers");
                o.kind = RunOccupant::MONSTER;
                o.serial = v[0];
                o.refID = v[1];
                o.level = v[2];
                o.hp = v[3];
                o.handCounts = {{v[4], v[5]}};
            } else if (words[2] == "event") {
                if (!numbers(words, 3, 5, v) || !isFlag(v[3]) || !isFlag(v[4]))
                    return fail("an event wants five numbers");
                o.kind = RunOccupant::EVENT;
                o.serial = v[0];
                o.refID = v[1];
                o.eventStat = v[2];
                o.overcome = v[3] == 1;
                o.sprung = v[4] == 1;
            } else {
                return fail("an occupant is a monster or an event");
            }
            slot = std::move(o);
        } else if (key == "current-effect" || key == "next-effect") {
            std::optional<Occupant>& slot = key[0] == 'c' ? r.current : r.next;
            // The slot is filled only by an earlier occupant line, so an effect placed before its
            // monster, or belonging to an event, is refused.
            if (!slot || slot->kind != RunOccupant::MONSTER || !numbers(words, 1, 3, v))
                return fail("an effect of no monster");
            slot->effects.push_back({static_cast<EffectType>(v[0]), v[1], v[2]});
        } else if (key == "pack") {
            // The range check makes the cast to Kind valid, and relies on CARD_PACK and GEAR_PACK
            // being the lowest and highest kinds.
            if (!numbers(words, 1, 2, v) || v[0] < RunCatalog::Reward::CARD_PACK ||
                v[0] > RunCatalog::Reward::GEAR_PACK)
                return fail("pack wants a kind and a pack");
            r.packs.push_back({static_cast<RunCatalog::Reward::Kind>(v[0]), v[1]});
        } else {
            // An unknown key fails the whole text instead of being skipped, so a new kind of line
            // cannot be read by code that does not know it.
            return fail("unknown '" + key + "'");
        }
    }
    // These four lines are required. Effects, cards, gear, occupants and packs may be absent,
    // since encodeText writes none when there is nothing to store.
    if (!versionSeen || !phaseSeen || !progressSeen || !randomSeen) {
        why = "the text lacks its version, phase, progress or random source";
        return false;
    }
    *this = std::move(r);
    return true;
}
