#pragma once

#include "engine/ModalLayer.h"

#include <string>
#include <vector>

class Card;

// The deck at a glance in battle: a tap on the deck pile lists the cards
// still to come, in the order they will be dealt, over the room (each with
// its count), and a tap anywhere closes the list. It takes every touch
// while open and changes nothing of the run.
class DeckListLayer : public eng::ModalLayer {
public:
    static constexpr int TAG = 30007;
    static constexpr float FADE_SECONDS = 0.2f;

    // The cards after the row, in their order; empty when a picture is missing.
    static eng::RefPtr<DeckListLayer> create(const std::vector<Card*>& coming);
    // The list's lines: a title with the number of cards, then "N. name" and the count.
    static std::vector<std::string> lines(const std::vector<Card*>& coming);
    const std::vector<std::string>& getLines() const { return lines_; }

protected:
    void onModalTouchEnded(eng::Touch* touch) override;

private:
    DeckListLayer() = default;
    bool initWith(const std::vector<Card*>& coming);

    std::vector<std::string> lines_;
};
