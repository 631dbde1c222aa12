/*
 * Opens the fonts listed by FontCopier::sources() and keeps each FreeType face paired with its
 * cairo wrapper, which getFace lends out while the book keeps ownership.
 */
#include "FontBook.h"

#include <cairo-ft.h>
#include <cstdio>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "FontCopier.h"

FontBook::FontBook(const std::string& fontDir) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        std::fprintf(stderr, "resgen: FreeType did not start\n");
        return;
    }
    library = lib;
    ready = true;
    for (const auto& [role, file] : FontCopier::sources()) {
        FT_Face face = nullptr;
        std::string path = fontDir + "/" + file;
        if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
            std::fprintf(stderr, "resgen: cannot open font %s\n", path.c_str());
            // Loading goes on after a failure, so one run reports every unreadable font and the
            // rest stay usable.
            ready = false;
            continue;
        }
        faces[role] = {face, cairo_ft_font_face_create_for_ft_face(face, 0)};
    }
}

FontBook::~FontBook() {
    for (auto& [role, pair] : faces) {
        // The wrapper borrows the FreeType face, so it is released first; the library goes last
        // because closing it frees its faces.
        cairo_font_face_destroy(pair.second);
        FT_Done_Face(static_cast<FT_Face>(pair.first));
    }
    if (library) {
        FT_Done_FreeType(static_cast<FT_Library>(library));
    }
}

cairo_font_face_t* FontBook::getFace(const std::string& role) const {
    auto it = faces.find(role);
    if (it == faces.end()) {
        // An unknown or unloaded role falls back to bold, so null means bold is missing too.
        it = faces.find("bold");
    }
    return it == faces.end() ? nullptr : it->second.second;
}
