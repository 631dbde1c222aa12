#pragma once

#include <string>
#include <vector>

// A proof of the game's pictures: every picture named in the resource root's
// manifest is drawn by the engine, scaled to fit a cell with its name under
// it, 100 to a sheet on a neutral background, and each sheet is saved as a
// PNG (FILE-1.png, FILE-2.png, ...; just FILE when one sheet holds them all).
// A picture that does not load shows as an empty red cell and makes write()
// report failure, so the sheet also proves that every picture loads.
class ContactSheet {
public:
    static constexpr int PER_SHEET = 100;
    static constexpr int COLUMNS = 10;
    static constexpr int CELL_WIDTH = 200;
    static constexpr int CELL_HEIGHT = 236;
    static constexpr int HEADER_HEIGHT = 64;

    // Renders and saves every sheet; false when the manifest is missing or
    // empty, a picture failed to load or a sheet could not be written. The
    // engine's director is reset afterwards.
    static bool write(const std::string& file);

    // The picture names of the manifest text, in order (blank lines skipped).
    static std::vector<std::string> readManifest(const std::string& text);
    // The file names the sheets of `count` pictures are saved under.
    static std::vector<std::string> sheetFiles(const std::string& file, int count);

    const std::vector<std::string>& getWrittenFiles() const { return written_; }

private:
    bool renderSheet(const std::vector<std::string>& names, int first, int last, int sheet, int sheets,
                     const std::string& path);

    std::vector<std::string> written_;
    int failures_ = 0;
};
