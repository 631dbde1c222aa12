/*
 * Plays a run's rules on one character and one opponent or event taken straight from the game's
 * objects. The constructors snapshot both into state_, and context_ joins that state with the
 * random source, the events and the pending writes. Cards are tied to their objects by key, which
 * is the card's index in cards_; as entries are only added there, a key stays valid. commit
 * carries the results back to the objects and, when asked, passes the pending writes on to the
 * save.
 */
#include "battle/RunSolo.h"

#include "battle/DungeonEvent.h"
#include "battle/Monster.h"
#include "battle/RegionClass.h"
#include "battle/RunSnapshot.h"
#include "cards/Card.h"
#include "cards/Character.h"
#include "db/SaveWriter.h"

#include <algorithm>

RunSolo::RunSolo(Character* player, DungeonClass* occupant)
    : player_(player),
      occupant_(occupant),
      random_(RunRandom::engine()),
      context_{state_, random_, events_, writes_} {
    // Has to come before the occupant is set, because take ends by resetting state_.current.
    take(player);
    if (auto* monster = dynamic_cast<Monster*>(occupant)) {
        monster_ = monster;
        state_.current = RunSnapshot::monster(monster);
    } else if (auto* event = dynamic_cast<DungeonEvent*>(occupant)) {
        state_.current = RunSnapshot::event(event);
    }
}

// Takes any character as the opponent. One that is not a Monster gets an occupant built here from
// its fighter values alone, with level, gold tier and image left at their defaults.
RunSolo::RunSolo(Character* player, Character* monster)
    : player_(player),
      monster_(monster),
      random_(RunRandom::engine()),
      context_{state_, random_, events_, writes_} {
    take(player);
    if (auto* room = dynamic_cast<Monster*>(monster)) {
        occupant_ = room;
        state_.current = RunSnapshot::monster(room);
    } else if (monster) {
        RunOccupant o;
        o.kind = RunOccupant::MONSTER;
        o.fighter = RunSnapshot::fighter(monster);
        state_.current = o;
    }
}

// Keys are handed out in order: a deck of three gets 0, 1 and 2, then the left hand 3 and the
// right hand 4. With an empty left hand the right one gets 3. Null deck entries take no key.
void RunSolo::take(Character* player) {
    if (!player) return;
    auto key = [this](Card* card) {
        cards_.push_back(eng::refOf(card));
        return static_cast<int>(cards_.size()) - 1;
    };
    if (auto* region = dynamic_cast<RegionClass*>(player)) {
        for (const eng::RefPtr<Card>& card : region->getDeck()) {
            if (!card) continue;
            int k = key(card.get());
            ownDeck_.push_back(k);
            state_.deck.push_back(RunSnapshot::card(card.get(), k));
        }
    }
    int left = player->getLeftHand() ? key(player->getLeftHand()) : -1;
    int right = player->getRightHand() ? key(player->getRightHand()) : -1;
    // The player's own cards, deck and hands together. addCard does not add to this list, which is
    // how commit tells a borrowed card from an owned one.
    owned_ = ownDeck_;
    if (left >= 0) owned_.push_back(left);
    if (right >= 0) owned_.push_back(right);
    state_.player = RunSnapshot::fighter(player, left, right);
    state_.current.reset();
}

// A card already known returns its existing key and is not put into the run's deck a second time.
int RunSolo::addCard(Card* card) {
    for (size_t i = 0; i < cards_.size(); ++i)
        if (cards_[i].get() == card) return static_cast<int>(i);
    cards_.push_back(eng::refOf(card));
    int k = static_cast<int>(cards_.size()) - 1;
    state_.deck.push_back(RunSnapshot::card(card, k));
    return k;
}

// Keys out of range, such as the -1 of an empty hand, give nullptr, so callers test the result.
Card* RunSolo::cardOf(int key) const {
    return key >= 0 && key < static_cast<int>(cards_.size()) ? cards_[static_cast<size_t>(key)].get()
                                                             : nullptr;
}

