// Overlap removal of digitised outlines: the contact kernels, the working
// set of line and arc segments, and the routines that unite contours.
//
// The working set holds closed contours whose segments are straight lines or
// circular arcs. A segment starts at a point and ends at the next point of its
// contour; the last point's segment leads back to the first point. Arcs carry
// their centre and a signed radius (positive: counter-clockwise, y upwards).
#ifndef TOV_OUTLINE_OVERLAP_ENGINE_H
#define TOV_OUTLINE_OVERLAP_ENGINE_H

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

} // namespace tov

#endif
