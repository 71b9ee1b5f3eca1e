// Offset contouring engine: contouring of digitised outlines with the pen thickness. Every
// closed contour is moved outwards or inwards by the contour widths of the contouring settings
// (contour_common), its corners are rebuilt, and the result is cleaned; overlapping offset
// contours are merged through the overlap removal.
//
// May use: util/, the geometry core (outline/geometry/geometry.h) and the overlap removal
// (outline/overlap/overlap.h).
// Entry points: lgcn (the contouring conversion's driver) and offset_outline; below them the
// per-contour offset (offset_contour_points), the clean-up (clean_offset_contour) and the offset
// arc list.
//
// Point numbers count from 1 (point p is array element p - 1); the arrays themselves start at
// element 0. Labels: 12 contour start, 13 corner, 14 curve point, 15 tangent point; 1013 a
// corner inserted by the offset, 10014 a marked curve point (treated like 14).
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

// ---------------------------------------------------------------------------------------------
// A contour before its offset

// One contour of an outline and the outline as they were before the offset (which works in
// place), for the clean-up of the contour's offset to tell the loops that hold a part of it
// from folds (offset_loop_holds_ink). crossing: -1 not read yet, else whether a contour of the
// outline crosses itself or another.
struct offset_source_contour {
    std::vector<int16_t> labels;
    std::vector<float> x, y;
    std::vector<int16_t> outline_labels;
    std::vector<float> outline_x, outline_y;
    int crossing = -1;
};

// ---------------------------------------------------------------------------------------------
// Point arrays

// Inserts n points after point k into x, y, tangent x, tangent y, the fifth array and the
// labels. status 1 (nothing changed) when *count + n is not below capacity.
void insert_points_xy5(int k, int n, int* count, int capacity, const float* nx, const float* ny,
                       const float* ntx, const float* nty, const float* nw,
                       const int16_t* nlabels, float* x, float* y, float* tx, float* ty,
                       float* w, int16_t* labels, int* status);

// Replaces the `removed` points after point k by the n points given, in the same arrays: the
// arrays end as a delete of the removed points and an insert of the n after point k leave
// them, the points after them moved once. status 1 (nothing changed) when the removed points
// run past *count or *count - removed + n is not below capacity.
void replace_points_xy5(int k, int removed, int n, int* count, int capacity, const float* nx,
                        const float* ny, const float* ntx, const float* nty, const float* nw,
                        const int16_t* nlabels, float* x, float* y, float* tx, float* ty,
                        float* w, int16_t* labels, int* status);

// Removes every closed contour whose area is below contour_common.area_limit.
int remove_tiny_contours(int16_t* labels, float* x, float* y, int* count, int* open);

// ---------------------------------------------------------------------------------------------
// Offsetting one contour

// A curve point (label 14) at which the chords of its contour turn by more than 100 degrees
// (the cosine of the turn below kOffsetCuspCos) and less than 150 (above kOffsetFoldCos) is a
// cusp: offset_contour_points offsets it as a corner (and labels it 13). Nearer straight back
// it is a fold's tip, which the offset across the fold caps as a curve point.
constexpr double kOffsetCuspCos = -0.17364817766693033; // cos 100 degrees
constexpr double kOffsetFoldCos = -0.86602540378443865; // cos 150 degrees

// Moves (x, y) sideways by the widths along the normal of the tangent (tx, ty) with the side
// factor g: equal widths give the plain normal offset (-w ty g, w tx g); unequal widths move
// each coordinate by its width times the square root of the other tangent component:
// (-wx g sgn(ty) sqrt|ty|, wy g sgn(tx) sqrt|tx|).
void offset_point(float* x, float* y, float tx, float ty, float wx, float wy, float g);

// Corner routines. Arguments: capacity, point count, labels, x, y, tangent x, tangent y,
// end-tangent array, corner index (in/out: the last point written for the corner), the
// incoming and outgoing unit directions. status 1 when a point does not fit.
void offset_inner_corner(int capacity, int* count, int16_t* labels, float* x, float* y,
                         float* tx, float* ty, float* et, int* i, float in_x, float in_y,
                         float out_x, float out_y, float s, float wx, float wy, int* status);
