// Detailed analysis of a digitised outline: one row per point with its
// tangent and chord, incoming and outgoing direction, signed direction
// change, inflection and flat-stretch marks, and the two-arc fit (biarc) to
// the next point with its length.
#pragma once

#include <cstdint>
#include <vector>

struct VdxDetailPoint {
    int16_t ke;      // the point's label
    int16_t ke_eff;  // ke, but the closing point's label at a contour's first point
    float X, Y;
    float tcos, tsin;  // unit tangent from the curve-run solve
    float gwork;       // work value of the solve (corner slots, see contour_tangents)
    float ccos, csin;  // unit chord to the next point
    float clen;        // its length
    float sein, cein;  // incoming direction (sin, cos)
    float saus, caus;  // outgoing direction (sin, cos)
    float dphi;        // signed direction change, atan2(in x out, in . out)
    int32_t infl;      // 1 at a curve point where the curvature changes sign
    int32_t islike;    // 0, or the label (13 or 15) the point takes on a flat stretch
    int32_t has_circles;  // 1 when the biarc to the next point was fitted
    float xh, yh;          // junction of the biarc
    float r1, xm1, ym1;    // signed radius and centre of the first arc
    float r2, xm2, ym2;    // and of the second
    float weg1, weg2;      // lengths of the two arcs
    float weg;             // path length to the next point
};

// Analyses the n points of an outline with contour header khead. Returns a
// zero-filled table of n rows (0-based by point; points of no contour keep
// zero rows) that the caller releases with free_and_clear, or null when
// memory is short or the header names points outside the n points (a
// message goes to the outline message receiver). n = 0 gives a table without rows.
VdxDetailPoint* vdxdetail(int n, const int16_t* khead, const int16_t* labels, const float* x,
                          const float* y);

// The same table with only ke, ke_eff, X, Y, the tangents, chords, incoming
// and outgoing directions and dphi filled (as vdxdetail fills them); weg,
// the biarcs, infl and islike stay 0. For callers that need the direction
// changes only.
VdxDetailPoint* vdxdetail_turns(int n, const int16_t* khead, const int16_t* labels,
                                const float* x, const float* y);

// The rows first - 1 .. last - 1 of the one contour first..last (1-based points
// of the n points) filled into the caller's table of n rows as vdxdetail_turns
// fills them; no other row, and none of the fields vdxdetail_turns leaves 0,
// is written. Returns 0; 1 when first..last lies outside 1..n, 2 when memory
// is short (a message goes to the outline message receiver); table unchanged.
int vdxdetail_turns_contour(int n, int first, int last, const int16_t* labels, const float* x,
                            const float* y, VdxDetailPoint* table);

// The same for the rows of the contour's points labelled label only (each
// row as vdxdetail_turns_contour fills it); the contour's other rows are not
// written. For callers that read the direction changes at some kind of point.
int vdxdetail_turns_contour_labelled(int n, int first, int last, const int16_t* labels,
                                     const float* x, const float* y, int16_t label,
                                     VdxDetailPoint* table);

// The curve runs of one outline whose tangents vdxdetail_corner_turn made,
// kept for the next corners asked about: what each run (by its 0-based
// first point) leaves at its ends. Reset for every outline.
struct VdxCornerRuns {
    int n = 0;
    std::vector<float> tx, ty, w, ux, uy, len;  // the solve of one run
    std::vector<char> made;                     // per first point
    std::vector<float> start_c, start_s;        // the tangent at its first point
    std::vector<float> end_c, end_s;            // at its last point
    std::vector<float> arrive_c, arrive_s;      // arriving at its last point (a corner)
};
void vdxdetail_corner_runs_reset(VdxCornerRuns* runs, int n);

// The direction change at the corner k (0-based, labelled 13) of the contour
// first..last (1-based points of the n points), to the bit the dphi that
// vdxdetail_turns_contour_labelled(n, first, last, ..., 13, ...) gives its row,
// from the tangents of the curve runs next to the corner alone (made into
// runs, which must have been reset for these points). Returns 0 with *dphi;
// 1 when the corner is none of the contour's or its directions read a chord
// of the solve (a neighbour labelled neither 13, 14 nor 15): the caller takes
// the contour's rows instead.
int vdxdetail_corner_turn(VdxCornerRuns* runs, int n, int first, int last,
                          const int16_t* labels, const float* x, const float* y, int k,
                          float* dphi);
// The same corner's incoming and outgoing directions as their cross and dot
// products, from which vdxdetail_turn_of makes the direction change
// vdxdetail_corner_turn gives (for callers that ask only whether it exceeds
// a size, which most of them tell without the angle). Returns as
// vdxdetail_corner_turn.
int vdxdetail_corner_turn_sides(VdxCornerRuns* runs, int n, int first, int last,
                                const int16_t* labels, const float* x, const float* y, int k,
                                float* cross, float* dot);
float vdxdetail_turn_of(float cross, float dot);

// Frees the block *pp points to and sets *pp to null (nothing when it is null).
void free_and_clear(void** pp);
template <class T>
inline void free_and_clear(T** pp)
{
    void* p = *pp;
    free_and_clear(&p);
    *pp = nullptr;
}

// Accessors of row i (1-based).
void vdxdetail_length(const VdxDetailPoint* table, int i, float* weg);
void vdxdetail_directions(const VdxDetailPoint* table, int i, float* tcos, float* tsin,
                          float* gwork, float* ccos, float* csin, float* clen, float* sein,
                          float* cein, float* saus, float* caus, float* win, float* waus,
                          float* dphi);
void vdxdetail_inflection(const VdxDetailPoint* table, int i, int* infl);

// Prints the table of n rows to standard output.
void vdxdetail_dump(int n, const VdxDetailPoint* table);
