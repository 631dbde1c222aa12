#pragma once

#include "engine/Layer.h"

#include <string>

// A page of the town whose screen is not open yet: the town's backdrop,
// dimmed, with the page's name and a line saying so. It takes no touches and
// pretends nothing, so the menu can still slide to it and the player sees
// plainly that there is nothing there yet.
class EmptyPage : public eng::Layer {
public:
    static constexpr int TAG_NAME_LABEL = 1;
    static constexpr int TAG_NOTE_LABEL = 2;

    static eng::RefPtr<EmptyPage> create(const std::string& name);

    const std::string& getPageName() const { return name_; }

private:
    EmptyPage() = default;
    bool initWithName(const std::string& name);

    std::string name_;
};
