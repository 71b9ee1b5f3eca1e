// Editing operations of the glyph editor on a character record (RwsChar): the nearest place on
// the outline, removing and appending selected points and contours, the sense of rotation, the
// contour order and the start point, deleting and relabelling the point at a position,
// inserting and moving points with their tangent constraints, simplification by local
// refitting, and the walk of a digitised outline for drawing.
//
// Every operation takes the record first and works in place; indices start at 0. Statuses are
// those of the record: 0 success, 1 a failed outline routine, 17 a capacity exceeded, 100 out of
// memory, 101 bad argument, 103 no record, 108 an append the digitising state refuses, 112 an
// unsupported request. An operation that fails leaves the record as it was unless it says
// otherwise.
#pragma once

#include "outline/editing/editing.h"
#include "outline/geometry/geometry.h"

#include <cstdint>

struct RwsChar;
struct ocp_param;

// ---------------------------------------------------------------------------------------------
// Removing and appending selected points and contours

// The arrays a gap can be opened in or closed: kinds, x, y, the selection flags.
enum RwbGapArray : int { RWB_GAP_TYPES = 0, RWB_GAP_X = 1, RWB_GAP_Y = 2, RWB_GAP_SELECTION = 3 };

// Opens (*count > 0) or closes (*count < 0) a gap at position p in one array of length n
// (elements of elem_size bytes): opening grows the record's point arrays to n + *count and
// zeroes the new elements; closing removes at most n - p elements and sets *count to the gap
// actually closed (0 when p >= n). The record's status is the result.
int rwb_array_gap(RwsChar* ch, int which, int n, int elem_size, int p, int* count);
// The same gap on the kind, x and y arrays; the point count changes by the gap made.
int rwb_point_gap(RwsChar* ch, int p, int count);
// The same on the selection array over its length (nothing without one).
int rwb_selection_gap(RwsChar* ch, int p, int count);
// Deletes contour c with its selection flags (point or contour mode; other modes clear the
// selection) and rebuilds header and contour data.
int rwb_delete_contour(RwsChar* ch, int c);
// Deletes every selected contour (contour mode only; else 0 and no change); the origin stays.
int rwb_remove_selected_contours(RwsChar* ch);
// Deletes the selected points (point mode only; else 0 and no change) in the way of the outline
// form (remove_selected_points), clears the selection; the origin stays.
int rwb_remove_selected_points(RwsChar* ch);
// Appends copies of the source's selected contours (contour mode) to dst, converted first to
// dst's body size and outline form when they differ; the appended contours keep their place
// relative to the glyph origin in x, and are the only selected contours afterwards (contour
// mode). params may be null.
int rwb_append_selected_contours(RwsChar* dst, RwsChar* src, const ocp_param* params);
// Copies the runs of selected source points (point mode; a control point's section goes along)
// as open contours into dst; the first open run continues dst's last selected point. In a closed
// contour a selected tail joins the run at its start. The source's selection grows to whole
// sections.
int rwb_append_selected_points(RwsChar* dst, RwsChar* src, const ocp_param* params);
// Cubic outline in point mode: selects the rest of every section of a selected control point.
int rwb_select_whole_sections(RwsChar* ch);
// The last selected point (point mode), the first point of its contour when it is a closed
// contour's closing point; -1 when none.
int rwb_last_selected_point(RwsChar* ch);
// The first contour of more than one point whose last point differs from its first, with its
// first and last point; -1 (and -1, -1) when all are closed.
int rwb_first_open_contour(RwsChar* ch, int* first, int* last);
// Appends src's first open contour at dst's last selected point (moved so that its first point
// lands there) and deletes it from src. 0 when there is none or no selected point.
int rwb_join_open_contour(RwsChar* dst, RwsChar* src);

// ---------------------------------------------------------------------------------------------
// Sense of rotation, contour order, start point

// Orients the selected contours (contour mode) by mode (orient_contours: 0 reverse, 1 -1, 2 +1,
// 3 +1 at odd depth, 4 -1 at odd depth, 5 as 3 and reversed for a cubic outline); drops the
// hint instructions when anything was reversed. 0, also when nothing changed; 1 for a mode
// outside 0 to 5.
int rwb_sense_of_rotation(RwsChar* ch, int mode);
// Orders the contours by nesting depth, outermost first, keeping their order within a depth;
// the points keep their places. 0; 112 for a non-zero flag (with two contours or more); 100
// when the copy cannot be made.
int rwb_sort_contours_by_depth(RwsChar* ch, int flag);
// Makes point p (or the nearest start candidate beside it, the one behind on a tie) the start of
// its closed contour; returns the index the chosen point had, or -1 (no contour, an open one, no
// candidate). The closing point is p itself or the first point: nothing changes.
int rwb_move_start_point(RwsChar* ch, int p);
// 1 when point i may start a contour: a start point or corner, any point of a digitised or
// quadratic outline, a tangent point of a cubic one.
int rwb_start_candidate(RwsChar* ch, int i);

