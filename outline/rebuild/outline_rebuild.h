// Rebuilding a cubic (BE) or quadratic (QQ) outline after its digitisation
// changed: every old section whose digitised points are still in place is
// kept, whole unchanged contours are copied, and only the runs of changed
// points are fitted again. backtoqq makes the quadratic outline of a changed
// cubic outline the same way, taking the old quadratic segment wherever the
// cubic segment did not change.
//
// Indices are 0-based. Labels: 12 contour start, 13 corner, 14 curve point
// (digitisation) or control point (BE, QQ), 15 tangent point. Every contour is
// closed: its last point repeats its first.
#pragma once

#include <cstdint>

#include "outline/geometry/geometry.h"

// Read-only view of an outline: point count, contour header and the arrays.
struct RebuildOutline {
    int n = 0;
    const int16_t* khead = nullptr;
    const int16_t* labels = nullptr;
    const float* x = nullptr;
    const float* y = nullptr;
};

// The output of a rebuild: arrays of capacity points; n receives the count.
struct RebuildTarget {
    int n = 0;
    int16_t* labels = nullptr;
    float* x = nullptr;
    float* y = nullptr;
    int capacity = 0;
};

// Statuses of the rebuilds.
enum RebuildStatus : int {
    REBUILD_OK = 0,
    REBUILD_FAILED = 1,     // no working storage, or the new digitisation has no points
    REBUILD_NO_ROOM = 17,   // the rebuilt outline does not fit the output (output untouched)
};

// The rebuild structure: per point of the new digitisation the matched old
// section, per new contour its box and whether it is taken whole.
struct BbeStruct {
    int n_new_digs = 0;
    int32_t* match = nullptr;      // +1 / -1 the point reproduces an old section along / against it
    int32_t* beindex = nullptr;    // first point of that old section
    int32_t* cont_ind = nullptr;   // old contour of the section
    int32_t* firstvdx = nullptr;   // first and last new point of the matched run
    int32_t* lastvdx = nullptr;
    int n_contours = 0;
    float* xmin = nullptr;
    float* xmax = nullptr;
    float* ymin = nullptr;
    float* ymax = nullptr;
    int32_t* cont_unchanged = nullptr;  // 1: the contour is an old contour copied whole
    int32_t* strt = nullptr;            // first and last old point of that contour
    int32_t* end = nullptr;
    int n_old_be_contours = 0;
    int32_t* old_be_unchanged = nullptr;
};

// Makes the structure for the new digitisation and finds the contours that
// are old contours unchanged (old_digs: the digitisation the old outline was
// made from; old: the old cubic or quadratic outline). Null when memory is
// short. bbe_free releases it.
BbeStruct* bbe_alloc(const RebuildOutline& new_digs, const RebuildOutline& old_digs,
                     const RebuildOutline& old);
void bbe_free(BbeStruct** bs);

// Total turning of the new digitisation from point a to point b (radians).
struct VdxDetailPoint;
float turning_sum(const VdxDetailPoint* detail, int a, int b);

// Section m of the old cubic outline found in the new digitisation walking
// in direction d (+1 along, -1 against it): returns 1 with the run's first
// and last new point, else 0.
int bbe_find_vdx_section_be(const BbeStruct* bs, const RebuildOutline& old_be, int m,
                            const RebuildOutline& new_digs, int d, int* first, int* last);
// Marks the runs of the new digitisation that reproduce old cubic sections.
void bbe_match_sections(BbeStruct* bs, const RebuildOutline& old_be,
                        const RebuildOutline& new_digs);
// Nearest place of the old cubic outline to (px, py): the section that holds
// it and its distance. Returns 0, or 1 when there is none.
int findindex_and_dist_be(const RebuildOutline& old_be, float px, float py, int* section,
                          float* dist);

// The new cubic outline from the new digitisation (new_digs), the
// digitisation the old outline was made from (old_digs) and the old cubic
// outline (old_be). Changed runs are fitted within tolerance. status 0; 1 no
// memory or no new points; 17 the result does not fit out.capacity. On a
// non-zero status out is left as it was.
void backtobe(const RebuildOutline& old_digs, const RebuildOutline& new_digs,
              const RebuildOutline& old_be, RebuildTarget* out, float tolerance, int* status);

// The quadratic twin of the structure's matching and of backtobe.
int bbe_find_vdx_section_qq(const BbeStruct* bs, const RebuildOutline& old_qq, int m,
                            const RebuildOutline& new_digs, int d, int* first, int* last);
void bbe_match_sections_qq(BbeStruct* bs, const RebuildOutline& old_qq,
                           const RebuildOutline& new_digs);
int findindex_and_dist_qq(const RebuildOutline& old_qq, float px, float py, int* section,
                          float* dist);
void backqq(const RebuildOutline& old_digs, const RebuildOutline& new_digs,
            const RebuildOutline& old_qq, RebuildTarget* out, float tolerance, int* status);

// One segment of a cubic outline: type 1 line, 2 curve; flags bit 0 first,
// bit 1 last segment of its contour.
struct BeSegment {
    int32_t type = 0;
    uint32_t flags = 0;
    float xa = 0, ya = 0, xe = 0, ye = 0;
    float xc1 = 0, yc1 = 0, xc2 = 0, yc2 = 0;
};
struct QqSegment {
    int32_t type = 0;
    uint32_t flags = 0;
    float xa = 0, ya = 0, xe = 0, ye = 0;
    float xc = 0, yc = 0;
};

// Next contour from *start on: the first point labelled 12 and the point
// before the next 12 (or the last point). Returns 1, or 0 when none is left.
int next_contour_run(int n, const int16_t* labels, int* start, int* end);
// Appends the segments of every contour (at most capacity) and returns the
// number written.
int be_contour_segments(BeSegment* segs, int capacity, int n, const int16_t* labels,
                        const float* x, const float* y);
int qq_contour_segments(QqSegment* segs, int capacity, int n, const int16_t* labels,
                        const float* x, const float* y);
// +1 when every point of a lies within 1 of the same point of b, -1 when a is
// b reversed within 1, else 0.
int be_segment_match(const BeSegment& a, const BeSegment& b);

// The quadratic outline of the changed cubic outline new_be: the old
// quadratic segment where a cubic segment equals an old one (old_be, whose
// quadratic form is old_qq), else one quadratic through the end tangents.
// 0, or 17 when the result does not fit out (out unchanged), 1 no memory.
int backtoqq(const RebuildOutline& new_be, const RebuildOutline& old_qq,
             const RebuildOutline& old_be, RebuildTarget* out);

// Debug listings of the rebuild, one line per call of sink (the text ends
// without a line feed); a null sink lists nothing.
// The structure: every new point's match, every new contour's box and
// unchanged flag, every old contour's unchanged flag.
void bbe_dumpstruct(const BbeStruct* bs, OutlineMessageFunc sink, void* context);
// The segments, each headed by text; return count.
int be_segment_dump(const char* text, const BeSegment* segs, int count, OutlineMessageFunc sink,
                    void* context);
int qq_segment_dump(const char* text, const QqSegment* segs, int count, OutlineMessageFunc sink,
                    void* context);

// Reverses the point order of every contour of the n points. Returns 0.
int reverse_all_contours(int n, int16_t* labels, float* x, float* y);
// (y1 - y2)^2 + (x1 - x2)^2.
float squared_distance(float x1, float y1, float x2, float y2);
