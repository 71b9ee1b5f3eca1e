// Operations on a character record (RwsChar): the conversion between the digitised (VDX),
// cubic (BE) and quadratic (QQ) outline forms with its parameter record, the digitising
// interface that builds a record point by point, and the transforms and point-kind
// maintenance of a record.
//
// Every operation takes the record first, works in place, leaves its status in the record and
// returns it (103 for a null record). A conversion that fails leaves the record as it was.
#pragma once

#include <cstdint>

struct RwsChar;

// ---------------------------------------------------------------------------------------------
// Conversion parameters and the conversion entry

// The conversion parameters. Tolerances are given in units of a 15000-unit body.
struct ocp_param {
    int32_t flags;  // option bits; carried, compared and stored, read by no converter
    float tdo;      // digitised points closer than this are merged before fitting (1.0)
    float tex;      // extreme point tolerance, per cent of a chord (30.0)
    float tol;      // outline tolerance of the fitted sections (15.0; negative: VDX to QQ
                    // fits with its second type)
};

// The defaults (0, 1.0, 30.0, 15.0) into p; returns p (null stays null).
ocp_param* ocp_param_init(ocp_param* p);
// The defaults with tol.
ocp_param* ocp_param_with_tol(float tol, ocp_param* p);
// The defaults with the three tolerances.
ocp_param* ocp_param_set(float tdo, float tex, float tol, ocp_param* p);
// 1 when a record is missing or any field differs (a NaN never compares equal), else 0.
int ocp_param_differs(const ocp_param* a, const ocp_param* b);

// Converts ch in place into the outline format (1 VDX, 2 BE, 4 QQ, 5 scan lines) at the body
// size body (0 keeps the record's); params null means the defaults. A change of form drops the
// hint instructions. Scan lines to scan lines succeed only without change (same body, same
// scan_type); every other pair with scan lines or an unknown format gives 112. A conversion
// that fails (112, a converter's status, 101 for coordinates or metrics that are not finite)
// leaves the record exactly as it was, hints included. Returns the record's status.
int rwb_convert(RwsChar* ch, int body, int format, int scan_type, const ocp_param* params);

// The nine members of rwb_convert: the conversion of the pair, then rwb_rescale_body.
int rwb_conv_be_be(RwsChar* ch, int body, const ocp_param* params);
int rwb_conv_be_vdx(RwsChar* ch, int body, const ocp_param* params);
int rwb_conv_be_qq(RwsChar* ch, int body, const ocp_param* params);
int rwb_conv_vdx_be(RwsChar* ch, int body, const ocp_param* params);
int rwb_conv_vdx_vdx(RwsChar* ch, int body, const ocp_param* params);
int rwb_conv_vdx_qq(RwsChar* ch, int body, const ocp_param* params);
int rwb_conv_qq_be(RwsChar* ch, int body, const ocp_param* params);
int rwb_conv_qq_vdx(RwsChar* ch, int body, const ocp_param* params);
int rwb_conv_qq_qq(RwsChar* ch, int body, const ocp_param* params);

// Brings the record to the body size body: with an old body (the record's, else body) that
// differs and both non-zero, the metrics and every point are multiplied by body / old and the
// body is set. A record without a body of its own is not rescaled. params is not read.
int rwb_rescale_body(RwsChar* ch, int body, const ocp_param* params);

// The conversions for display in a target file of another form, each followed by
// rwb_round_to_grid when it succeeded.
int rwb_grid_vdx_vdx(RwsChar* ch, int grid, const ocp_param* params);
int rwb_grid_vdx_be(RwsChar* ch, int grid, const ocp_param* params);
int rwb_grid_vdx_qq(RwsChar* ch, int grid, const ocp_param* params);
int rwb_grid_be_be(RwsChar* ch, int grid, const ocp_param* params);
int rwb_grid_be_qq(RwsChar* ch, int grid, const ocp_param* params);
int rwb_grid_be_vdx(RwsChar* ch, int grid, const ocp_param* params);
int rwb_grid_qq_qq(RwsChar* ch, int grid, const ocp_param* params);
int rwb_grid_qq_be(RwsChar* ch, int grid, const ocp_param* params);
int rwb_grid_qq_vdx(RwsChar* ch, int grid, const ocp_param* params);

// Snaps every coordinate to the grid of a target body size: with c = grid / B (B the
// record's body, 15000 when unset) v becomes round(v c) / c (halves away from zero). grid 0
// does nothing; the header is not refreshed. Returns 0.
int rwb_round_to_grid(RwsChar* ch, int grid);

