#pragma once

#include "engine/Node.h"
#include "engine/Texture.h"

#include <optional>
#include <string>
#include <vector>

namespace eng {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// A line or block of text drawn with a TrueType font: text colour, optional
// outline and drop shadow, horizontal alignment, line breaks at "\n", and
// word wrapping when a maximum line width (or a box) is given. The text is
// laid out when it changes and rendered into the label's own picture when it
// is first drawn; the content size is the size of that picture (or of the box). The node colour
// tints the whole label, outline included.
class Label : public Node {
public:
    static RefPtr<Label> createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                       const Size& dimensions = Size(),
                                       TextHAlignment hAlignment = TextHAlignment::LEFT);

    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                     const Size& dimensions, TextHAlignment hAlignment);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontFile(const std::string& fontFile);
    const std::string& getFontFile() const { return fontFile_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }

    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    void enableOutline(const Color4B& color, int width);
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 128), const Size& offset = Size(2, -2),
                      int blur = 0);
    void disableEffects();
    bool hasOutline() const { return outlineWidth_ > 0; }
    int getOutlineWidth() const { return outlineWidth_; }
    const Color4B& getOutlineColor() const { return outlineColor_; }

    void setAlignment(TextHAlignment h);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    void setMaxLineWidth(float width);  // 0: no wrapping
    float getMaxLineWidth() const { return maxLineWidth_; }
    void setDimensions(float width, float height);  // a fixed box; 0 for "fit"
    void setLineSpacing(float extra);

    // Scales the label down (never up) so that its width is at most
    // maxWidth; a label that fits is drawn at scale 1.
    void fitWidth(float maxWidth);

    // Typing text out letter by letter: the letters are the characters of
    // the laid-out lines (line breaks are not letters). Only the first
    // `count` letters are drawn, each where it stands in the whole text, so
    // the layout does not move as letters appear; -1 draws them all.
    int getLetterCount() const;
    void setVisibleLetterCount(int count);
    int getVisibleLetterCount() const { return visibleLetters_; }

    Texture* getRenderedTexture() const;  // rendered on first ask
    int getStringNumLines() const { return static_cast<int>(lines_.size()); }
    // What the laid-out lines take (the widest line, the lines' height, with
    // the outline), whatever the box.
    const Size& getTextSize() const { return textSize_; }
    // With a fixed box (setDimensions), a text taller than the box is cut at
    // its foot: true when that is so (by more than the room a line keeps
    // under its letters).
    bool isCutShort() const;
    const std::vector<std::string>& getLines() const { return lines_; }

    void draw(Renderer& renderer, const Transform& nodeToWorld, uint8_t opacity,
              const Color3B& color) override;

    // Labels share the pictures of identical text; this forgets them all.
    static void clearRenderCache();
    // The bytes of the shared pictures, and the most they are allowed (the
    // least recently used go first).
    static size_t getRenderCacheBytes();
    static size_t getRenderCacheLimit();

    // Splits text into lines at "\n" and where a line would pass maxWidth
    // (between words where there are spaces, else between characters).
    static std::vector<std::string> wrapText(const std::string& text, float maxWidth,
                                             const std::function<int(const std::string&)>& measure);

private:
    // Where the lines go, worked out when the text changes; the pixels are
    // rendered from it when the label is first drawn or its picture asked for.
    struct Pending {
        std::string key;  // the shared-picture key
        std::vector<int> lineWidths;
        int lineHeight = 0, boxW = 0, top = 0, sx = 0, sy = 0, canvasW = 1, canvasH = 1;
    };

    void refresh();
    void rasterize() const;

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 12.0f;
    Color4B textColor_ = Color4B::WHITE;
    int outlineWidth_ = 0;
    Color4B outlineColor_ = Color4B::BLACK;
    bool shadow_ = false;
    Color4B shadowColor_;
    Size shadowOffset_;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    float maxLineWidth_ = 0.0f;
    Size dimensions_;
    float lineSpacing_ = 0.0f;
    std::vector<std::string> lines_;
    Size textSize_;
    mutable RefPtr<Texture> texture_;
    mutable std::optional<Pending> pending_;
    bool ready_ = false;
    int visibleLetters_ = -1;
};

}  // namespace eng