// ---------------------------------------------------------------------------------------------
// Deleting and relabelling at a position

// Deletes the point nearest to (x, y) (a closed contour's start with its closing point). 1 when
// the record has no point; else the status of remove_selected_points. The selection is freed.
int rwb_delete_point_at(RwsChar* ch, float x, float y);
// Changes the kind of the point or section nearest to (x, y) (change_point_label_at).
int rwb_change_point_kind_at(RwsChar* ch, float x, float y);

// ---------------------------------------------------------------------------------------------
// Nearest place on the outline

// The place of the outline nearest to (x, y) by the record's form; 1 when found and written,
// else 0 with out set to no place (init_point_ref).
int rwb_nearest_position(RwsChar* ch, float x, float y, point_ref* out);
int rwb_nearest_position_vdx(RwsChar* ch, float x, float y, point_ref* out);
int rwb_nearest_position_be(RwsChar* ch, float x, float y, point_ref* out);
// Searched on the cubic form of the outline; the point is the quadratic start of the section,
// or the first point of the contour when implied points had to be made explicit.
int rwb_nearest_position_qq(RwsChar* ch, float x, float y, point_ref* out);
// 1 when a control point of the quadratic record is its last point or is followed by a control
// point or a contour start (its implied on-curve points are left out).
int rwb_qq_has_implied_points(RwsChar* ch);
// The index of the quadratic record q that stands for point j of its cubic form be; -1 for a
// control point, an index outside be, or forms that do not match.
int be_index_to_qq_index(RwsChar* be, RwsChar* q, int j);

// ---------------------------------------------------------------------------------------------
// Inserting and moving points

// Inserts a point at (x, y) (insert_point_on_outline; mode 1 snaps a digitised insertion onto
// the outline, or toggles a cubic section) and frees the selection.
int rwb_insert_point_on_outline(RwsChar* ch, float x, float y, int mode);
// Moves the point nearest to (x, y) there (with its closing copy), as a selection move; snap
// moves the target of a digitised outline onto the outline first. 1 when the record has no
// point or the snap is ambiguous.
int rwb_shift_point(RwsChar* ch, float x, float y, int snap);
// The moves of the selected points (point mode) by (dx, dy): plain, as a drag, with tangent
// points and handles held on their lines (cubic outlines; other forms move plainly), and with
// the two handles of a section changing length together.
int rwb_move_selection(RwsChar* ch, float dx, float dy);
int rwb_drag_selection(RwsChar* ch, float dx, float dy);
int rwb_move_selection_constrained(RwsChar* ch, float dx, float dy);
int rwb_move_handles_paired(RwsChar* ch, float dx, float dy);
// Moves the two control points of the cubic section that starts at at.point by (dx, dy) under
// the constraints; the selection is empty afterwards. 1 (nothing changed) unless the outline is
// cubic, the contour exists and at.point starts a curve section.
int rwb_drag_section(RwsChar* ch, const point_ref* at, float dx, float dy);
// Bends the cubic section that starts at at.point through (at.x + dx, at.y + dy) inside the
// triangle of its ends and the meeting point of its handles, keeping its end tangents; a result
// that turns the ends by 0.1 or more, makes an inflection or a handle of 10 units or less gives
// way to the control points the section had when its drag began. 1 when refused.
int rwb_drag_section_refit(RwsChar* ch, const point_ref* at, float dx, float dy);
// Forgets the section of the last rwb_drag_section_refit (for tests).
void rwb_drag_section_refit_reset();

// ---------------------------------------------------------------------------------------------
// Simplification

// Simplifies a cubic outline around (x, y) (refit_outline_at with the tolerance body * 60 /
// 15000, 30 degrees, no extremes).
int rwb_simplify_outline(RwsChar* ch, float x, float y, int method);

// ---------------------------------------------------------------------------------------------
// Walk of a digitised outline

// Calls callback for every point of every contour of a digitised record (vdx_contour_walk). 0;
// 100 for a missing record or no memory.
int vdx_outline_walk(RwsChar* ch, void* context, vdx_walk_callback callback);
