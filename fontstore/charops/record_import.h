// Import of EPS and SVG drawings into a new character record. The readers live in higher
// layers (the PostScript interpreter, the format converters) and are handed in as functions.
#pragma once

#include <cstdint>

struct RwsChar;

// What the SVG reader fills besides the outline: the outline kind (1 quadratic, 2 cubic, 0
// mixed), the export's form, twelve owned texts (empty when the name does not occur, null when
// it occurs without a value), the Illustrator flag and the frame of an Illustrator drawing.
struct SvgGlyphInfo {
    uint32_t outline_kind;
    uint32_t form;
    char* horiz_origin_x;
    char* horiz_adv_x;
    char* font_family;
    char* units_per_em;
    char* ascent;
    char* descent;
    char* glyph_name;
    char* vert_origin_y;
    char* vert_adv_y;
    char* view_box;
    char* width;
    char* height;
    uint32_t is_illustrator;
    float frame_xmin;
    float frame_xmax;
    float frame_ymin;
    float frame_ymax;
};

// The SVG reader's context: the record that receives the outline and what the reader met.
struct SvgImportContext {
    RwsChar* character;
    uint32_t has_cubic;
    uint32_t has_quadratic;
    uint32_t left_out;         // a path element could not be converted (an arc)
    uint32_t arc_seen;
    uint32_t trace;
    uint32_t apply_transforms;
    uint32_t remove_frame;
};

// Zeroes the record / frees its texts and zeroes it.
void svg_attributes_clear(SvgGlyphInfo* info);
void svg_attributes_free(SvgGlyphInfo* info);

// The EPS reader: fills the header floats (entry 7 the point count), kinds, x and y of at most
// capacity points; 0 or its failure status.
using RwbEpsReader = int (*)(const char* path, float* head, int16_t* kinds, float* x, float* y,
                             int capacity);
// The SVG reader: fills context->character and info; 0 or its failure status.
using RwbSvgReader = int (*)(const char* path, SvgImportContext* context, SvgGlyphInfo* info);

// User statuses of the SVG import: both cubic and quadratic segments; left-out path elements
// (a warning, the record is usable). Without a reader the import fails with user status 112.
constexpr int RWB_IMPORT_MIXED = 100;
constexpr int RWB_IMPORT_LEFT_OUT = 101;
constexpr int RWB_IMPORT_NO_READER = 112;

// A new cubic record from an EPS drawing: moved so that its box starts at (0, 0), scaled from
// PostScript points to 1/100 mm (2540/72), advance = box width, side bearings 0, body size =
// body rounded, vertical advance = that body size. Null only when no record can be made; a
// failure is the record's user status (the reader's) or status (a setter's).
RwsChar* rwb_import_eps(const char* path, double body, RwbEpsReader reader);
// A new cubic or quadratic record from an SVG drawing with the metrics of its font attributes
// (body size units-per-em, else the viewBox height, else 1000). User status: the reader's
// failure, 100 for mixed segment kinds (no points), 101 for left-out path elements.
RwsChar* rwb_import_svg(const char* path, RwbSvgReader reader);
