// Overlap removal of digitised outlines: the contact kernels, the working
// set of line and arc segments, and the routines that unite contours.
//
// The working set holds closed contours whose segments are straight lines or
// circular arcs. A segment starts at a point and ends at the next point of its
// contour; the last point's segment leads back to the first point. Arcs carry
// their centre and a signed radius (positive: counter-clockwise, y upwards).
#ifndef TOV_OUTLINE_OVERLAP_ENGINE_H
#define TOV_OUTLINE_OVERLAP_ENGINE_H

#include <cstdint>
#include <memory>
#include <vector>

#include "outline/geometry/geometry.h"

namespace tov {

// ---------------------------------------------------------------------------
// Contact record of two segments (line-line, line-arc, arc-arc kernels).
//
// Two segments are in contact where each lies within 0.1 of the other. A
// contact is reported as an entry point, the crossing points (none, one or
// two) and an exit point. Column j (0 or 1) holds the values of point i on
// segment j; points are numbered from 0 here (point i of a contact is stored
// at index i-1 of the arrays).
//
// Location codes of entry/exit points (on segment j, the other being k):
//   1 left band edge of k, 2 right band edge, 3 start cap, 4 end cap;
//   10+c entry moved onto the start of j, 20+c exit moved onto the end of j;
//   11/22 start/end of a point-like segment j; 13/23 moved when k is point-like.
// Codes of a crossing point: 0 on segment j, 1 before its start, 2 beyond end.
// Kinds: 10/1/11 clean crossing (entry, crossing, exit); 15/5/16 any other
// contact; 0 a crossing point that contradicts its interval (to be ignored).
// Groups: the entry and exit of one contact share a number, each crossing
// point has its own; numbers start at 1 in every call.
struct HlContact {
    static constexpr int kMaxPoints = 6;
    int count = 0;
    float x[2][kMaxPoints] = {};
    float y[2][kMaxPoints] = {};
    float pos[2][kMaxPoints] = {};
    int code[2][kMaxPoints] = {};
    int kind[kMaxPoints] = {};
    int group[kMaxPoints] = {};
};

// Straight segment (x1,y1)-(x2,y2) against straight segment (x3,y3)-(x4,y4).
int hl_contact_line_line(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                         float y4, HlContact &c);

// Straight segment P1-P2 (column 0) against the arc P3-P4 about (zx,zy) with
// signed radius r (column 1).
int hl_contact_line_arc(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                        float y4, float zx, float zy, float r, HlContact &c);

// Arc 1 (column 0) against arc 2 (column 1).
int hl_contact_arc_arc(float x1, float y1, float x2, float y2, float zx1, float zy1, float r1,
                       float x3, float y3, float x4, float y4, float zx2, float zy2, float r2,
                       HlContact &c);

// Moves (x,y) along the circle about (cx,cy) so that the chord between the old
// and the new point has the given length: counter-clockwise for radius >= 0,
// clockwise below. A zero radius or a chord longer than the diameter leaves
// no sideways term (see the source for the guarded forms).
int rotate_by_chord(float x, float y, float radius, float cx, float cy, float chord, float &out_x,
                    float &out_y);

// ---------------------------------------------------------------------------
// The working contour set: closed contours of line and arc segments in two
// sets (set 1: contours 1 .. set_end[0], set 2: set_end[0]+1 .. set_end[1]).
// Contours and points are numbered from 1 in arguments and results; contour k
// occupies the array elements contour_first(k)-1 .. contour_last(k)-1.
struct HlContourSet {
    static constexpr int kMaxPoints = 15000;
    static constexpr int kMaxContours = 500;
    static constexpr int kMaxEntries = 2000;
    static constexpr int kMaxEnclosers = 30;

    HlContourSet();
    void reset(); // empties the set (capacities stay)
    // Exchanges the contents of two sets, storage included (cheaper than
    // std::swap's moves; it lists every member below).
    void swap(HlContourSet &other) noexcept;

    // Per point: coordinates, the segment that starts there (kind 0 line,
    // 1 arc; +10 marks a set-2 segment selected for the search), its arc
    // centre and signed radius, and the digitised label (0 for a biarc joint).
    int point_count = 0;
    std::vector<float> x, y, cx, cy, r;
    std::vector<int> kind, label;

    // Per contour: number of its last point.
    int contour_count = 0;
    std::vector<int> last_point;
    int contour_first(int k) const { return k == 1 ? 1 : last_point[k - 2] + 1; }
    int contour_last(int k) const { return last_point[k - 1]; }

    // Last contour number of set 1 and set 2; the mode word says which sets
    // are empty: 0 both filled, 1 set 1 empty, 2 set 2 empty, 3 both empty.
    int set_end[2] = {0, 0};
    int mode_word = 3;

    // Horizontal extent of each loaded slot: origin and end of its advance.
    float slot_origin[2] = {0.f, 0.f}, slot_end[2] = {0.f, 0.f};

    // Boxes (xmax, xmin, ymax, ymin) per contour and per set.
    struct Box {
        float xmax = -1e20f, xmin = 1e20f, ymax = -1e20f, ymin = 1e20f;
    };
    std::vector<Box> box;
    Box set_box[2];
    // Box of the segment that starts at each point (element i), made with
    // the contour boxes; grown to the point count when first needed.
    std::vector<Box> seg_box;

    // Nesting within a set: level modulus M (>= 1); per contour the number of
    // enclosing contours and their list, parent (0 none), sense (+-1), level.
    int level_modulus = 1;
    std::vector<int> encl_count, parent, sense, level;
    std::vector<int> enclosers; // kMaxEnclosers per contour

    // Twice the signed area of each contour (positive counter-clockwise).
    std::vector<float> area;

    // Contact entries found between the two sets: side 0 lies on a set-1
    // segment, side 1 on a set-2 segment; kind and id are shared.
    struct EntrySide {
        float x = 0.f, y = 0.f, pos = 0.f;
        int code = 0, segment = 0, contour = 0;
    };
    int entry_count = 0;
    std::vector<EntrySide> entry[2];
    std::vector<int> entry_kind, entry_id;

