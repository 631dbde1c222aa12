#pragma once

#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/ModalLayer.h"
#include "engine/RefPtr.h"

class Gear;

// The confirmation before a gear is destroyed for dust: a copy of the gear,
// the question, cancel and confirm, and the account's dust. Confirming spins
// the copy away, destroys the gear wherever the account holds it (the bag or
// an adventurer's slot) and pays 10 dust with the deletion, both in one
// transaction, then flies a dust token to the dust display and removes
// itself. It opens from the gear's detail view with tag 54000.
class DisassemblyLayer : public eng::ModalLayer {
public:
    static constexpr int TAG = 54000;
    static constexpr int CANCEL_TAG = 69;
    static constexpr int CONFIRM_TAG = 74;
    static constexpr int DUST_LABEL_TAG = 5882;

    // The confirmation for an item of kind 1 (gear); empty for any other kind
    // or when a picture is missing.
    static eng::RefPtr<DisassemblyLayer> create(Gear* item, int kind);
    // Creates it for the gear and opens it on the parent: lower-left at
    // (0, 0), transparent, tag 54000, fading in over 0.3 s.
    static DisassemblyLayer* showOn(eng::Node* parent, Gear* gear);
    ~DisassemblyLayer() override;

    void disassembly();  // confirm: disables both buttons and starts the spin
    void createDust();   // destroys the gear and pays; the token flies on success
    void updateDust();   // the dust label shows the account's dust
    void removeSelf();   // fades out over 0.3 s and removes itself

    Gear* getItem() const { return item_.get(); }
    int getGearID() const { return gearID_; }
    int getKind() const { return kind_; }
    // Whether the last createDust destroyed the gear and paid.
    bool isPaid() const { return paid_; }

    void cleanup() override;

private:
    DisassemblyLayer() = default;
    bool initWithItem(Gear* item, int kind);
    bool isTouchable() const { return getNumberOfRunningActions() == 0; }
    float dustY() const;

    eng::RefPtr<Gear> item_;
    int gearID_ = -1;
    int kind_ = 1;
    bool paid_ = false;
    eng::RefPtr<eng::Button> cancel_;
    eng::RefPtr<eng::Button> confirm_;
};