namespace {

// The effects are cleared and built anew from the run's list, so those that ran out disappear.
// create takes stat, turn, type here, another order than RunSnapshot uses to fill a RunEffect.
void putFighter(Character* c, const RunFighter& f) {
    c->setHp(f.hp);
    c->clearStatusEffects();
    for (const RunEffect& e : f.effects) c->addStatusEffect(StatusEffect::create(e.stat, e.turn, e.type));
}

}  // namespace

// The order matters: counts from the events come first, then the counts of cards still in the run,
// which override them. The writes go out last, when the card objects they refer to hold their
// final counts.
void RunSolo::commit(bool store) {
    // A card gone from the run (used up, broken) keeps the count it ended with.
    for (const RunEvent& e : events_)
        if ((e.kind == RunEvent::THROWN || e.kind == RunEvent::TOOL_USED) && cardOf(e.card))
            cardOf(e.card)->setCount(e.count);
    if (player_) {
        putFighter(player_, state_.player);
        std::vector<const RunCard*> all;
        for (const RunCard& c : state_.deck) all.push_back(&c);
        for (const std::optional<RunCard>& c : state_.player.hands)
            if (c) all.push_back(&*c);
        for (const RunCard* c : all)
            if (Card* card = cardOf(c->key)) card->setCount(c->count);
        const RunCard* left = state_.player.hand(RunFighter::LEFT);
        const RunCard* right = state_.player.hand(RunFighter::RIGHT);
        player_->setLeftHand(eng::refOf(left ? cardOf(left->key) : nullptr));
        player_->setRightHand(eng::refOf(right ? cardOf(right->key) : nullptr));
        if (auto* region = dynamic_cast<RegionClass*>(player_)) {
            // The deck holds its cards (and the hands' that went back) in
            // the run's order; a card used from outside it does not join it.
            std::vector<eng::RefPtr<Card>>& deck = region->getDeck();
            // Clearing the deck does not destroy its cards, since cards_ still holds a reference
            // to each.
            deck.clear();
            // With owned keys 0 to 4 and a run deck of 0, 2 and 5, cards 0 and 2 go back and 5 is
            // left out.
            for (const RunCard& c : state_.deck)
                if (std::find(owned_.begin(), owned_.end(), c.key) != owned_.end())
                    if (Card* card = cardOf(c.key)) deck.push_back(eng::refOf(card));
        }
    }
    if (state_.current) {
        const RunOccupant& o = *state_.current;
        if (monster_ && o.isMonster()) {
            putFighter(monster_, o.fighter);
            // The monster's hands keep their card objects; a count is copied only where both the
            // object and the run still have a card in that hand.
            if (Card* left = monster_->getLeftHand(); left && o.fighter.hand(RunFighter::LEFT))
                left->setCount(o.fighter.hand(RunFighter::LEFT)->count);
            if (Card* right = monster_->getRightHand(); right && o.fighter.hand(RunFighter::RIGHT))
                right->setCount(o.fighter.hand(RunFighter::RIGHT)->count);
        } else if (auto* event = dynamic_cast<DungeonEvent*>(occupant_)) {
            event->setOvercome(o.overcome);
            event->setClear(o.sprung);
        }
    }
    // The objects are already updated at this point; the pending writes are thrown away so that a
    // later commit that does store cannot send them.
    if (!store) {
        writes_.clear();
        return;
    }
    SaveWriter* save = SaveWriter::getCurrent();
    for (const RunWrite& w : writes_) {
        // An update needs the card object for its values, while a deletion needs only the row's id
        // and so works without one.
        if (w.op == RunWrite::UPDATE) {
            if (Card* card = cardOf(w.card)) save->update(card, DECK, w.id);
        } else {
            save->delete_row(DECK, w.id);
        }
    }
    // Emptied so that the next commit does not send the same writes again.
    writes_.clear();
}
