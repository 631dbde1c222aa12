/*
 * Keeps a run model and the scene's objects in agreement through two tables: cards by key and
 * occupants' pictures by serial. Starting a run fills the card table and creates the model; from
 * then on push overwrites the objects from the model and pull overwrites the model from the
 * objects, so the side changed last has to be copied before the other direction is used. Pending
 * row writes go out in one transaction with the run's record, except at the end of a run, where
 * they are held back for a transaction the caller owns.
 */
#include "battle/RunView.h"

#include "battle/DungeonClass.h"
#include "battle/DungeonEvent.h"
#include "battle/Monster.h"
#include "battle/RegionClass.h"
#include "battle/RunSnapshot.h"
#include "battle/RunStore.h"
#include "cards/Card.h"
#include "db/DatabaseManager.h"
#include "db/SaveTransaction.h"
#include "db/SaveWriter.h"
#include "gear/Gear.h"

#include "engine/Log.h"

#include <algorithm>

RunView::RunView() = default;
RunView::~RunView() = default;

void RunView::begin(RegionClass* player, RunState state, RunRandom random) {
    player_ = player;
    cards_.clear();
    occupants_.clear();
    if (!player) return;
    // A key is the card's index in cards_, so the table may only grow while a run lasts; removing
    // an entry would shift the keys of the cards after it.
    auto keyFor = [this](Card* card) {
        cards_.push_back(eng::refOf(card));
        return static_cast<int>(cards_.size()) - 1;
    };
    state.deck.clear();
    for (const eng::RefPtr<Card>& card : player->getDeck())
        if (card) state.deck.push_back(RunSnapshot::card(card.get(), keyFor(card.get())));
    // With four deck cards and both hands full, the deck has keys 0 to 3, the left hand gets 4,
    // the right hand 5, and nextCardKey becomes 6. An empty hand is passed on as -1 and uses up no
    // key.
    int left = player->getLeftHand() ? keyFor(player->getLeftHand()) : -1;
    int right = player->getRightHand() ? keyFor(player->getRightHand()) : -1;
    state.player = RunSnapshot::fighter(player, left, right);
    state.playerID = player->getID();
    state.nextCardKey = static_cast<int>(cards_.size());
    run_ = std::make_unique<DungeonRun>(state, &catalog_, random);
}

// ---- Pictures ---------------------------------------------------------------------------

Card* RunView::cardOf(int key) const {
    return key >= 0 && key < static_cast<int>(cards_.size()) ? cards_[static_cast<size_t>(key)].get()
                                                             : nullptr;
}

int RunView::keyOf(const Card* card) const {
    for (size_t i = 0; i < cards_.size(); ++i)
        if (cards_[i].get() == card) return static_cast<int>(i);
    return -1;
}

eng::RefPtr<DungeonClass> RunView::spriteOf(int serial) const {
    auto found = occupants_.find(serial);
    return found == occupants_.end() ? nullptr : found->second;
}

DungeonClass* RunView::currentSprite() const {
    if (!run_ || !run_->getState().current) return nullptr;
    return spriteOf(run_->getState().current->serial).get();
}

DungeonClass* RunView::nextSprite() const {
    if (!run_ || !run_->getState().next) return nullptr;
    return spriteOf(run_->getState().next->serial).get();
}

void RunView::bind(int serial, const eng::RefPtr<DungeonClass>& sprite) {
    occupants_[serial] = sprite;
}

eng::RefPtr<DungeonClass> RunView::spriteFor(const RunOccupant& occupant, const std::string& background) {
    // The serial decides whether a picture exists already; when it does, the background given is
    // ignored.
    if (eng::RefPtr<DungeonClass> known = spriteOf(occupant.serial)) return known;
    eng::RefPtr<DungeonClass> sprite;
    if (occupant.isMonster()) {
        const RunFighter& f = occupant.fighter;
        eng::RefPtr<Monster> monster = Monster::createMonster(
            -1, f.refID, f.name, f.atk, f.mgc, f.baseHp, f.def, f.mrg, f.spd, occupant.goldTier,
            static_cast<ClassType>(f.classType), occupant.imagePath, occupant.level, background, f.hp);
        if (monster) {
            monster->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            sprite = monster;
        }
    } else {
        eng::RefPtr<DungeonEvent> event =
            DungeonEvent::create(-1, occupant.eventRefID, occupant.eventName, occupant.eventType,
                                 occupant.eventStat, occupant.toolKey);
        event->setBackgroundPath(background);
        if (event->selfConstruct()) {
            sprite = event;
        } else {
            eng::log("아...... 할 말을 잊었습니다.");
        }
    }
    // A picture that could not be built is not bound, so a later request for the same serial tries
    // again instead of finding an empty entry.
    if (sprite) bind(occupant.serial, sprite);
    return sprite;
}

void RunView::adoptNext(const eng::RefPtr<DungeonClass>& sprite) {
    if (!run_) return;
    if (!sprite) {
        run_->editState().next.reset();
        return;
    }
    RunOccupant occupant;
    if (auto* monster = dynamic_cast<Monster*>(sprite.get())) occupant = RunSnapshot::monster(monster);
    if (auto* event = dynamic_cast<DungeonEvent*>(sprite.get())) occupant = RunSnapshot::event(event);
    // The run takes the occupant first, because the binding uses the serial read back from the
    // run's own copy, not the one in the local snapshot.
    run_->setNextOccupant(occupant);
    bind(run_->getState().next->serial, sprite);
}