    // Chains and passes of the grouping step (contour numbers).
    int chain_count = 0;
    std::vector<int> chain_head, chain_end, chain_disjoint;
    int pass_count = 0;
    std::vector<int> pass_list, pass_end;
};

// The farthest coordinate (units) the engine works with: the checks of a
// result read no outline beyond it, so the merge driver refuses a point
// farther out (far past any letter).
constexpr double kHlFarthestCoordinate = 1e7;

// The kind of a segment with its mark (10 added for a marked set-2 segment)
// taken off: the kinds met first without a division.
inline int hl_kind_unit(int kind) {
    const unsigned u = static_cast<unsigned>(kind);
    return u < 10u ? kind : (u < 20u ? kind - 10 : kind % 10);
}

// Appends a contour; segment values are per point. Returns 1 (nothing
// appended) when the point or contour capacity would be exceeded.
int hl_set_append_contour(HlContourSet &s, int n, const float *x, const float *y, const int *kind,
                          const float *cx, const float *cy, const float *r, const int *label);

// Whether the point (px,py) lies outside (1), inside (-1) or within 0.05 on
// (0) contour n of the set, written to location. Returns 0.
int locate_point_in_contour(const HlContourSet &s, float px, float py, int n, int &location);

// Boxes of segments (kept in seg_box), contours and sets; marks (+10) the
// set-2 segments whose box meets set 1's box, unless set 1 is empty.
void contour_set_boxes(HlContourSet &s);

// Encloser lists, parent, sense and level of every contour within its set.
// status 1: more than 30 enclosers, or two contours coincide.
void contour_set_nesting(HlContourSet &s, int &status);

// 1 when any segment of contour a meets (within 0.1) a segment of contour b.
int contours_intersect(const HlContourSet &s, int a, int b);
// The same, the segment boxes read from s.seg_box: only after
// contour_set_boxes has boxed every contour of s, the set unchanged since.
int contours_intersect_boxed(const HlContourSet &s, int a, int b);

// Chains of nested contours and passes of chains whose boxes do not overlap,
// over the contours of set 1 (all contours of the set). With ink_by_turn, a
// contour that lies within a chain's head and turns the same way heads a
// chain of its own (ink within ink, as a letter means it) instead of being
// read as a hole of that head by its depth. With counters_by_turn, two
// holes of a head that meet and turn alike both head chains of their own
// (see the chains' loop), whichever of them is listed first.
void hl_form_chains_and_passes(HlContourSet &s, bool ink_by_turn = false,
                               bool counters_by_turn = false);

// Twice the signed area of every contour.
void hl_contour_areas(HlContourSet &s);

// All contacts between segments of set 1 and the marked segments of set 2,
// read with the boxes contour_set_boxes made (call it after the points last
// moved). group_count (G) and member numbers (levels) filter the pairs when
// G >= 2. status 1 when more than 2000 entries would be recorded, or when
// the set has no segment boxes.
int hl_find_intersections(HlContourSet &s, int group_count, int run_mode, int &status);

// Appends the contours of a digitised outline of n points (1-based labels
// 12 start, 13 corner, 14 curve point, 15 tangent point, each contour closed
// by a point that repeats its start) to the set: straight pieces stay lines,
// every curve run becomes a chain of biarcs. The closing point of a curve run
// is put exactly on the contour's start (x, y change there). Contours of one
// stored point or less are dropped. status 1 when the set's point or contour
// capacity is exceeded (what was appended stays).
// With closing 0 the last contour is left open (not counted).
void hl_build_polygon(HlContourSet &s, int n, const int16_t *labels, float *x, float *y,
                      int &status, int closing = 1);

// Drops from an outline of closed contours (n points, labels 12 start each
// contour) the points that hl_build_polygon reads as one with the point
// kept before them (a curve point rounded onto its neighbour), as that read
// does: the outline reads the same after, and each of its stored points
// starts a piece of the reading. true when some point was dropped.
bool hl_drop_doubled_points(int &n, int16_t *labels, float *x, float *y);
// Whether hl_drop_doubled_points would drop some point of the outline.
bool hl_has_doubled_points(int n, const int16_t *labels, const float *x, const float *y);

// Status of a whole-outline load: status 1 on overflow, and the error words
// (2, 163) for too many points or (3, 163) for too many contours.
struct HlLoadStatus {
    int status = 0;
    int error[2] = {0, 0};
};

// Forgets the contours and curve runs hl_build_polygon keeps from its recent
// loads (the next loads read every contour afresh), the answers the
// searches for self-crossings keep (hl_forget_crossing_answers), the
// arcsines hl_contour_areas keeps (hl_forget_arcsines) and what the union
// check keeps (hl_forget_union_checks).
void hl_forget_loaded_contours();

// Forgets the arcsines hl_contour_areas keeps from its recent areas.
void hl_forget_arcsines();

// Forgets the answers kept for the outlines and contours searched lately
// for places where they cross themselves.
void hl_forget_crossing_answers();

// A hash of the points from..to-1 (array elements) with their labels, to
// the bit: equal points give equal hashes.
std::uint64_t hl_points_hash(const int16_t *labels, const float *x, const float *y, int from,
                             int to);

// The same conversion for the load of a whole outline, the tangents of each
// curve run taken from the natural chord-length spline of the run
// (run_tangents: a run whose last point, a curve point, lies within 10 units
// of its first is taken as closed).
void hl_build_polygon_all(HlContourSet &s, int n, const int16_t *labels, float *x, float *y,
                          int closing, HlLoadStatus &st);

// Appends the pieces first -> first+1 .. last-1 -> last (1-based) of one
// curve run with unit tangents tx, ty: a piece whose end tangents lie on
// opposite sides of its chord becomes a biarc (its start point with the first
// arc, then the joint with the second), any other piece a line from its start
// point. The tangents shared with the next piece may be turned to balance the
// two pieces' turns. A run of one piece appends its first point as a line.
// status 1 when the set's point capacity is exceeded.
void hl_curve_to_arcs(HlContourSet &s, int first, int last, const int16_t *labels, const float *x,
                      const float *y, float *tx, float *ty, int &status);

// The extent record of a character from its 17-float header: count = the
// point count (header[7]); extent = xmin, xmax, the origin (xmin - lsb), the
// end of the advance (xmax + rsb), 0, 0. Returns 0.
int hl_char_extent(const float *header, int &count, float *extent);

struct HlCombination;

// The points of the counters a union took out of their holders, contour
// after contour (closing points included), each ending before ends[k].
struct HlCounterPoints {
    std::vector<std::size_t> ends;
    std::vector<float> x, y;
    // The counters from this one on are read only where a contour has their
    // points one for one, in their order (not from an outline marked with
    // curve points or run the other way).
    std::size_t point_for_point_from = ~std::size_t{0};
    void clear() {
        ends.clear();
        x.clear();
        y.clear();
        point_for_point_from = ~std::size_t{0};
    }
};

// ---------------------------------------------------------------------------
// The overlap merge driver's working set: a digitised outline of at most
// 10000 points, a saved copy of the loaded input, its contour table and the
// parts (passes) found by the grouping, plus the engine's two contour sets.
struct HlDriverState {
    static constexpr int kMaxPoints = 10000;
    static constexpr int kMaxContours = 500;

    HlDriverState();

    int mode = 3;  // combination mode of the current call
    // The merge step's placement of the two slots: shift mode 0 moves slot 2
    // left by the overlap, 1 places it after slot 1 (less the overlap), any
    // other value leaves it; offset accumulates the advances of the slots
    // placed. pass > 0 orders and cleans the result; pass > 1 also takes its
    // xmin and xmax from the result contours.
    int shift_mode = 2;
    float overlap = 0.f;
    float offset = 0.f;
    int pass = 1;
    bool last_step = false; // the closing combination: its result goes out
    // Whether a part of the union under way is merged into the result of the
    // combination under way (that result is the next one's working set).
    bool merged_on = false;
    // Whether the caller reads counters by their turn (see
    // hl_read_counters_by_turn); whether the union takes counters read as
    // ink out after their holders, and whether a try of the current union
    // did.
    bool counters_by_turn = false;
    bool take_out_counters = false;
    bool took_out_counters = false;
    // Whether a try of the current union took out counters that no ink
    // but their holder's shares area with (touching them in points passes),
    // and whether the union takes such counters out after every other part,
    // in place of right after their holders' parts.
    bool took_out_clear_counters = false;
    bool take_out_counters_last = false;
    // Whether the tries under way read the parts as the grouping does after
    // every try that took counters out failed: their unions are checked
    // against the input's region with those counters read as taken out.
    bool grouped_after_take_out = false;
    // Whether the current union step moved the contours that lie within
    // ink of their own turn to the end of the working set, where each heads
    // a part of its own (see hl_form_chains_and_passes).
    bool ink_within_ink_last = false;
    // Whether the combinations of the union step under way keep a written
    // lens whose arcs read wider than its points (see drop_flat_contours),
    // also where contours were cut at their crossings: a loop cut from a
    // contour that crosses itself may bound a hole a few units wide through
    // a few points (a spur's straight side and the arc that leaves its tip,
    // bowing three units aside along 350 and crossing the spur, with one
    // curve point 34 units from a corner), whose polygon, rounded to whole
    // units, lies within half a unit of one line. Left out, the union
    // filled the hole, and the check of the cut outline, which reads such
    // a hole as a sliver within its tolerance, passed it.
    bool keep_lenses_by_arcs = false;
    // The counters the last union step took out (none where it took none).
    HlCounterPoints taken_out;
    // The counters the first tries of the current union took out (see
    // union_tries): the tries made after them with the parts as the grouping
    // reads them are checked against the region with those counters holes.
    HlCounterPoints tries_took_out;
    // The counters that came as they were and that the last union step's
    // grouping nests as holes in the loops of a contour cut at its crossings
    // (see note_counters_nested_in_loops): the checks of its result read
    // them as taken out.
    HlCounterPoints nested_in_loops;
    // The counters of the outline as it came that the grouping nested in a
    // loop of a contour cut at its crossings, read as stroke pieces (see
    // lift_stroke_pieces_out_of_loops), and the contours of ink within ink
    // moved last (see move_ink_within_ink_last): the checks of its result
    // read them so.
    HlCounterPoints stroke_pieces;
    int n = 0;     // working point count
    std::vector<int16_t> labels;
    std::vector<float> x, y;
    float frame[6] = {};
    // The loaded input (saved by the split step).
    int input_n = 0;
    std::vector<int16_t> in_labels;
    std::vector<float> in_x, in_y;
    float in_frame[6] = {};
    // Contours of the input taken into the merge: first and last point.
    int contour_count = 0;
    std::vector<int> contour_first, contour_last;
    // Parts: contour numbers grouped by part, and the cumulative end of each.
    int part_count = 0;
    std::vector<int> part_list, part_end;

