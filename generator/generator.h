// Parametric letter generator: the broad-pen model, its stroke parts and the
// recipes that assemble the lowercase letters a to z from them.
//
// A pen of width W held at angle a, with the horizontal stretch s, draws the
// letters. From these values and the x-height, ascender and descender the
// model builder computes 248 numbered model points: two bowl circles (the
// paths of the nib's ends when it draws an o), two stems, their ascender and
// descender extensions, cap and foot templates for curved stem endings, and
// flag and slab templates for basic serifs. Stroke parts are runs of model
// point indices (arcs between stem edges, template outlines). A recipe copies
// model points and stroke parts into a letter outline in a fixed order.
//
// Model points and letter outline points are counted from 0. Coordinates are
// in units of the output font (body 15000); y = 0 is the baseline.
//
// Point labels: 12 contour start, 13 corner, 14 curve point. A contour of a
// letter outline starts with label 12 and ends with a repetition of its first
// point labelled 13.
//
// May use: util/, the outline engines' public headers (outline/*/) and the
// font store (fontstore/fontstore.h).
// Entry points: make_pen_model, the recipes gen_letter_a .. gen_letter_z and,
// in letter_generation.h (included at the end), the road: readvdxfont,
// run_comparison, generate_letters and tov_export_font_file.
#pragma once

#include <cstdint>

// ---------------------------------------------------------------------------
// Sizes and statuses

constexpr int kModelCapacity = 1000;     // room in the model arrays
constexpr int kModelPointCount = 248;    // points the model builder makes
constexpr int kReferencePointCount = 168;  // points 0..167 form the reference character
constexpr int kLetterCapacity = 1000;    // room in a letter outline
constexpr int kStrokePartMax = 20;       // indices per stroke part
constexpr int kStrokePartCount = 36;     // stroke parts per model
constexpr int kSerifShapeMax = 20;       // room in a serif triangle shape

// Statuses of the model builder and the recipes.
enum generator_status : int {
    GEN_OK = 0,
    GEN_BAD_RADIUS = 1,     // the pen is too wide for the x-height
    GEN_BAD_PARAMETER = 2,  // a parameter is not finite or makes the pen degenerate
    GEN_DEGENERATE = 3,     // a construction of the recipe has no finite result
    GEN_OUTLINE_FULL = 4,   // the letter outline has no room for another point
};

// Stem-ending styles.
constexpr int kCurvedStemEndings = 1;
constexpr int kBasicSerifs = 2;

// ---------------------------------------------------------------------------
// Records

// Inputs of the model builder, as the generator window hands them over.
struct pen_params {
    float pen_width = 0.0f;     // W, font units
    float pen_angle = 0.0f;     // a, radians
    float second_angle = 0.0f;  // pen angle of the second model, radians
    int second_model = 0;       // 1 applies the second model
    float x_height = 0.0f;      // font units
    float ascender = 0.0f;      // how far ascender stems rise above the x-height model
    float descender = 0.0f;     // how far descender stems reach below the baseline model
    float stretch = 1.0f;       // horizontal stretch factor s
    float textura = 0.0f;       // above 0.01 the bowls get corners at the stem joins
};

// Model point arrays (labels, x, y) and the number of points built.
struct model_points {
    int16_t labels[kModelCapacity];
    float x[kModelCapacity];
    float y[kModelCapacity];
    int count;
};

// A run of model point indices that a recipe appends in one piece, with the
// labels those points had when the part was filled.
struct stroke_part {
    int32_t count;
    int32_t index[kStrokePartMax];
    int32_t label[kStrokePartMax];
};

// One serif triangle: apex (12), left and right end of the base (13), apex
// again (13). x values are offsets from the stroke end, y values absolute.
struct serif_shape {
    int32_t count;
    int16_t labels[kSerifShapeMax];
    float x[kSerifShapeMax];
    float y[kSerifShapeMax];
};

// The two serif triangles of the diagonal letters: the top one with its base
// on the x-height line, the bottom one with its base on the baseline.
struct serif_triangles {
    serif_shape top;
    serif_shape bottom;
};

// The built pen model: the quantities of the construction (after the
// vertical shift), the model points, the serif triangles, the stroke parts
// and the measures the driver takes from the model.
struct pen_model {
    pen_params params;

    float dx, dy;          // pen vector p = (W cos a / s, W sin a)
    float eff_width;       // W', the length of p
    float eff_angle;       // a', atan(dy / dx)
    float radius;          // r, radius of both bowl circles
    float c1x, c1y;        // centre of bowl circle 1
    float c2x, c2y;        // centre of bowl circle 2, c1 + p
    float mx, my;          // midpoint of the centres
    float tx, ty;          // upper crossing of the bowl circles
    float bx, by;          // lower crossing of the bowl circles
    float y_top;           // x-height line
    float slab_thickness;  // e, thickness of the slab serifs

    model_points points;
    serif_triangles triangles;
    stroke_part parts[kStrokePartCount];

