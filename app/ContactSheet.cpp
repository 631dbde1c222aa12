/*
 * Draws the manifest's pictures onto numbered sheets and saves each as an image. write() reads the
 * names, works out the file names and hands renderSheet() one slice of the list at a time. Each
 * sheet starts from a reset director with a view of exactly its own size, is built as a scene and
 * rendered for one frame. Failed pictures are counted in one object across all sheets, so the
 * result covers the whole run.
 */
#include "app/ContactSheet.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/FrameView.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

#include <algorithm>
#include <memory>
#include <sstream>

namespace {

const char* const kFont = "fonts/bold.otf";
// The box a picture is fitted into. It is smaller than the cell, leaving room for the name below
// it.
constexpr float kPictureBoxWidth = 184.0f;
constexpr float kPictureBoxHeight = 170.0f;
constexpr float kMaxEnlargement = 2.0f;

bool isPicture(const std::string& name) {
    // The name must be longer than the ending, so a bare ".png" is refused. The comparison is
    // case-sensitive: "a.PNG" is no picture here.
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
}

}  // namespace

std::vector<std::string> ContactSheet::readManifest(const std::string& text) {
    std::vector<std::string> names;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        // Lines without the ending are dropped along with the blank ones. Only trailing spaces and
        // carriage returns were cut, so leading spaces stay part of the name.
        if (isPicture(line)) names.push_back(line);
    }
    return names;
}

std::vector<std::string> ContactSheet::sheetFiles(const std::string& file, int count) {
    // A single sheet keeps the given name untouched, whatever its ending.
    if (count <= PER_SHEET) return {file};
    std::string base = file;
    if (base.size() > 4 && base.compare(base.size() - 4, 4, ".png") == 0) base.resize(base.size() - 4);
    std::vector<std::string> files;
    // Rounds up: 250 pictures give (250 + 99) / 100 = 3 sheets, and "proof.png" becomes
    // proof-1.png, proof-2.png and proof-3.png.
    int sheets = (count + PER_SHEET - 1) / PER_SHEET;
    for (int i = 1; i <= sheets; ++i) files.push_back(base + "-" + std::to_string(i) + ".png");
    return files;
}

bool ContactSheet::write(const std::string& file) {
    std::string manifest = eng::FileUtils::getResourceRoot() + "manifest.txt";
    std::string text;
    if (!eng::FileUtils::readFile(manifest, text)) {
        eng::log("Contact sheet: no manifest at %s", manifest.c_str());
        return false;
    }
    std::vector<std::string> names = readManifest(text);
    if (names.empty()) {
        eng::log("Contact sheet: the manifest lists no pictures");
        return false;
    }
    ContactSheet sheet;
    std::vector<std::string> files = sheetFiles(file, static_cast<int>(names.size()));
    bool ok = true;
    for (size_t i = 0; i < files.size(); ++i) {
        int first = static_cast<int>(i) * PER_SHEET;
        // The range is half open, and the last sheet may be short: of 250 pictures the third sheet
        // takes 200 up to but not including 250. A sheet that fails does not stop the later ones.
        int last = std::min(first + PER_SHEET, static_cast<int>(names.size()));
        if (!sheet.renderSheet(names, first, last, static_cast<int>(i) + 1, static_cast<int>(files.size()),
                               files[i]))
            ok = false;
    }
    eng::Director::reset();
    eng::log("Contact sheet: %d pictures on %d sheets, %d failed to load", static_cast<int>(names.size()),
             static_cast<int>(files.size()), sheet.failures_);
    return ok && sheet.failures_ == 0;
}

