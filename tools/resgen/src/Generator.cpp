/*
 * Turns manifest entries into files on several threads. The workers of run draw indices from one
 * atomic counter and pass each entry to make, which sends fonts, sounds and music to their own
 * writers and paints the rest through a table of painters onto a cairo surface saved as PNG. The
 * workers share the sorted entries and the icon set, while each one owns its FontBook. The picture
 * list is written once all workers have joined.
 */
#include "Generator.h"

#include <algorithm>
#include <atomic>
#include <cairo.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <thread>

#include "BackdropPainter.h"
#include "CardPainter.h"
#include "EventPainter.h"
#include "FigurePainter.h"
#include "FontBook.h"
#include "FontCopier.h"
#include "IconPainter.h"
#include "IconSet.h"
#include "MapPainter.h"
#include "MonsterPainter.h"
#include "MusicSynth.h"
#include "SoundSynth.h"
#include "UiPainter.h"

namespace {

// Built on the first call. C++ runs the initialiser of a function-local static once even when
// several workers arrive together, so the lookup needs no lock.
const std::map<std::string, std::unique_ptr<Painter>>& painters() {
    static const auto table = [] {
        std::map<std::string, std::unique_ptr<Painter>> t;
        t["ui"] = std::make_unique<UiPainter>();
        t["icon"] = std::make_unique<IconPainter>();
        t["card"] = std::make_unique<CardPainter>();
        t["figure"] = std::make_unique<FigurePainter>();
        t["monster"] = std::make_unique<MonsterPainter>();
        t["event"] = std::make_unique<EventPainter>();
        t["backdrop"] = std::make_unique<BackdropPainter>();
        t["map"] = std::make_unique<MapPainter>();
        return t;
    }();
    return table;
}

}  // namespace

Generator::Generator(std::string out, std::string fonts, const IconSet& iconSet)
    : outDir(std::move(out)), fontDir(std::move(fonts)), icons(iconSet) {}

bool Generator::make(const ManifestEntry& e, const FontBook& fonts) const {
    std::filesystem::path path = std::filesystem::path(outDir) / e.name;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (e.painter == "font") {
        return FontCopier::copy(e, fontDir, path.string());
    }
    if (e.painter == "sound") {
        return SoundSynth::write(e, path.string());
    }
    if (e.painter == "music") {
        return MusicSynth::write(e, path.string());
    }
    auto it = painters().find(e.painter);
    if (it == painters().end() || e.width <= 0 || e.height <= 0) {
        std::fprintf(stderr, "resgen: %s: no painter '%s' or no size\n", e.name.c_str(), e.painter.c_str());
        return false;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, e.width, e.height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    PaintKit kit{fonts, icons};
    it->second->paint(cr, e, kit);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    // The PNG goes to a neighbouring .tmp file and is renamed only after a complete write, so a
    // failed write leaves an earlier picture at this path untouched.
    std::string tmp = path.string() + ".tmp";
    bool ok = cairo_surface_write_to_png(surface, tmp.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (ok) {
        std::filesystem::rename(tmp, path, ec);
        ok = !ec;
    }
    if (!ok) {
        std::fprintf(stderr, "resgen: cannot write %s\n", path.string().c_str());
    }
    return ok;
}

int Generator::run(const std::vector<ManifestEntry>& entries, int threads) {
    // biggest pictures first so that the threads finish together
    std::vector<const ManifestEntry*> order;
    for (const auto& e : entries) {
        order.push_back(&e);
    }
    std::stable_sort(order.begin(), order.end(), [](const ManifestEntry* a, const ManifestEntry* b) {
        auto cost = [](const ManifestEntry* x) {
            // A 100x50 picture costs 5000. Music gets a fixed high cost because it has no size to
            // judge by, and other entries of size 0 come last; equal costs keep their manifest
            // order.
            return x->painter == "music" ? 1L << 40 : static_cast<long>(x->width) * x->height;
        };
        return cost(a) > cost(b);
    });
    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    auto worker = [&]() {
        FontBook fonts(fontDir);
        if (!fonts.isReady()) {
            failures += 1;
        }
        // The atomic increment gives each index to exactly one worker, and a worker ends when its
        // index passes the end of the list.
        for (size_t i = next++; i < order.size(); i = next++) {
            if (!make(*order[i], fonts)) {
                failures += 1;
            }
        }
    };
    std::vector<std::thread> pool;
    // The calling thread works too, so 4 threads means 3 started here, and 1, 0 or a negative
    // number starts none.
    for (int t = 1; t < std::max(1, threads); ++t) {
        pool.emplace_back(worker);
    }
    worker();
    for (auto& t : pool) {
        t.join();
    }
    std::vector<std::string> pictures;
    for (const auto& e : entries) {
        // A positive width is what marks an entry as a picture here, not its painter.
        if (e.width > 0) {
            pictures.push_back(e.name);
        }
    }
    std::sort(pictures.begin(), pictures.end());
    std::ofstream list(std::filesystem::path(outDir) / "manifest.txt", std::ios::trunc);
    for (const auto& name : pictures) {
        list << name << '\n';
    }
    return failures;
}
