/*
 * Builds picture nodes and passes their drawing on to the renderer. Each create function allocates
 * a sprite, runs an init step and returns an empty handle if that fails. The picture inits all end
 * in initWithTexture(texture, rect), which keeps the texture and sizes the node by the shown
 * rectangle. Pixels are asked for on entering, or at once when the picture is swapped while
 * running, so a deferred texture can start loading before it is drawn.
 */
#include "engine/Sprite.h"

#include "engine/Director.h"
#include "engine/Renderer.h"
#include "engine/TextureCache.h"

namespace eng {

RefPtr<Sprite> Sprite::create() {
    RefPtr<Sprite> sprite(new Sprite());
    if (!sprite->init()) return nullptr;
    return sprite;
}

RefPtr<Sprite> Sprite::create(const std::string& file) {
    RefPtr<Sprite> sprite(new Sprite());
    if (!sprite->initWithFile(file)) return nullptr;
    return sprite;
}

RefPtr<Sprite> Sprite::create(const std::string& file, const Rect& rect) {
    RefPtr<Sprite> sprite(new Sprite());
    if (!sprite->initWithFile(file, rect)) return nullptr;
    return sprite;
}

RefPtr<Sprite> Sprite::createWithTexture(const RefPtr<Texture>& texture) {
    RefPtr<Sprite> sprite(new Sprite());
    if (!sprite->initWithTexture(texture)) return nullptr;
    return sprite;
}

RefPtr<Sprite> Sprite::createWithTexture(const RefPtr<Texture>& texture, const Rect& rect) {
    RefPtr<Sprite> sprite(new Sprite());
    if (!sprite->initWithTexture(texture, rect)) return nullptr;
    return sprite;
}

bool Sprite::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    RefPtr<Texture> texture = Director::getInstance()->getTextureCache()->addImage(file);
    return initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    RefPtr<Texture> texture = Director::getInstance()->getTextureCache()->addImage(file);
    return initWithTexture(texture, rect);
}

bool Sprite::initWithTexture(const RefPtr<Texture>& texture) {
    if (!texture) return false;
    return initWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
}

bool Sprite::initWithTexture(const RefPtr<Texture>& texture, const Rect& rect) {
    // The texture is tested before init(), so a null one leaves the sprite unchanged.
    if (!texture || !init()) return false;
    texture_ = texture;
    setTextureRect(rect);
    return true;
}

bool Sprite::setTexture(const std::string& file) {
    RefPtr<Texture> texture = Director::getInstance()->getTextureCache()->addImage(file);
    if (!texture) return false;
    setTexture(texture);
    return true;
}

void Sprite::onEnter() {
    Node::onEnter();
    // The answer is ignored: pixels that could not be queued are decoded when first needed.
    if (texture_) texture_->requestPixels();
}

void Sprite::setTexture(const RefPtr<Texture>& texture) {
    // Taking the picture away sets no rectangle below, so this is what reports that change; the
    // old size stays.
    if (texture.get() != texture_.get()) noteVisualChange();
    texture_ = texture;
    // Back to the whole picture, so a partial rectangle must be set after the texture.
    if (texture_) setTextureRect(Rect(Vec2(), texture_->getContentSize()));
    if (texture_ && isRunning()) texture_->requestPixels();
}

void Sprite::setTextureRect(const Rect& rect) {
    noteVisualChange();
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::draw(Renderer& renderer, const Transform& nodeToWorld, uint8_t opacity, const Color3B& color) {
    if (texture_) renderer.drawTexture(*texture_, rect_, nodeToWorld, opacity, color, flipX_, flipY_);
}

}  // namespace eng