// VDX to BE and VDX to QQ with the default parameters; QQ to VDX through the cubic form with
// units_per_em.
int rwb_vdx_to_be_defaults(RwsChar* ch);
int rwb_vdx_to_qq_defaults(RwsChar* ch);
int rwb_qq_to_vdx(RwsChar* ch, int units_per_em);

// ---------------------------------------------------------------------------------------------
// Cubic to digitised

// Digitises the BE record ch into VDX in place (be_to_vdx): the advance width and the x origin
// (xmin - left side bearing) stay, the left side bearing follows the new xmin. body is not
// read. 17 when the digitised outline needs more than ten times the points of the cubic one.
int rwb_be_to_vdx(RwsChar* ch, int body);

// ---------------------------------------------------------------------------------------------
// Digitising: building a record point by point
//
// The state lives in the record: bit 0x100 of its flags (digitising active), 0x200 (the last
// contour is open), 0x400 (a new start point and the end close an open contour), 0x800 (must
// be clear for any append), and its spare word (the index of the open contour's start point).
// An append that these bits do not allow sets status 108 and appends nothing; every later
// append is then refused as well until an access that prepares the arrays (begin, resume,
// end) clears the status. The arrays grow in steps of 30000 points. The header and the
// contour header are rebuilt only by rwb_dig_end.

enum RwbDigitiseBits : uint32_t {
    DIG_ACTIVE = 0x100,
    DIG_OPEN = 0x200,
    DIG_AUTOCLOSE = 0x400,
    DIG_LOCKED = 0x800,
    DIG_BITS = 0xF00,
};

// Status of an append that the digitising state refuses.
constexpr int RWB_DIG_REFUSED = 108;

// Empties the outline and starts digitising with auto-close.
void rwb_dig_begin(RwsChar* ch);
// Re-enters digitising on the existing points: the contour after the last start point is
// open unless its last point lies exactly on its start.
void rwb_dig_resume(RwsChar* ch, int autoclose);
// Ends (with auto-close: closes) an open contour and starts a new one at (x, y) (kind 12).
void rwb_dig_start_point(RwsChar* ch, float x, float y);
// Append to the open contour: a corner (13), a curve point (14), a point of any kind.
void rwb_dig_corner_point(RwsChar* ch, float x, float y);
void rwb_dig_curve_point(RwsChar* ch, float x, float y);
void rwb_dig_point(RwsChar* ch, float x, float y, int16_t kind);
// Appends a cubic section: two control points (14) and the end point as a corner (13).
void rwb_dig_cubic(RwsChar* ch, float x1, float y1, float x2, float y2, float x3, float y3);
// Appends n points with their kinds, moved so that the first lands on (x0, y0).
void rwb_dig_points_at(RwsChar* ch, float x0, float y0, const int16_t* kinds, const float* xs,
                       const float* ys, int n);
// Appends all points of other as they are; only while no contour is open.
void rwb_dig_append_char(RwsChar* ch, const RwsChar* other);
// Closes the open contour, repeating its start point when the last point lies elsewhere.
void rwb_dig_close_contour(RwsChar* ch);
// Closes the open contour of more than three points when its last point lies within the
// squared distance tol2 of its start: the last point moves onto the start. 1 when closed.
int rwb_dig_snap_close(RwsChar* ch, float tol2);
// Ends digitising: closes an open contour with auto-close, rebuilds header and contour
// header, clears the digitising bits.
void rwb_dig_end(RwsChar* ch);
// The index of the open contour's start point (0 when none is open).
int rwb_dig_contour_start(const RwsChar* ch);
// The check of every append: the status is kept when not 0; 108 when (flags ^ required) &
// 0xB00 is not 0 (required 0x300: an open contour; 0x100: none open); else the arrays grow
// to hold n more points. Returns the record's status.
int rwb_dig_reserve(RwsChar* ch, int n, uint32_t required);
// 1 when (x2 - x1)^2 + (y2 - y1)^2 <= tol2.
int dig_within_tolerance(float x1, float y1, float x2, float y2, float tol2);
// 1 when the directions (x1, y1) -> (x2, y2) and (x2, y2) -> (x3, y3) differ by less than 5
// degrees (angles not wrapped).
int dig_directions_aligned(float x1, float y1, float x2, float y2, float x3, float y3);

// ---------------------------------------------------------------------------------------------
// Transforms and point-kind maintenance