    HlContourSet grouping; // the whole outline, for chains and passes
    HlContourSet engine;   // set 1 and set 2 of the combination
    HlContourSet check;    // a combination's result read back for its checks
    // The result of a combination before it replaces the working points.
    std::vector<int16_t> out_labels;
    std::vector<float> out_x, out_y;
    // The result with the refinement's points added, before it replaces the
    // result (the two swap their storage).
    std::vector<int16_t> refined_labels;
    std::vector<float> refined_x, refined_y;
    // The outline a combination last wrote after passing its checks (no
    // overlapping contours), and whether slot 1 was loaded from exactly that
    // outline: a closing combination whose result gives it back unchanged
    // has nothing left to check or refine.
    int checked_n = -1;
    std::vector<int16_t> checked_labels;
    std::vector<float> checked_x, checked_y;
    bool slot1_checked = false;
    // The outline a combination last wrote after passing its checks, as its
    // check read it, and its points as that reading left them: while kept
    // holds it, slot 1 loaded from that outline takes this set.
    HlContourSet kept;
    std::vector<float> kept_x, kept_y;
    bool kept_read = false;
    std::vector<float> read_x, read_y; // a check's reading before it is kept
    std::unique_ptr<HlCombination> combination; // the tables of one combination
    // The union's last try: the untangling counts the crossings that the
    // contact kernels place inside a contact reaching a segment's end, and
    // the check of a merged result reads a fold's tip that lies across the
    // chord of a curve against that curve's own arcs.
    bool last_try = false;
    // Whether the check of a combination's result that reads the result
    // crossing itself moves back a needle's tip the rounding put across the
    // side it folds back from (see hl_move_corners_off_own_sides): in the
    // driver's unions, where a step that fails gives way to the tries with
    // the points nudged, whose nudge of each point on its own moves the
    // joints of long arcs written as curve points by units. A combination of
    // two outlines that fails so is left to its caller, which contours the
    // letter another way.
    bool needles_along_folds = false;
    // A union that passed only its allowance (no try came within the gate
    // of the input's region), or one of the outline run the other way that
    // came within the gate with a curve point off the input's sides, held by
    // the driver while its later tries are made (see hl_driver and
    // union_tries_once); where this is set, union_tries leaves such a union
    // here and fails.
    struct HeldUnion {
        std::vector<int16_t> labels;
        std::vector<float> x, y;
        bool held = false;
        // Whether the tries now made run on the outline with its contours
        // run the other way, and whether the union held came from such a
        // try.
        bool trying_other_way = false, other_way = false;
    };
    HeldUnion *held = nullptr;
};

// Makes every closed contour of the working set simple: a contour that
// crosses itself is cut at its crossings into loops, and the loops that bound
// its nonzero-winding region take its place, outer loops counter-clockwise,
// holes clockwise and after the loop that holds them; but a contour that
// came turning against the largest one (a counter) and is cut into one loop
// (trimmed of a twist at a tip or a speck) keeps its turn. changed tells whether
// any contour was cut. status 1 (working set unchanged) when the loops would
// exceed the working set's 10000 points. thin_lens, where given, tells
// whether some contour, cut or left uncut, has neighbouring segments that
// meet again in a lens too thin to split off (unless another pass crosses
// the lens, the contour, or the loop cut from it that holds the lens, still
// crosses itself there); with
// thin_lenses_cross such lenses are split off like any other. cut, where
// given, tells for each contour of the working set as it came whether it was
// cut (the count of the loops it gave, at most 127) or left as it was (0); a
// contour that only touches itself may come back point for point as it was
// and still count as cut.
void hl_untangle_contours(HlDriverState &d, bool &changed, int &status,
                          bool *thin_lens = nullptr, bool thin_lenses_cross = false,
                          std::vector<char> *cut = nullptr);

// Whether the contour of points first..last (last closing it on its start)
// is a counter with a twist: it turns against ink (the sign of the turn of
// the outline's largest contour), read through its arcs, and none of the
// faces of its chords winds against its own turn. Cut at its crossings into
// several loops, such a contour has every loop turning as it came from
// hl_untangle_contours; the loops of any other contour stay as the cut gives
// them (counter-clockwise).
bool hl_twisted_counter(const int16_t *labels, const float *x, const float *y, int first,
                        int last, double ink);

// Whether some closed contour of the outline (n points in labels, x, y), cut
// into loops as hl_untangle_contours cuts a working set's, is cut otherwise
// where the crossings that the contact kernels place inside a contact
// reaching a segment's end count too (the readings of the driver's last
// try): a crossing there was missed, and the loops cut without it still
// cross themselves.
bool hl_end_contacts_cut_otherwise(int n, const int16_t *labels, const float *x,
                                   const float *y);

// The depth (units) of the deepest lens in which neighbouring segments of
// the closed contour first..last of the outline (labels, x, y) meet again,
// too thin for the untangling to cut it off, or of the loop the contour
// closes beyond a twist at a tip (a side and the side two segments on pass
// through each other twice within the contact band, which the untangling
// reads as a touch): 0 where the contour meets itself in no such lens or
// loop, or crosses itself where the untangling cuts it.
double hl_deepest_thin_lens(const int16_t *labels, const float *x, const float *y, int first,
                            int last);

// Whether the untangling of a contour cuts a twist at a tip (a needle whose
// curve side leaves the tip a hair across its straight side and comes back
// over it further on, within the contact band of it, or crossing it cleanly
// once further on, the lens between them less than a unit deep) at the
// crossing farther from the tip, the thin loop beyond it going: the merge
// driver sets it where another contour crosses such a loop, whose sides turn
// against the rest of their contour there. Returns the setting as it was.
bool hl_cut_twisted_tips(bool on);
// Whether, in the contours of g (their boxes made), another contour crosses
// the loop of such a twist at a tip: it parts the tip from the crossing
// farther from it.
bool hl_twisted_tip_crossed(const HlContourSet &g);

// Whether the untangling of a contour splits a loop that passes one of the
// contour's crossings twice into the two loops that meet there (see
// hl_self_crossings.cpp). The merge driver sets it while it cuts its results
// along their turn; the contouring's untangling keeps its loops as traced.
// Returns the setting as it was.
bool hl_split_loops_at_crossings_passed_twice(bool on);

// The split while it lives, then the setting as it was.
struct HlSplitLoopsAtCrossingsPassedTwice {
    HlSplitLoopsAtCrossingsPassedTwice() : was(hl_split_loops_at_crossings_passed_twice(true)) {}
    ~HlSplitLoopsAtCrossingsPassedTwice() { hl_split_loops_at_crossings_passed_twice(was); }
    HlSplitLoopsAtCrossingsPassedTwice(const HlSplitLoopsAtCrossingsPassedTwice &) = delete;
    HlSplitLoopsAtCrossingsPassedTwice &operator=(const HlSplitLoopsAtCrossingsPassedTwice &) = delete;
    const bool was;
};

// Whether the untangling of whole outlines along their turn counts the
// crossings that the contact kernels place inside a contact reaching a
// segment's end too (as the union's last try reads its input). The merge
// driver sets it where it cuts a result's twists that the clean crossings
// miss. Returns the setting as it was.
bool hl_untangle_crossings_at_segment_ends(bool on);

// Those crossings counted while it lives, then the setting as it was.
struct HlUntangleCrossingsAtSegmentEnds {
    HlUntangleCrossingsAtSegmentEnds() : was(hl_untangle_crossings_at_segment_ends(true)) {}
    ~HlUntangleCrossingsAtSegmentEnds() { hl_untangle_crossings_at_segment_ends(was); }
    HlUntangleCrossingsAtSegmentEnds(const HlUntangleCrossingsAtSegmentEnds &) = delete;
    HlUntangleCrossingsAtSegmentEnds &operator=(const HlUntangleCrossingsAtSegmentEnds &) = delete;
    const bool was;
};

// Takes out of every contour of the working set that passes some corner more
// than once (loops cut at a contour's crossings and left joined where they
// meet at the tips of thin lenses) the pieces between those corners that
// have the contour's nonzero-winding region on both sides or on neither; the
// pieces left are linked again at the corners, each going on with the piece
// that leaves first clockwise from where it came, and the loops they form
// are joined at the corners they share. A contour with no such piece, or
// whose pieces cannot be linked again, stays as it is. Returns whether some
// contour changed.
bool hl_drop_interior_pieces(HlDriverState &d);

// The digitised outline of n points with every closed contour that has a
// corner at the very place of a corner of an earlier contour not of its own
// turn (by the signed areas of their chords) joined into that contour there
// (it runs to the corner, round the joined contour and on), so that their
// windings add up in one contour whose nonzero-winding region is that of the
// two: a counter that crosses itself and meets its outer contour at a corner
// is then untangled together with it. Contours of one turn stay apart, and so
// do two whose joined contour would turn against the outline's largest
// contour (an island and the counter about it); a contour that meets a joined
// one only where a contour joined into it later lies is joined too. A
// contour marked in apart (by its place in the outline) goes into no other
// and takes none. jl, jx, jy get the outline; false when no contours were
// joined, a contour is not closed, or the outline would exceed capacity
// points.
bool hl_join_contours_at_shared_corners(int n, const int16_t *labels, const float *x,
                                        const float *y, int capacity, std::vector<int16_t> &jl,
                                        std::vector<float> &jx, std::vector<float> &jy,
                                        const std::vector<char> *apart = nullptr);

// Winding number of contour c (1-based) of the set about (px, py), in whole
// turns; curve segments count as the arcs they were read as.
int hl_winding_number(const HlContourSet &s, int c, float px, float py);
// The winding number about (px, py) of the chords of the points first..end-1
// of x, y, the last joined back to the first.
int hl_chord_winding(const float *x, const float *y, int first, int end, double px, double py);
// The winding of all the contours of the set about each of count points
// (px, py) into w: for each point the sum of hl_winding_number over the
// contours, read for many points at a time.
void hl_windings_about(const HlContourSet &s, int count, const float *px, const float *py,
                       int *w);

// Copies the working set into the saved input and lists its contours of more
// than 3 points (labels 12..15 counted, a contour starting at label 12).
// status 1 when there are more than 500 such contours.
void hl_load_contours(HlDriverState &d, int &status);

// Loads the listed contours into the grouping set and forms the parts (the
// passes of the chains). status 1 when loading fails.
void hl_group_contours(HlDriverState &d, int &status);

// Puts the contours of part p (1-based) of the saved input into the working
// set; from the third part merged on (turn, 1-based; 0 takes p) with
// coordinates rounded to whole units, the grid of the merged result they are
// combined with.
void hl_load_part(HlDriverState &d, int p, int turn = 0);

// Loads the working set into the engine as set 1 (a fresh engine set) or as
// set 2 (after set 1); n = 0 adds an empty set. status 1 on overflow.
void hl_load_slot(HlDriverState &d, int slot, int &status);

// Combines the engine's set 1 and set 2 in mode d.mode and makes the result
// the working set, after placing the slots by d.shift_mode. The frame becomes
// the result's extent record: xmin, xmax, origin, end of the advance (the
// extents of the slots by the mode), 0, 0. status 1 on failure (the working
// set and the frame are then unchanged).
void hl_merge_step(HlDriverState &d, int &status);

// Splits every contour of a digitised outline (n points, labels 12 start
// each contour, each closed by a repeat of its start) that passes a point
// twice into its lobes where the lobes turn the same way as the contour (they
// lie outside each other), and drops lobes that enclose nothing. A lobe that
// turns the other way (a hole pinched against the outline) stays joined for
// the combinations that follow, and is a contour of its own when holes is
// true (the outline goes out). arcs, when given, is the work set in which
// lobes are read as arcs. Returns 1 (nothing changed) when the split outline
// would exceed capacity.
int split_pinched_contours(int capacity, int &n, int16_t *labels, float *x, float *y,
                           bool holes = false, HlContourSet *arcs = nullptr);

// Whether the n points in labels, x, y are, to the bit, the outline that the
// last call of split_pinched_contours found to pass no place twice in any
// contour (places told apart by hl_place_key; or to hold a contour that is
// not closed, or with fewer than three points) and left as it was.
// hl_forget_unpinched_result forgets that outline.
bool hl_result_known_unpinched(int n, const int16_t *labels, const float *x, const float *y);
void hl_forget_unpinched_result();

// Whether the contour of m points (labels from 12, the last repeating the
// first), read alone through its arcs, is simple and wider than the
// rounding to whole units can make a sliver: twice its area over its length
// is at least a unit (a lens or a region between a side and an arc some 1.5
// units across at its widest; arcs through points each moved by up to 0.71
// bow apart by about a unit at most). A hole three units wide, which a union
// keeps, may read three quarters of a unit narrower through the working
// points its loop was cut into and half a unit more once rounded: some 1.5
// units across at its widest. area, where given, takes the reading's signed
// area (counter-clockwise positive). The curve points of a thin lens (its sides
// bowing apart between corners at its tips) may lie nearly on one line, or
// across each other, while the arcs through them enclose a counter units
// wide: the polygon through the points then tells neither its turn nor its
// width.
bool hl_contour_reading_holds_area(int m, const int16_t *labels, const float *x, const float *y,
                                   double *area = nullptr);
// Leaves out of the outline of n points (on whole units) the contours that a
// merge step's traced result leaves out as slivers (see drop_flat_contours
// in hl_working_set.cpp): fewer than three distinct points, or thinner than
// half a unit on average with curve points or sides that meet, their reading
// holding no more, and triangles whose corners all lie within half a unit of
// the line of their longest side, however long, one of them a point of
// another contour (a twist of a side running back along itself, put on whole
// units and cut off at that point as a loop of its own); lenses_by_arcs as
// HlDriverState::keep_lenses_by_arcs.
void hl_drop_flat_contours(int &n, int16_t *labels, float *x, float *y, bool lenses_by_arcs);
// The signed area (counter-clockwise positive) of the contour of m points
// (labels from 12, the last repeating the first) read alone through its
// arcs, and (where given) the length of the chords of that reading; false
// where it does not load as one contour.
bool hl_contour_reading_area(int m, const int16_t *labels, const float *x, const float *y,
                             double &area, double *length = nullptr);
// Whether the arcs through the curve points of the closed contour of points
// i..j-1 (the last repeating the first) may bow off their chords by as much
// as the polygon of the points encloses (twice its signed area in area2):
// the sides that run to or from a curve point are chords of arcs, and an arc
// of up to half a circle adds less than the square of its chord to twice the
// area. Where they may not, such arcs turn as the polygon does.
bool hl_arcs_may_outweigh_chords(const int16_t *labels, const float *x, const float *y, int i,
                                 int j, double area2);
// Whether a curve point (label 14 or 15) of the closed contour of points
// i..j-1 (the last repeating the first) lies less than a unit from the point
// before or after it: put on whole units, the piece between them may turn by
// tens of degrees, and the arcs of the run with it.
bool hl_curve_point_beside_neighbour(int i, int j, const int16_t *labels, const float *x,
                                     const float *y);

// Reads a written result back as biarcs through its points and, where that
// reading lies more than tolerance from the outline of the source set (the
// contours the result was traced from), puts in a curve point of that
// outline; rounds go on until the reading of every point put in is checked
// in its turn. With bounds_only, only points that bound the combined region
// (outside the region of the source's other set, or within half the
// tolerance of the region's bounds; inside it for a set taken away, or for
// either set of an intersection: mode as the combination's) are put in.
// Without it, where a contour of the source crosses itself at both ends of a
// side, a point of a pass inside that contour's region on both hands gives
// way to the nearest one of a run between the ends that bounds it.
// work is scratch for the reading. Leaves the outline as it is where it
// cannot be read back or the
// points would exceed capacity. read, when not null, is the outline as
// given already read back (hl_build_polygon of its points, as
// result_contours_overlap leaves its set): the first round takes it in
// place of reading the outline into work. Where a point is put in, the
// points the reading takes as one with the point before them are dropped
// (see hl_drop_doubled_points). With every_piece (and bounds_only), every
// piece of the reading is also measured against the run of the source
// between its ends, not only those beside a closed turn: a side that bends
// across a sliver towards its other edge lies near that edge's source, where
// the nearest source point shows no stray.
void hl_refine_result(const HlContourSet &source, HlContourSet &work, int capacity, int &n,
                      int16_t *labels, float *x, float *y, double tolerance = 1.5,
                      bool bounds_only = true, const HlContourSet *read = nullptr,
                      int mode = 3, bool every_piece = false);

// Whether a refinement stopped short since hl_refinement_clear_ran_out: its
// work passed a bound far beyond what any letter takes (arcs bulging far
// beyond their outline), the outline left as the rounds before had it. A
// result made since is not to be trusted.
bool hl_refinement_ran_out();
void hl_refinement_clear_ran_out();

// Refines the working points of d against the outline they were made from
// (n0 points in labels0, x0, y0; their closing points may be set): the loops
// of contours that crossed themselves (cut at the crossings, their curve
// runs are read through fewer points) or a part put on the whole-unit grid.
// See hl_refine_result; here a curve point comes from the run of the source
// between a side's ends however far it lies, not from another contour
// running beside it. Then, where every working contour keeps more points
// of one contour of that outline than of any other, each is refined once
// more against that contour alone, so that no other contour running beside
// it passes its stray.
void hl_refine_working_points(HlDriverState &d, int n0, std::vector<int16_t> &labels0,
                              std::vector<float> &x0, std::vector<float> &y0);

// Whether some contour of a digitised outline (whole-unit coordinates) has
// corners inside another contour and corners outside it, each more than 1.5
// from that contour's outline, or has two sides that cross each other with
// their ends more than 1.5 on either side: the region overlaps itself, which
// no result of a combination may show.
bool result_contours_overlap(int n, const int16_t *labels, const float *x, const float *y);

// The same judgement made on the outline as the engine reads it back (curve
// runs as biarcs, loaded into set): a point is judged against the arcs of
// another contour, not against the chords between its points.
bool result_contours_overlap(HlContourSet &set, int n, const int16_t *labels, const float *x,
                             const float *y);

// The same, with the outline's points as the reading left them (closing
// points of curve runs put on their starts, see hl_build_polygon) written to
// read_x and read_y (n each). With fold_tips_by_arcs, a fold's tip that lies
// across the chord of a curve side, within the reach of the circle of its
// sagitta, is judged against the side's own arcs.
bool result_contours_overlap(HlContourSet &set, int n, const int16_t *labels, const float *x,
                             const float *y, float *read_x, float *read_y,
                             bool fold_tips_by_arcs = false);

// Moves each corner of a digitised outline (n points, whole units) that the
// rounding put a fraction of a unit across a side of its own contour (a
// corner where the contour comes back to touch itself) to the nearest grid
// point a unit around it on the side the corner's own sides leave it (see
// keep_corners_off_own_sides in the merge driver); so too a corner it put on
// such a side, its own sides leaving it to either side (the mouth of a crack
// narrower than the rounding, on the crack's far side), which goes to the
// side of its neighbour further from that side. With off_arcs, so too
// each corner that lies within a twentieth of a unit of an arc of its own
// contour on its sides' side of it (the reading of a crossing takes that for
// a touch, yet the arc read through chords passes the corner), which goes
// to a grid point clear of the arc. With along_folds, so too a needle's tip
// that lies across a side of its own contour with both its sides, one of
// them coming back beside that side from where the contour turned back
// along it (a fold a fraction of a unit thin), which goes to the side's
// other hand, where the needle's other side ends. true when some corner
// moved and none is left so placed; else the outline is as it came. loaded,
// where given, is the outline as a check just loaded it (hl_build_polygon),
// read in place of a load of its own.
bool hl_move_corners_off_own_sides(int n, int16_t *labels, float *x, float *y,
                                   const HlContourSet *loaded = nullptr, bool off_arcs = false,
                                   bool along_folds = false);

// The same judgement without the test of each contour against itself, for an
// outline whose reading is known to be simple (see outline_contours_cross and
// outline_reading_crosses): whether its contours overlap each other or turn
// against their depths. Read by its chords, a contour that touches itself at
// a corner (two curve runs leaving one point) may seem to cross there deeply
// where a point put into an arc beside the corner shortens its chord.
bool result_contours_overlap_others(HlContourSet &set, int n, const int16_t *labels,
                                    const float *x, const float *y);

// Whether the contours of a digitised outline may cross as the engine reads
// them (see outline_contours_cross): two sides (neighbours on one contour
// aside) whose chords cross cleanly (the ends of each strictly on either side
// of the other's line), or come nearer each other than the reading of a
// curve side may stray from its chord (twice the sagitta of the circle
// through its ends and its neighbouring curve point, the larger of the two
// where both its ends are curve points, and half a unit), or,
// both straight as read, lie along one line within a tenth over more than
// half a unit where their boxes meet (on whole units, two contours sharing a
// stretch, or a slit), or, neighbours at a point where the contour turns
// back (a needle's tip), one of them a curve side whose reading may bulge
// back across the other: their chords leave the point at an angle whose
// sine is below four times each curve side's reach over its length.
// false tells that they do not cross.
bool outline_may_cross(int n, const int16_t *labels, const float *x, const float *y);

// Whether the outline as the engine reads it (its arcs followed to within
// 0.05 units) is no set of simple contours apart from each other: two of its
// pieces cross cleanly, the contour of the shorter going across the longer
// by more than a tenth of a unit on both sides of it; or two pieces lie along
// one line within a tenth over more than half a unit where they run the same
// way, cross, or lie on one stretch (within a hundredth: a slit, or two
// contours sharing it), or run the other way, each with the inside of its
// contour towards the other, on two contours turning the same way (a sliver
// they overlap in); or a contour passes through a point of another's side,
// more than half a unit across it on one hand, and on the other lies across
// it by more than half a unit further along, or by more than a tenth over
// more than 10 units or a square unit (a lens the two overlap in); or two
// contours turning the same way cross, the contour of the shorter piece
// going across the other by no more than a tenth on one side but over more
// than a square unit there (a long thin lens they overlap in,
// their arcs rounded towards each other); or two contours turning the same
// way leave a place they share the other way along nearly one line, each
// with its inside towards the other, the far end of one more than a tenth
// across the other (a wedge they overlap in); or two contours pass through
// one point of both, each from one side of the other's way through it to the
// other side, its points next to it more than half a unit from that way (a
// hole through two corners of its holder with a corner of its own beyond
// them); or a contour leaves a point it shares with a larger one (by the
// area of their chords) beside the larger's reading, across it by more than
// a tenth over more than 10 units or, along it, by more than half a unit
// and at most a unit, inside the larger where the two turn the same way,
// outside it where they turn different ways, or the larger leaves it beside
// the smaller's reading so, inside the smaller either way (a lens the two
// overlap in between corners they share). Neighbouring pieces (a needle's
// tip), a needle or a gap thinner than a tenth, a point poking across a side
// by less and a touch at a point pass.
bool outline_reading_crosses(int n, const int16_t *labels, const float *x, const float *y);

// Whether some contour of the outline passes one of its points' places twice
// and crosses itself there (the sides of one pass part those of the other
// around the place, read along the arcs where a side is a curve's): a
// crossing that lies on the ends of sides, where the other crossing checks
// read a touch.
bool outline_crosses_where_it_repeats(int n, const int16_t *labels, const float *x,
                                      const float *y);

// The ends of two segments of one contour whose readings cross each other
// by no more than a tenth of a unit on one side (a side grazing an arc of
// its own contour): outline_reading_crosses passes that as a touch.
struct HlReadingGraze {
    float x[4], y[4]; // the first segment's ends, then the second's
};
// The grazes the last outline_reading_crosses saw (the first 16; complete
// where it found no crossing).
const std::vector<HlReadingGraze> &outline_reading_grazes();
// The places where the reading of a contour passes across another stretch of
// its own through the end of a piece that lies exactly on that stretch (a
// straight side put exactly through a curve point of its contour, the arc
// before that point bowing across the side by no more than a tenth):
// outline_reading_crosses passes that as a touch too. The segments, as for a
// graze, that the last outline_reading_crosses saw (the first 16; complete
// where it found no crossing).
const std::vector<HlReadingGraze> &outline_reading_passes();
// Whether outline_reading_crosses was last asked about this outline (to the
// bit) and no crossing check of a whole outline has loaded another since: its
// answer is then in crosses, and outline_reading_grazes holds its grazes.
bool outline_reading_known(int n, const int16_t *labels, const float *x, const float *y,
                           bool &crosses);
// The set the crossing checks of whole outlines (outline_reading_crosses,
// outline_contours_cross) last loaded an outline into (as hl_build_polygon
// loads it), where that outline was this one to the bit and its load
// succeeded; else nullptr. It stays so until one of them loads another.
const HlContourSet *outline_reading_set(int n, const int16_t *labels, const float *x,
                                        const float *y);

// Whether a union (n points) covers the region its input (in_n points) means,
// the nonzero-winding region of the input's contours, both read with their
// curve runs as biarcs: every point of that region's boundary lies within
// tolerance of the union's outline and every point of the union's outline
// within tolerance of that boundary. An input that cannot be read passes; a
// result that cannot be read fails; so does an outline with a coordinate
// that is not finite or beyond 1e7 in size.
bool union_covers_input(int in_n, const int16_t *in_labels, const float *in_x, const float *in_y,
                        int n, const int16_t *labels, const float *x, const float *y,
                        double tolerance);

// The same for a union already read into result as the engine reads it (as
// result_contours_overlap leaves its set after a judgement); the result must
// have loaded without fault.
bool union_covers_input(const HlContourSet &result, int in_n, const int16_t *in_labels,
                        const float *in_x, const float *in_y, double tolerance);

// Forgets the input, result and answers union_covers_input keeps from its
// last checks (the next check flattens and judges everything afresh).
void hl_forget_union_checks();

// While it lives, union_covers_input and input_region_at read an input
// contour made of the points of one of counters (each within 0.15 units) as
// a counter taken out of its holder: the region of the chain it heads is
// cleared from the input's region, but for the chains whose heads lie inside
// it (islands in the counter). Then as before. The contour's points may
// lie in the counter with others between them, run either way from the same
// start (a counter of the outline marked with curve points or run the other
// way), but for the counters from point_for_point_from on.
struct HlCheckTakenOut {
    explicit HlCheckTakenOut(const HlCounterPoints *counters);
    ~HlCheckTakenOut();
    HlCheckTakenOut(const HlCheckTakenOut &) = delete;
    HlCheckTakenOut &operator=(const HlCheckTakenOut &) = delete;
    const HlCounterPoints *was;
};

// While it lives, union_covers_input and input_region_at read an input
// contour made of the points of one of pieces (as HlCheckTakenOut reads
// its counters) as a stroke piece drawn inside out: where it lies inside
// another contour, clear of it, it heads a chain of its own, ink, rather
// than a hole of that contour. Then as before.
struct HlCheckStrokePieces {
    explicit HlCheckStrokePieces(const HlCounterPoints *pieces);
    ~HlCheckStrokePieces();
    HlCheckStrokePieces(const HlCheckStrokePieces &) = delete;
    HlCheckStrokePieces &operator=(const HlCheckStrokePieces &) = delete;
    const HlCounterPoints *was;
};

// Whether each of the count points (px, py) lies in the region of the input
// outline as union_covers_input reads it (inside[k] 1 or 0); false when the
// input cannot be read.
bool input_region_at(int in_n, const int16_t *in_labels, const float *in_x, const float *in_y,
                     int count, const double *px, const double *py, char *inside);

// Distance of (px, py) from the working segment of the set from element i to
// element j (a line or the arc of element i), and in pos the chord distance
// from element i to the point of the segment nearest to it.
float hl_point_segment_distance(const HlContourSet &s, int i, int j, float px, float py,
                                float &pos);

// The same in double precision, with the nearest point itself in (nx, ny).
double hl_nearest_on_segment(const HlContourSet &s, int i, int j, double px, double py,
                             double &nx, double &ny, double &pos);

// The same without the chord distance (for the many callers that ask only
// how far the point lies, or where the nearest point is).
double hl_nearest_on_segment(const HlContourSet &s, int i, int j, double px, double py,
                             double &nx, double &ny);

// Whether hl_nearest_on_segment finds (px, py) within reach of the segment
// (its distance at most reach): the same answer, mostly without its
// hypotenuses.
bool hl_segment_within_reach(const HlContourSet &s, int i, int j, double px, double py,
                             double reach);

// The points inside the working segment from element i to element j on
// chords at most tol from it, appended to xs and ys (at most 255): none for a
// line, for an arc of radius up to tol, or for one flat enough to be a chord.
void hl_arc_inner_points(const HlContourSet &s, int i, int j, double tol,
                         std::vector<double> &xs, std::vector<double> &ys);

// The digitised outline of n points with curve points put along its tight
// arcs as the engine reads them (radius below radius): on chords at most tol
// from each such arc, and at the biarc joints of their curve runs, whose
// other arcs get points too. Where an arc of a radius below cap_radius (a
// stroke end's round cap), or one turning many times more tightly than the
// line or wider arc it meets (a lens's tip beside its long flat side), meets
// that neighbour at a curve point or joint, a long neighbour gets a point a
// few units from it, so that the point keeps its tangent (a corner on a
// straight side leaving a tangent point, which stays straight). A contour that
// does not load point for point stays as it came. The outline goes to
// out_labels, out_x, out_y (out_n points); true when points were added and
// the outline holds at most capacity points. scratch is reset.
bool hl_mark_tight_arcs(HlContourSet &scratch, int n, const int16_t *labels, const float *x,
                        const float *y, double radius, double cap_radius, double tol,
                        int capacity, int &out_n, std::vector<int16_t> &out_labels,
                        std::vector<float> &out_x,
                        std::vector<float> &out_y);


// ---------------------------------------------------------------------------
// Event tables of one combination: every contact between a contour of set 1
// and one of set 2 is an event with a begin and an end entry (an inner
// crossing entry may lie between), each entry seen from both sides (side 1 on
// the set-1 contour, side 2 on the set-2 contour). Sides, entries, sorted
// positions, events, contours and points are numbered from 1 in arguments.
//
// Kinds: 10/15 begin, 11/16 end, 1 inner crossing, 0/5 removed; negative
// after the side classification; 20..24 chosen for the result, 30..34 traced.
// Class codes: tens and units of the kernel's location code, then the signed
// side (+-t, or +-3 for t = 0).
struct HlEventTables {
    static constexpr int kMaxEntries = 2000;
    static constexpr int kMaxEvents = 1500;
    static constexpr int kMaxContours = 500;

