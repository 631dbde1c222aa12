#pragma once

#include "battle/ExchangeResolver.h"
#include "battle/RunEvent.h"
#include "battle/RunRandom.h"
#include "battle/RunState.h"

#include "engine/RefPtr.h"

#include <vector>

class Card;
class Character;
class DungeonClass;

// One move of a run's rules on the game's own fighters where no battle's run
// holds them (a gallery page, a fighter set up on its own): the adventurer
// (with its deck when it is one) and the room's occupant are taken as plain
// values, the caller has the resolver make the move, and commit puts the
// result back on the objects (hit points, effects, hands, the deck's order,
// counts, an event's state) and writes the changed card rows at once. The
// draws come from the game's generator.
class RunSolo {
public:
    RunSolo(Character* player, DungeonClass* occupant);
    // A monster that is no room occupant (a fighter of a test or a gallery).
    RunSolo(Character* player, Character* monster);
    // A card of the deck to use, which the adventurer does not hold (it joins the deck for the move).
    int addCard(Card* card);

    ExchangeResolver::Context& context() { return context_; }
    RunState& getState() { return state_; }
    const RunEvents& getEvents() const { return events_; }
    // Puts the result on the objects and, with store, writes the changed rows.
    void commit(bool store = true);
    Card* cardOf(int key) const;

private:
    void take(Character* player);

    Character* player_;
    Character* monster_ = nullptr;
    DungeonClass* occupant_ = nullptr;
    std::vector<eng::RefPtr<Card>> cards_;
    std::vector<int> ownDeck_;  // the keys of the adventurer's own deck, in order
    std::vector<int> owned_;    // and of its hands
    RunState state_;
    RunRandom random_;
    RunEvents events_;
    std::vector<RunWrite> writes_;
    ExchangeResolver::Context context_;
};