// x' = a x + c y + e, y' = b x + d y + f for the points from..to (0-based); nothing when the
// record has no points, from < 0, to < from or to >= the point count. With refresh the header
// box and widths are recomputed from the points (nothing moved, contour header kept).
void rwb_transform_range(RwsChar* ch, int from, int to, int refresh, float a, float b, float c,
                         float d, float e, float f);
void rwb_transform(RwsChar* ch, int refresh, float a, float b, float c, float d, float e,
                   float f);
void rwb_translate_range(RwsChar* ch, int from, int to, int refresh, float dx, float dy);
void rwb_translate(RwsChar* ch, int refresh, float dx, float dy);

// QQ records: makes the implied on-curve points explicit (0, 2 when they exceed the
// capacity) or removes them again (tangent points become corners first); the header and the
// contour header are rebuilt. Other forms are left alone with status 0.
int rwb_qq_insert_implied_points(RwsChar* ch);
int rwb_qq_remove_implied_points(RwsChar* ch);
// BE records: corners beside a control point whose join turns by less than 5 degrees become
// tangent points (after every tangent point became a corner), or every tangent point becomes a
// corner. Other forms are left alone.
int rwb_set_tangent_points(RwsChar* ch);
int rwb_clear_tangent_points(RwsChar* ch);

// The cubic display form of a digitised record: every segment at a curve point becomes the
// two cubic sections of its biarc, every other segment a line; then the record is BE. 0, or
// 100 when the analysis fails for a record with points.
int rwb_vdx_to_be_rounded(RwsChar* ch);

// ---------------------------------------------------------------------------------------------
// Digitised to cubic and quadratic

// Multiplies every x by fx and every y by fy; with with_header also the left side bearing,
// box width and right side bearing (fx; the advance becomes their sum) and the box in the
// header. The record's double metrics are not touched.
void rwb_scale(RwsChar* ch, int with_header, float fx, float fy);

// Makes the advance, left side bearing, box width and right side bearing of a character
// header (100 floats) whole numbers that add up: each is rounded half away from zero, then the
// part with the largest remainder gains (or the one with the smallest loses) a unit until the
// three parts give the advance; remainders equal to four decimals go to the left side bearing
// first, then the right one. 101 (nothing changed) when a value is not finite or beyond
// 1e7 in size; else 0.
int whole_side_bearings(float* header);

// Receives the messages of the record operations and of the font files' character access
// (the text ends without a line feed).
// Without a receiver the messages are dropped; the statuses still say what failed.
typedef void (*RwbMessageFunc)(void* context, const char* text);
void rwb_set_message_sink(RwbMessageFunc func, void* context);

// Rewrites a record in the conic form as a BE outline: every apex and ratio point become the
// two control points of a cubic section, every on-curve point but the start a corner; format
// 2. A point kind the conic form does not have stops the walk: the message "[ERROR]
// rwb_cntobe() : unexpected point type %d at index %ld." to the message sink and status 101.
int rwb_cntobe(RwsChar* ch);

// Converts the VDX record ch into BE in place: scaled into a body of 15000 units, points
// closer than tdo merged, points added where the tangent turns fast and on the extremes
// (tex), start points moved to corners, whole side bearings, conic arcs fitted within tol and
// written as cubic sections, scaled back. flags is not read.
int rwb_vdx_to_be(RwsChar* ch, int32_t flags, float tdo, float tex, float tol);

// Converts the VDX record ch into QQ in place with the same preparation; quadratic sections
// are fitted within |tol| (a negative tol selects the second fitting type and sends "qqtyp
// is now 2" to the message sink), the coordinates are rounded to whole units in the record's body and tangent
// points become corners. body and flags are not read.
int rwb_vdx_to_qq(RwsChar* ch, int body, int32_t flags, float tdo, float tex, float tol);

// ---------------------------------------------------------------------------------------------
// Cubic and quadratic

// Converts the BE record ch into QQ in place (beqq2 in a body of 15000 units): every cubic
// section becomes two quadratic sections meeting at t = 8/15; on-curve points become corners;
// contours of three points or fewer are left out. The metrics stay. flags, tdo, tex and tol
// are not read.
int rwb_be_to_qq(RwsChar* ch, int32_t flags, float tdo, float tex, float tol);

// Converts the QQ record ch into BE in place by exact degree elevation
// (SfntQuadOutlineConvert with body and units per em both units_per_em, 2048 for 0, so that
// nothing is scaled); the outline stays where it was and keeps its advance. The point arrays
// hold at least 60000 points afterwards.
int rwb_qq_to_be(RwsChar* ch, int units_per_em);
