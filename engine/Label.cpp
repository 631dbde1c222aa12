/*
 * Lays text out, renders it into a picture and draws that picture. The setters that affect the
 * look store their value and call refresh, which wraps the text, sets the content size and leaves
 * a Pending layout; rasterize, called by draw and getRenderedTexture, later turns that layout into
 * a texture. Both steps first look in a cache shared by all labels, whose key must hold everything
 * that decides the pixels. Text that is only partly typed out bypasses the cache.
 */
#include "engine/Label.h"

#include "engine/FontCache.h"
#include "engine/Log.h"
#include "engine/Renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <sstream>
#include <unordered_map>

namespace eng {
namespace {

// Straight-alpha "over" of src onto dst at (x, y); both ARGB8888.
void blendOver(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
    // A failed render arrives here as null and draws nothing, so callers pass their surfaces on
    // without a test.
    if (!src) return;
    SDL_Surface* s = src;
    // The converted copy belongs to this function and is freed at the end; `src` stays with the
    // caller.
    if (src->format->format != SDL_PIXELFORMAT_ARGB8888)
        s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!s) return;
    for (int sy = 0; sy < s->h; ++sy) {
        int dy = y + sy;
        // Rows and columns outside the canvas are skipped, which is how text larger than its box
        // gets cut.
        if (dy < 0 || dy >= dst->h) continue;
        const auto* srow =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + sy * s->pitch);
        auto* drow = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + dy * dst->pitch);
        for (int sx = 0; sx < s->w; ++sx) {
            int dx = x + sx;
            if (dx < 0 || dx >= dst->w) continue;
            uint32_t sp = srow[sx];
            uint32_t sa = sp >> 24;
            if (sa == 0) continue;
            uint32_t dp = drow[dx];
            uint32_t da = dp >> 24;
            // Here the source pixel is the exact result. Copying it also keeps the colour of a
            // fully transparent pixel out of the mix.
            if (sa == 255 || da == 0) {
                drow[dx] = sp;
                continue;
            }
            // out = s + d * (1 - sa), alpha-weighted, back to straight alpha.
            uint32_t inv = 255 - sa;
            // A half-opaque white (sa 128) over opaque black gives inv 127, oa 128 + 127 = 255 and
            // a channel of 255 * 128 / 255 = 128.
            uint32_t oa = sa + da * inv / 255;
            auto channel = [&](int shift) {
                uint32_t sc = (sp >> shift) & 0xff, dc = (dp >> shift) & 0xff;
                uint32_t v = (sc * sa + dc * da * inv / 255) / (oa ? oa : 1);
                // The cap matters at low alpha, where oa is rounded down: two white pixels of
                // alpha 1 give oa 1 but a sum of 255 + 254 = 509.
                return std::min<uint32_t>(v, 255) << shift;
            };
            drow[dx] = (oa << 24) | channel(16) | channel(8) | channel(0);
        }
    }
    if (s != src) SDL_FreeSurface(s);
}

// Rendered text by everything that decides its pixels. Cards, panels and
// lists show the same few strings again and again ("LV 1", small numbers,
// button titles), so most labels find their picture here. Pictures are never
// changed once made, so labels can share them.
struct Rendered {
    // Null for an empty text, whose entry still saves the layout work.
    RefPtr<Texture> texture;
    std::vector<std::string> lines;
    // The content size of the label that made the entry; a hit in refresh restores it in place of
    // a new layout.
    Size size;
    Size textSize;
};

// Bounded by count and by the bytes of its pictures: a story scene's lines
// are pictures of a megabyte and more, and a long session in town would
// otherwise keep every one it ever showed.
class RenderCache {
public:
    // The limit that holds for entries without a picture, which count as zero bytes.
    static constexpr size_t CAPACITY = 1024;
    static constexpr size_t BYTES = size_t{24} << 20;

