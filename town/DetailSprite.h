#pragma once

#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Rect.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "engine/Vec2.h"

class Card;
class CustomSprite;
class Gear;
class SkillActive;

// The detail face of one card or gear: its detail panel with the item's art,
// its name and the body text composed from the item's data (DetailText). It
// keeps a copy of the item, so that showing it never changes the item
// itself, and it is built once and never refreshes. In a dungeon the face of
// a gear with an active turn skill carries the "Use" button that fires the
// skill of the worn gear.
class DetailSprite : public eng::Sprite {
public:
    static constexpr int KIND_CARD = 0;
    static constexpr int KIND_GEAR = 1;

    // A face of the item for kind 0 (a Card) or 1 (a Gear); empty when the
    // item is not of that kind or a picture cannot be built.
    static eng::RefPtr<DetailSprite> create(CustomSprite* item, int kind);
    ~DetailSprite() override;

    bool initDetailCard();
    bool initDetailGear();

    int getKind() const { return kind_; }
    CustomSprite* getItem() const { return item_.get(); }
    eng::Label* getBodyLabel() const { return body_.get(); }
    eng::Label* getNameLabel() const { return name_.get(); }
    eng::Button* getUseButton() const { return useButton_.get(); }
    eng::Sprite* getHandIcon() const { return handIcon_.get(); }
    eng::Sprite* getThrowIcon() const { return throwIcon_.get(); }
    eng::Sprite* getDamageIcon() const { return damageIcon_.get(); }

    // Layout of the card face: the damage badge for a panel W wide, and the
    // top-left corner of the throw icon below f hand lines under a body top.
    static eng::Vec2 damageBadgePosition(float panelWidth);
    static eng::Vec2 throwIconCorner(float bodyTop, int handLines);
    // Places on a detail panel of the size: the name's left middle on the
    // plate along the top, the top of the body text in the field under it,
    // and the middle of the art window at the right (a gear's window stands
    // in the top corner, a card's halfway up).
    static eng::Vec2 namePlace(const eng::Size& panel);
    static float bodyTop(const eng::Size& panel);
    static eng::Vec2 artPlace(const eng::Size& panel, int kind);
    // The scale that fits content into box (1 when it fits already).
    static float fitScale(const eng::Size& content, const eng::Size& box);
    // The text field of a detail panel of the size whose art sits at artX.
    static eng::Rect textField(const eng::Size& panel, float artX);

    // "Use": finds the worn gear with the face's id on the selected
    // adventurer (the face's own copy in the guided battle) and, when its
    // skill is charged, spends the charge, fires the skill and closes the pop-up.
    void useSkill();

private:
    DetailSprite() = default;
    bool initWithItem(CustomSprite* item, int kind);
    Gear* findWornGear() const;
    // Shrinks the body and the name to the panel's text field when they would run out of it.
    void fitBody();
    // Hands the skill to the battle scene that runs it; false when there is
    // none to run it on (then nothing is spent).
    bool fireActiveSkill(SkillActive* skill, Gear* gear);

    eng::RefPtr<CustomSprite> item_;
    int kind_ = -1;
    eng::RefPtr<eng::Label> name_;
    eng::RefPtr<eng::Label> body_;
    eng::RefPtr<eng::Button> useButton_;
    eng::RefPtr<eng::Sprite> handIcon_;
    eng::RefPtr<eng::Sprite> throwIcon_;
    eng::RefPtr<eng::Sprite> damageIcon_;
};
