/*
 * Draws the random numbers of one pickup's flight in plan and turns them into a single chain of
 * actions in run. The chain fades and flips the piece in, sends it down a curve, calls landed and
 * removes the piece.
 */
#include "battle/RewardPickup.h"

#include "battle/GameScene.h"

#include "engine/Actions.h"
#include "engine/Random.h"
#include "engine/Vec3.h"

RewardPickup::Flight RewardPickup::plan(float width, float roomCentreY, int e, int n) {
    Flight flight;
    flight.start = eng::Vec2(static_cast<float>(GameScene::rewardStartX(width, e, n)), roomCentreY);
    // The tilt is drawn before the target; swapping the two draws would change what a seeded run
    // gives.
    flight.angle = eng::Random::randomInt(-5, 5);
    flight.targetX = eng::Random::randomInt(266, 823);
    flight.turn = static_cast<float>(flight.targetX) < flight.start.x ? -180.0f : 180.0f;
    return flight;
}

void RewardPickup::run(eng::Node* piece, const Flight& flight, std::function<void()> landed) {
    if (!piece) return;
    piece->setPosition(flight.start);
    piece->setRotationY(-180);
    piece->setOpacity(0);
    piece->setRotation(static_cast<float>(flight.angle));
    // From -180 the piece turns through -200, 20, -20, 20 and -20 to 0. The steps add up to 0.8
    // seconds, the same as kAppearSeconds, which landingSeconds relies on.
    auto flip = eng::Sequence::create(
        eng::RotateBy::create(0.1f, eng::Vec3(0, -20, 0)), eng::RotateBy::create(0.3f, eng::Vec3(0, 220, 0)),
        eng::RotateBy::create(0.1f, eng::Vec3(0, -40, 0)), eng::RotateBy::create(0.1f, eng::Vec3(0, 40, 0)),
        eng::RotateBy::create(0.1f, eng::Vec3(0, -40, 0)),
        eng::RotateTo::create(0.1f, eng::Vec3(0, 0, static_cast<float>(flight.angle))));
    eng::BezierConfig path;
    float x = static_cast<float>(flight.targetX);
    path.controlPoint1 = eng::Vec2(x, flight.start.y);
    path.controlPoint2 = eng::Vec2(0, 0);
    path.endPosition = eng::Vec2(x, -500);
    // The spin ends after 0.8 seconds, but the curve's full second decides when the piece lands.
    auto away = eng::Spawn::create(eng::RotateTo::create(0.8f, flight.turn),
                                   eng::BezierTo::create(kFlightSeconds, path));
    // The callback is copied into the chain because it runs long after this method returns. A null
    // piece never calls it.
    piece->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::FadeIn::create(kAppearSeconds), eng::EaseInOut::create(flip, 3.0f)),
        eng::EaseIn::create(away, 3.0f), eng::CallFunc::create([landed] {
            if (landed) landed();
        }),
        eng::RemoveSelf::create()));
}