// The offset's settings that a caller sets for one contouring, and their
// reset (for tests). unfold_miters: whether a mitred corner whose miter point
// falls back along a curve beside it (an offset across one axis only, the
// corner's sides running nearly along it) keeps both offset ends as corners,
// joined straight, rather than running the curve on to the miter point and
// back; off unless a caller sets it. miters_would_unfold: set by every offset
// that meets such a corner, whether it unfolds it or not, and cleared only by
// the caller: where it stays clear, unfolding the miters would change nothing.
// keep_tipped_counters: whether the rebuild of a grown offset keeps a piece
// turning against the contour that has a point deep in the contour's ink but
// holds next to none of it (a counter that kept the tip of a swallowtail
// where the loops were cut) rather than dropping it as a swallowtail lying in
// the ink; off unless a caller sets it. tipped_counters_would_stay: set by
// every rebuild that meets such a piece, whether it keeps it or not, and
// cleared only by the caller.
struct OffsetContext {
    bool unfold_miters = false;
    bool miters_would_unfold = false;
    bool keep_tipped_counters = false;
    bool tipped_counters_would_stay = false;
};
OffsetContext& offset_context();
void offset_context_reset();

void offset_miter_corner(int capacity, int* count, int16_t* labels, float* x, float* y,
                         float* tx, float* ty, float* et, int* i, float in_x, float in_y,
                         float out_x, float out_y, int first, int* last, float s, int* status);
void offset_round_corner(int capacity, int* count, int16_t* labels, float* x, float* y,
                         float* tx, float* ty, float* et, int* i, float in_x, float in_y,
                         float out_x, float out_y, int first, int* last, float s, int* status);

// Cuts the tip of a bevelled miter at point k (the offset corner): k moves to the crossing of
// the incoming offset line with the cut line and the crossing with the outgoing one is
// inserted after it (label 13). status of the insertion; on failure point k is unchanged.
void bevel_offset_corner(int capacity, int* count, int16_t* labels, float* x, float* y,
                         float* tx, float* ty, float* w, int k, float ax, float ay, float cx,
                         float cy, float d1x, float d1y, float d2x, float d2y, float dist1,
                         float dist2, float s, int* status);
// The two points of that cut for the offset corner at (kx, ky): (rx, ry) on the incoming
// offset line, (sx, sy) on the outgoing one, and the cut's direction (bx, by).
void bevel_cut_points(float ax, float ay, float cx, float cy, float kx, float ky, float d1x,
                      float d1y, float d2x, float d2y, float dist1, float dist2, float s,
                      float* rx, float* ry, float* sx, float* sy, float* bx, float* by);

// Offsets the points first..*last of one closed contour in place by the contour widths.
// sense is its sense of rotation (+1/-1), parity +1 for an even nesting depth, -1 for odd.
// The work arrays (capacity entries each) receive chords and tangents. status 1 when a
// corner does not fit.
void offset_contour_points(int capacity, int* count, int16_t* labels, float* x, float* y,
                           float* chord_length, float* chord_x, float* chord_y, float* tx,
                           float* ty, float* w, int first, int* last, float sense, float parity,
                           int* status);

// Deletes the contour first..*last when it is too small for the offset (width at most
// 2 offset_x or height at most 2 offset_y); *last becomes first - 1 then.
void drop_small_contour(int* count, int16_t* labels, float* x, float* y, float* a, float* b,
                        float* c, int first, int* last);

// Deletes the corner and tangent points of each contour that lie within the collinearity
// tolerance of the chord between their neighbours (not next to a curve point, and not within
// the tolerance of either neighbour along the chord: taking out the end of a short side, such
// as one of the two points of a cut miter at a sharp tip, would swing the long side next to it
// by up to the tolerance), then re-closes the contour and moves its start. A point that bulges
// its contour out of the ink (turning as the largest contour does) goes only within the depth
// the offset grew its sides across themselves, half a unit at least.
// work_list holds max_contours entries. status of the start listing (1 too many, 2 none).
int remove_flat_points(int* count, float* x, float* y, int16_t* labels, int max_contours,
                       int* work_list, int* status);

// Tangent points whose neighbours in the contour are corners or tangent points become corners.
// starts holds max_contours entries. status of the start listing.
int tangent_runs_to_corners(int16_t* kinds, int n, int max_contours, int* starts, int* status);