RunOccupant RunView::adoptScripted(const eng::RefPtr<DungeonClass>& sprite) {
    RunOccupant occupant;
    if (auto* monster = dynamic_cast<Monster*>(sprite.get())) occupant = RunSnapshot::monster(monster);
    if (auto* event = dynamic_cast<DungeonEvent*>(sprite.get())) occupant = RunSnapshot::event(event);
    // Without a run there is no serial to hand out, so the snapshot goes back unbound.
    if (!run_) return occupant;
    // With nextSerial at 5 this occupant gets 5 and the counter moves to 6, which keeps scripted
    // pictures apart in the table.
    occupant.serial = run_->editState().nextSerial++;
    bind(occupant.serial, sprite);
    return occupant;
}

// ---- In step -----------------------------------------------------------------------------------

namespace {

void putEffects(Character* c, const std::vector<RunEffect>& effects) {
    // The old effects go first, so that those the run has ended disappear and repeated pushes do
    // not pile up copies.
    c->clearStatusEffects();
    for (const RunEffect& e : effects) c->addStatusEffect(StatusEffect::create(e.stat, e.turn, e.type));
}

// Copies counts only, and only for a hand filled on both sides; it does not exchange the cards
// themselves.
void putHandCounts(Character* c, const RunFighter& f) {
    if (Card* left = c->getLeftHand(); left && f.hand(RunFighter::LEFT))
        left->setCount(f.hand(RunFighter::LEFT)->count);
    if (Card* right = c->getRightHand(); right && f.hand(RunFighter::RIGHT))
        right->setCount(f.hand(RunFighter::RIGHT)->count);
}

void putOccupant(DungeonClass* sprite, const RunOccupant& o) {
    if (!sprite) return;
    if (auto* monster = dynamic_cast<Monster*>(sprite)) {
        monster->setHp(o.fighter.hp);
        putEffects(monster, o.fighter.effects);
        putHandCounts(monster, o.fighter);
    } else if (auto* event = dynamic_cast<DungeonEvent*>(sprite)) {
        event->setOvercome(o.overcome);
        event->setClear(o.sprung);
    }
}

void takeOccupant(DungeonClass* sprite, RunOccupant& o) {
    if (!sprite) return;
    if (auto* monster = dynamic_cast<Monster*>(sprite)) {
        // The snapshot replaces the whole occupant, so the serial is carried across it; the
        // picture is looked up by that number.
        int serial = o.serial;
        o = RunSnapshot::monster(monster);
        o.serial = serial;
    } else if (auto* event = dynamic_cast<DungeonEvent*>(sprite)) {
        o.overcome = event->isOvercome();
        o.sprung = event->isClear();
        o.eventStat = event->getStat();
    }
}

}  // namespace

void RunView::push() {
    if (!run_ || !player_) return;
    const RunState& s = run_->getState();
    player_->setHp(s.player.hp);
    putEffects(player_, s.player.effects);
    auto card = [this](const RunCard& c) {
        Card* shown = cardOf(c.key);
        // A key with no card in the table gives null: such a hand is emptied, and such a deck card
        // is left out.
        if (!shown) return shown;
        shown->setCount(c.count);
        shown->setPriority(c.priority);
        shown->setLevel(c.level);
        return shown;
    };
    const RunCard* left = s.player.hand(RunFighter::LEFT);
    const RunCard* right = s.player.hand(RunFighter::RIGHT);
    player_->setLeftHand(eng::refOf(left ? card(*left) : nullptr));
    player_->setRightHand(eng::refOf(right ? card(*right) : nullptr));
    std::vector<eng::RefPtr<Card>>& deck = player_->getDeck();
    // The table holds its own reference to each card, so emptying the deck cannot destroy one that
    // is about to be put back.
    deck.clear();
    for (const RunCard& c : s.deck)
        if (Card* shown = card(c)) deck.push_back(eng::refOf(shown));
    for (int place = 0; place < RunFighter::GEAR_PLACES; ++place) {
        const std::optional<RunGear>& g = s.player.gear[static_cast<size_t>(place)];
        auto* worn = const_cast<Gear*>(RunSnapshot::gearAt(player_, place));
        // Only the turn skill's charge is copied, and only where the run and the adventurer both
        // have gear in that place; push never changes what is worn.
        if (g && worn && worn->getTurnSkill()) worn->getTurnSkill()->setTurn(g->turn);
    }
    if (s.current) putOccupant(currentSprite(), *s.current);
    if (s.next) putOccupant(nextSprite(), *s.next);
}