    HlEventTables();
    void clear(int contours); // no entries; per-contour values cleared

    int count = 0;       // entries
    int event_count = 0; // events (lines)
    struct Side {
        std::vector<int> kind, cls, event, contour, seg_point;
        std::vector<float> offset, x, y;
        std::vector<int> order;            // entry at sorted position P
        std::vector<int> pos_begin, pos_end; // sorted position of an event's ends
    } side[2];
    // Per contour: range of its sorted positions (0 0 without entries), the
    // use counter and the partner contour.
    std::vector<int> first_pos, last_pos, state, partner;
    std::vector<int> event_state; // per event: 1 left alone by the nested-run step
    int mode_sign[2] = {1, 1};

    int &kind(int s, int e) { return side[s - 1].kind[e - 1]; }
    int kind(int s, int e) const { return side[s - 1].kind[e - 1]; }
    int &cls(int s, int e) { return side[s - 1].cls[e - 1]; }
    int cls(int s, int e) const { return side[s - 1].cls[e - 1]; }
    int &event(int s, int e) { return side[s - 1].event[e - 1]; }
    int event(int s, int e) const { return side[s - 1].event[e - 1]; }
    int contour(int s, int e) const { return side[s - 1].contour[e - 1]; }
    int seg_point(int s, int e) const { return side[s - 1].seg_point[e - 1]; }
    float offset(int s, int e) const { return side[s - 1].offset[e - 1]; }
    int &order(int s, int P) { return side[s - 1].order[P - 1]; }
    int order(int s, int P) const { return side[s - 1].order[P - 1]; }
    int &event_pos(int s, int q, int n) {
        return q == 1 ? side[s - 1].pos_begin[n - 1] : side[s - 1].pos_end[n - 1];
    }
    int event_pos(int s, int q, int n) const {
        return q == 1 ? side[s - 1].pos_begin[n - 1] : side[s - 1].pos_end[n - 1];
    }
};

// The runs of covered stretches along every contour of a side: outer runs and
// at most one level of nested runs. run_event is negative for a nested run
// and for an outer run that a nested run follows.
struct HlRunList {
    static constexpr int kMaxRuns = 1000; // per side
    HlRunList();
    int count[2] = {0, 0};
    std::vector<int> run_event[2], run_opens[2], run_closes[2];
    std::vector<int> run_first, run_last; // per contour, 0 0 without runs
    int nested_runs[2] = {0, 0};
    int event(int s, int k) const { return run_event[s - 1][k - 1]; }
    int opens(int s, int k) const { return run_opens[s - 1][k - 1]; }
    int closes(int s, int k) const { return run_closes[s - 1][k - 1]; }
};

// Sets the kinds of the begin (kb) and end (ke) entries of event n on both
// sides, keeping their signs; settle != 0 clears the event's state.
void mark_crossing_parts(HlEventTables &t, int n, int kb, int ke, int settle);

// Length along side s's contour from the entry at sorted position from to the
// one at position to (chords of the whole segments between).
float isect_arc_length(const HlContourSet &cs, const HlEventTables &t, int s, int from, int to);
// Whether that length is at least limit: the same answer, without walking
// on once the limit is reached where the contour's points all lie at finite
// places. finite_contour keeps what was found of that between calls on the
// contours of one side: -1 nothing yet, else the contour found finite (0
// for one that is not).
bool isect_arc_length_reaches(const HlContourSet &cs, const HlEventTables &t, int s, int from,
                              int to, float limit, int &finite_contour);
// Whether every point of contour c lies at a finite place.
bool hl_contour_points_finite(const HlContourSet &cs, int c);

// 1 when events a and b leave a gap of more than 0.2 on side s (mode 2
// compares their ends, other modes their begins), else 0.
void stretch_gap_test(const HlContourSet &cs, const HlEventTables &t, int a, int b, int s,
                      int mode, int &result);

// 2 when ev2 is the run just before ev1's (negated) run of side s, 1 when just
// after it (see the source for the flag conditions), else 0.
void pair_list_neighbour(const HlRunList &runs, int ev1, int ev2, int s, int &result);

// How entries e1 and e2 of side s lie to each other along their contour: 0,
// 1 (e2 ahead in e1's direction) or 2 (behind).
void contour_point_relation(const HlEventTables &t, const HlRunList &runs, int e1, int e2, int s,
                            int mode, int &result);

// 2 when contour b contains a through the parent links, 1 when a contains b,
// else 0.
void contour_nesting_relation(const HlContourSet &cs, int a, int b, int &relation);

// Unit directions into (index 0) and out of (index 1) point p of contour c.
// status 1 when every other point of the contour lies within 0.05 of it.
void hl_point_directions(const HlContourSet &cs, int c, int p, float dx[2], float dy[2],
                         int &status);

// Where a shared stretch of one partner contour ends at the point where a
// stretch of another partner begins (contours that meet at a corner of the
// contour they both lie on), their contact bands overlap by up to 0.2 along
// the contour. The first stretch's end is moved to just before the second's
// begin in the sorted order of the side, so that the two follow each other.
void separate_adjacent_stretches(const HlContourSet &cs, HlEventTables &t);

// After the classification: the two entries that separate_adjacent_stretches
// put next to each other are moved onto one point (the contour's point
// between them when both lie within 0.3 of it), so that the stretch from the
// first to the second has no length.
void snap_adjacent_stretch_ends(const HlContourSet &cs, HlEventTables &t);

// Runs of every contour of both sides from the sorted entries. status 1 when
// a contour's entries do not nest, or a side has more than 1000 runs.
void build_contour_runs(const HlContourSet &cs, const HlEventTables &t, HlRunList &runs,
                        int &status);

// Whether the stretch of contour between run k of side s and the previous run
// with the same partner lies outside (1), inside (-1) or on (0) the partner.
void run_gap_side(const HlContourSet &cs, const HlEventTables &t, const HlRunList &runs, int s,
                  int k, int &result);

// Fills the sorted order of side s from the entries' groups (first end,
// inner crossings, second end) by (segment, position).
void order_events_along_outline(HlEventTables &t, int s);
// The first entry of every stored group of side s, in their order; with
// second_ends, also per entry (from 0) 1 where it is a second end (kind 11
// or 16 of either sign), else 0.
void event_group_starts(const HlEventTables &t, int s, std::vector<int> &starts,
                        std::vector<unsigned char> *second_ends = nullptr);
// order_events_along_outline with the groups given by their first entries
// (as event_group_starts finds them from side s's kinds).
void order_events_by_groups(HlEventTables &t, int s, const std::vector<int> &starts);

// Decides the side of every line-end entry of both sides from the geometry of
// the other side's contour (the contour's sense is its role: -1 at odd depth).
void classify_event_sides(const HlContourSet &cs, HlEventTables &t);

// Line flags (per event): 1 when both set-1 ends agree in sign, 2 for a
// negative first end whose set-2 first end has a kind below 1, else 0.
void flag_shared_lines(const HlEventTables &t, std::vector<int> &flags);

// The traced result: event numbers in walking order and the list length at
// the end of each result contour.
struct HlTraceResult {
    static constexpr int kMaxEvents = 2000;
    static constexpr int kMaxContours = 500;
    std::vector<int> events;
    std::vector<int> contour_end;
};

// Rewrites the sorted order and event positions of side s for the pair of
// pieces j, j+1 of the piece list (choice 1 keeps their order, 2 swaps it).
void reorder_line_pair(HlEventTables &t, const HlRunList &runs, int s, int j, int choice);

// Traces the result contours through the entries of kinds 20..24, changing
// side at every event. status 1 when a trace meets a traced entry or more
// than 500 contours (or 2000 events) arise.
void trace_result_contours(HlEventTables &t, HlTraceResult &res, int &status);

// Hides one of the two events wherever a stretch of a contour is covered
// twice (an outer run with a run nested in it), and every event of a contour
// in a negative state (kinds 7 and 8).
void resolve_nested_runs(const HlContourSet &cs, HlEventTables &t, const HlRunList &runs);

// Appends to result_contours every contour that takes part in no traced piece
// and goes whole into the result; sets the partner of the contours examined.
// status 1 when more than 500 contours would be listed.
void select_result_contours(const HlContourSet &cs, HlEventTables &t, const HlRunList &runs,
                            std::vector<int> &result_contours, int &status);

// Decides the undecided ends of shared stretches (class units digit 0) from
// the neighbouring runs of their contour or a test point between them.
// status 1 when two neighbouring runs leave no decision.
void resolve_shared_events(const HlContourSet &cs, HlEventTables &t, const HlRunList &runs,
                           int &status);

// Orders neighbouring shared lines of the sides that have nested runs and
// records the choice in their flags (tens for side 1, hundreds for side 2).
void order_shared_line_pairs(const HlContourSet &cs, HlEventTables &t, const HlRunList &runs,
                             std::vector<int> &flags);

// Gives the entries of shared lines (flag above 0) their result kinds 20..24
// and raises the use counters of the contours they touch.
void assign_shared_line_kinds(const HlContourSet &cs, HlEventTables &t,
                              const std::vector<int> &flags);

// Test point of result piece p (1-based): pieces up to the traced contours'
// count are cut pieces (the midpoint of the first stretch after their first
// crossing, on the arc where it lies on one); the pieces after them are the
// whole contours listed in whole_contours (the midpoint of their last segment).
void hl_piece_test_point(const HlContourSet &cs, const HlEventTables &t, const HlRunList &runs,
                         const HlTraceResult &res, const std::vector<int> &whole_contours, int p,
                         float &x, float &y);

// How the stretch of candidate k (sorted positions kb..ke, end segment kseg,
// begin/end offsets, class tests) and the stretch of event m (mb..me) lie on
// side s of a contour with points first..last: linked when they form one
// stretch, kfirst/klast when the joined stretch begins/ends with k.
void stretch_relation(const HlEventTables &t, int kb, int ke, int mb, int me, int kseg,
                      float kboff, float keoff, int kbcls, int kecls, int s, int first, int last,
                      int &linked, int &kfirst, int &klast);

// Merges the chains of small shared-stretch events of contour i (side 1) and
// contour j (side 2) into one begin and one end per stretch; contours that
// coincide lose all events of the pair and are marked. status 1 when a
// stretch has more than one start or end on a side.
void merge_common_stretches(const HlContourSet &cs, HlEventTables &t, int i, int j, int &status);
// The same, given the pair's candidates: the events of the entries of kind
// 10 or 15 along contour i's sorted positions whose partner is j, in their
// order (count of them, one of kind 15 at least), as merge_common_stretches
// lists them itself.
void merge_common_stretches_of(const HlContourSet &cs, HlEventTables &t, int i, int j,
                               const int *events, int count, int &status);


// ---------------------------------------------------------------------------
// The state of one combination of set 1 and set 2: the event tables, the runs,
// the line flags, the traced result contours, the working contours taken over
// whole, and the output order of all result contours.
//
// Result contours are numbered from 1: 1 .. nt are the traced contours
// (trace.contour_end), nt+1 .. nt+whole.size() the working contours listed in
// whole.
struct HlCombination {
    static constexpr int kMaxContainers = 30;