// ---------------------------------------------------------------------------------------------
// The contouring drivers

// Merges overlapping offset contours with the overlap engine. contours: the number of contours
// at the start of the contouring, levels their nesting depths, starts their first points after
// the offset (two equal neighbouring starts mark an empty contour); the contours are ordered so
// that each outer contour is followed by the contours inside it. A grown outline (offset_sign
// > 0) unites its outer contours (with their holes) one after the other from the last (a
// contour turning against the ink that a hole after it does not fit in, a counter read at an
// even depth, put last first, so that the hole follows the contour before it), and where
// that fails, the whole outline at once (once more without its slivers, contours thinner
// than 2 units on average, when that fails too); an inward one unites the holes of
// each outer contour and takes them out of it. status of the engine (20 not loadable, 22
// failed); the caller then gives up the contouring.
void merge_offset_contours(int capacity, int* count, int16_t* labels, float* x, float* y,
                           int contours, const int32_t* levels, const int32_t* starts,
                           int* status);

// The grown outline (*count points, arrays of `capacity` entries) united as a whole: the
// region where its contours wind (outer contours one way, holes the other, each hole put
// right after its outer contour) in one union of the overlap engine, which cuts contours
// that cross themselves into loops first, tried again without its slivers when it fails,
// and once more with each contour cut into the loops where it winds its own way first.
// The fallback of merge_offset_contours for outward offsets. status 22 when the union fails
// or gives more than capacity points; the outline then stays as it came.
void unite_grown_outline(int capacity, int* count, int16_t* labels, float* x, float* y,
                         int* status);

// Puts every counter of the outline (n points) right after its outer contour, as the
// overlap engine needs to take it as a hole: a closed contour turning against the largest
// one that lies inside a contour turning as the largest (its points inside, no side meeting
// one of it) follows the smallest such contour, with that contour's other counters in their
// order. Specks (below 100 square units) and slivers (thinner than 2 units on average) stay
// where they are; of two counters of one outer contour that meet or nest, the smaller does
// (the engine ends a part at a contour meeting one before it). Every other contour keeps its
// place. Curve points count as corners. With touching, a counter may touch its outer contour
// (most of the middles of its sides inside it), as the holes of a union of contours that
// crossed themselves do at the crossings. Returns the number of contours that changed place
// (0: the outline is as it came).
int keep_counters_after_outer_contours(int n, int16_t* labels, float* x, float* y,
                                       bool touching = false);

// The per-contour pass: offsets, cleans and renumbers the contours of the outline.
// work: nine float arrays of `capacity` entries. khead is rebuilt after every contour (its
// capacity in words is khead_capacity). depths holds the nesting depth per entry contour;
// starts receives the first point of each entry contour after its processing.
void lgcn_contours(int capacity, int* count, int16_t* labels, float* x, float* y,
                   float* const work[9], int contour_count, int16_t* khead, int khead_capacity,
                   const int32_t* depths, int32_t* starts, int* status);

// The marked-point list: positions of marked curve points (10014) met by offset_contours, so
// that mark_listed_curve_points can mark the curve points at those places again after a refit.
constexpr int kMarkedPointCapacity = 10000;
struct marked_point_list {
    float x[kMarkedPointCapacity];
    float y[kMarkedPointCapacity];
    int count = 0;
};
extern marked_point_list marked_points;
// Empties the marked-point list (done before each contouring conversion).
void marked_points_reset();

// The per-contour pass of offset_outline: lgcn_contours, and the marked curve points of each
// offset contour become plain curve points with their positions appended to marked_points
// (status 1 when the list is full).
void offset_contours(int capacity, int* count, int16_t* labels, float* x, float* y,
                     float* const work[9], int contour_count, int16_t* khead, int khead_capacity,
                     const int32_t* depths, int32_t* starts, int* status);

// The finish of an offset outline: tangent points between straight lines become corners,
// points on straight runs go, tiny contours go.
void finish_offset_outline(int* count, int16_t* labels, float* x, float* y);

// Marked curve points (10014) of points first..last become plain curve points (14).
void unmark_curve_points(int16_t* labels, int first, int last);

// Curve points (14) of points 1..n within one unit of a position of marked_points become
// marked curve points (10014).
void mark_listed_curve_points(int n, int16_t* labels, const float* x, const float* y);

