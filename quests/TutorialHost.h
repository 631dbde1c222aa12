#pragma once

#include "engine/Node.h"
#include "engine/RefPtr.h"

class Quest;

// What a story scene asks of the screen that owns it while the town tour
// runs: whether the tour is on, the tour's own panel for the guide quest, and
// the tour's next step once that panel is open. The town hub implements it;
// a scene whose owner does not (a battle) plays as if no tour were running.
class TutorialHost {
public:
    virtual bool checkTutorialMode() const = 0;
    virtual eng::RefPtr<eng::Node> createTutorialQuestPanel(Quest* quest) = 0;
    virtual void nextTutorialStep() = 0;

protected:
    ~TutorialHost() = default;
};