void RunView::pull() {
    if (!run_ || !player_) return;
    RunState& s = run_->editState();
    auto keyed = [this](Card* card) {
        int key = keyOf(card);
        // A card placed on the adventurer by hand is not in the table yet. It gets the next index,
        // and later pulls find it again under the same key.
        if (key < 0) {
            cards_.push_back(eng::refOf(card));
            key = static_cast<int>(cards_.size()) - 1;
        }
        return key;
    };
    std::vector<RunCard> deck;
    for (const eng::RefPtr<Card>& card : player_->getDeck())
        if (card) deck.push_back(RunSnapshot::card(card.get(), keyed(card.get())));
    int left = player_->getLeftHand() ? keyed(player_->getLeftHand()) : -1;
    int right = player_->getRightHand() ? keyed(player_->getRightHand()) : -1;
    s.deck = std::move(deck);
    s.player = RunSnapshot::fighter(player_, left, right);
    // The counter never goes back, since the run may have used higher keys: at 9 with 7 cards in
    // the table it stays 9, while with 11 cards it rises to 11.
    s.nextCardKey = std::max(s.nextCardKey, static_cast<int>(cards_.size()));
    if (s.current) takeOccupant(currentSprite(), *s.current);
    if (s.next) takeOccupant(nextSprite(), *s.next);
}

void RunView::store(const char* action) {
    if (!run_) return;
    std::vector<RunWrite> writes = run_->takeWrites();
    RunRecord resting;
    // An ended run counts as something to record although there is no state to save, because its
    // stored row has to be deleted. The captured record serves only as a test here; writeRecord
    // captures it again inside the transaction.
    bool record = kept_ && (run_->isOver() || capture(resting));
    if (writes.empty() && !record) return;
    SaveTransaction unit(action);
    writeRows(writes, action);
    if (record) writeRecord();
    if (!unit.commit()) eng::log("%s: the cards' rows could not be kept; the run goes on as played", action);
}

void RunView::writeRows(const std::vector<RunWrite>& writes, const char* action) {
    if (writes.empty()) return;
    SaveWriter* save = SaveWriter::getCurrent();
    if (!save) {
        eng::log("%s: no save to write the cards' rows to", action);
        return;
    }
    for (const RunWrite& w : writes) {
        Card* card = cardOf(w.card);
        // An update passes the live card to the writer, so push has to bring its count, priority
        // and level up to date first, and a key without a card is skipped. A deletion needs only
        // the row's id.
        if (w.op == RunWrite::UPDATE) {
            if (card) save->update(card, DECK, w.id);
        } else {
            save->delete_row(DECK, w.id);
        }
    }
}

// ---- The run in the save -------------------------------------------------------------

void RunView::keepInSave(const RunRecord& stamp) {
    kept_ = true;
    stamp_ = stamp;
}

bool RunView::capture(RunRecord& out) const {
    if (!run_) return false;
    const RunState& s = run_->getState();
    RunRecord::Phase phase = RunRecord::BETWEEN_ROOMS;
    switch (run_->getPhase()) {
        case DungeonRun::BETWEEN_ROOMS:
            phase = RunRecord::BETWEEN_ROOMS;
            break;
        case DungeonRun::IN_ROOM:
            // Down without a revival to offer: the run's end follows at once.
            if (s.player.isDead() || !s.current) return false;
            phase = RunRecord::IN_ROOM;
            break;
        case DungeonRun::REVIVAL:
            phase = RunRecord::REVIVAL;
            break;
        default:
            return false;  // between two rests: the last one stands
    }
    // The stamp goes in first, to supply the account and quest that the run state lacks; the
    // record's own capture then works on top of it.
    out = stamp_;
    return RunRecord::capture(s, run_->getRandom(), phase, out);
}

void RunView::writeRecord() {
    if (!kept_ || !run_) return;
    DatabaseManager* db = DatabaseManager::getInstance();
    if (run_->isOver()) {
        RunStore::clear(db);
        return;
    }
    RunRecord record;
    if (!capture(record)) return;
    // The counter lives in the stamp, so it outlasts this record: after step 7 the next save
    // carries 8. It moves on only when a resting run is really about to be saved.
    record.step = ++stamp_.step;
    RunStore::save(db, record);
}

bool RunView::takeUp(const RunRecord& record, std::string& why) {
    if (!run_) {
        why = "there is no run to take it up";
        return false;
    }
    // The record is restored into a copy, and the run is replaced only when that succeeds. The
    // replacement is a new object, so references obtained earlier from run() must not be used
    // afterwards.
    RunState state = run_->getState();
    if (!record.restoreInto(state, catalog_, why)) return false;
    run_ = std::make_unique<DungeonRun>(state, &catalog_, RunRandom::restored(record.random));
    stamp_.step = record.step;
    return true;
}

void RunView::holdEnd() {
    if (!run_) return;
    std::vector<RunWrite> writes = run_->takeWrites();
    // Appended rather than assigned, because rows held by an earlier call may still be waiting to
    // be written.
    endWrites_.insert(endWrites_.end(), writes.begin(), writes.end());
}

void RunView::writeEnd() {
    // Picks up what the run changed since the last hold. The held rows are not cleared after
    // writing, so a settlement that was rolled back can call this again and write the same rows
    // once more.
    holdEnd();
    writeRows(endWrites_, "Run end");
    if (kept_ && run_ && run_->isOver()) RunStore::clear(DatabaseManager::getInstance());
}
