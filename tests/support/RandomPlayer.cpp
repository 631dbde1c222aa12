/*
 * Plays the game by repeating one round: act() makes a random move, a short random pause lets the
 * game run, and the screen is noted and fingerprinted. Moves aim at points gathered from the
 * visible node tree, or at any point when there are none. Two equal fingerprints in a row add the
 * round's time to the current still stretch, and a different one ends it. Time is counted in
 * frames of the backend, 60 to the second, so a run does not depend on how fast the machine is.
 */
#include "support/RandomPlayer.h"

#include "app/PopupLayer.h"

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <functional>
#include <typeinfo>

namespace {

// The player's idea of the screen, in design units; it has to match the design size the game runs
// with, or targets are filtered wrongly.
constexpr float kWidth = 1080.0f;
constexpr float kHeight = 1920.0f;

// A hidden or fully transparent node ends its whole branch. A box counts only if both sides exceed
// 20 and it is under 1026 wide and 1728 high, which leaves out backgrounds and page-sized layers;
// their children are still visited.
void collectTargets(eng::Node* node, std::vector<eng::Vec2>& out) {
    if (!node->isVisible() || node->getDisplayedOpacity() == 0) return;
    eng::Rect box = node->getWorldBoundingBox();
    if (box.size.width > 20 && box.size.height > 20 && box.size.width < kWidth * 0.95f &&
        box.size.height < kHeight * 0.9f) {
        eng::Vec2 middle(box.getMidX(), box.getMidY());
        if (middle.x > 0 && middle.x < kWidth && middle.y > 0 && middle.y < kHeight) out.push_back(middle);
    }
    for (const eng::RefPtr<eng::Node>& child : node->getChildren()) collectTargets(child.get(), out);
}

// Folds v into h so that order matters: the same nodes in another order give another fingerprint.
void mix(uint64_t& h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
}

void fingerprintOf(const eng::Node* node, uint64_t& h) {
    if (!node->isVisible()) return;
    mix(h, static_cast<uint64_t>(node->getTag()) * 31 + node->getChildrenCount());
    // Positions are rounded to whole units, so a drift below that can pass as standing still. The
    // factor keeps x and y apart: (1, 2) gives 7921, (2, 1) gives 15839.
    mix(h, static_cast<uint64_t>(std::lround(node->getPositionX())) * 7919 +
               static_cast<uint64_t>(std::lround(node->getPositionY())));
    mix(h, node->getDisplayedOpacity());
    if (auto* label = dynamic_cast<const eng::Label*>(node))
        mix(h, std::hash<std::string>{}(label->getString()));
    if (auto* sprite = dynamic_cast<const eng::Sprite*>(node))
        if (sprite->getTexture()) mix(h, std::hash<std::string>{}(sprite->getTexture()->getPath()));
    for (const eng::RefPtr<eng::Node>& child : node->getChildren()) fingerprintOf(child.get(), h);
}

}  // namespace

RandomPlayer::RandomPlayer(eng::HeadlessBackend& backend, uint64_t seed) : backend_(backend), rng_(seed) {}

uint64_t RandomPlayer::fingerprint(const eng::Node* scene) {
    uint64_t h = 1469598103934665603ULL;
    if (scene) fingerprintOf(scene, h);
    return h;
}

eng::Vec2 RandomPlayer::anywhere() {
    std::uniform_real_distribution<float> x(5, kWidth - 5), y(5, kHeight - 5);
    return eng::Vec2(x(rng_), y(rng_));
}

// The jitter of at most 6 stays inside the target's box, whose sides are over 20 and so reach more
// than 10 from the middle.
eng::Vec2 RandomPlayer::somewhereInteresting() {
    std::vector<eng::Vec2> targets;
    if (eng::Scene* scene = eng::Director::getInstance()->getRunningScene()) collectTargets(scene, targets);
    if (targets.empty()) return anywhere();
    std::uniform_int_distribution<size_t> pick(0, targets.size() - 1);
    std::uniform_real_distribution<float> jitter(-6, 6);
    eng::Vec2 at = targets[pick(rng_)];
    return eng::Vec2(at.x + jitter(rng_), at.y + jitter(rng_));
}

bool RandomPlayer::exitQuestionOpen() const {
    // A std::function, captured by reference, because the lambda has to call itself.
    std::function<bool(const eng::Node*)> find = [&find](const eng::Node* node) {
        if (auto* popup = dynamic_cast<const PopupLayer*>(node))
            // Still fading in counts: a touch that lands once the fade is
            // over would press its Ok. One that is closing already does not.
            if (popup->getMessage().find("exit") != std::string::npos &&
                !popup->getActionByTag(PopupLayer::TAG))
                return true;
        for (const eng::RefPtr<eng::Node>& child : node->getChildren())
            if (find(child.get())) return true;
        return false;
    };
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    return scene && find(scene);
}

