#pragma once

#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/ModalLayer.h"
#include "engine/Sprite.h"

#include <functional>
#include <string>

// Which buttons a pop-up shows.
enum Type_Popup {
    POPUP_NOTICE = 0,       // "Done" in the middle; runs the second callback
    POPUP_CONFIRM = 1,      // "Ok" runs the first callback, "Cancel" the second
    POPUP_CONFIRM_ALT = 2,  // laid out and wired like POPUP_CONFIRM
};

// The game's modal message box: a dimmed screen, a panel with the message and
// one or two buttons. While it is open it takes every touch: only its buttons
// hear one. A button acts on release and only while the pop-up runs
// no action, so nothing happens while it fades in or out; it runs its
// callback, if there is one, and closes the pop-up. Callers show it with
// showOn() (tag 55000, z 30, faded in over 0.3 s) and keep no reference.
class PopupLayer : public eng::ModalLayer {
public:
    using Callback = std::function<void()>;

    static constexpr int TAG = 55000;
    static constexpr int Z_ORDER = 30;
    static constexpr float FADE_SECONDS = 0.3f;

    static eng::RefPtr<PopupLayer> create(Callback first, Callback second, Type_Popup type,
                                          const std::string& message);
    // Creates the pop-up and opens it on the parent the usual way: at (0, 0),
    // tag 55000, opacity 0, z 30, fading in. Null when a picture is missing.
    // Whatever stands higher on the parent (a lesson's guide talk, a
    // highlight, the settings) it stands above: a pop-up takes every touch
    // until it closes, so it is the front-most thing.
    static PopupLayer* showOn(eng::Node* parent, Callback first, Callback second, Type_Popup type,
                              const std::string& message);

    // The z a pop-up opened on the parent takes: 30, or above its highest child.
    static int zOrderOn(const eng::Node* parent);
    ~PopupLayer() override;

    // What "Done" or "Ok" does (Enter in the window): its callback, then the
    // pop-up closes; nothing while the pop-up fades in or out.
    void confirm();
    // Fades out over 0.3 s and removes itself; a second call while closing does nothing.
    void closeLayer();
    void cleanup() override;  // lets go of the callbacks and what they hold
    bool isTouchable() const { return getNumberOfRunningActions() == 0; }

    Type_Popup getType() const { return type_; }
    const std::string& getMessage() const { return message_; }
    eng::Sprite* getPanel() const { return panel_.get(); }
    eng::Label* getMessageLabel() const { return messageLabel_.get(); }
    // "Done" of a notice, "Ok" of a confirmation; "Cancel" is null on a notice.
    eng::Button* getOkButton() const { return okButton_.get(); }
    eng::Button* getCancelButton() const { return cancelButton_.get(); }

private:
    PopupLayer() = default;
    bool initWithMessage(Callback first, Callback second, Type_Popup type, const std::string& message);
    eng::RefPtr<eng::Button> makeButton(const std::string& title, float size, float x,
                                        const Callback& action);
    void press(const Callback& action);

    Callback first_;
    Callback second_;
    Type_Popup type_ = POPUP_NOTICE;
    std::string message_;

    eng::RefPtr<eng::Sprite> panel_;
    eng::RefPtr<eng::Label> messageLabel_;
    eng::RefPtr<eng::Button> okButton_;
    eng::RefPtr<eng::Button> cancelButton_;
};