    // The pointer stays good only until the next put or clear, so callers copy what they need at
    // once.
    const Rendered* find(const std::string& key) {
        auto it = entries_.find(key);
        if (it == entries_.end()) return nullptr;
        // Moves the key to the front as most recently used. splice relinks the node, so the
        // iterator stored in the entry stays valid.
        order_.splice(order_.begin(), order_, it->second.second);
        return &it->second.first;
    }
    void clear() {
        entries_.clear();
        order_.clear();
        bytes_ = 0;
    }
    void put(const std::string& key, Rendered value) {
        // A second insert of the same key would put two nodes in order_ for one entry and count
        // its bytes twice.
        if (entries_.count(key)) return;
        order_.push_front(key);
        // Counted before the next statement moves `value` away.
        bytes_ += bytesOf(value);
        entries_.emplace(key, std::make_pair(std::move(value), order_.begin()));
        // The newest entry always stays, even when its picture alone is over the limit. An evicted
        // texture lives on while a label still holds it.
        while (order_.size() > 1 && (entries_.size() > CAPACITY || bytes_ > BYTES)) {
            auto last = entries_.find(order_.back());
            bytes_ -= bytesOf(last->second.first);
            entries_.erase(last);
            order_.pop_back();
        }
    }
    size_t bytes() const { return bytes_; }

private:
    static size_t bytesOf(const Rendered& r) {
        // Four bytes a pixel: a 512 x 512 picture counts as 1 MB, so 24 of them just fit and one
        // more pushes out the oldest.
        return r.texture ? static_cast<size_t>(r.texture->getPixelsWide()) *
                               static_cast<size_t>(r.texture->getPixelsHigh()) * 4
                         : 0;
    }
    std::list<std::string> order_;
    std::unordered_map<std::string, std::pair<Rendered, std::list<std::string>::iterator>> entries_;
    size_t bytes_ = 0;
};

RenderCache& renderCache() {
    static RenderCache cache;
    return cache;
}

// The top bits of the first byte tell the length: 0xC3 gives 2, 0xE2 gives 3, 0xF0 gives 4. A
// stray continuation byte counts as 1, so a caller stepping by the result always moves on.
size_t utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xe) return 3;
    if ((lead >> 3) == 0x1e) return 4;
    return 1;
}

}  // namespace

size_t Label::getRenderCacheBytes() {
    return renderCache().bytes();
}

size_t Label::getRenderCacheLimit() {
    return RenderCache::BYTES;
}

// Labels that already have their picture keep it, since they hold their own reference.
void Label::clearRenderCache() {
    renderCache().clear();
}

