#pragma once

#include "engine/Rect.h"
#include "engine/Sprite.h"
#include "engine/Vec2.h"

#include <string>

// The sprite base of everything the player collects: cards, card packs,
// gear, gear packs and gold. It remembers where the item sits in its home
// layout (the origin location), so that a screen can send a dragged item
// back, and it says which kind of collectible it is through getDetailType(),
// so that reward and detail screens tell the kinds apart without a type test:
// card 0, card pack 1, gear 2, gear pack 3, gold 4, a plain custom sprite 5.
class CustomSprite : public eng::Sprite {
public:
    static eng::RefPtr<CustomSprite> create();
    static eng::RefPtr<CustomSprite> create(const std::string& file);
    static eng::RefPtr<CustomSprite> create(const std::string& file, const eng::Rect& rect);

    CustomSprite() = default;
    ~CustomSprite() override;

    virtual int getDetailType() const { return 5; }

    void setOriginLocation(const eng::Vec2& location) { originLocation_ = location; }
    const eng::Vec2& getOriginLocation() const { return originLocation_; }

    // Removes every child of node, deepest first.
    static void releaseChildren(eng::Node* node);

private:
    eng::Vec2 originLocation_;
};
