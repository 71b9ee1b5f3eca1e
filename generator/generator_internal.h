// Shared between the source files of the generator; not part of its interface.
#pragma once

#include "generator/generator.h"

#include <cstdint>
#include <vector>

// The points of the pen construction that the serif templates are built from
// (after the vertical shift).
struct pen_construction {
    float dx, dy, radius;
    float c1y, c2y;
    float by, y_top;
    float ltl_x, ltl_y;
    float lbl_x, lbl_y;
    float lbr_x, lbr_y;
    float rtl_x, rtl_y;
    float rtr_x, rtr_y;
    float rbl_x;
    float rbr_x, rbr_y;
    float qb_x, qb_y;
    float qd_x, qd_y;
};

// Appends the serif templates as model points 168 to 247 and builds the two
// serif triangles and the slab thickness. Needs model points 0 to 167.
void build_serif_templates(const pen_construction* pc, pen_model* model);

// Unites the overlapping contours of a finished letter with the overlap merge
// driver. When the merge fails, or its result would not fit the outline
// (merge_status kMergeTooLarge), the letter keeps its unmerged contours and
// out->merge_status tells why; the driver reports it.
constexpr int kMergeTooLarge = -1;
int remove_overlaps(letter_outline* out, char letter);

// Appends the entries of a recipe to a letter outline: the first entry of a
// contour gets label 12, every other single point 13, stroke parts keep their
// labels (12 becoming 13), and close() repeats the contour's first point.
class letter_builder {
public:
    letter_builder(const pen_model* model, const letter_params* lp, letter_outline* out)
        : m_(model), lp_(lp), out_(out)
    {
        out_->count = 0;
        out_->status = GEN_OK;
        out_->merge_status = 0;
    }

    bool serifs() const { return lp_->style == kBasicSerifs; }
    bool textura() const { return static_cast<double>(lp_->textura) > 0.01; }
    float x(int index) const { return m_->points.x[index]; }
    float y(int index) const { return m_->points.y[index]; }
    int count() const { return out_->count; }
    int status() const { return out_->status; }
    letter_outline* out() const { return out_; }

    // Model point index: starts a contour.
    void start(int index)
    {
        first_ = out_->count;
        append_pen_point(&m_->points, out_, index, 12);
    }
    // Computed point: starts a contour.
    void start_at(float px, float py)
    {
        first_ = out_->count;
        append_translated_points(&kStart, &px, &py, 1, 0.0f, 0.0f, out_);
    }
    void point(int index) { append_pen_point(&m_->points, out_, index, 13); }
    void at(float px, float py) { append_translated_points(&kCorner, &px, &py, 1, 0.0f, 0.0f, out_); }
    void part(int n) { append_stroke_part(&m_->points, out_, &m_->parts[n]); }
    // Part `curved` with curved stem endings, part `serif` with basic serifs
    // (-1: nothing).
    void part_style(int curved, int serif)
    {
        const int n = serifs() ? serif : curved;
        if (n >= 0) part(n);
    }
    // A stem corner between two arcs of a bowl, only with textura.
    void textura_point(int index)
    {
        if (textura()) point(index);
    }
    void close()
    {
        if (out_->status != GEN_OK || first_ < 0 || first_ >= out_->count) return;
        at(out_->x[first_], out_->y[first_]);
    }
    // Moves the points from index `from` to the end by (dx, dy).
    void shift(int from, float dx, float dy)
    {
        for (int i = from; i < out_->count; ++i) {
            out_->x[i] += dx;
            out_->y[i] += dy;
        }
    }

private:
    static constexpr int16_t kStart = 12;
    static constexpr int16_t kCorner = 13;
    const pen_model* m_;
    const letter_params* lp_;
    letter_outline* out_;
    int first_ = -1;
};

// Meeting point of the line (ax, ay)-(bx, by) with the line (cx, cy)-(dx, dy);
// false when the lines do not meet in one point: parallel within the slope
// tolerance of the letters' contouring, or meeting outside the model's
// letter_box (nearly parallel lines). The tolerances are the recipes' own,
// whatever the contouring core was last set to.
constexpr float kMeetSlopeTolerance = 0.00001f;
constexpr float kMeetDistanceTolerance = 0.1f;
bool lines_meet(const pen_model* model, float ax, float ay, float bx, float by, float cx,
                float cy, float dx, float dy, float* x, float* y);

// The box the serif steps of a diagonal letter keep their points in: the
// model's letter_box, widened by the letter's strokes as built before those
// steps grown by the pen width (w reaches beyond the reference character).
// Taken once, before the first cut, so that a point the steps move does not
// widen it for the next.
struct letter_reach {
    float box[4];
};
letter_reach reach_of_letter(const pen_model* model, const letter_outline* out);

