#pragma once

#include "engine/Node.h"
#include "engine/Texture.h"

#include <string>

namespace eng {

// A node that shows a picture, or a rectangle of one. Its content size is the
// size of the shown rectangle. The picture can be swapped (a switch turned on
// or off) and mirrored. create() returns an empty handle when the file cannot
// be loaded, after a log line; the failure is also counted in ResourceStats.
class Sprite : public Node {
public:
    static RefPtr<Sprite> create();  // no picture yet
    static RefPtr<Sprite> create(const std::string& file);
    static RefPtr<Sprite> create(const std::string& file, const Rect& rect);
    static RefPtr<Sprite> createWithTexture(const RefPtr<Texture>& texture);
    static RefPtr<Sprite> createWithTexture(const RefPtr<Texture>& texture, const Rect& rect);

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithFile(const std::string& file, const Rect& rect);
    bool initWithTexture(const RefPtr<Texture>& texture);
    bool initWithTexture(const RefPtr<Texture>& texture, const Rect& rect);

    bool setTexture(const std::string& file);  // keeps the old picture when the file is missing
    void setTexture(const RefPtr<Texture>& texture);
    Texture* getTexture() const { return texture_.get(); }
    void onEnter() override;                // asks for the picture's pixels
    void setTextureRect(const Rect& rect);  // picture pixels, top-left origin
    const Rect& getTextureRect() const { return rect_; }

    void setFlippedX(bool flipped) {
        if (flipped != flipX_) noteVisualChange();
        flipX_ = flipped;
    }
    bool isFlippedX() const { return flipX_; }
    void setFlippedY(bool flipped) {
        if (flipped != flipY_) noteVisualChange();
        flipY_ = flipped;
    }
    bool isFlippedY() const { return flipY_; }

    void draw(Renderer& renderer, const Transform& nodeToWorld, uint8_t opacity,
              const Color3B& color) override;

private:
    RefPtr<Texture> texture_;
    Rect rect_;
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace eng
