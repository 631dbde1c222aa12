#include "support/TextFit.h"

#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/ModalLayer.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float kTolerance = 4.0f;  // antialiased edges and outlines may pass a box by this much
constexpr float kCoveredShare = 0.25f;
constexpr float kSampleStep = 6.0f;

eng::Rect worldBox(const eng::Node* node, const eng::Rect& local) {
    const eng::Vec2 corners[] = {
        node->convertToWorldSpace(eng::Vec2(local.getMinX(), local.getMinY())),
        node->convertToWorldSpace(eng::Vec2(local.getMaxX(), local.getMinY())),
        node->convertToWorldSpace(eng::Vec2(local.getMinX(), local.getMaxY())),
        node->convertToWorldSpace(eng::Vec2(local.getMaxX(), local.getMaxY())),
    };
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const eng::Vec2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return eng::Rect(x0, y0, x1 - x0, y1 - y0);
}

bool inside(const eng::Rect& inner, const eng::Rect& outer) {
    return inner.getMinX() >= outer.getMinX() - kTolerance &&
           inner.getMaxX() <= outer.getMaxX() + kTolerance &&
           inner.getMinY() >= outer.getMinY() - kTolerance && inner.getMaxY() <= outer.getMaxY() + kTolerance;
}

bool overlaps(const eng::Rect& a, const eng::Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

// Every node that draws, in the order the frame draws them.
void inDrawOrder(eng::Node* node, std::vector<eng::Node*>& out) {
    if (!node->isVisible()) return;
    std::vector<eng::Node*> children = node->getChildrenInDrawOrder();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) inDrawOrder(children[i], out);
    out.push_back(node);
    for (; i < children.size(); ++i) inDrawOrder(children[i], out);
}

std::string quoted(const std::string& text) {
    std::string one = text.substr(0, 60);
    std::replace(one.begin(), one.end(), '\n', ' ');
    return "\"" + one + (text.size() > 60 ? "...\"" : "\"");
}

std::string pictureOf(const eng::Node* node) {
    auto* sprite = dynamic_cast<const eng::Sprite*>(node);
    return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : std::string("a node");
}

// The picture the label is written on: its button when it is a button's
// title, else the nearest pictured sprite above it (a caption hung on a
// button, a map pin's name, is written on whatever is under the button).
const eng::Node* containerOf(const eng::Label* label) {
    for (const eng::Node* p = label->getParent(); p; p = p->getParent()) {
        if (auto* button = dynamic_cast<const eng::Button*>(p)) {
            if (button->getTitleLabel() == label) return p;
            continue;
        }
        auto* sprite = dynamic_cast<const eng::Sprite*>(p);
        if (sprite && sprite->getTexture() && sprite->getContentSize().width > 0) return p;
    }
    return nullptr;
}

// The share of the rectangle's sample points where the sprite's own pixels
// are nearly opaque.
float coveredShare(const eng::Sprite* sprite, const eng::Rect& text) {
    const eng::Texture* texture = sprite->getTexture();
    if (!texture) return 0.0f;
    const eng::Rect& cut = sprite->getTextureRect();
    const eng::Size size = sprite->getContentSize();
    const int opacity = sprite->getDisplayedOpacity();
    int points = 0, covered = 0;
    for (float y = text.getMinY() + kSampleStep / 2; y < text.getMaxY(); y += kSampleStep)
        for (float x = text.getMinX() + kSampleStep / 2; x < text.getMaxX(); x += kSampleStep) {
            ++points;
            eng::Vec2 local = sprite->convertToNodeSpace(eng::Vec2(x, y));
            if (local.x < 0 || local.y < 0 || local.x >= size.width || local.y >= size.height) continue;
            float u = sprite->isFlippedX() ? size.width - local.x : local.x;
            float v =
                sprite->isFlippedY() ? local.y : size.height - local.y;  // pictures count rows downwards
            int px = static_cast<int>(cut.getMinX() + u * cut.size.width / size.width);
            int py = static_cast<int>(cut.getMinY() + v * cut.size.height / size.height);
            if (px < 0 || py < 0 || px >= texture->getPixelsWide() || py >= texture->getPixelsHigh())
                continue;
            int alpha = static_cast<int>(texture->getPixel(px, py) >> 24) * opacity / 255;
            if (alpha >= 192) ++covered;
        }
    return points == 0 ? 0.0f : static_cast<float>(covered) / static_cast<float>(points);
}

}  // namespace