RefPtr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment) {
    RefPtr<Label> label(new Label());
    if (!label->initWithTTF(text, fontFile, fontSize, dimensions, hAlignment)) return nullptr;
    return label;
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                        const Size& dimensions, TextHAlignment hAlignment) {
    if (!init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    text_ = text;
    fontFile_ = fontFile.empty() ? FontCache::getDefaultFont() : fontFile;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlign_ = hAlignment;
    // Tries the font at the same rounded size refresh will ask for, so a font that cannot be had
    // fails the creation instead of giving a blank label.
    if (!FontCache::get(fontFile_, static_cast<int>(std::lround(fontSize_)))) return false;
    // Until this is set refresh does no layout, so it must come after the fields are filled and
    // before the call below.
    ready_ = true;
    refresh();
    return true;
}

void Label::setString(const std::string& text) {
    // Setting the same text again, for instance in every frame, costs one comparison and keeps the
    // picture. A limit on visible letters carries over to a new text.
    if (text == text_) return;
    text_ = text;
    refresh();
}

void Label::setFontFile(const std::string& fontFile) {
    fontFile_ = fontFile;
    refresh();
}

void Label::setFontSize(float size) {
    fontSize_ = size;
    refresh();
}

void Label::setTextColor(const Color4B& color) {
    if (color == textColor_) return;
    textColor_ = color;
    refresh();
}

void Label::enableOutline(const Color4B& color, int width) {
    outlineColor_ = color;
    // Width 0 means no outline, and a negative width is taken as 0.
    outlineWidth_ = std::max(0, width);
    refresh();
}

void Label::enableShadow(const Color4B& color, const Size& offset, int) {
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    refresh();
}

void Label::disableEffects() {
    shadow_ = false;
    outlineWidth_ = 0;
    refresh();
}

void Label::setAlignment(TextHAlignment h) {
    setAlignment(h, vAlign_);
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    hAlign_ = h;
    vAlign_ = v;
    refresh();
}

void Label::setMaxLineWidth(float width) {
    maxLineWidth_ = std::max(0.0f, width);
    refresh();
}

void Label::setDimensions(float width, float height) {
    dimensions_ = Size(std::max(0.0f, width), std::max(0.0f, height));
    refresh();
}

void Label::setLineSpacing(float extra) {
    lineSpacing_ = extra;
    refresh();
}

// With maxWidth 5 and one unit a character, "ab cd efghijk" gives "ab cd", "efghi" and "jk". Every
// "\n" ends a line even when nothing stands on it, so "a\n\nb" gives three lines and an empty text
// gives one empty line.
std::vector<std::string> Label::wrapText(const std::string& text, float maxWidth,
                                         const std::function<int(const std::string&)>& measure) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        std::string paragraph =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (maxWidth <= 0.0f) {
            lines.push_back(paragraph);
        } else {
            std::string current;
            size_t pos = 0;
            // `pos` may equal the size after a trailing space; the last word is then empty and the
            // space is kept. The loop ends at the break below, when no further space is found.
            while (pos <= paragraph.size()) {
                size_t space = paragraph.find(' ', pos);
                std::string word =
                    paragraph.substr(pos, space == std::string::npos ? std::string::npos : space - pos);
                // Two spaces in a row yield an empty word between them and so survive inside a
                // line, while a space at the start of a line is dropped.
                std::string candidate = current.empty() ? word : current + " " + word;
                if (static_cast<float>(measure(candidate)) <= maxWidth) {
                    current = candidate;
                } else {
                    if (!current.empty()) lines.push_back(current);
                    current.clear();
                    // A word wider than the line breaks between characters.
                    for (size_t i = 0; i < word.size();) {
                        size_t n = utf8Length(static_cast<unsigned char>(word[i]));
                        std::string next = current + word.substr(i, n);
                        // A line takes at least one character, however narrow it is; without the
                        // first test a letter wider than the line would leave an empty line before
                        // it.
                        if (!current.empty() && static_cast<float>(measure(next)) > maxWidth) {
                            lines.push_back(current);
                            // The character that did not fit opens the next line, and what is left
                            // of the word stays in `current` for the following words to join.
                            current = word.substr(i, n);
                        } else {
                            current = next;
                        }
                        i += n;
                    }
                }
                if (space == std::string::npos) break;
                pos = space + 1;
            }
            lines.push_back(current);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

void Label::refresh() {
    noteVisualChange();
    // The old layout belongs to the old text or style and must not be rendered any more.
    pending_.reset();
    if (!ready_) return;
    int size = static_cast<int>(std::lround(fontSize_));
    TTF_Font* font = FontCache::get(fontFile_, size);
    // Drops only this label's reference; the cache or other labels may still be using the picture.
    texture_ = nullptr;
    if (!font) {
        textSize_ = Size();
        setContentSize(dimensions_);
        return;
    }
    std::ostringstream keyText;
    auto addColor = [&keyText](const Color4B& c) {
        keyText << static_cast<int>(c.r) << ',' << static_cast<int>(c.g) << ',' << static_cast<int>(c.b)
                << ',' << static_cast<int>(c.a) << '|';
    };
    // Any new property that changes the pixels or the layout must be added to this key, or labels
    // that differ in it would share one picture.
    keyText << fontFile_ << '|' << size << '|' << outlineWidth_ << '|';
    addColor(textColor_);
    addColor(outlineColor_);
    if (shadow_) {
        addColor(shadowColor_);
        keyText << shadowOffset_.width << ',' << shadowOffset_.height << '|';
    }
    // The two alignments are one digit each (0 to 2), so they need no separator. The text comes
    // last, so a '|' inside it cannot be taken for the start of another field.
    keyText << static_cast<int>(hAlign_) << static_cast<int>(vAlign_) << '|' << maxLineWidth_ << '|'
            << dimensions_.width << ',' << dimensions_.height << '|' << lineSpacing_ << '|' << text_;
    std::string key = keyText.str();
    // A partly typed line is drawn for a few frames only: not worth sharing.
    const bool partial = visibleLetters_ >= 0;
    // A hit brings back all that the layout below would work out. pending_ stays empty, so draw
    // uses the picture as it is.
    if (const Rendered* hit = partial ? nullptr : renderCache().find(key)) {
        texture_ = hit->texture;
        lines_ = hit->lines;
        textSize_ = hit->textSize;
        setContentSize(hit->size);
        return;
    }

    auto measure = [font](const std::string& s) {
        int w = 0, h = 0;
        // A string that cannot be measured counts as 0 wide.
        if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
        return w;
    };
    // The width of a fixed box wins over the maximum line width; with both at 0 only "\n" breaks
    // lines.
    float wrap = dimensions_.width > 0 ? dimensions_.width : maxLineWidth_;
    lines_ = wrapText(text_, wrap, measure);

    Pending layout;
    layout.key = std::move(key);
    // The extra spacing loses its fraction: 2.7 adds 2 pixels to each line.
    layout.lineHeight = TTF_FontLineSkip(font) + static_cast<int>(lineSpacing_);
    int pad = outlineWidth_;
    int textWidth = 0;
    for (auto& line : lines_) {
        int w = measure(line);
        layout.lineWidths.push_back(w);
        textWidth = std::max(textWidth, w);
    }
    int textHeight = static_cast<int>(lines_.size()) * layout.lineHeight;
    textSize_ = Size(static_cast<float>(textWidth + 2 * pad), static_cast<float>(textHeight + 2 * pad));
    layout.boxW = dimensions_.width > 0 ? static_cast<int>(dimensions_.width) : textWidth;
    int boxH = dimensions_.height > 0 ? static_cast<int>(dimensions_.height) : textHeight;
    layout.sx = shadow_ ? static_cast<int>(std::lround(shadowOffset_.width)) : 0;
    layout.sy = shadow_ ? static_cast<int>(std::lround(-shadowOffset_.height)) : 0;  // canvas y grows down
    // The canvas grows by the outline on both sides and by the shadow's offset once. A text of 100
    // x 20 with outline 1 and shadow offset (2, -2) gets sx 2, sy 2 and a canvas of 104 x 24. The
    // minimum of 1 keeps an empty text from asking for a surface without area.
    layout.canvasW = std::max(1, layout.boxW + 2 * pad + std::abs(layout.sx));
    layout.canvasH = std::max(1, boxH + 2 * pad + std::abs(layout.sy));
    layout.top = 0;
    // Negative when the text is taller than the box: 60 in a box of 40 gives -10 centred and -20
    // at the bottom, so the first lines start higher up and may lose their tops.
    if (vAlign_ == TextVAlignment::CENTER) layout.top = (boxH - textHeight) / 2;
    if (vAlign_ == TextVAlignment::BOTTOM) layout.top = boxH - textHeight;
    setContentSize(Size(static_cast<float>(layout.canvasW), static_cast<float>(layout.canvasH)));
    // Nothing to draw, but the size is already set, so the label keeps its place while no letter
    // is visible yet.
    if (text_.empty() || visibleLetters_ == 0) {
        if (!partial) renderCache().put(layout.key, Rendered{nullptr, lines_, getContentSize(), textSize_});
        return;
    }
    // The pixels wait for the first draw: screens build many labels that are
    // not shown yet (folded panels, pages off screen), and the layout alone
    // gives the size everything is placed by.
    pending_ = std::move(layout);
}

void Label::rasterize() const {
    if (!pending_) return;
    // Taken out before any step that can fail, so a failure is not tried again at every draw; the
    // label then stays without a picture until the next refresh.
    Pending layout = std::move(*pending_);
    pending_.reset();
    const bool partial = visibleLetters_ >= 0;
    if (const Rendered* hit = partial ? nullptr : renderCache().find(layout.key)) {
        texture_ = hit->texture;  // an identical label was drawn meanwhile
        return;
    }
    int size = static_cast<int>(std::lround(fontSize_));
    TTF_Font* font = FontCache::get(fontFile_, size);
    if (!font) return;
    // The same font with thicker glyphs, drawn under the normal ones to form the outline. When it
    // cannot be had the text is drawn without outline, still inside the padding.
    TTF_Font* outlineFont = outlineWidth_ > 0 ? FontCache::get(fontFile_, size, outlineWidth_) : nullptr;
    const int pad = outlineWidth_;
    const int sx = layout.sx, sy = layout.sy;
    // A shadow to the left or above has a negative offset. The text then moves right or down by
    // that much, so the shadow starts inside the canvas: sx -3 gives ox 3.
    const int ox = std::max(0, -sx), oy = std::max(0, -sy);

    SDL_Surface* canvas =
        SDL_CreateRGBSurfaceWithFormat(0, layout.canvasW, layout.canvasH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) return;
    SDL_FillRect(canvas, nullptr, 0);

    // Renders opaque and then scales each pixel's alpha by the colour's: an edge pixel of 128
    // under a colour alpha of 128 becomes 64. The caller frees the result, which is null when
    // rendering or conversion fails.
    auto render = [](TTF_Font* f, const std::string& s, const Color4B& c) {
        SDL_Color color{c.r, c.g, c.b, 255};
        SDL_Surface* surface = TTF_RenderUTF8_Blended(f, s.c_str(), color);
        if (surface && c.a < 255) {
            SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(surface);
            surface = argb;
            if (surface) {
                for (int y = 0; y < surface->h; ++y) {
                    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                            y * surface->pitch);
                    for (int x = 0; x < surface->w; ++x) {
                        uint32_t a = (row[x] >> 24) * c.a / 255;
                        row[x] = (a << 24) | (row[x] & 0xffffff);
                    }
                }
            }
        }
        return surface;
    };

    // -1 stands for no limit: it skips the cutting below and never reaches the 0 that ends the
    // loop.
    int lettersLeft = partial ? visibleLetters_ : -1;
    for (size_t i = 0; i < lines_.size() && lettersLeft != 0; ++i) {
        const std::string& whole = lines_[i];
        // An empty line draws nothing but still takes its height, since y is worked out from `i`.
        if (whole.empty()) continue;
        // The width of the whole line, not of its visible part, so centred or right-aligned
        // letters already stand where they will be once the line is complete.
        int w = layout.lineWidths[i];
        std::string line = whole;
        if (lettersLeft > 0) {
            size_t end = 0;
            // One letter is a first byte plus the continuation bytes (10xxxxxx) after it, so the
            // cut never falls inside a character.
            while (end < whole.size() && lettersLeft > 0) {
                ++end;
                while (end < whole.size() && (static_cast<unsigned char>(whole[end]) & 0xC0) == 0x80) ++end;
                --lettersLeft;
            }
            line = whole.substr(0, end);
        }
        int x = pad + ox;
        if (hAlign_ == TextHAlignment::CENTER) x += (layout.boxW - w) / 2;
        if (hAlign_ == TextHAlignment::RIGHT) x += layout.boxW - w;
        int y = pad + oy + layout.top + static_cast<int>(i) * layout.lineHeight;
        TTF_Font* body = outlineFont ? outlineFont : font;
        // The outlined glyphs are `pad` larger on each side, so their surface starts `pad` further
        // left and up to keep the fill in their middle.
        int bodyShift = outlineFont ? pad : 0;
        // Shadow, outline and fill go on in this order because each covers the one before. With an
        // outline the shadow is cast by the thicker glyphs.
        if (shadow_) {
            SDL_Surface* s = render(body, line, shadowColor_);
            blendOver(canvas, s, x - bodyShift + sx, y - bodyShift + sy);
            SDL_FreeSurface(s);
        }
        if (outlineFont) {
            SDL_Surface* s = render(outlineFont, line, outlineColor_);
            blendOver(canvas, s, x - pad, y - pad);
            SDL_FreeSurface(s);
        }
        SDL_Surface* s = render(font, line, textColor_);
        blendOver(canvas, s, x, y);
        SDL_FreeSurface(s);
    }
    texture_ = Texture::createWithSurface(canvas, "label:" + text_.substr(0, 32));
    if (!partial) renderCache().put(layout.key, Rendered{texture_, lines_, getContentSize(), textSize_});
}

// Without a fixed height the canvas follows the text, so nothing is cut. Two lines of 20 make 40
// with a spare of 0.15 * 40 / 2 = 3: a box of 38 passes, one of 36 counts as cut.
bool Label::isCutShort() const {
    if (dimensions_.height <= 0 || lines_.empty()) return false;
    const float text = textSize_.height - 2.0f * static_cast<float>(outlineWidth_);
    // A line's box holds some room under the descenders: a box that takes
    // off no more than that cuts no letter.
    const float spare = 0.15f * text / static_cast<float>(lines_.size());
    return text > dimensions_.height + spare;
}

// A label 200 wide with maxWidth 150 gets scale 0.75. This replaces any earlier scale and is
// worked out once, so call it again after the text or style changes.
void Label::fitWidth(float maxWidth) {
    const float width = getContentSize().width;
    setScale(maxWidth > 0 && width > maxWidth ? maxWidth / width : 1.0f);
}

// Counts the bytes that are not UTF-8 continuation bytes, so "é" is one letter. Spaces count too,
// except those dropped at a wrap.
int Label::getLetterCount() const {
    int count = 0;
    for (const std::string& line : lines_)
        for (unsigned char c : line)
            if ((c & 0xC0) != 0x80) ++count;
    return count;
}

void Label::setVisibleLetterCount(int count) {
    if (count < 0) count = -1;
    // A complete text goes back to -1, which lets it use the shared pictures again.
    if (count >= getLetterCount()) count = -1;
    // Compared after the two adjustments above, so -5 or a count past the end does not redo the
    // layout of a label that already shows everything.
    if (count == visibleLetters_) return;
    visibleLetters_ = count;
    refresh();
}

// The label keeps ownership, so the pointer may dangle after the next change. Null when there is
// nothing to draw or rendering failed.
Texture* Label::getRenderedTexture() const {
    rasterize();
    return texture_.get();
}

// The view test applies only while a layout is waiting; pending_ supplies the canvas size because
// no texture exists yet. A label outside the view keeps its layout and is tested again at the next
// draw.
void Label::draw(Renderer& renderer, const Transform& nodeToWorld, uint8_t opacity, const Color3B& color) {
    // A label off the frame is made into pixels once it comes into view.
    if (pending_ &&
        renderer.isOutsideView(
            Size(static_cast<float>(pending_->canvasW), static_cast<float>(pending_->canvasH)), nodeToWorld))
        return;
    rasterize();
    if (!texture_) return;
    renderer.drawTexture(*texture_, Rect(Vec2(), texture_->getContentSize()), nodeToWorld, opacity, color);
}

}  // namespace eng