// The contouring conversion's driver. The widths are made non-negative and the direction +1
// or -1 by its sign; a direction of -2 works as -1 for this run and is left at +1 on every
// return. depths: the nesting depth of each of the contour_count contours of khead. With both
// widths below 10, contours with an area below 100 are removed and, when any went, the refit
// mode is switched off (it stays off). Refit mode 1 merges overlapping offsets unless
// skip_refit is 1. *status in: a non-zero value skips the work. status 1 when no point is
// left (*count 0) or a step failed; khead is rebuilt from the result.
void offset_outline(int16_t* labels, float* x, float* y, int capacity, float* const work[9],
                    int16_t* khead, int khead_capacity, const int32_t* depths,
                    int contour_count, int skip_refit, int* count, int* status);

// Contours the outline labels/x/y (*count points, arrays of `capacity` entries) with the
// settings of contour_common. work: nine float arrays of `capacity` entries. At most
// min(capacity / 2, 10000) input points. status 0 done (*count, khead updated), 1 failure:
// too many points, no point left, or a failing step; on failure the outline, its count and
// khead are left as they were. skip_refit 1 skips the merge of overlapping offset contours.
// Of the header in khead (fkhvdx of the outline) the contouring reads only the contours'
// count and each contour's point count and depth (the rest it only gives back on failure).
// Where header is false, a caller that reads no header of the result has none built: khead
// is left as the work left it, and the result fails only where fkhvdx would fail to build
// its header in khead_capacity words.
void lgcn(int16_t* labels, float* x, float* y, int capacity, float* const work[9],
          int16_t* khead, int khead_capacity, int* count, int skip_refit, int* status,
          bool header = true);

// ---------------------------------------------------------------------------------------------
// Crossings

// Crossing of the segments P1-P2 and P3-P4 within the contouring tolerance. code: 0 none,
// 1 parallel, -1/-2 a segment of length zero, 2 inside both, 3/4 at P1/P2, 5/7 at P3/P4,
// 8..11 end meets end, 6 on one line overlapping (xs, ys = an end of the overlap).
int segments_intersect_ends(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                            float y4, float* xs, float* ys, int* code);

// Whether a point can lie within chord + contour tolerance of both ends of the chord a-b and of
// both ends of the chord c-d, as lens_candidate_check asks of a crossing: false when an end of
// one chord lies further than the two radii from an end of the other. The radii are taken a
// little long against rounding, so that every point the lens test takes passes.
bool lenses_may_meet(float ax, float ay, float bx, float by, float cx, float cy, float dx,
                     float dy);

// Points common to two circles (radii |r1|, |r2|). status -1 the same circle, 5 concentric,
// 0 apart, 3 touching outside, 1 one inside the other, 4 touching inside (one point in xa,
// ya), 2 two points ordered by the selector (0: the sign of r1).
void circle_intersection(float x1, float y1, float r1, int selector, float x2, float y2,
                         float r2, float* xa, float* ya, float* xb, float* yb, int* status);

// Crossing of the sections p..q and r..s (point numbers) of an outline: biarcs when an end is
// a curve point, else straight segments. status 0 with (x, y), 1 none.
void section_intersection(const int16_t* kinds, const float* x, const float* y,
                          const float* tangent_x, const float* tangent_y,
                          const float* corner_tangent, int p, int q, int r, int s, float* px,
                          float* py, int* status);

// The section p..q as section_intersection meets it: its end points and, when an end is a
// curve point and the biarc can be built, its biarc (junction, centres and radii of both arcs).
// Every crossing with another section lies in the box x0..x1, y0..y1 (the whole plane unless
// outline_section made it).
struct OutlineSection {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool arc = false;
    float jx = 0, jy = 0;
    float c1x = 0, c1y = 0, r1 = 0;
    float c2x = 0, c2y = 0, r2 = 0;
    float box_x0 = -INFINITY, box_x1 = INFINITY, box_y0 = -INFINITY, box_y1 = INFINITY;
};
void outline_section(const int16_t* kinds, const float* x, const float* y,
                     const float* tangent_x, const float* tangent_y, const float* corner_tangent,
                     int p, int q, OutlineSection* section);