eng::Rect TextFit::textRect(const eng::Label* label) {
    const eng::Size box = label->getContentSize();
    const eng::Size text = label->getTextSize();
    const float w = std::min(box.width, text.width), h = std::min(box.height, text.height);
    float x = 0;
    if (label->getHorizontalAlignment() == eng::TextHAlignment::CENTER) x = (box.width - w) / 2;
    if (label->getHorizontalAlignment() == eng::TextHAlignment::RIGHT) x = box.width - w;
    return worldBox(label, eng::Rect(x, box.height - h, w, h));  // lines start at the top of the box
}

std::vector<std::string> TextFit::faults(eng::Node* root, const eng::Size& screen) {
    std::vector<std::string> out;
    std::vector<eng::Node*> order;
    inDrawOrder(root, order);
    const eng::Rect screenBox(0, 0, screen.width, screen.height);
    // What a modal layer (a pop-up, a panel, a talk) stands in front of is
    // not to be read while it is open: the front-most one and what comes after.
    size_t first = 0;
    for (size_t i = 0; i < order.size(); ++i)
        if (dynamic_cast<eng::ModalLayer*>(order[i]) && order[i]->isVisibleInTree() && i > 0) first = i;
    for (size_t i = first; i < order.size(); ++i) {
        auto* label = dynamic_cast<eng::Label*>(order[i]);
        if (!label || !label->isVisibleInTree() || label->getDisplayedOpacity() < 16) continue;
        const std::string& string = label->getString();
        if (string.find_first_not_of(" \n") == std::string::npos) continue;
        if (label->getVisibleLetterCount() >= 0) continue;  // still being typed out
        const eng::Rect text = textRect(label);
        if (!overlaps(text, screenBox)) continue;  // a page waiting off screen
        bool scrolled = false;
        for (const eng::Node* p = label->getParent(); p && !scrolled; p = p->getParent())
            if (p->isClippingChildren() && !inside(text, p->getWorldBoundingBox())) scrolled = true;
        if (scrolled) continue;

        if (label->isCutShort()) out.push_back(quoted(string) + " is cut short by its box");
        const eng::Node* container = containerOf(label);
        const eng::Rect on = container ? container->getWorldBoundingBox() : screenBox;
        if (!inside(text, on))
            out.push_back(quoted(string) + " leaves " + (container ? pictureOf(container) : "the screen"));
        std::vector<eng::Sprite*> later;
        for (size_t j = i + 1; j < order.size(); ++j) {
            auto* sprite = dynamic_cast<eng::Sprite*>(order[j]);
            if (!sprite || !sprite->isVisibleInTree() || sprite->getDisplayedOpacity() < 128) continue;
            if (overlaps(sprite->getWorldBoundingBox(), text)) later.push_back(sprite);
        }
        // A card under the next card of its pile: the whole picture the text
        // is on lies under another, and is not there to be read.
        if (container && std::any_of(later.begin(), later.end(), [&](eng::Sprite* sprite) {
                return coveredShare(sprite, container->getWorldBoundingBox()) >= 0.85f;
            }))
            continue;
        for (eng::Sprite* sprite : later) {
            if (coveredShare(sprite, text) >= kCoveredShare) {
                char where[96];
                std::snprintf(where, sizeof where, " at (%.0f, %.0f) by (%.0f, %.0f) %s", text.getMinX(),
                              text.getMinY(), sprite->getWorldBoundingBox().getMinX(),
                              sprite->getWorldBoundingBox().getMinY(), sprite->getName().c_str());
                out.push_back(quoted(string) + " is covered by " + pictureOf(sprite) + where);
                break;
            }
        }
    }
    return out;
}
