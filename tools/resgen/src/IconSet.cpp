/*
 * Picks the icon bodies out of the JSON with a small scan made for this one layout, and renders
 * them to cairo surfaces on request. load fills bodies and viewBox, which has and renderMask only
 * read, so it has to run before icons are asked for. A body is kept as SVG text and parsed again
 * on each renderMask call.
 */
#include "IconSet.h"

#include <cstdio>
#include <fstream>
#include <librsvg/rsvg.h>
#include <sstream>

namespace {

// Reads a JSON string starting just after its opening quote.
std::string readJsonString(const std::string& text, size_t& pos) {
    std::string out;
    while (pos < text.size() && text[pos] != '"') {
        char c = text[pos++];
        if (c == '\\' && pos < text.size()) {
            char e = text[pos++];
            switch (e) {
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u':
                    // Skips the four hex digits of the escape and adds nothing to the result.
                    pos += 4;
                    break;  // not used by the icon bodies
                default:
                    out += e;
                    break;
            }
        } else {
            out += c;
        }
    }
    // Steps over the closing quote, so the caller goes on with the character after the string.
    ++pos;
    return out;
}

}  // namespace

bool IconSet::load(const std::string& jsonPath) {
    std::ifstream in(jsonPath, std::ios::binary);
    if (!in) {
        error = "cannot open " + jsonPath;
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    auto iconsAt = text.find("\"icons\"");
    if (iconsAt == std::string::npos) {
        error = "no icons in " + jsonPath;
        return false;
    }
    // The last width in the text is taken, so a width given earlier, for instance inside a single
    // icon, does not count. Without any, viewBox keeps its default.
    auto widthAt = text.rfind("\"width\"");
    if (widthAt != std::string::npos) {
        viewBox = std::atoi(text.c_str() + text.find(':', widthAt) + 1);
    }
    // "icons":{"name":{"body":"..."},...}
    size_t pos = text.find('{', iconsAt) + 1;
    // Counts braces from inside the icons object, so it falls to 0 at that object's closing brace
    // and sections after it are not read as icons.
    int depth = 1;
    while (pos < text.size() && depth > 0) {
        char c = text[pos];
        if (c == '"' && depth == 1) {
            ++pos;
            std::string name = readJsonString(text, pos);
            auto bodyAt = text.find("\"body\"", pos);
            if (bodyAt == std::string::npos) {
                break;
            }
            // The key with its quotes is 6 characters long, so the search for the colon starts
            // right behind it. pos ends up after the value's opening quote, where readJsonString
            // expects it.
            pos = text.find('"', text.find(':', bodyAt + 6)) + 1;
            bodies[name] = readJsonString(text, pos);
            // Jumps past the icon's own closing brace and any fields after the body. Its opening
            // brace was never counted either, so depth stays 1 for the next name.
            auto close = text.find('}', pos);
            pos = close + 1;
            continue;
        }
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            --depth;
        }
        ++pos;
    }
    if (bodies.empty()) {
        error = "icon set is empty";
        return false;
    }
    return true;
}

cairo_surface_t* IconSet::renderMask(const std::string& name, int size) const {
    auto it = bodies.find(name);
    if (it == bodies.end() || size <= 0) {
        return nullptr;
    }
    // A body is only a fragment and needs an svg root. The color attribute makes parts drawn in
    // currentColor black, and the viewBox lets librsvg scale the icon to the requested size.
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + std::to_string(viewBox) +
                      " " + std::to_string(viewBox) + "\" color=\"#000\">" + it->second + "</svg>";
    GError* err = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &err);
    if (!handle) {
        std::fprintf(stderr, "resgen: icon %s: %s\n", name.c_str(), err ? err->message : "?");
        if (err) {
            g_error_free(err);
        }
        return nullptr;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, static_cast<double>(size), static_cast<double>(size)};
    // A drawing error is reported, but the surface is still returned with whatever it holds.
    if (!rsvg_handle_render_document(handle, cr, &viewport, &err)) {
        std::fprintf(stderr, "resgen: icon %s not drawn\n", name.c_str());
        if (err) {
            g_error_free(err);
        }
    }
    cairo_destroy(cr);
    g_object_unref(handle);
    return surface;
}