// Whether the boxes of two sections lie apart, so that they do not cross (a NaN side never
// lies apart).
inline bool sections_apart(const OutlineSection& a, const OutlineSection& b)
{
    return a.box_x0 > b.box_x1 || b.box_x0 > a.box_x1 || a.box_y0 > b.box_y1 ||
           b.box_y0 > a.box_y1;
}

// section_intersection of the sections a (p..q) and b (r..s) made by outline_section.
void outline_sections_intersection(const int16_t* kinds, const OutlineSection& a,
                                   const OutlineSection& b, int p, int q, int r, int s,
                                   float* px, float* py, int* status);

// Cuts the loop between the segments i1->i2 and i3->i4 that cross at (qx, qy): the points
// between go, the crossing becomes a corner, with an arc point on a curve side. n, last and
// current are updated. status 1 (nothing changed) when the points do not fit.
void cut_contour_loop(int capacity, int* n, int16_t* kinds, float* x, float* y, float* tx,
                      float* ty, float* w, int first, int* last, int i1, int i2, int i3, int i4,
                      float qx, float qy, int* current, int* status);

// The clean-up of one offset contour first..*last: sharp turns are marked, loops between
// neighbouring marks are cut, zigzags smoothed, short curve ends spread and coincident points
// merged; with refit mode 1 (or above 2) the contour is then rebuilt through the arc list
// (rebuild_offset_contour). *pieces = the number of contours it became. source (where given)
// is the contour before its offset: a loop of a grown contour that holds a part of it beside
// the rest, where the rest is no sliver, is no fold (offset_loop_holds_ink); where the rest is a
// sliver and the loop holds the whole contour (offset_loop_holds_contour), the sliver is cut off.
// work: chord length, chord x, chord y, three tangent arrays, three scratch arrays.
void clean_offset_contour(int capacity, int* count, int16_t* labels, float* x, float* y,
                          float* const work[9], int sense, int level, int first, int* last,
                          int* pieces, int* status, offset_source_contour* source = nullptr);

// ---------------------------------------------------------------------------------------------
// The offset arc list: an offset contour as straight segments and circular arcs

// One list of entries (numbered from 1). code = entry kind x 16 + point kind: kind 1 the start
// of a contour (code 28), 2 a straight segment to the point, 3 an arc turning right, 4 an arc
// turning left; a biarc junction has point kind 0 (code 48 or 64). x, y: the entry's end point;
// vx, vy: for arcs, the vector from the arc's centre to its start point (the centre of entry e
// is P[e - 1] - v[e]); r: the absolute radius. A contour runs from its code-28 entry to the
// entry before the next one, and its last entry lies where its first one does.
struct OffsetArcList {
    int capacity = 0;
    int count = 0;
    std::vector<int16_t> code;
    std::vector<float> x, y, vx, vy, r;
};

// Sizes the list for `capacity` entries and empties it (the storage of a list used before is
// kept; entries past the count are undefined).
void offset_arc_list_init(OffsetArcList* list, int capacity);

// Turns the n points (labels 12..15) into the arc list: a segment touching a curve point becomes
// a biarc, others stay straight. tx, ty hold the unit tangents at curve points, corner_tangent
// the incoming tangent of a corner k at elements k - 2 and k - 1 (as section_tangents leaves
// them). status 0; 1 when the list would reach its capacity (the entries so far stay); 2 when
// there is no start point or more than max_contours of them.
void contour_arcs_for_offset(int n, const float* x, const float* y, const int16_t* kinds,
                             const float* tx, const float* ty, const float* corner_tangent,
                             int max_contours, OffsetArcList* list, int* status);

// Crossing of entry e (from entry q) and entry s (from entry r), each straight or an arc. On
// entry (*cx, *cy) holds the previous crossing; when it is an end of either segment both are
// tested as straight segments. Returns status 0 with the crossing in (*cx, *cy), 1 for none.
int arc_entries_intersect(const OffsetArcList& list, int q, int e, int r, int s, float* cx,
                          float* cy);

// Splits the contour first..*last of the list at X, where entry j1 (from j0) and the later
// entry i1 (from i0) cross (j1 <= i0; j0 == *last stands for the start entry): the main contour
// runs j0 -> X -> i1 and on, the loop X -> j1 .. i0 -> X follows it as a contour of its own.
// Arc points are added next to X on arcs whose end lies more than 5 degrees from X. Every arc
// entry keeps its circle: its vector is set from its new start point. status 1 (nothing
// changed) when the list has no room.
void cut_arc_list_loop(OffsetArcList* list, int j0, int j1, int i0, int i1, float xx, float xy,
                       int first, int* last, int* status);