    float counter_width;      // w: left edge of the right stem less left edge of the left stem
    float left_reference;     // L: centre of the left stem less w / 2
    float right_reference;    // R: centre of the right stem plus w / 2
    float ascender_corner;    // y of model point 149
    float half_pen_width;     // W' / 2
    float letter_box[4];      // xmin, xmax, ymin, ymax of points 0..167, grown by W:
                              // where a construction of a recipe may land
};

// A letter outline: three parallel arrays and the point count, which is also
// the index of the next point to append. Appends beyond the capacity are
// refused and leave the status at GEN_OUTLINE_FULL. merge_status is the
// status of a failed overlap removal (0 when none ran or it succeeded): the
// letter then keeps its unmerged contours, and the driver says so.
struct letter_outline {
    int16_t labels[kLetterCapacity];
    float x[kLetterCapacity];
    float y[kLetterCapacity];
    int count;
    int status;
    int merge_status;
};

// What a recipe reads besides the model.
struct letter_params {
    int style = kCurvedStemEndings;  // 1 curved stem endings, 2 basic serifs
    float textura = 0.0f;            // textura factor
    float pen_width = 0.0f;          // W as the caller gives it (letter z)
    float pen_thickness = 0.0f;      // pen thickness as the caller gives it (letter z)
};

// ---------------------------------------------------------------------------
// Pen model and model points

// Writes the 25 points of a circle: point k (0..23) at 15k degrees clockwise
// from the top, label 12 for point 0 and 14 for the others; point 24 repeats
// point 0 with label 14. *count becomes 25.
void make_circle_contour(int16_t* labels, float* x, float* y, float cx, float cy,
                         float radius, int* count);

// Copies n points, adding dx to x and dy to y; labels are copied unchanged.
void translate_copy_points(int16_t* dst_labels, float* dst_x, float* dst_y, float dx, float dy,
                           const int16_t* src_labels, const float* src_x, const float* src_y,
                           int n);

// Three points of the circle about (cx, cy) through P1 = (x1, y1), stepping
// from P1 by quarters of the angle between P1 and P2 = (x2, y2): clockwise
// for sense 1, counter-clockwise for sense -1.
void arc_points(float cx, float cy, float x1, float y1, float x2, float y2,
                float* x, float* y, int sense);

// Builds the 248 model points and the serif triangles from the parameters
// (no textura corners, no stroke parts, no second model). Status
// GEN_BAD_RADIUS when the pen is too wide for the x-height, GEN_BAD_PARAMETER for a
// parameter that is not finite, a pen width, stretch factor or x-height that
// is not positive, a negative pen angle or one that leaves the pen vector no
// positive horizontal component (90 degrees and more), or a model with a
// value that is not finite. On failure the model is left incomplete.
int build_pen_model(const pen_params* params, pen_model* model);

// Turns the bowl points nearest to T + p and B - p into corners at exactly
// those positions (textura treatment).
void put_textura_corners(pen_model* model);

// Second model: turns the top edges of the left stems' top-left corners and
// the bottom edges of the right-bottom corners by second_angle - pen_angle.
void apply_second_model(pen_model* model);

// The whole model as a generation step needs it, in the order the letters
// rely on: model points, textura corners (textura above 0.01), stroke parts,
// second model (flag 1), then the measures. Statuses as build_pen_model.
int make_pen_model(const pen_params* params, pen_model* model);

// ---------------------------------------------------------------------------
// Stroke parts, slant and stretch

// Walks the closed contour first..last (last repeats first) from start in
// direction 1 or -1 and collects the points with lower < x < upper, stopping
// when the walk leaves that band. At most kStrokePartMax points are kept.
// 0 when the walk left the band after entering it, 1 otherwise.
int stroke_part_walk(const int16_t* labels, const float* x, const float* y, int first, int last,
                     int start, int direction, float lower, float upper, stroke_part* part);
// The indices first..last, falling when last < first, with their labels.
// 0; 1 when the range holds more than kStrokePartMax points (the first ones
// are kept).
int stroke_part_range(const int16_t* labels, const float* x, const float* y, int first, int last,
                      stroke_part* part);
// Parts 0 to 11: the arcs of the bowl circles between the stem edges.
void stroke_parts_from_ranges(const int16_t* labels, const float* x, const float* y,
                              stroke_part* parts);
// Parts 12 to 19 (curved stem endings), 20 to 27 (flag edges), 28 to 35
// (slab edges). Each takes the eight parts it fills.
void stroke_parts_set_1(const int16_t* labels, const float* x, const float* y, stroke_part* parts);
void stroke_parts_set_2(const int16_t* labels, const float* x, const float* y, stroke_part* parts);
void stroke_parts_set_3(const int16_t* labels, const float* x, const float* y, stroke_part* parts);
// Debug listing of a part's indices on standard output.
void print_stroke_part(const stroke_part* part);

