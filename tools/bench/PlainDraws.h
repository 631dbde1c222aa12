#pragma once

#include "tools/bench/PlainPictures.h"

#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

#include <SDL.h>

#include <vector>

// The plain SDL loop's view of a scene, for the benchmarks that time the
// engine beside it: the pictures and colour boxes the scene graph draws, in
// its order, at the frame places and opacities the engine gives them, and
// their drawing with nothing but SDL calls.
namespace plainDraws {

// One picture or colour box as the scene graph draws it.
struct Draw {
    eng::Texture* texture = nullptr;  // null: a colour box
    SDL_FRect dst{};
    uint8_t opacity = 255;
    eng::Color4B fill;
};

// What `node` and its children draw, behind-the-parent children first; like
// the engine, nothing invisible or fully transparent.
inline void collect(eng::Node* node, const eng::Transform& parent, uint8_t parentOpacity,
                    const eng::Transform& designToFrame, std::vector<Draw>& out) {
    if (!node->isVisible()) return;
    eng::Transform world = parent * node->getNodeToParentTransform();
    auto opacity = static_cast<uint8_t>(node->getOpacity() * parentOpacity / 255);
    uint8_t childOpacity = node->isCascadeOpacityEnabled() ? opacity : 255;
    std::vector<eng::Node*> children = node->getChildrenInDrawOrder();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        collect(children[i], world, childOpacity, designToFrame, out);
    Draw d;
    d.opacity = opacity;
    eng::Size box = node->getContentSize();
    if (auto* sprite = dynamic_cast<eng::Sprite*>(node)) d.texture = sprite->getTexture();
    if (auto* label = dynamic_cast<eng::Label*>(node)) {
        d.texture = label->getRenderedTexture();
        if (d.texture) box = d.texture->getContentSize();
    }
    auto* layer = dynamic_cast<eng::LayerColor*>(node);
    if (layer) d.fill = eng::Color4B(layer->getColor(), opacity);
    if ((d.texture || layer) && opacity > 0) {
        eng::Rect r = (designToFrame * world).applyToRect(eng::Rect(eng::Vec2(), box));
        d.dst = SDL_FRect{r.origin.x, r.origin.y, r.size.width, r.size.height};
        out.push_back(d);
    }
    for (; i < children.size(); ++i) collect(children[i], world, childOpacity, designToFrame, out);
}

inline void draw(SDL_Renderer* sdl, PlainPictures& pictures, const std::vector<Draw>& draws,
                 float pictureScale) {
    for (const Draw& d : draws) {
        if (!d.texture) {
            SDL_SetRenderDrawColor(sdl, d.fill.r, d.fill.g, d.fill.b, d.fill.a);
            SDL_RenderFillRectF(sdl, &d.dst);
            continue;
        }
        SDL_Texture* t = pictures.get(d.texture, pictureScale);
        SDL_SetTextureAlphaMod(t, d.opacity);
        SDL_SetTextureBlendMode(
            t, d.texture->isOpaque() && d.opacity == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderCopyF(sdl, t, nullptr, &d.dst);
    }
}

}  // namespace plainDraws
