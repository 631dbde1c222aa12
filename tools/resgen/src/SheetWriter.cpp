/*
 * Draws contact sheets: each pass of the outer loop takes up to a hundred names, lays them out in
 * rows of ten, and writes one numbered PNG. A picture is loaded, scaled into its cell and released
 * before the next, so only one is held beside the sheet.
 */
#include "SheetWriter.h"

#include <cairo.h>
#include <cmath>

#include "Draw.h"
#include "FontBook.h"

int SheetWriter::write(const std::string& prefix, const std::vector<std::string>& names,
                       const std::string& resDir, const FontBook& fonts) {
    const int cols = 10, cell = 240, label = 36, perSheet = 100;
    int sheets = 0;
    for (size_t first = 0; first < names.size(); first += perSheet) {
        size_t count = std::min<size_t>(perSheet, names.size() - first);
        // Rounds up, so a last sheet of 23 names gets 3 rows and is 828 pixels high.
        int rows = static_cast<int>((count + cols - 1) / cols);
        cairo_surface_t* sheet =
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, cols * cell, rows * (cell + label));
        cairo_t* cr = cairo_create(sheet);
        cairo_set_source_rgb(cr, 0.16, 0.16, 0.18);
        cairo_paint(cr);
        for (size_t k = 0; k < count; ++k) {
            double x = static_cast<double>(k % cols) * cell,
                   y = static_cast<double>(k / cols) * (cell + label);
            // checker so transparency shows
            for (int i = 0; i < 12; ++i) {
                // Twelve squares of 19 make 228 pixels, which leaves a margin of 6 on each side of
                // the 240 cell.
                for (int j = 0; j < 12; ++j) {
                    cairo_rectangle(cr, x + 6 + i * 19, y + 6 + j * 19, 19, 19);
                    double g = (i + j) % 2 ? 0.30 : 0.36;
                    cairo_set_source_rgb(cr, g, g, g);
                    cairo_fill(cr);
                }
            }
            const std::string& name = names[first + k];
            cairo_surface_t* pic = cairo_image_surface_create_from_png((resDir + "/" + name).c_str());
            // cairo returns an error surface rather than null when a file can't be read; the cell
            // then shows just the checker and the name.
            if (cairo_surface_status(pic) == CAIRO_STATUS_SUCCESS) {
                double w = cairo_image_surface_get_width(pic), h = cairo_image_surface_get_height(pic);
                // Small pictures are enlarged too. One of 480 by 240 gets 0.475 and is centred
                // with 57 pixels above and below.
                double s = std::min(228.0 / w, 228.0 / h);
                cairo_save(cr);
                cairo_translate(cr, x + 6 + (228 - w * s) / 2, y + 6 + (228 - h * s) / 2);
                cairo_scale(cr, s, s);
                cairo_set_source_surface(cr, pic, 0, 0);
                cairo_paint(cr);
                cairo_restore(cr);
            }
            cairo_surface_destroy(pic);
            // The end of a long name is kept: with 40 bytes, the first 7 give way to the ellipsis.
            std::string shown = name.size() > 34 ? "…" + name.substr(name.size() - 33) : name;
            Draw::text(cr, fonts, "bold", shown, x + cell / 2.0, y + cell + label / 2.0 - 4, 15,
                       {0.9, 0.9, 0.9}, {0, 0, 0}, 0);
        }
        cairo_destroy(cr);
        ++sheets;
        cairo_surface_write_to_png(sheet, (prefix + "-" + std::to_string(sheets) + ".png").c_str());
        cairo_surface_destroy(sheet);
    }
    return sheets;
}