// Slants the points by angle degrees about the baseline: positive leans to
// the right. 0, and magnitudes of 90 degrees or more, change nothing.
void slant_points(float* x, float* y, int count, float angle);
// x += tan(angle) y (direction 1) or x -= tan(angle) y (direction 2), for an
// angle in [0, pi/2). Status 1 and no change otherwise.
void shear_points(float* x, float* y, int count, int direction, float angle, int* status);
// x := factor x.
void stretch_x(float* x, float* y, int count, float factor);

// ---------------------------------------------------------------------------
// Letter assembly primitives. Every append is checked against the capacity;
// the result is the outline's status (sticky GEN_OUTLINE_FULL once full).

int append_pen_point(const model_points* model, letter_outline* out, int index, int16_t label);
// A stroke part's points in stored order with their stored labels, a 12
// becoming 13.
int append_stroke_part(const model_points* model, letter_outline* out, const stroke_part* part);
int append_translated_points(const int16_t* labels, const float* x, const float* y, int n,
                             float dx, float dy, letter_outline* out);
// Moves P2 along the line P1-P2 until its x (y) equals the given value; a
// line within 0.001 of vertical (horizontal) leaves P2 where it is.
void line_y_at_x(float x1, float y1, float* x2, float* y2, float x);
void line_x_at_y(float x1, float y1, float* x2, float* y2, float y);
// Appends the serif triangle of a diagonal stroke's end (modes 1, 2 top
// triangle extending right/left, 3, 4 bottom triangle extending left/right;
// other modes append nothing). a, b, d are outline indices: a and b on one
// edge of the stroke, b at its end, d the other corner of the end. 0 (and
// nothing appended when the construction has no finite result: an edge
// parallel to the base line), GEN_DEGENERATE for indices outside the
// outline, or the outline's status when it is full.
int diagonal_stroke_end(int mode, letter_outline* out, int a, int b, int d,
                        const serif_triangles* triangles);
// Pulls (px, py) towards its foot on the segment A-B by the factor. 0; 1
// when the foot lies outside the segment (the point then goes to the nearer
// end, B when both are equally near).
int proj(float* px, float* py, float ax, float ay, float bx, float by, float factor);
// Pulls every curve point towards the chord between the non-curve points
// around its run. 0, or the status of the contour analysis.
int scale_curve_fullness(letter_outline* out, float factor);

// ---------------------------------------------------------------------------
// Letter recipes. Each sets the outline's count to 0 and fills it. 0 on
// success; GEN_DEGENERATE when a construction the letter needs has no finite
// result (the outline then holds what was built so far), GEN_OUTLINE_FULL
// when the outline overflowed.

int gen_letter_a(const pen_model* model, const letter_params* lp, letter_outline* out);
int gen_letter_b(const pen_model* model, const letter_params* lp, letter_outline* out);
int gen_letter_c(const pen_model* model, const letter_params* lp, letter_outline* out);
int gen_letter_d(const pen_model* model, const letter_params* lp, letter_outline* out);
int gen_letter_e(const pen_model* model, const letter_params* lp, letter_outline* out);
int gen_letter_f(const pen_model* model, const letter_params* lp, letter_outline* out);
int gen_letter_g(const pen_model* model, const letter_params* lp, letter_outline* out);
int gen_letter_h(const pen_model* model, const letter_params* lp, letter_outline* out);
int gen_letter_i(const pen_model* model, const letter_params* lp, letter_outline* out);
int gen_letter_j(const pen_model* model, const letter_params* lp, letter_outline* out);
int gen_letter_k(const pen_model* model, const letter_params* lp, letter_outline* out);
int gen_letter_l(const pen_model* model, const letter_params* lp, letter_outline* out);
int gen_letter_m(const pen_model* model, const letter_params* lp, letter_outline* out);
int gen_letter_n(const pen_model* model, const letter_params* lp, letter_outline* out);
int gen_letter_o(const pen_model* model, const letter_params* lp, letter_outline* out);
int gen_letter_p(const pen_model* model, const letter_params* lp, letter_outline* out);
int gen_letter_q(const pen_model* model, const letter_params* lp, letter_outline* out);
int gen_letter_r(const pen_model* model, const letter_params* lp, letter_outline* out);
int gen_letter_s(const pen_model* model, const letter_params* lp, letter_outline* out);
int gen_letter_t(const pen_model* model, const letter_params* lp, letter_outline* out);
int gen_letter_u(const pen_model* model, const letter_params* lp, letter_outline* out);
int gen_letter_v(const pen_model* model, const letter_params* lp, letter_outline* out);
int gen_letter_w(const pen_model* model, const letter_params* lp, letter_outline* out);
int gen_letter_x(const pen_model* model, const letter_params* lp, letter_outline* out);
int gen_letter_y(const pen_model* model, const letter_params* lp, letter_outline* out);
int gen_letter_z(const pen_model* model, const letter_params* lp, letter_outline* out);

// The recipe of a lowercase letter 'a'..'z'; null for any other character.
using letter_recipe = int (*)(const pen_model*, const letter_params*, letter_outline*);
letter_recipe letter_recipe_for(char letter);

// The generator road: skeleton font, stroking, contouring, driver and export.
#include "generator/letter_generation.h"
