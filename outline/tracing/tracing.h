// Raster tracer: follows the borders of the black regions of a scan-line
// image and turns them into outline contours.
//
// Holds: the tracer's work memory VfMem, the scan input and the conversion
// parameters (tracer_memory), the chain-code steps of the border following
// (chain_codes).
// May use: util/ and the geometry core (outline/geometry/geometry.h).
// Entry points: getVfMem / ve_free, chain_next_direction, feinp3,
// ve_conversion_mode.
#pragma once

#include "outline/tracing/chain_codes.h"
#include "outline/tracing/tracer_memory.h"
