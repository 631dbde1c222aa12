#pragma once

namespace eng {
class Scene;
class Scheduler;
}  // namespace eng

// The one place where a write the save refused reaches the player's eyes:
// once a frame it looks whether the save refused an action since
// (db/SaveRefusals.h) and opens the pop-up that says the game could not
// save and that nothing changed, with the reason where it is known, on the
// running scene above whatever stands open. Screens do nothing of their
// own for it; while a loading scene runs, the notice waits for the next.
class SaveNoticePresenter {
public:
    // Looks every frame on the scheduler's clock.
    static void install(eng::Scheduler* scheduler);
    // One look at the scene: true when it opened the pop-up.
    static bool presentWaiting(eng::Scene* running);
};