// The contour of the list after entry `after`: *first = the first entry after it coded 28,
// *last = the entry before the next code 28, or the count.
void next_offset_contour_range(int after, const OffsetArcList& list, int* first, int* last);

// Cuts the loops of the contour first..*last of the list; *loops = their number.
void cut_contour_loops(OffsetArcList* list, int first, int* last, int* loops, int* status);

// Takes the outline (count points) before the offsets of its contours, whose contours the
// source's crossing reads.
void set_offset_source_outline(offset_source_contour* source, int count, const int16_t* labels,
                               const float* x, const float* y);

// Takes the contour first..last of the outline (its first point labelled a start) as the
// source of the next offset.
void set_offset_source_contour(offset_source_contour* source, const int16_t* labels,
                               const float* x, const float* y, int first, int last);

// Whether a loop cut off the grown offset of the source (the closed polygon of the m points lx,
// ly) holds ink of its own beside the rest of the offset (the n points rx, ry): a point of the
// source contour, or the middle of a straight side of it, lies inside the loop and outside the
// rest, each further than a unit from their sides and together further than 0.6 offsets and two
// units, or, where some such point lies inside the loop and outside the rest by more than a
// unit each, the ink of the source inside the loop and outside the rest is more than 0.2 % of
// the source's area, or a point of the source contour lies within a unit of a side of the loop
// along the nib (its ends within a unit of the line through the point along the offset's
// direction) and outside the rest by more than two units, where the loop's own area outside the
// rest is more than that share of the source's area (the corner of a stroke end whose sides
// the offset moves apart across the nib lies on the side the offset draws across the end; a
// swallowtail at a hairline's tip holds a speck); and no contour of the source outline crosses
// itself or another (read once, last: the offsets of other contours may cover a loop of a
// contour that crosses them). A fold or swallowtail of the offset holds none (a corner of the
// contour may lie on its sides, where the rest covers it).
bool offset_loop_holds_ink(offset_source_contour* source, int m, const float* lx,
                           const float* ly, int n, const float* rx, const float* ry);

// Whether every point of the source contour lies inside the closed polygon of the m points
// lx, ly (a loop cut off its grown offset) or within a unit of its sides: the loop is the
// contour grown, not a piece of its offset beside it.
bool offset_loop_holds_contour(const offset_source_contour* source, int m, const float* lx,
                               const float* ly);

// Cuts the self-crossings of every contour of the list; *contours = the number of contours
// afterwards. status of the loop cutter (1 no room).
void cut_offset_loops(OffsetArcList* list, int* contours, int* status);

// Forgets the previous crossing of the loop cutter (done before each offset contour).
void reset_offset_loop_state();

// Deletes the contours of the list that do not belong to the result: for a grown contour
// (offset_sign x side > 0) every piece of the sense before the offset except the widest and,
// where the source is given, those holding ink of their own beside the widest
// (offset_loop_holds_ink; the merge of the offsets unites them with the rest), and, where the
// source is given, every piece of the other sense that lies outside all the pieces kept of
// that sense and holds no point of the source; for a shrunk one every piece of the other sense
// or with an area below 100. status 2 (nothing deleted)
// when there are more than limit contours; non-zero when a piece is not closed.
void remove_stray_offset_contours(OffsetArcList* list, int contours, float sense, float side,
                                  int limit, int* status,
                                  offset_source_contour* source = nullptr);

// Rebuilds the offset contour first..*last of the outline through the arc list: emitted,
// cut at its self-crossings, its stray pieces dropped, the remaining points (biarc junctions
// dropped) put back in its place with normalised start points, short curve ends spread and
// coincident points merged. *pieces = the number of contours it became (0 when it vanished;
// *last = first - 1 then). status non-zero on failure, the outline unchanged then.
void rebuild_offset_contour(int capacity, int* count, int16_t* labels, float* x, float* y,
                            float* const work[9], int first, int* last, float sense, int level,
                            int* pieces, int* status, offset_source_contour* source = nullptr);
