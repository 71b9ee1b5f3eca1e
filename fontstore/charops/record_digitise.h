// Interactive digitising on a character record: the glyph editor's digitising function calls
// rwb_dig_press when a mouse button goes down, rwb_dig_move for every pointer move while it is
// held and rwb_dig_release when it goes up. Each call resumes digitising on the record's points
// (an open last contour stays open), runs the handler of the record's outline form (digitised,
// cubic, quadratic; other forms do nothing) and ends digitising again, so the header and the
// contour header are current after every event. A result above 0 says the outline changed.
//
// Kinds of a call:
//   1 start a new contour at the pointer
//   2 corner point
//   3 curve point (cubic form: a smooth point whose handles are dragged out)
//   4 tangent point (cubic form: a point whose incoming handle is dragged out)
//   5 close the open contour
//   6 cubic form only: continue along the current end tangent, or close with a smooth section
//
// tol2 is the squared pick distance in font units; cubic handles pulled out of a collapsed
// section get the length 0.3 * sqrt(tol2).
#pragma once

#include <cstdint>

struct RwsChar;

// The gesture state of one digitising function, kept by the caller between events.
struct dig_state {
    int32_t point;  // index of the point placed by the last press; -1 after a reset
    float x, y;     // anchor of the cubic press of kind 6
    int32_t moved;  // cubic form: 1 once the pointer left the last point while the point
                    // before it is no control point; 0 after every cubic press
};

// point -1, x and y 0; moved is left alone.
void dig_state_reset(dig_state* state);

// The three events. state may be null (a scratch state is used).
int rwb_dig_press(RwsChar* ch, int kind, float x, float y, float tol2, dig_state* state);
int rwb_dig_move(RwsChar* ch, int kind, float x, float y, float tol2, dig_state* state);
int rwb_dig_release(RwsChar* ch, int kind, float x, float y, float tol2, dig_state* state);

// The handlers by outline form; they expect digitising resumed (rwb_dig_resume) and leave the
// header to rwb_dig_end. Quadratic outlines refuse tangent points (kind 4) with a message.
int rwb_dig_press_vdx(RwsChar* ch, int kind, float x, float y, float tol2, dig_state* state);
int rwb_dig_move_vdx(RwsChar* ch, int kind, float x, float y, float tol2, dig_state* state);
int rwb_dig_release_vdx(RwsChar* ch, int kind, float x, float y, float tol2, dig_state* state);
int rwb_dig_press_be(RwsChar* ch, int kind, float x, float y, float tol2, dig_state* state);
int rwb_dig_move_be(RwsChar* ch, int kind, float x, float y, float tol2, dig_state* state);
int rwb_dig_release_be(RwsChar* ch, int kind, float x, float y, float tol2, dig_state* state);
int rwb_dig_press_qq(RwsChar* ch, int kind, float x, float y, float tol2, dig_state* state);
int rwb_dig_move_qq(RwsChar* ch, int kind, float x, float y, float tol2, dig_state* state);
int rwb_dig_release_qq(RwsChar* ch, int kind, float x, float y, float tol2, dig_state* state);

// The state of the end of the contour from the record's spare index (the open contour, or the
// whole outline when none is open) to the last point n-1, tested in this order:
//   0 at most one point; 1 two points; 2 point n-3 is no control point;
//   5 points n-3 and n-2 are control points lying exactly on the last point;
//   6 only point n-2 lies on it; 3 both are control points (a proper cubic section);
//   4 point n-3 is a control point and point n-2 is not.
int rwb_dig_tail_state(const RwsChar* ch);
// 1 when (x, y) lies within the squared distance tol2 of the start point at spare.
int rwb_dig_near_start(const RwsChar* ch, float x, float y, float tol2);

// Placing one point per call, by outline form (resumes and ends digitising itself). Result:
// the growth of the point count (see the handlers for the exceptions).
int rwb_dig_click(RwsChar* ch, int kind, float x, float y, float tol2);
int rwb_dig_click_vdx(RwsChar* ch, int kind, float x, float y, float tol2);
int rwb_dig_click_be(RwsChar* ch, int kind, float x, float y, float tol2);
int rwb_dig_click_qq(RwsChar* ch, int kind, float x, float y, float tol2);

// The last cubic section of the open contour: 0 when the contour has 3 points or fewer or
// points n-3 and n-2 are not both control points; 3 when point n-2 differs from the last point;
// 2 when only point n-2 lies on it; 1 when both do.
int rwb_dig_cubic_tail(const RwsChar* ch);
// Places (x, y) at the end of the open contour of a cubic outline (0 when none is open): a
// collapsed last section (S, P, P, P) becomes (S, P, Q, Q) (result 2), a half-placed one
// (S, K, P, P) becomes (S, K, P, Q) (result 3); else kind 13 or 15 appends that point (0), 14
// appends the section (K1, Q, Q) with K1 the last handle mirrored about the last point after
// a proper section (2) or Q (1); another kind appends nothing and returns the tail class.
int rwb_dig_be_point(RwsChar* ch, float x, float y, int kind);
