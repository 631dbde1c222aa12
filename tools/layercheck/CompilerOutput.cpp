/*
 * Turns a CMake build tree into one record per up-to-date object, holding the tree files the
 * compiler read and the symbols the object leaves undefined. The reading walks the target
 * directories, parses each dependency file and drops stale units. It gathers the objects on the
 * way, so that nm runs over them in batches at the end instead of once per unit. The results are
 * joined back by object path, which therefore has to be spelled the same way throughout. Both
 * parsers work on text alone.
 */
#include "tools/layercheck/CompilerOutput.h"

#include "tools/layercheck/SourceTree.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace layers {

namespace {

namespace fs = std::filesystem;

// The length is tested first because the subtraction is unsigned and would wrap for a text shorter
// than the ending.
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A file that cannot be opened reads as an empty string, which the dependency parser turns into an
// empty list.
std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Quotes a path for the shell. Nothing is special inside single quotes except the quote itself, so
// that one is closed, escaped and reopened: it's becomes 'it'\''s'.
std::string quoted(const std::string& path) {
    std::string out = "'";
    for (char c : path) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// nm over the objects, a few hundred at a time to keep the command line short.
std::map<std::string, std::vector<std::string>> symbolsOf(const std::vector<std::string>& objects) {
    std::map<std::string, std::vector<std::string>> out;
    for (size_t start = 0; start < objects.size(); start += 200) {
        // The -A option puts the object's path on every line, and parseSymbols needs it to tell
        // the objects of one batch apart.
        std::string command = "nm -A -C -u";
        for (size_t i = start; i < objects.size() && i < start + 200; ++i)
            command.append(" ").append(quoted(objects[i]));
        FILE* pipe = popen(command.c_str(), "r");
        // When nm cannot be started the batch is skipped, and its units keep their file lists but
        // have no symbols.
        if (!pipe) continue;
        std::string text;
        char buffer[65536];
        for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, got);
        pclose(pipe);
        for (auto& entry : CompilerOutput::parseSymbols(text)) out[entry.first] = std::move(entry.second);
    }
    return out;
}

}  // namespace

std::vector<std::string> CompilerOutput::parseDependencies(const std::string& text, const std::string& top,
                                                           const std::string& base) {
    std::vector<std::string> out;
    const std::string root = SourceTree::normalise(top);
    // The colon must be followed by a space or a line end, so a colon inside the target's own path
    // does not end the target.
    size_t at = text.find(": ");
    if (at == std::string::npos) at = text.find(":\n");
    if (at == std::string::npos || root.empty()) return out;
    std::string word;
    // Ends the current word and keeps it only if it lies under the root. The slash in the
    // comparison matters: with root /w, the file /w/src/a.h gives src/a.h, while /w2/a.h is
    // dropped. An empty word is ignored, so runs of blanks do no harm.
    auto finish = [&] {
        if (word.empty()) return;
        std::string path = SourceTree::normalise(word[0] == '/' ? word : base + "/" + word);
        word.clear();
        if (path.compare(0, root.size() + 1, root + "/") == 0) out.push_back(path.substr(root.size() + 1));
    };
    for (size_t i = at + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (next == '\n' || next == '\r') {
                finish();
                ++i;
                continue;
            }
            if (next == ' ' || next == '#' || next == '\\') {
                word += next;
                ++i;
                continue;
            }
        }
        // Make writes a literal dollar sign as two.
        if (c == '$' && i + 1 < text.size() && text[i + 1] == '$') {
            word += '$';
            ++i;
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            finish();
        } else {
            word += c;
        }
    }
    // The last name may end with the text, with no blank after it to close it.
    finish();
    return out;
}

std::map<std::string, std::vector<std::string>> CompilerOutput::parseSymbols(const std::string& text) {
    std::map<std::string, std::vector<std::string>> out;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t colon = line.find(".o:");
        if (colon == std::string::npos) continue;
        const std::string object = line.substr(0, colon + 2);
        // For "/w/a.o:   U foo()" the key is /w/a.o and the symbol starts two characters after the
        // U. Lines of another kind, such as weak references, are passed over, and the length test
        // keeps substr within the line.
        const size_t kind = line.find_first_not_of(" \t", colon + 3);
        if (kind == std::string::npos || line[kind] != 'U' || kind + 2 > line.size()) continue;
        out[object].push_back(line.substr(kind + 2));
    }
    return out;
}

std::vector<CompiledUnit> CompilerOutput::read(const std::string& top, const std::string& build,
                                               bool (*wanted)(const std::string& source)) {
    std::vector<CompiledUnit> units;
    std::error_code error;
    const fs::path targets = fs::path(build) / "CMakeFiles";
    if (!fs::is_directory(targets, error)) return units;
    const std::string root = fs::absolute(top, error).lexically_normal().generic_string();
    const std::string base = fs::absolute(build, error).lexically_normal().generic_string();

    std::map<std::string, fs::file_time_type> stamps;
    // Many units read the same headers, so each file's time is fetched once and remembered. A file
    // whose time cannot be read gets the earliest time there is.
    auto stampOf = [&](const std::string& path) {
        auto it = stamps.find(path);
        if (it == stamps.end()) {
            std::error_code missing;
            it = stamps.emplace(path, fs::last_write_time(fs::path(top) / path, missing)).first;
        }
        return it->second;
    };

    std::vector<std::string> objects;
    std::vector<std::string> objectOf;
    for (const fs::directory_entry& target : fs::directory_iterator(targets, error)) {
        if (!target.is_directory() || !endsWith(target.path().filename().string(), ".dir")) continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(target.path(), error)) {
            const std::string name = entry.path().generic_string();
            if (!entry.is_regular_file() || !endsWith(name, ".o.d")) continue;
            const std::string source = fs::relative(entry.path(), target.path()).generic_string();
            CompiledUnit unit;
            // The path below the target directory mirrors the source tree: src/a.cpp.o.d loses its
            // last four characters and gives src/a.cpp.
            unit.source = source.substr(0, source.size() - 4);
            if (!wanted(unit.source) || !fs::exists(fs::path(top) / unit.source, error)) continue;
            unit.reads = parseDependencies(readFile(entry.path()), root, base);
            const fs::file_time_type built = fs::last_write_time(entry.path(), error);
            // Equal times count as fresh, since a coarse file clock can give a source and its
            // output the same stamp.
            bool fresh = stampOf(unit.source) <= built;
            for (const std::string& read : unit.reads) fresh = fresh && stampOf(read) <= built;
            if (!fresh) continue;
            const std::string object = name.substr(0, name.size() - 2);
            // An empty entry is pushed when the object is absent, so that objectOf stays in step
            // with units. The lookup below then finds nothing for it, because every key ends in
            // .o.
            objectOf.push_back(fs::exists(object, error) ? object : std::string());
            if (!objectOf.back().empty()) objects.push_back(object);
            units.push_back(std::move(unit));
        }
    }
    const std::map<std::string, std::vector<std::string>> symbols = symbolsOf(objects);
    for (size_t i = 0; i < units.size(); ++i) {
        const auto it = symbols.find(objectOf[i]);
        if (it != symbols.end()) units[i].symbols = it->second;
    }
    return units;
}

}  // namespace layers
