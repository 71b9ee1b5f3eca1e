// Outline editing engine: the array routines behind the glyph editor's point
// edits of digitised, cubic and quadratic outlines.
//
// Holds: the label change at a position and the deletion of selected points
// (point_editing), the insertion of a point at a position (point_insertion),
// the moves and drags of points and selections (point_moves), the moves under
// tangent constraints of cubic outlines (handle_moves), the simplification by
// local refitting (outline_refit), the point and direction walk of digitised
// outlines for drawing (outline_walk) and the small geometry of interactive
// digitising (digitise_geometry).
// May use: util/, the geometry core and the fitting engine.
// Entry points: change_point_label_at, remove_selected_points,
// insert_point_on_outline, move_selected_points, drag_selected_points,
// drag_point, be_constrained_offset, be_section_handles, be_move_handle_pair,
// refit_outline_at, vdx_contour_walk.
#pragma once

#include "outline/editing/digitise_geometry.h"
#include "outline/editing/handle_moves.h"
#include "outline/editing/outline_refit.h"
#include "outline/editing/outline_walk.h"
#include "outline/editing/point_editing.h"
#include "outline/editing/point_insertion.h"
#include "outline/editing/point_moves.h"
