#pragma once

#include "engine/Layer.h"

namespace eng {

// A layer filled with one colour (a dimmer behind a pop-up, a flash).
class LayerColor : public Layer {
public:
    static RefPtr<LayerColor> create(const Color4B& color);
    static RefPtr<LayerColor> create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);
    void draw(Renderer& renderer, const Transform& nodeToWorld, uint8_t opacity,
              const Color3B& color) override;
};

}  // namespace eng
