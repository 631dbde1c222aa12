#pragma once

#include <string>
#include <vector>

class FontBook;

// A quick review aid: lays the generated pictures out with their names,
// a hundred to a sheet (PREFIX-1.png, PREFIX-2.png, ...). The game's own
// contact sheet is drawn by the engine; this one needs only cairo.
class SheetWriter {
public:
    static int write(const std::string& prefix, const std::vector<std::string>& names,
                     const std::string& resDir, const FontBook& fonts);
};
