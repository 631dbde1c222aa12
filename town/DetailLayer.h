#pragma once

#include "engine/Button.h"
#include "engine/ModalLayer.h"
#include "engine/RefPtr.h"

#include <string>

class Card;
class CustomSprite;
class DetailSprite;

// The full-screen pop-up that explains one card or gear: the detail face in
// the middle of a dimmed screen, a close button and, in town, one action on
// the item itself: "Repair" for an owned weapon card (the repair ad),
// "Disassembling" for an owned gear (the disassembly confirmation). Town
// callers open it with tag 21007 at z 30; the battle opens it as its own
// overlay. Its buttons act on release and only while it runs no action.
class DetailLayer : public eng::ModalLayer {
public:
    static constexpr int TOWN_TAG = 21007;
    static constexpr int Z_ORDER = 30;
    static constexpr float FADE_SECONDS = 0.3f;

    // A pop-up for the item of kind 0 (card) or 1 (gear). A face that cannot
    // be built leaves the pop-up with only its background and buttons.
    static eng::RefPtr<DetailLayer> create(CustomSprite* item, int kind);
    // Creates the pop-up and opens it on the parent: at (0, 0), transparent,
    // z 30 and the tag, fading in over 0.3 s. Null when it cannot be built.
    static DetailLayer* showOn(eng::Node* parent, CustomSprite* item, int kind, int tag = TOWN_TAG);
    ~DetailLayer() override;

    CustomSprite* getItem() const { return item_.get(); }
    int getKind() const { return kind_; }
    DetailSprite* getFace() const { return face_.get(); }
    eng::Button* getCloseButton() const { return closeButton_.get(); }
    // "Repair" or "Disassembling"; null when the pop-up offers no action.
    eng::Button* getActionButton() const { return actionButton_.get(); }

    // Fades out over the seconds and removes itself.
    void closeLayer(float seconds = FADE_SECONDS);
    // "Repair": an intact weapon answers so; a worn one goes to the repair ad.
    void repair();
    // "Disassembling": opens the confirmation for the gear on the pop-up's parent and closes.
    void disassemble();
    // A message rising and fading out over the pop-up ("It's an intact weapon.").
    void showMessage(const std::string& text);

    void cleanup() override;

    // Shrinks a button's title that would run over its picture's edges.
    static void fitButtonTitle(eng::Button* button);

private:
    DetailLayer() = default;
    bool initWithItem(CustomSprite* item, int kind);
    eng::RefPtr<eng::Button> makeButton(const std::string& picture, const std::string& title,
                                        const eng::Color3B& colour, float x);
    bool isTouchable() const { return getNumberOfRunningActions() == 0; }
    // Where a worn weapon card goes to be repaired: the rewarded repair ad
    // plays and its reward mends the card. There is no ad service in the game
    // yet, so this does nothing and the pop-up stays open.
    void startRepairAd(Card* card);

    eng::RefPtr<CustomSprite> item_;
    int kind_ = -1;
    eng::RefPtr<DetailSprite> face_;
    eng::RefPtr<eng::Button> closeButton_;
    eng::RefPtr<eng::Button> actionButton_;
};
