/*
 * Paints people and the clothes that go over them, in one shared coordinate space of 743 x 1000
 * units with y growing downwards. paint picks the route by kind: bareFigure draws a whole person
 * from a row of the looks table, defaultClothes and suitPiece draw garments alone, and pieceRegion
 * tells which part to enlarge for a single piece. Helpers such as torsoPath and ellipse leave a
 * path that shape then outlines and fills, so a path must be ready before shape runs. Parts are
 * painted from back to front, and moving a call changes what hides what.
 */
#include "FigurePainter.h"

#include <cmath>
#include <map>

#include "Draw.h"
#include "IconSet.h"
#include "Palette.h"

namespace {

// Body layout on the 743 x 1000 figure canvas.
constexpr double kW = 743, kH = 1000;
// Head centre and radii: the head covers y 111 to 299. kHeadX is half of 743 and serves as the
// mirror axis, with side -1 and 1 for the paired parts.
constexpr double kHeadX = 371.5, kHeadY = 205, kHeadRx = 84, kHeadRy = 94;
constexpr double kShoulderY = 330, kWaistY = 610, kHipY = 640, kFootY = 975;

// One row of the table below. The rows are filled by position, so a new or moved field means
// changing each row.
struct Look {
    unsigned skin, hair;
    int hairStyle;  // 0 bald, 1 short, 2 wild, 3 long, 4 bun, 5 hood-like cap
    bool beard;
    // cloth colours the torso, sleeves and skirt of a dressed figure; cloth2 colours the apron, or
    // the collar and belt when there is none.
    unsigned cloth, cloth2, pants, boots;
    double scale;  // children are smaller
    // Greys the brows and beard; the hair keeps its own colour.
    bool old;
    int hat;  // 0 none, 1 brimmed, 2 top hat, 3 helmet, 4 crown, 5 wizard hat
    // An apron replaces the collar and belt, a dress adds a skirt over the legs. Undressed figures
    // ignore both.
    bool apron, dress;
};

// Built on the first call and shared from then on. As an example of the field order, npc3 ends in
// 0.96, false, 0, true, true: slightly small, not old, no hat, apron and dress.
const std::map<std::string, Look>& looks() {
    static const std::map<std::string, Look> table = {
        {"baba",
         {0xc98a5c, 0xb3441e, 2, true, 0x8a5a3a, 0x5a3a22, 0x6a4a2a, 0x3a2616, 1.0, false, 0, false, false}},
        {"assa",
         {0xe2b89a, 0x1e1a22, 1, false, 0x2e2a3a, 0x1a1822, 0x24222e, 0x141218, 0.97, false, 0, false,
          false}},
        {"mage",
         {0xf0caa8, 0x7aa0e0, 3, false, 0x3a4a8a, 0x22306a, 0x2a2a4a, 0x1a1a2e, 0.98, false, 0, false,
          false}},
        {"warrior",
         {0xd8a47c, 0x5a3a1e, 1, false, 0x8a8a94, 0x4a4a56, 0x4a3a2a, 0x2a2018, 1.0, false, 0, false, false}},
        {"druid",
         {0xd0a07a, 0x4a6a2a, 3, true, 0x4a7a3a, 0x2a4a22, 0x3a4a2a, 0x2a2a18, 1.0, false, 0, false, false}},
        {"monk",
         {0xd8a070, 0x2a2018, 0, false, 0xd8902a, 0x8a4a1a, 0x8a4a1a, 0x3a2a18, 1.0, false, 0, false, false}},
        {"cleric",
         {0xf0d0b0, 0xe8d070, 1, false, 0xe8e0d0, 0xc0a040, 0x8a8070, 0x4a4030, 1.0, false, 0, false, false}},
        {"archer",
         {0xe0b08a, 0x8a5a2a, 3, false, 0x3a6a3a, 0x6a4a2a, 0x4a3a22, 0x2a2014, 0.98, false, 0, false,
          false}},
        {"soccery",
         {0xe8c0a0, 0x6a2a8a, 3, false, 0x5a2a6a, 0x2a1232, 0x2a1a32, 0x180c1e, 0.98, false, 5, false,
          false}},
        {"adventure",
         {0xdcaa80, 0xa0702a, 1, false, 0x8a6a3a, 0x4a6a8a, 0x5a4a3a, 0x3a2a1a, 1.0, false, 1, false, false}},
        {"npc1",
         {0xc08a60, 0xd8d8d8, 0, true, 0x7a5a3a, 0x4a3422, 0x5a4028, 0x30221a, 1.0, true, 0, false, false}},
        {"npc2",
         {0xe0b090, 0xe8e8e8, 1, true, 0x6a4a7a, 0xc8a040, 0x4a3a4a, 0x2a2026, 0.98, true, 0, false, false}},
        {"npc3",
         {0xf0c8a8, 0x8a4a22, 3, false, 0xc05a4a, 0xf0e0c8, 0xc05a4a, 0x4a3020, 0.96, false, 0, true, true}},
        {"npc4",
         {0xd8a47c, 0x4a3018, 1, true, 0x5a7a4a, 0x8a6a4a, 0x5a4a3a, 0x3a2a1a, 1.0, false, 1, false, false}},
        {"npc5",
         {0xf0c0a0, 0xc08a3a, 2, false, 0x4a7ab0, 0xe0d0b0, 0x5a4a3a, 0x3a2a1a, 0.8, false, 0, false, false}},
        {"npc6",
         {0xf8d0b8, 0xe0b040, 4, false, 0xd87aa0, 0xf8f0e0, 0xd87aa0, 0x5a3a2a, 0.8, false, 0, false, true}},
        {"npc7",
         {0xf8d4bc, 0x5a2a14, 3, false, 0x7aa0d8, 0xf8f0e0, 0x7aa0d8, 0x4a3020, 0.86, false, 0, false, true}},
        {"npc8",
         {0xd8a07a, 0x3a2214, 0, true, 0xa0703a, 0xf0e8d8, 0x4a3a2a, 0x2a2018, 1.06, false, 0, true, false}},
        {"npc9",
         {0xf0c8a8, 0xa05a2a, 4, false, 0x6a8a5a, 0xf0e8d8, 0x4a4a3a, 0x2a2a1a, 0.95, false, 0, true, true}},
        {"npc10",
         {0xe8c0a0, 0xc8c8c8, 4, false, 0x7a5a8a, 0xe0d8c8, 0x7a5a8a, 0x3a2a2a, 0.92, true, 0, false, true}},
        {"npc20",
         {0xe8c0a0, 0xb0b0b0, 1, true, 0x2a2a3a, 0x8a2a2a, 0x2a2a3a, 0x141418, 1.0, true, 2, false, false}},
        {"npc21",
         {0xf8d4bc, 0xe8c050, 1, false, 0x3a5ab0, 0xe8c050, 0xe8e0d0, 0x6a4a2a, 0.88, false, 4, false,
          false}},
        {"npc24",
         {0xd8a47c, 0x6a4a2a, 1, true, 0xa0804a, 0x6a3a2a, 0x5a4a3a, 0x3a2a1a, 1.02, false, 1, false, false}},
        {"npc52",
         {0xf8d8c0, 0x3ac0a0, 4, false, 0xe0a030, 0x2a7a6a, 0x2a5a4a, 0x3a2a1a, 0.84, false, 0, false, true}},
        {"soldier1",
         {0xd8a47c, 0x3a2a1a, 1, false, 0x8a2a2a, 0x9a9aa4, 0x4a4a52, 0x2a2a30, 1.0, false, 3, false, false}},
    };
    return table;
}

// An unknown or empty name falls back to the adventure row, so that row must stay: at would throw
// without it.
Look lookFor(const std::string& name) {
    auto it = looks().find(name);
    return it == looks().end() ? looks().at("adventure") : it->second;
}

// Finishes the current path and clears it. The stroke is twice edge wide and goes first, so the
// fill hides its inner half and edge units stay visible outside. y0 and y1 place the gradient and
// are not tied to the path's real extent.
void shape(cairo_t* cr, const Rgb& top, const Rgb& bottom, double y0, double y1, double edge = 5.0) {
    Draw::color(cr, Palette::outline());
    cairo_set_line_width(cr, edge * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    Draw::verticalGradient(cr, y0, y1, top, bottom);
    cairo_fill(cr);
}

// Points are fixed in place when they are added, so restoring the scale before the caller strokes
// keeps the outline evenly thick. The new sub-path avoids a line from an earlier point.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// Draws the line three times: outline, colour, shade. The outline is 10 wider, which leaves 5 on
// each side; a leg of 66 gets a 76 wide backing. Stroking clears the path, so it is rebuilt before
// each pass. Round caps stay set in the context afterwards.
void limb(cairo_t* cr, double x0, double y0, double x1, double y1, double width, const Rgb& c) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    Draw::color(cr, Palette::outline());
    cairo_set_line_width(cr, width + 10);
    cairo_stroke(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    Draw::color(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    // a soft shade along one side
    cairo_move_to(cr, x0 + width * 0.22, y0);
    cairo_line_to(cr, x1 + width * 0.22, y1);
    // The band spans 0.02 to 0.42 of the width from the centre line, so it stays inside the limb's
    // half width of 0.5.
    Draw::color(cr, c.darker(0.25), 0.5);
    cairo_set_line_width(cr, width * 0.4);
    cairo_stroke(cr);
}

// Leaves a path mirrored about kHeadX, 132 to a side at the shoulders and 96 at the bottom. The
// edge at the neck is 8 above top, so the defaults run from 302 to 640. Garments pass a positive
// widen to reach past the bare torso.
void torsoPath(cairo_t* cr, double widen = 0, double top = kShoulderY - 20, double bottom = kWaistY + 30) {
    double sx = 132 + widen, wx = 96 + widen;
    cairo_move_to(cr, kHeadX - sx, top + 30);
    cairo_curve_to(cr, kHeadX - sx, top, kHeadX - sx * 0.5, top - 8, kHeadX, top - 8);
    cairo_curve_to(cr, kHeadX + sx * 0.5, top - 8, kHeadX + sx, top, kHeadX + sx, top + 30);
    cairo_line_to(cr, kHeadX + wx, bottom);
    cairo_line_to(cr, kHeadX - wx, bottom);
    cairo_close_path(cr);
}

// expression picks eyes, brows and mouth separately, so a number may change one of them and leave
// the rest plain: 8 just closes the eyes, 7 just moves the brows, 9 just changes the mouth.
// Numbers without a case give the neutral face.
void face(cairo_t* cr, const Look& k, int expression) {
    const Rgb ink = Palette::outline();
    double ey = kHeadY + 4, ex = 32;
    // eyes
    for (int side = -1; side <= 1; side += 2) {
        double x = kHeadX + side * ex;
        if (expression == 8) {  // closed
            cairo_move_to(cr, x - 14, ey);
            cairo_curve_to(cr, x - 6, ey + 8, x + 6, ey + 8, x + 14, ey);
            Draw::color(cr, ink);
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
        } else {
            double ry = expression == 5 ? 17 : 13;
            ellipse(cr, x, ey, 11, ry);
            Draw::color(cr, {1, 1, 1});
            cairo_fill_preserve(cr);
            Draw::color(cr, ink);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            ellipse(cr, x + side * 1.5, ey + 2, 6.5, 8);
            Draw::color(cr, Rgb::hex(0x2a1c14));
            cairo_fill(cr);
            cairo_arc(cr, x - 2, ey - 2, 2.2, 0, 2 * M_PI);
            Draw::color(cr, {1, 1, 1});
            cairo_fill(cr);
        }
        // brows
        double tilt = expression == 4 || expression == 7 ? 10 : expression == 3 || expression == 6 ? -9 : 0;
        cairo_move_to(cr, x - side * 18, ey - 26 - (side < 0 ? 0 : 0) + (side > 0 ? -tilt : -tilt) * -0.0);
        cairo_move_to(cr, x - 17, ey - 27 + (side < 0 ? tilt : -tilt) * 0.5 * (side < 0 ? -1 : 1));
        cairo_line_to(cr, x + 17, ey - 27 - (side < 0 ? tilt : -tilt) * 0.5 * (side < 0 ? -1 : 1));
        Draw::color(cr, k.old ? Rgb::hex(0xd0d0d0) : Rgb::hex(k.hair).darker(0.3));
        cairo_set_line_width(cr, 6);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    // cheeks
    for (int side = -1; side <= 1; side += 2) {
        ellipse(cr, kHeadX + side * 50, ey + 32, 14, 8);
        Draw::color(cr, Rgb::hex(0xe07060), 0.28);
        cairo_fill(cr);
    }
    // mouth
    double my = kHeadY + 52;
    Draw::color(cr, ink);
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Ink and pen width are set above for the whole switch. Cases that fill the mouth change the
    // source, so they set ink again before stroking.
    switch (expression) {
        case 1:
        case 9:  // smile, smirk
            cairo_move_to(cr, kHeadX - 20, my - 4);
            // A smile is level; a smirk ends 4 further right and 6 higher, at y 247 instead of
            // 253.
            cairo_curve_to(cr, kHeadX - 8, my + 10, kHeadX + 8, my + 10, kHeadX + (expression == 9 ? 24 : 20),
                           my - (expression == 9 ? 10 : 4));
            cairo_stroke(cr);
            break;
        case 2:  // laugh
            cairo_move_to(cr, kHeadX - 22, my - 6);
            cairo_curve_to(cr, kHeadX - 12, my + 22, kHeadX + 12, my + 22, kHeadX + 22, my - 6);
            cairo_close_path(cr);
            Draw::color(cr, Rgb::hex(0x8a2a24));
            cairo_fill_preserve(cr);
            Draw::color(cr, ink);
            cairo_stroke(cr);
            break;
        case 3:
        case 6:  // worried, sad
            cairo_move_to(cr, kHeadX - 18, my + 6);
            cairo_curve_to(cr, kHeadX - 6, my - 6, kHeadX + 6, my - 6, kHeadX + 18, my + 6);
            cairo_stroke(cr);
            break;
        case 4:  // angry
            cairo_move_to(cr, kHeadX - 20, my + 4);
            cairo_line_to(cr, kHeadX + 20, my + 4);
            cairo_stroke(cr);
            break;
        case 5:  // surprised
            ellipse(cr, kHeadX, my + 2, 10, 13);
            Draw::color(cr, Rgb::hex(0x8a2a24));
            cairo_fill_preserve(cr);
            Draw::color(cr, ink);
            cairo_stroke(cr);
            break;
        default:
            cairo_move_to(cr, kHeadX - 16, my);
            cairo_curve_to(cr, kHeadX - 5, my + 5, kHeadX + 5, my + 5, kHeadX + 16, my);
            cairo_stroke(cr);
    }
    if (expression == 6) {  // a tear
        ellipse(cr, kHeadX + ex + 6, ey + 26, 5, 8);
        Draw::color(cr, Rgb::hex(0x7ac0ff));
        cairo_fill(cr);
    }
}

// Called twice per figure: with back true before the body, so the body covers the hair, and with
// back false after the face, so the fringe lies on the brow. The back pass returns before the
// front styles and the beard.
void hair(cairo_t* cr, const Look& k, bool back) {
    Rgb h = Rgb::hex(k.hair);
    if (back) {
        if (k.hairStyle == 3) {  // long hair behind the shoulders
            Draw::roundRect(cr, kHeadX - 100, kHeadY - 40, 200, 260, 80);
            shape(cr, h.lighter(0.1), h.darker(0.3), kHeadY - 40, kHeadY + 220);
        }
        if (k.hairStyle == 4) {  // bun
            // The bun covers y 65 to 145 and the head starts at 111, so its upper half stays in
            // sight.
            ellipse(cr, kHeadX, kHeadY - 100, 46, 40);
            shape(cr, h.lighter(0.2), h.darker(0.2), kHeadY - 140, kHeadY - 60);
        }
        return;
    }
    // Styles 3 and 4 share the fringe of style 1; what sets them apart is drawn in the back pass.
    switch (k.hairStyle) {
        case 1:
        case 3:
        case 4:
            cairo_move_to(cr, kHeadX - kHeadRx - 6, kHeadY + 10);
            cairo_curve_to(cr, kHeadX - kHeadRx - 10, kHeadY - 120, kHeadX + kHeadRx + 10, kHeadY - 120,
                           kHeadX + kHeadRx + 6, kHeadY + 10);
            cairo_curve_to(cr, kHeadX + 60, kHeadY - 40, kHeadX - 20, kHeadY - 70, kHeadX - kHeadRx - 6,
                           kHeadY + 10);
            cairo_close_path(cr);
            shape(cr, h.lighter(0.25), h.darker(0.2), kHeadY - 110, kHeadY);
            break;
        case 2: {  // wild spikes
            cairo_move_to(cr, kHeadX - kHeadRx - 12, kHeadY + 20);
            for (int i = 0; i <= 8; ++i) {
                // Angles from pi to 2 pi pass over the top of the head, because y grows downwards.
                // Each step adds a notch at radius 88 and a tip at 118, stretched by 1.15 in
                // height; the middle one, i = 4, points straight up to y 59.
                double a = M_PI + M_PI * i / 8.0;
                double r1 = kHeadRx + 34, r2 = kHeadRx + 4;
                cairo_line_to(cr, kHeadX + std::cos(a - 0.1) * r2, kHeadY - 10 + std::sin(a - 0.1) * r2);
                cairo_line_to(cr, kHeadX + std::cos(a) * r1, kHeadY - 10 + std::sin(a) * r1 * 1.15);
            }
            cairo_line_to(cr, kHeadX + kHeadRx + 12, kHeadY + 20);
            cairo_curve_to(cr, kHeadX + 40, kHeadY - 50, kHeadX - 40, kHeadY - 50, kHeadX - kHeadRx - 12,
                           kHeadY + 20);
            cairo_close_path(cr);
            shape(cr, h.lighter(0.25), h.darker(0.25), kHeadY - 140, kHeadY);
            break;
        }
        default:
            break;
    }
    // Reached by bald heads too, since hair style 0 just leaves the switch. The crescent's upper
    // edge sags to about y 262, below the mouth line at 257, and its lower edge to 315, past the
    // chin at 299.
    if (k.beard) {
        cairo_move_to(cr, kHeadX - kHeadRx + 6, kHeadY + 20);
        cairo_curve_to(cr, kHeadX - 70, kHeadY + 140, kHeadX + 70, kHeadY + 140, kHeadX + kHeadRx - 6,
                       kHeadY + 20);
        cairo_curve_to(cr, kHeadX + 40, kHeadY + 70, kHeadX - 40, kHeadY + 70, kHeadX - kHeadRx + 6,
                       kHeadY + 20);
        cairo_close_path(cr);
        Rgb b = k.old ? Rgb::hex(0xe0e0e0) : h;
        shape(cr, b.lighter(0.15), b.darker(0.2), kHeadY + 20, kHeadY + 130, 4);
    }
}

// Goes on after the front hair in bareFigure, and suitPiece reuses kind 5 as a garment. Kinds 1
// and 2 paint the brim first, so the upper part overlaps it. 0 and unknown kinds draw nothing.
void hat(cairo_t* cr, int kind) {
    switch (kind) {
        case 1:  // brimmed hat
            ellipse(cr, kHeadX, kHeadY - 62, 130, 26);
            shape(cr, Rgb::hex(0x8a6a3a), Rgb::hex(0x5a4022), kHeadY - 90, kHeadY - 36);
            Draw::roundRect(cr, kHeadX - 72, kHeadY - 150, 144, 92, 30);
            shape(cr, Rgb::hex(0x9a7a4a), Rgb::hex(0x5a4022), kHeadY - 150, kHeadY - 60);
            break;
        case 2:  // top hat
            ellipse(cr, kHeadX, kHeadY - 70, 110, 20);
            shape(cr, Rgb::hex(0x3a3a44), Rgb::hex(0x141418), kHeadY - 90, kHeadY - 50);
            Draw::roundRect(cr, kHeadX - 66, kHeadY - 200, 132, 132, 10);
            shape(cr, Rgb::hex(0x3a3a44), Rgb::hex(0x141418), kHeadY - 200, kHeadY - 70);
            cairo_rectangle(cr, kHeadX - 66, kHeadY - 100, 132, 18);
            Draw::color(cr, Rgb::hex(0x8a2a2a));
            cairo_fill(cr);
            break;
        case 3:  // round helmet
            cairo_move_to(cr, kHeadX - kHeadRx - 14, kHeadY - 4);
            cairo_curve_to(cr, kHeadX - kHeadRx - 14, kHeadY - 150, kHeadX + kHeadRx + 14, kHeadY - 150,
                           kHeadX + kHeadRx + 14, kHeadY - 4);
            cairo_close_path(cr);
            shape(cr, Rgb::hex(0xc8c8d0), Rgb::hex(0x6a6a78), kHeadY - 130, kHeadY);
            break;
        case 4: {  // crown
            cairo_move_to(cr, kHeadX - 70, kHeadY - 70);
            for (int i = 0; i < 5; ++i) {
                cairo_line_to(cr, kHeadX - 70 + 35 * i + 17, kHeadY - 140);
                cairo_line_to(cr, kHeadX - 70 + 35 * (i + 1), kHeadY - 100);
            }
            cairo_line_to(cr, kHeadX + 105 - 35, kHeadY - 70);
            cairo_close_path(cr);
            Palette::Scheme g = Palette::get("gold");
            shape(cr, g.light, g.dark, kHeadY - 140, kHeadY - 70, 4);
            break;
        }
        case 5: {  // wizard hat
            cairo_move_to(cr, kHeadX - 130, kHeadY - 50);
            cairo_curve_to(cr, kHeadX - 40, kHeadY - 90, kHeadX + 40, kHeadY - 90, kHeadX + 130, kHeadY - 50);
            cairo_line_to(cr, kHeadX + 60, kHeadY - 80);
            cairo_line_to(cr, kHeadX + 90, kHeadY - 250);
            cairo_line_to(cr, kHeadX - 60, kHeadY - 80);
            cairo_close_path(cr);
            shape(cr, Rgb::hex(0x6a3a8a), Rgb::hex(0x2a1238), kHeadY - 250, kHeadY - 50);
            break;
        }
        default:
            break;
    }
}

// Paints a whole person from back to front. When dressed is false the arms and torso are skin,
// while hair, hat, trousers and boots appear either way.
void bareFigure(cairo_t* cr, const Look& k, int expression, bool dressed) {
    Rgb skin = Rgb::hex(k.skin), pants = Rgb::hex(k.pants), boots = Rgb::hex(k.boots);
    Rgb cloth = Rgb::hex(k.cloth), cloth2 = Rgb::hex(k.cloth2);
    cairo_save(cr);
    // scale about the feet so that small people stand on the same ground
    cairo_translate(cr, kHeadX, kFootY);
    // Read with the translations around it, this maps y to 975 + scale * (y - 975). At 0.8 the
    // head centre moves from 205 to 359 while the feet stay at 975.
    cairo_scale(cr, k.scale, k.scale);
    cairo_translate(cr, -kHeadX, -kFootY);
    // ground shadow
    ellipse(cr, kHeadX, kFootY + 4, 170, 22);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    hair(cr, k, true);
    // legs and boots
    for (int side = -1; side <= 1; side += 2) {
        // The leg ends inside the boot, which is painted next and hides its round cap; the hip
        // block later covers the tops of both legs.
        limb(cr, kHeadX + side * 52, kHipY, kHeadX + side * 62, kFootY - 60, 66, pants);
        Draw::roundRect(cr, kHeadX + side * 62 - 44 + side * 8, kFootY - 80, 88, 76, 26);
        shape(cr, boots.lighter(0.2), boots, kFootY - 80, kFootY);
    }
    // hips
    Draw::roundRect(cr, kHeadX - 104, kWaistY - 10, 208, 80, 30);
    shape(cr, pants.lighter(0.15), pants.darker(0.1), kWaistY - 10, kWaistY + 70);
    // arms
    for (int side = -1; side <= 1; side += 2) {
        limb(cr, kHeadX + side * 130, kShoulderY + 10, kHeadX + side * 172, kShoulderY + 300, 52,
             dressed ? cloth : skin);
        ellipse(cr, kHeadX + side * 174, kShoulderY + 318, 30, 30);
        shape(cr, skin.lighter(0.1), skin.darker(0.1), kShoulderY + 290, kShoulderY + 350, 4);
    }
    // torso
    torsoPath(cr);
    // The torso path is still pending here and is used up by the shape call that opens either
    // branch; nothing may touch the path before that.
    if (dressed) {
        shape(cr, cloth.lighter(0.2), cloth.darker(0.15), kShoulderY - 28, kWaistY + 30);
        if (k.dress) {
            // The skirt ends at y 905, just below the boot tops at 895, so the boots stay visible.
            cairo_move_to(cr, kHeadX - 100, kWaistY - 20);
            cairo_line_to(cr, kHeadX + 100, kWaistY - 20);
            cairo_line_to(cr, kHeadX + 170, kFootY - 70);
            cairo_line_to(cr, kHeadX - 170, kFootY - 70);
            cairo_close_path(cr);
            shape(cr, cloth.lighter(0.1), cloth.darker(0.25), kWaistY - 20, kFootY - 70);
        }
        if (k.apron) {
            Draw::roundRect(cr, kHeadX - 80, kShoulderY + 120, 160, 340, 24);
            shape(cr, cloth2.lighter(0.1), cloth2.darker(0.1), kShoulderY + 120, kShoulderY + 460, 4);
        } else {
            // collar and belt
            cairo_move_to(cr, kHeadX - 50, kShoulderY - 24);
            cairo_line_to(cr, kHeadX, kShoulderY + 40);
            cairo_line_to(cr, kHeadX + 50, kShoulderY - 24);
            Draw::color(cr, cloth2);
            cairo_set_line_width(cr, 12);
            cairo_stroke(cr);
            cairo_rectangle(cr, kHeadX - 100, kWaistY - 6, 200, 26);
            shape(cr, cloth2.lighter(0.2), cloth2.darker(0.2), kWaistY - 6, kWaistY + 20, 3);
        }
    } else {
        shape(cr, skin.lighter(0.12), skin.darker(0.12), kShoulderY - 28, kWaistY + 30);
        // a hint of muscles
        cairo_move_to(cr, kHeadX, kShoulderY + 30);
        cairo_line_to(cr, kHeadX, kShoulderY + 200);
        Draw::color(cr, skin.darker(0.3), 0.5);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    // neck and head
    Draw::roundRect(cr, kHeadX - 32, kHeadY + 60, 64, 70, 20);
    shape(cr, skin.darker(0.05), skin.darker(0.2), kHeadY + 60, kHeadY + 130, 4);
    // The ears go before the head, which hides their inner part: they reach from 72 to 104 off the
    // axis and the head ends near 84.
    for (int side = -1; side <= 1; side += 2) {  // ears
        ellipse(cr, kHeadX + side * (kHeadRx + 4), kHeadY + 10, 16, 24);
        shape(cr, skin, skin.darker(0.15), kHeadY - 14, kHeadY + 34, 4);
    }
    ellipse(cr, kHeadX, kHeadY, kHeadRx, kHeadRy);
    shape(cr, skin.lighter(0.18), skin.darker(0.08), kHeadY - kHeadRy, kHeadY + kHeadRy);
    // Order matters from here: the front hair lies over the face, and the hat over the hair.
    face(cr, k, expression);
    hair(cr, k, false);
    hat(cr, k.hat);
    cairo_restore(cr);
}

// The plain clothes of an adventurer.
void defaultClothes(cairo_t* cr, const Look& k) {
    // Covers the torso alone, as an overlay with no sleeves. It is 4 wider to a side than the bare
    // torso, and its neckline is 16 lower, at y 318 rather than 302. The buckle comes last, over
    // the belt.
    Rgb cloth = Rgb::hex(k.cloth), cloth2 = Rgb::hex(k.cloth2);
    torsoPath(cr, 4, kShoulderY - 4);
    shape(cr, cloth.lighter(0.15), cloth.darker(0.2), kShoulderY - 10, kWaistY + 30);
    cairo_rectangle(cr, kHeadX - 102, kWaistY - 8, 204, 28);
    shape(cr, cloth2.lighter(0.2), cloth2.darker(0.2), kWaistY - 8, kWaistY + 20, 3);
    Draw::roundRect(cr, kHeadX - 16, kWaistY - 10, 32, 32, 6);
    Palette::Scheme g = Palette::get("gold");
    shape(cr, g.light, g.dark, kWaistY - 10, kWaistY + 22, 3);
}

// Result of setLook; the style number decides which extras suitPiece adds, such as horns, spikes,
// rivets or straps.
struct SetLook {
    Palette::Scheme s;
    int style;  // 0 leather, 1 metal, 2 spiked/dark, 3 cloth
};

// Whole names are matched. Ending in 1, 2 or 3, the baba and assa sets get styles 0, 1 and 2,
// while the mage sets stay at 3 and change colour. Any other name, mon1 among them, gets red with
// style 1.
SetLook setLook(const std::string& set) {
    if (set == "baba1" || set == "assa1" || set == "mage1") {
        return {Palette::get("town"), set == "mage1" ? 3 : 0};
    }
    if (set == "baba2" || set == "assa2" || set == "mage2") {
        return {set == "mage2" ? Palette::get("purple") : Palette::get("stone"), set == "mage2" ? 3 : 1};
    }
    if (set == "baba3" || set == "assa3" || set == "mage3") {
        return {set == "mage3" ? Palette::get("teal") : Palette::get("night"), set == "mage3" ? 3 : 2};
    }
    return {Palette::get("red"), 1};
}

// Paints one piece in figure coordinates: head, shoulder or body; another slot paints nothing. The
// special cases return early, so the code after them handles the sets that are left. pieceRegion
// holds the matching areas, so a piece that moves or grows here may need a change there.
void suitPiece(cairo_t* cr, const std::string& slot, const std::string& set, const IconSet& icons) {
    SetLook L = setLook(set);
    const Palette::Scheme& s = L.s;
    // rfind at position 0 tests a prefix, whereas setLook compares whole names: a set named mage4
    // would take the mage shapes in the red fallback colours.
    const bool assa = set.rfind("assa", 0) == 0, mage = set.rfind("mage", 0) == 0, mon = set == "mon1";
    if (slot == "head") {
        if (mon) {  // a monster's magic hat
            hat(cr, 5);
            return;
        }
        if (mage) {
            if (set == "mage3") {  // horn glasses
                // The lenses share the eye centres used in face, 32 off the axis and 4 below
                // kHeadY. Radius 22 leaves room round the tallest eye, 17, and the bridge spans
                // the gap of 20, still in the last lens's colour and pen width.
                for (int side = -1; side <= 1; side += 2) {
                    cairo_arc(cr, kHeadX + side * 32, kHeadY + 4, 22, 0, 2 * M_PI);
                    Draw::color(cr, Rgb::hex(0xc8e8ff), 0.35);
                    cairo_fill_preserve(cr);
                    Draw::color(cr, Rgb::hex(0x5a3a1a));
                    cairo_set_line_width(cr, 7);
                    cairo_stroke(cr);
                }
                cairo_move_to(cr, kHeadX - 10, kHeadY);
                cairo_line_to(cr, kHeadX + 10, kHeadY);
                cairo_stroke(cr);
                return;
            }
            // pendant on the chest
            cairo_move_to(cr, kHeadX - 50, kShoulderY - 20);
            // The chain sags to about kShoulderY + 40, where the top of the 90 unit gem begins at
            // + 35. This hangs on the chest, so pieceRegion treats the mage1 and mage2 head pieces
            // apart.
            cairo_curve_to(cr, kHeadX - 40, kShoulderY + 60, kHeadX + 40, kShoulderY + 60, kHeadX + 50,
                           kShoulderY - 20);
            Draw::color(cr, s.accent);
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
            Draw::icon(cr, icons, "gem-pendant", kHeadX, kShoulderY + 80, 90, s.light, s.dark,
                       Palette::outline(), 3);
            return;
        }
        if (assa) {  // mask over the lower face
            cairo_move_to(cr, kHeadX - kHeadRx - 2, kHeadY + 18);
            cairo_curve_to(cr, kHeadX - 40, kHeadY + 10, kHeadX + 40, kHeadY + 10, kHeadX + kHeadRx + 2,
                           kHeadY + 18);
            cairo_curve_to(cr, kHeadX + 70, kHeadY + 110, kHeadX - 70, kHeadY + 110, kHeadX - kHeadRx - 2,
                           kHeadY + 18);
            cairo_close_path(cr);
            shape(cr, s.light, s.dark, kHeadY + 10, kHeadY + 100);
            if (set == "assa3") {  // crow beak
                cairo_move_to(cr, kHeadX - 24, kHeadY + 22);
                cairo_line_to(cr, kHeadX, kHeadY + 120);
                cairo_line_to(cr, kHeadX + 24, kHeadY + 22);
                cairo_close_path(cr);
                shape(cr, Rgb::hex(0xd8b040), Rgb::hex(0x8a6a1a), kHeadY + 20, kHeadY + 120, 4);
            }
            return;
        }
        // helmets
        cairo_move_to(cr, kHeadX - kHeadRx - 16, kHeadY + 10);
        // The outer curve goes over the dome and the return curve runs along the brow, near y 170,
        // so the face stays open.
        cairo_curve_to(cr, kHeadX - kHeadRx - 16, kHeadY - 150, kHeadX + kHeadRx + 16, kHeadY - 150,
                       kHeadX + kHeadRx + 16, kHeadY + 10);
        cairo_line_to(cr, kHeadX + kHeadRx - 6, kHeadY - 20);
        cairo_curve_to(cr, kHeadX + 40, kHeadY - 40, kHeadX - 40, kHeadY - 40, kHeadX - kHeadRx + 6,
                       kHeadY - 20);
        cairo_close_path(cr);
        shape(cr, s.light, s.dark, kHeadY - 130, kHeadY + 10);
        if (L.style >= 1) {  // nose guard
            Draw::roundRect(cr, kHeadX - 9, kHeadY - 40, 18, 70, 6);
            shape(cr, s.light, s.dark, kHeadY - 40, kHeadY + 30, 3);
        }
        // Among the named sets this is baba3: assa3 has the same style but has already returned
        // with its mask.
        if (L.style == 2) {  // horns
            for (int side = -1; side <= 1; side += 2) {
                cairo_move_to(cr, kHeadX + side * 70, kHeadY - 70);
                cairo_curve_to(cr, kHeadX + side * 150, kHeadY - 90, kHeadX + side * 160, kHeadY - 170,
                               kHeadX + side * 130, kHeadY - 200);
                cairo_curve_to(cr, kHeadX + side * 130, kHeadY - 150, kHeadX + side * 110, kHeadY - 110,
                               kHeadX + side * 60, kHeadY - 100);
                cairo_close_path(cr);
                shape(cr, Rgb::hex(0xf0e8d0), Rgb::hex(0xa09070), kHeadY - 200, kHeadY - 70, 4);
            }
        }
        return;
    }
    if (slot == "shoulder") {
        // assa3 is left out here and goes on to the spiked pauldrons below. The path runs over the
        // head and back along the face, which keeps the face open.
        if (assa && set != "assa3") {  // hood over head and shoulders
            cairo_move_to(cr, kHeadX - 170, kShoulderY + 60);
            cairo_curve_to(cr, kHeadX - 150, kHeadY - 200, kHeadX + 150, kHeadY - 200, kHeadX + 170,
                           kShoulderY + 60);
            cairo_curve_to(cr, kHeadX + 90, kShoulderY + 10, kHeadX + 100, kHeadY - 40, kHeadX, kHeadY - 70);
            cairo_curve_to(cr, kHeadX - 100, kHeadY - 40, kHeadX - 90, kShoulderY + 10, kHeadX - 170,
                           kShoulderY + 60);
            cairo_close_path(cr);
            shape(cr, s.light, s.dark, kHeadY - 150, kShoulderY + 60);
            return;
        }
        if (mage) {  // cloak collar and back
            for (int side = -1; side <= 1; side += 2) {
                cairo_move_to(cr, kHeadX + side * 40, kShoulderY - 30);
                cairo_curve_to(cr, kHeadX + side * 160, kShoulderY - 30, kHeadX + side * 200, kShoulderY + 80,
                               kHeadX + side * 190, kShoulderY + 160);
                cairo_line_to(cr, kHeadX + side * 120, kShoulderY + 60);
                cairo_close_path(cr);
                shape(cr, s.light, s.dark, kShoulderY - 30, kShoulderY + 160);
            }
            cairo_arc(cr, kHeadX, kShoulderY - 14, 18, 0, 2 * M_PI);
            Palette::Scheme g = Palette::get("gold");
            shape(cr, g.light, g.dark, kShoulderY - 32, kShoulderY + 4, 3);
            return;
        }
        for (int side = -1; side <= 1; side += 2) {  // pauldrons
            double cx = kHeadX + side * 136, cy = kShoulderY + 8;
            cairo_new_sub_path(cr);
            // From pi to 2 pi cairo draws the upper half circle, so the dome rises from y 338 to
            // 272; the lines below add the rounded lower rim.
            cairo_arc(cr, cx, cy, 66, M_PI, 2 * M_PI);
            cairo_line_to(cr, cx + 66, cy + 30);
            cairo_curve_to(cr, cx + 30, cy + 50, cx - 30, cy + 50, cx - 66, cy + 30);
            cairo_close_path(cr);
            shape(cr, s.light, s.dark, cy - 66, cy + 50);
            // The dark style gets spikes, metal gets rivets, and leather stays plain. std::abs(i)
            // lowers the outer spikes: the middle one is 60 tall, from cy - 50 to cy - 110, the
            // outer ones 48, from cy - 36 to cy - 84.
            if (L.style == 2 || set == "assa3") {
                for (int i = -1; i <= 1; ++i) {
                    cairo_move_to(cr, cx + i * 30 - 12, cy - 50 + std::abs(i) * 14);
                    cairo_line_to(cr, cx + i * 34, cy - 110 + std::abs(i) * 26);
                    cairo_line_to(cr, cx + i * 30 + 12, cy - 50 + std::abs(i) * 14);
                    cairo_close_path(cr);
                    shape(cr, Rgb::hex(0xe0e0e8), Rgb::hex(0x808090), cy - 110, cy - 40, 3);
                }
            } else if (L.style == 1) {
                for (int i = -1; i <= 1; ++i) {
                    cairo_arc(cr, cx + i * 34, cy - 20 + std::abs(i) * 10, 6, 0, 2 * M_PI);
                    Draw::color(cr, s.accent);
                    cairo_fill(cr);
                }
            }
        }
        return;
    }
    if (slot == "body") {
        if (mon) {  // a glowing heart of stone or iron
            Draw::icon(cr, icons, "heart-organ", kHeadX, kShoulderY + 140, 170, Rgb::hex(0xa0a0a8),
                       Rgb::hex(0x505058), Palette::outline(), 4);
            return;
        }
        if (mage) {  // long robe
            // The hem is at y 905 like that of the dress in bareFigure, but 190 to a side instead
            // of 170, so the robe hides such a skirt.
            cairo_move_to(cr, kHeadX - 132, kShoulderY + 8);
            cairo_curve_to(cr, kHeadX - 60, kShoulderY - 36, kHeadX + 60, kShoulderY - 36, kHeadX + 132,
                           kShoulderY + 8);
            cairo_line_to(cr, kHeadX + 190, kFootY - 70);
            cairo_line_to(cr, kHeadX - 190, kFootY - 70);
            cairo_close_path(cr);
            shape(cr, s.light, s.dark, kShoulderY - 30, kFootY - 70);
            cairo_move_to(cr, kHeadX, kShoulderY + 30);
            cairo_line_to(cr, kHeadX, kFootY - 76);
            Draw::color(cr, s.accent, 0.8);
            cairo_set_line_width(cr, 10);
            cairo_stroke(cr);
            return;
        }
        torsoPath(cr, 10, kShoulderY - 12, kWaistY + 44);
        shape(cr, s.light, s.dark, kShoulderY - 20, kWaistY + 44);
        if (L.style == 0) {  // leather straps
            cairo_move_to(cr, kHeadX - 110, kShoulderY);
            cairo_line_to(cr, kHeadX + 100, kWaistY);
            Draw::color(cr, s.dark.darker(0.3));
            cairo_set_line_width(cr, 18);
            cairo_stroke(cr);
        } else {  // plates
            for (int i = 0; i < 4; ++i) {
                // The ridges start at y 400, 460, 520 and 580, above the belt at 614.
                double y = kShoulderY + 70 + i * 60;
                cairo_move_to(cr, kHeadX - 100, y);
                cairo_curve_to(cr, kHeadX - 40, y + 16, kHeadX + 40, y + 16, kHeadX + 100, y);
                Draw::color(cr, s.dark.darker(0.3), 0.8);
                cairo_set_line_width(cr, 5);
                cairo_stroke(cr);
            }
        }
        // Added on top of the straps or plates; it slants the other way from the leather strap, so
        // the two cross on assa1.
        if (assa) {  // a dagger belt across
            cairo_move_to(cr, kHeadX + 110, kShoulderY + 10);
            cairo_line_to(cr, kHeadX - 100, kWaistY + 10);
            Draw::color(cr, Rgb::hex(0x8a2a2a));
            cairo_set_line_width(cr, 14);
            cairo_stroke(cr);
        }
        // The belt goes on last, over the lower end of the dagger belt.
        cairo_rectangle(cr, kHeadX - 106, kWaistY + 4, 212, 30);
        shape(cr, s.accent, s.accent.darker(0.4), kWaistY + 4, kWaistY + 34, 3);
    }
}

// The part of the figure canvas where a piece sits, for the bag picture.
void pieceRegion(const std::string& slot, const std::string& set, double& x, double& y, double& w,
                 double& h) {
    // Sets a rectangle in figure coordinates for any input; a slot that is neither head nor
    // shoulder gets the body area. The numbers have to keep matching what suitPiece draws.
    if (slot == "head") {
        // These two head pieces are pendants and hang below the shoulders, so the top of the area
        // moves down from y -25 to 270.
        bool chest = set == "mage1" || set == "mage2";
        x = kHeadX - 200;
        y = chest ? kShoulderY - 60 : kHeadY - 230;
        w = 400;
        h = 400;
    } else if (slot == "shoulder") {
        x = kHeadX - 240;
        y = kHeadY - 200;
        w = 480;
        h = 480;
    } else {
        // A robe reaches y 905, so its area runs from 270 to 930, against 670 for a torso piece.
        bool robe = set.rfind("mage", 0) == 0;
        x = robe ? kHeadX - 330 : kHeadX - 240;
        y = kShoulderY - 60;
        w = robe ? 660 : 480;
        h = robe ? 660 : 400;
    }
}

}  // namespace

// Scales and shifts are applied to cr directly; except for the thumbnail, they are still in force
// on return. An unknown kind paints nothing.
void FigurePainter::paint(cairo_t* cr, const ManifestEntry& e, const PaintKit& kit) const {
    const std::string kind = e.get("kind", "base");
    const double W = e.width, H = e.height;
    const Look look = lookFor(e.get("look"));
    const int expression = e.getInt("face", 0);
    // Figures are designed on 743 x 1000; other sizes scale to fit.
    auto fit = [&]() {
        // The smaller ratio keeps the proportions; spare width is split evenly and spare height
        // goes above, so the figure stands on the bottom edge. A canvas of 400 x 600 gets scale
        // 0.538 and starts about 62 down.
        double s = std::min(W / kW, H / kH);
        cairo_translate(cr, (W - kW * s) / 2, H - kH * s);
        cairo_scale(cr, s, s);
    };
    if (kind == "base" || kind == "npc") {
        fit();
        bareFigure(cr, look, expression, kind == "npc");
    } else if (kind == "default") {
        fit();
        defaultClothes(cr, look);
    } else if (kind == "suit") {
        fit();
        suitPiece(cr, e.get("slot"), e.get("set"), kit.icons);
    } else if (kind == "suitslot") {
        double x, y, w, h;
        pieceRegion(e.get("slot"), e.get("set"), x, y, w, h);
        // 0.92 leaves a margin of 4% at either end of the tighter direction.
        double s = std::min(W / w, H / h) * 0.92;
        cairo_translate(cr, W / 2, H / 2);
        cairo_scale(cr, s, s);
        // cairo applies the latest transform first: the area's centre goes to the origin, is
        // scaled, then lands in the middle of the canvas.
        cairo_translate(cr, -(x + w / 2), -(y + h / 2));
        suitPiece(cr, e.get("slot"), e.get("set"), kit.icons);
    } else if (kind == "thumbnail") {
        Palette::Scheme s = Palette::get(e.get("pal", "town"));
        Draw::badge(cr, W / 2, H / 2, std::min(W, H) / 2 - 2, s);
        cairo_save(cr);
        // The clip is 6 smaller than the badge, so the rim stays visible round the portrait.
        // Further clipping can only shrink it, so the save and restore around it are what lift it
        // again.
        cairo_arc(cr, W / 2, H / 2, std::min(W, H) / 2 - 8, 0, 2 * M_PI);
        cairo_clip(cr);
        // 330 figure units fill the shorter side, centred on y 245: at look scale 1 that shows y
        // 80 to 410, the head and shoulders.
        double sc = std::min(W, H) / 330.0;
        cairo_translate(cr, W / 2, H / 2);
        cairo_scale(cr, sc, sc);
        cairo_translate(cr, -kHeadX, -(kHeadY + 40));
        bareFigure(cr, look, expression, e.getInt("dressed", 1) != 0);
        cairo_restore(cr);
    } else if (kind == "stun") {
        Palette::Scheme g = Palette::get("gold");
        for (int i = 0; i < 3; ++i) {
            // The angle tilts a star and sets its height too: -0.5, 0.4 and 1.3 radians put the
            // centres at about 0.65, 0.46 and 0.49 of H.
            double a = -0.5 + i * 0.9;
            double cx = W * (0.22 + 0.28 * i), cy = H * (0.55 - 0.12 * std::sin(a * 2));
            Draw::icon(cr, kit.icons, "star-formation", cx, cy, std::min(W, H) * 0.42, g.light, g.base, g.ink,
                       3, true, a);
        }
        cairo_move_to(cr, W * 0.1, H * 0.7);
        cairo_curve_to(cr, W * 0.3, H * 0.95, W * 0.7, H * 0.95, W * 0.9, H * 0.7);
        Draw::color(cr, g.light, 0.8);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    }
}
