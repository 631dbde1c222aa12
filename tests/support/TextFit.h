#pragma once

#include "engine/Node.h"
#include "engine/Rect.h"

#include <string>
#include <vector>

namespace eng {
class Label;
}

// Reads what a screen shows and finds the text that a player could not read
// whole: a label whose fixed box cuts its lines short, a text that leaves the
// picture it is written on (the nearest panel, bubble, button or card under
// it, or the screen), and a text that a picture drawn after it covers (its
// nearly opaque pixels over a quarter of the text or more). Hidden and
// transparent labels, and labels a scroll view has scrolled partly out of
// its window, are not read. Each fault is one line naming the text.
class TextFit {
public:
    static std::vector<std::string> faults(eng::Node* root, const eng::Size& screen);

    // The part of a label's box its text takes, in world space.
    static eng::Rect textRect(const eng::Label* label);
};
