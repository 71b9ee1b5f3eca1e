// Raster tracer: follows the borders of the black regions of a scan-line
// image and turns them into outline contours.
//
// Holds: the tracer's work memory VfMem, the scan input and the conversion
// parameters (tracer_memory), the chain-code steps of the border following
// (chain_codes), the element chain of a traced contour (element_chain), the
// merging of its elements and the knots at their joints (element_pipeline),
// the element check (element_check), the straight-run tests and line fits
// on it (straight_runs), the contour
// knot list (knot_list) and the helpers that walk the work memory and the
// scan input (trace_helpers).
// May use: util/ and the geometry core (outline/geometry/geometry.h).
// Entry points: getVfMem / ve_free, chain_next_direction, feinp3,
// ve_conversion_mode, find_straight_part, elchain_fit_line, element_merge,
// corner_knot_keys, tangent_knot_keys, elcheck.
#pragma once

#include "outline/tracing/chain_codes.h"
#include "outline/tracing/element_chain.h"
#include "outline/tracing/element_check.h"
#include "outline/tracing/element_pipeline.h"
#include "outline/tracing/knot_list.h"
#include "outline/tracing/straight_runs.h"
#include "outline/tracing/trace_helpers.h"
#include "outline/tracing/tracer_memory.h"