bool ContactSheet::renderSheet(const std::vector<std::string>& names, int first, int last, int sheet,
                               int sheets, const std::string& path) {
    int count = last - first;
    // The sheet is only as high as its rows need: 50 pictures fill 5 rows, which makes it 2000
    // wide and 64 + 5 * 236 = 1244 high.
    int rows = (count + COLUMNS - 1) / COLUMNS;
    float width = static_cast<float>(COLUMNS * CELL_WIDTH);
    float height = static_cast<float>(HEADER_HEIGHT + rows * CELL_HEIGHT);

    eng::Director::reset();
    eng::Director* director = eng::Director::getInstance();
    director->setView(std::make_unique<eng::FrameView>("Contact sheet", eng::Size(width, height)));
    director->getView()->setDesignResolutionSize(width, height, eng::ResolutionPolicy::SHOW_ALL);

    eng::RefPtr<eng::Scene> scene = eng::Scene::create();
    if (!scene) return false;
    if (auto background = eng::LayerColor::create(eng::Color4B(92, 94, 100, 255), width, height))
        scene->addChild(background, 0);
    std::string heading = "Sheet " + std::to_string(sheet) + " of " + std::to_string(sheets) + ": pictures " +
                          std::to_string(first + 1) + " to " + std::to_string(last) + " of " +
                          std::to_string(names.size());
    if (auto title = eng::Label::createWithTTF(heading, kFont, 30, eng::Size(), eng::TextHAlignment::LEFT)) {
        title->setAnchorPoint(eng::Vec2(0, 0.5f));
        title->setPosition(16, height - HEADER_HEIGHT * 0.5f);
        scene->addChild(title, 1);
    }

    for (int i = first; i < last; ++i) {
        int slot = i - first;
        float left = static_cast<float>((slot % COLUMNS) * CELL_WIDTH);
        // The y axis points up, so rows are counted down from below the header. Slot 23 lies in
        // column 3 of row 2: left is 600 and top is 472 under the header.
        float top = height - HEADER_HEIGHT - static_cast<float>((slot / COLUMNS) * CELL_HEIGHT);
        eng::RefPtr<eng::Sprite> picture = eng::Sprite::create(names[static_cast<size_t>(i)]);
        eng::Color4B cellColor = picture ? eng::Color4B(108, 110, 116, 255) : eng::Color4B(170, 40, 40, 255);
        if (auto cell = eng::LayerColor::create(cellColor, CELL_WIDTH - 8, CELL_HEIGHT - 8)) {
            cell->setPosition(left + 4, top - CELL_HEIGHT + 4);
            scene->addChild(cell, 1);
        }
        if (picture) {
            eng::Size size = picture->getContentSize();
            float scale = 1.0f;
            // The tighter side decides, and small pictures grow to twice their size at most: 368 x
            // 170 is halved, 40 x 40 is doubled. An empty size keeps scale 1 and avoids a division
            // by zero.
            if (size.width > 0 && size.height > 0)
                scale = std::min(
                    {kPictureBoxWidth / size.width, kPictureBoxHeight / size.height, kMaxEnlargement});
            picture->setScale(scale);
            picture->setPosition(left + CELL_WIDTH * 0.5f, top - 10 - kPictureBoxHeight * 0.5f);
            scene->addChild(picture, 2);
        } else {
            ++failures_;
            eng::log("Contact sheet: %s did not load", names[static_cast<size_t>(i)].c_str());
        }
        if (auto label = eng::Label::createWithTTF(names[static_cast<size_t>(i)], kFont, 15, eng::Size(),
                                                   eng::TextHAlignment::CENTER)) {
            label->setMaxLineWidth(CELL_WIDTH - 12);
            // Anchored at its top edge, so a name that wraps grows downward, away from the
            // picture.
            label->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
            label->setPosition(left + CELL_WIDTH * 0.5f, top - 14 - kPictureBoxHeight);
            scene->addChild(label, 3);
        }
    }

    director->runWithScene(scene);
    director->render();
    eng::Renderer* renderer = director->getRenderer();
    // The frame has to be rendered before it can be saved. The path is noted as written only once
    // saving succeeded.
    if (!renderer || !renderer->saveFrame(path)) {
        eng::log("Contact sheet: %s could not be written", path.c_str());
        return false;
    }
    written_.push_back(path);
    eng::log("Contact sheet: wrote %s", path.c_str());
    return true;
}