    HlEventTables tables;
    HlRunList runs;
    std::vector<int> line_flags;
    HlTraceResult trace;
    std::vector<int> whole;
    // Whether set 1 holds the result of an earlier combination (on whole
    // units, its curve runs read as that combination wrote them): the walk
    // of the result keeps such a run whole up to a crossing on its corner.
    bool set1_written = false;

    // Filled by the result ordering: per result contour its box, its
    // containers (kMaxContainers each), their count (depth) and the direct
    // container (parent, 0 none); the output order lists result numbers.
    std::vector<HlContourSet::Box> result_box;
    std::vector<int> containers, depth, parent;
    std::vector<int> output_order;

    int traced_count() const { return static_cast<int>(trace.contour_end.size()); }
    int result_count() const { return traced_count() + static_cast<int>(whole.size()); }
};

// One stretch of a traced result contour: along contour `contour` of side
// `side`, from entry `from` (point (ex,ey) on segment from_seg) to entry `to`
// ((fx,fy) on segment to_seg), walking forwards (dir +1) or backwards (-1).
// A direct piece stays on one segment (points empty): on its arc unless
// `chord` says that the stretch is the straight chord. Otherwise the walk
// passes the working points listed, in walking order: E to the first of them
// along from_seg, whole segments between them, the last of them to F along
// to_seg. Walking backwards an arc is passed with its radius negated.
struct HlResultPiece {
    int side = 1, contour = 0, from = 0, to = 0, dir = 1;
    int from_seg = 0, to_seg = 0;
    float ex = 0.f, ey = 0.f, fx = 0.f, fy = 0.f;
    bool direct = false, chord = false;
    std::vector<int> points;
};

// Piece k (1-based, within the entries of traced result contour q) of the
// combination's trace. status 1 when the tables do not lead from the piece's
// first entry to its last along one contour.
void hl_result_piece(const HlContourSet &cs, const HlCombination &cb, int q, int k,
                     HlResultPiece &piece, int &status);

// The pieces of every traced result contour of a combination, read once for
// the stages that walk them (the result boxes, the result ordering and the
// walk of the result): traced contour q's pieces 1 .. read[q - 1] are
// piece[first[q - 1]] on; where a piece cannot be read, failed[q - 1] is set
// and the pieces after it are not read. The storage is kept from one reading
// to the next (count is the number of pieces in use).
struct HlResultPieces {
    int count = 0;
    std::vector<HlResultPiece> piece;
    std::vector<int> first, read;
    std::vector<char> failed;
};

// Reads the pieces of the combination's traced contours (hl_result_piece for
// each) into pieces. Valid while the combination's tables and trace stay as
// they are.
void hl_read_result_pieces(const HlContourSet &cs, const HlCombination &cb,
                           HlResultPieces &pieces);

// Fills the event tables from the contact entries of the set for a
// combination in the given mode: both sides ordered along their contours,
// each contour's range of positions, the positions of every event's two ends
// and the keep signs of the mode. status 1 when the tables cannot hold them.
void hl_fill_event_tables(const HlContourSet &cs, HlEventTables &t, int mode, int &status);

// The linking stage of a combination in the given mode (0 intersection,
// 1 set 1 minus set 2, 2 set 2 minus set 1, 3 union), after the contact
// search: fills the event tables from the set's entries, merges the shared
// stretches of every pair of contours that meet, classifies and traces the
// result contours and lists the working contours taken over whole. status 1
// on any failure.
void contour_set_link_intersections(const HlContourSet &cs, HlCombination &cb, int mode,
                                    int &status);

// Writes the result contours of the combination in its output order (the
// identity when none was made) as a digitised outline of at most capacity
// points with whole-unit coordinates: a whole contour is copied, a traced one
// walked piece by piece from its first crossing. When the result ordering
// gave depths, every contour turns by its depth (outer contours
// counter-clockwise, holes clockwise). status 1 when the capacity
// is exceeded or the tables do not form closed pieces.
void hl_trace_result(const HlContourSet &cs, const HlCombination &cb, int capacity, int &n,
                     int16_t *labels, float *x, float *y, int &status);

// The same with the pieces of the traced contours as hl_read_result_pieces
// read them for this combination. With whole_runs_alone, every curve run that
// lies whole in a piece is written through the points it was loaded from
// alone, its biarc joints left out, also where a piece of the run is long or
// the run leaves a needle's tip (where the walk otherwise writes the joints
// as curve points): the merge step of a union's last try traces a result so
// again (see hl_merge_step).
void hl_trace_result(const HlContourSet &cs, const HlCombination &cb,
                     const HlResultPieces &pieces, int capacity, int &n, int16_t *labels,
                     float *x, float *y, int &status, bool whole_runs_alone = false);

// Segment that leads from working point p to its neighbour in direction dir
// (+1: segment p; -1: the segment ending at p), and that neighbour.
// Inline: the walks of the result ask for them at every point they pass.
inline int hl_walk_next(const HlContourSet &cs, int contour, int p, int dir) {
    const int f = cs.contour_first(contour), l = cs.contour_last(contour);
    if (dir > 0) return p >= l ? f : p + 1;
    return p <= f ? l : p - 1;
}
inline int hl_walk_segment(const HlContourSet &cs, int contour, int p, int dir) {
    return dir > 0 ? p : hl_walk_next(cs, contour, p, -1);
}

// Bounding boxes of all result contours of the combination (result_box): a
// traced contour from the segments of its pieces, arcs with the extremes
// they pass; a contour taken over whole from its working contour's box.
void result_contour_boxes(const HlContourSet &cs, HlCombination &cb);
void result_contour_boxes(const HlContourSet &cs, HlCombination &cb,
                          const HlResultPieces &pieces);

// Nesting and output order of the result contours, after result_contour_boxes:
// containers, depth, parent and output_order, in which every outer contour is
// followed by the holes directly inside it and the deepest islands of a
// group come first. status 1 when a contour lies inside more than 30 others,
// when the boxes are missing, or when the combination's records are
// inconsistent (a listed contour out of range, a piece that cannot be walked).
void order_result_contours(const HlContourSet &cs, HlCombination &cb, int &status);
void order_result_contours(const HlContourSet &cs, HlCombination &cb,
                           const HlResultPieces &pieces, int &status);
// result_contour_boxes and order_result_contours from the same pieces in one,
// the pieces walked once for both. The boxes serve the order alone, which
// pairs contours: a result of one contour is given an empty box.
void result_boxes_and_order(const HlContourSet &cs, HlCombination &cb,
                            const HlResultPieces &pieces, int &status);

// verdict -1 when (x,y) lies inside result contour q (1-based) or within 0.05
// of its outline, else 1 (also for a q out of range). A traced contour is
// decided by the angle its segments subtend, a whole one by its working
// contour.
void point_in_result_contour(const HlContourSet &cs, const HlCombination &cb, float x, float y,
                             int q, int &verdict);

// Signed angle under which the segment A -> B is seen from P: a straight
// segment for any kind but 1 and 11, else the arc about (cx,cy) with the
// signed radius (positive counter-clockwise). 0 when P coincides with A or B.
void segment_subtended_angle(float ax, float ay, float bx, float by, float radius, float cx,
                             float cy, int kind, float px, float py, float &angle);

// atan2(y, x) for finite y and x, not both zero, within 1e-8 of the
// library's, the sign of a zero y taken as the library takes it (the
// containment test of the ordering takes it where the angles' sum lies
// clearly off a half turn).
double hl_near_atan2(double y, double x);

} // namespace tov

#endif