// line_x_at_y / line_y_at_x on two points of the outline (by index); indices
// outside the outline are ignored. outline_line_x_at_y also leaves the point
// where it is, as for a horizontal line, when the line would take it outside
// the letter's reach.
void outline_line_x_at_y(const letter_reach& reach, letter_outline* out, int p1, int p2, float y);
void outline_line_y_at_x(letter_outline* out, int p1, int p2, float x);
// diagonal_stroke_end for the recipes: the triangle is left out (0, nothing
// appended) when its near side meets the stroke's edge A-B outside the
// letter's reach, or not at all.
int outline_diagonal_stroke_end(const letter_reach& reach, int mode, letter_outline* out, int a,
                                int b, int d, const serif_triangles* triangles);
// Turns every contour from point `first` on (the serif triangles a recipe
// set on its strokes' ends) the way the largest contour before that point
// turns, the way the letter's ink turns. A serif is ink, but the bottom
// triangle is built turning against the top one and the strokes: it would
// read as a hole where it overlaps a stroke, all of it where it lies inside
// a stroke's end wider than its base. A contour keeps its first point; the
// others run the other way round.
void turn_serif_triangles_as_ink(letter_outline* out, int first);
// Gives point dst the coordinates of point src.
void outline_copy_point(letter_outline* out, int dst, int src);

// x of the right end of the crossbar of f and t, x77 - (y55 - y56) / tan a':
// the end follows the pen angle (under the second model the angle of its
// edge 55-56, a' + second angle - pen angle). At pen angle 0 the bar has no height
// (y55 = y56) and the end is x77, the limit of the formula. False when the
// result is not finite.
bool crossbar_end_x(const pen_model* model, float* x);

// The unit normal of the pen, (cos(a' + pi/2), sin(a' + pi/2)).
void pen_normal(const pen_model* model, float* nx, float* ny);

// How an arc of the overlap engine's reading, from (ax, ay) to (bx, by) about
// (cx, cy) with signed radius r (positive counterclockwise), is followed to
// within `within` units: its start angle a0, its sweep and its distance rad
// from the centre; the count k of even pieces (at most 200) is returned, the
// points between the ends lying at a0 + sweep * i / k, i = 1 .. k - 1.
int arc_pieces(double ax, double ay, double bx, double by, double cx, double cy, double r,
               double within, double* a0, double* sweep, double* rad);

// Puts a letter as the contouring left it into the form the font holds: its
// points in whole units, no folds, no contour crossing itself or another
// where that can be settled (letter_generation.cpp tells how), every contour
// turning by its depth. true when contours of a letter whose overlap
// removal succeeded still cross each other or themselves (or touch
// themselves at a point where they cannot be cut apart). With
// fold_corners, the corners of the folds that go leave the curve points
// beside them corners (see tov::drop_contour_folds).
bool finish_letter(letter_outline* out, bool fold_corners = false);

// finish_letter in steps of grid units, the grid the font stores the letter
// on (see stored_char_grid): the letter's points end up on that grid, so that
// the font keeps them as the finish checked them.
bool finish_letter_on_grid(letter_outline* out, float grid);

// The grid a character of n points is stored on by the font's writer with
// these side bearings: 1 unit, or a coarser whole number of units where a
// width or the box spans more than 32767.
float stored_char_grid(int n, const float* x, const float* y, float lsb, float rsb);

// A stroked character (n points, in arrays of capacity) put into the form
// the font holds where it needs it: where its contours, in steps of the grid
// it is stored on (see stored_char_grid) as the font will hold them, cross
// each other or themselves, or an arc leaving a sharp corner bulges across
// the straight side before it (a lens too thin for the crossing test), the
// character gets the letters' finish (finish_letter) in place, its points
// on that grid; so does one whose arcs, as the overlap engine reads them,
// cross or run along each other, where that keeps its region; one with a
// contour that touches itself at a point on that grid without crossing is
// cut there into its loops, where they cross nowhere as read; otherwise it
// stays as it is. Where that cannot settle it, the same is tried on the
// character read through curve points along its arcs, and then on its points
// on the grid with the straight sides of a hairline stroke that the rounding
// swaps over kept apart, each taken where its region stays within 3 steps,
// and last all of these on the character without its contours that run out
// to a point and back (they enclose nothing). false when its contours
// cross, or its reading does, and none of these settles them (the arrays
// are then unchanged).
bool finish_stroked_char(int* n, int16_t* labels, float* x, float* y, int capacity,
                         float grid = 1.0f);

// The counters of a letter (count points): per contour, whether it turns
// against the letter's largest contour and lies, most of its sides, inside
// a contour that turns with it. The other contours are the ink (an arm drawn
// inside out, turning against the letter but lying outside it, among them).
std::vector<bool> letter_counters(int count, const int16_t* labels, const float* x,
                                  const float* y);