void RandomPlayer::noteScreen() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene) return;
    auto note = [this](const eng::Node& node) {
        int status = 0;
        // The demangled name is allocated with malloc, hence the free() below, which also accepts
        // the null of a failure; the raw type name then serves instead.
        char* readable = abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, &status);
        std::string name = status == 0 && readable ? readable : typeid(node).name();
        std::free(readable);
        if (std::find(screens_.begin(), screens_.end(), name) == screens_.end()) screens_.push_back(name);
    };
    note(*scene);
    // The layers on screen, a few levels down: the town's pages and the
    // screens and pop-ups opened over them sit inside the town's frame.
    std::function<void(const eng::Node&, int)> walk = [&](const eng::Node& node, int depth) {
        for (const eng::RefPtr<eng::Node>& child : node.getChildren()) {
            // A child that is not a layer ends its branch too, so a layer below a plain node is
            // not noted. With depth running from 0 to 3, layers down to four levels under the
            // scene are reached.
            if (!child->isVisible() || !dynamic_cast<const eng::Layer*>(child.get())) continue;
            note(*child);
            if (depth < 3) walk(*child, depth + 1);
        }
    };
    walk(*scene, 0);
}

// Replaces the last description with one line per visible layer, indented by depth, from the scene
// itself down to three levels below it. Pop-ups add their message, which tells which question was
// left standing.
void RandomPlayer::describeStill() {
    stillScene_.clear();
    std::function<void(const eng::Node&, int)> walk = [&](const eng::Node& node, int depth) {
        if (!node.isVisible()) return;
        int status = 0;
        char* readable = abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, &status);
        stillScene_ += std::string(static_cast<size_t>(depth) * 2, ' ') +
                       (status == 0 && readable ? readable : typeid(node).name()) + " tag " +
                       std::to_string(node.getTag()) + " z " + std::to_string(node.getLocalZOrder()) +
                       " opacity " + std::to_string(node.getDisplayedOpacity()) +
                       (dynamic_cast<const PopupLayer*>(&node)
                            ? " \"" + static_cast<const PopupLayer&>(node).getMessage() + "\""
                            : std::string()) +
                       "\n";
        std::free(readable);
        if (depth < 3)
            for (const eng::RefPtr<eng::Node>& child : node.getChildren())
                if (dynamic_cast<const eng::Layer*>(child.get())) walk(*child, depth + 1);
    };
    if (eng::Scene* scene = eng::Director::getInstance()->getRunningScene()) walk(*scene, 0);
}

void RandomPlayer::act() {
    // The game's own way out is the one thing a tester must not take.
    if (exitQuestionOpen()) {
        backend_.back();
        ++backs_;
        return;
    }
    std::uniform_int_distribution<int> roll(0, 99);
    int r = roll(rng_);
    // Out of 100 rolls, 55 tap a target, 25 drag from one, 12 tap anywhere, 2 press back and 6
    // only wait. Of the drags, 15 end anywhere (r 55 to 69) and 10 on a target (r 70 to 79).
    if (r < 55) {
        backend_.tap(somewhereInteresting());
        ++taps_;
    } else if (r < 80) {
        std::uniform_real_distribution<double> length(0.1, 0.6);
        eng::Vec2 from = somewhereInteresting();
        eng::Vec2 to = r < 70 ? anywhere() : somewhereInteresting();
        backend_.drag(from, to, length(rng_));
        ++drags_;
    } else if (r < 92) {
        backend_.tap(anywhere());
        ++taps_;
    } else if (r < 94) {
        backend_.back();
        ++backs_;
    } else {
        std::uniform_int_distribution<int> frames(10, 90);
        backend_.stepFrames(frames(rng_));  // a moment's thought
    }
}

void RandomPlayer::play(double seconds) {
    const uint64_t start = backend_.getFramesRun();
    // 10 seconds are 600 frames. Frames run inside a move count as well, and the last round may
    // overshoot the limit.
    const uint64_t frames = static_cast<uint64_t>(seconds * 60);
    std::uniform_int_distribution<int> pause(2, 25);
    while (backend_.getFramesRun() - start < frames) {
        const uint64_t before = backend_.getFramesRun();
        act();
        // Checked before the pause, so no further frames are stepped once the director is ending.
        if (eng::Director::getInstance()->isEnding()) {
            ended_ = true;
            return;
        }
        backend_.stepFrames(pause(rng_));
        noteScreen();
        const double spent = static_cast<double>(backend_.getFramesRun() - before) / 60.0;
        uint64_t print = fingerprint(eng::Director::getInstance()->getRunningScene());
        if (print == lastPrint_) {
            stillFor_ += spent;
            // Has to come before longestStill_ is raised: going from 59.8 to 60.1 s describes the
            // scene, and from then on longestStill_ is at least 60, so it happens once per player.
            // The still time carries over from one play() to the next.
            if (stillFor_ > longestStill_ && stillFor_ >= 60 && longestStill_ < 60) describeStill();
            longestStill_ = std::max(longestStill_, stillFor_);
        } else {
            stillFor_ = 0;
            lastPrint_ = print;
        }
    }
}
