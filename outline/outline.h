// Outline library: the geometry of digitised, cubic and quadratic outlines and the engines that
// work on them. Each engine is a folder with one public header:
//
//   outline/geometry/geometry.h      the geometry core every engine shares
//   outline/fitting/fitting.h        curve fitting and the reduction of cubic outlines
//   outline/refinement/refinement.h  refinement of curve sections (fast turns, extremes)
//   outline/improvement/improvement.h  the outline improver's parameters and entry
//   outline/overlap/overlap.h        overlap removal (hl_driver)
//   outline/contouring/contouring.h  offset contouring with the pen thickness (lgcn)
//   outline/tracing/tracing.h        the raster tracer (work memory, chain codes)
//   outline/guidelines/guidelines.h  guidelines of a character and the snapping onto them
//   outline/cubic_overlap/cubic_overlap.h  overlap removal of cubic outlines (packed block)
//   outline/editing/editing.h        the point edits behind the glyph editor
//
// The engines use the geometry core, the contouring also the overlap removal and the editing
// also the fitting; the geometry
// core uses the utilities (util/) only. Nothing here uses the font store or any layer above.
#pragma once

#include "outline/contouring/contouring.h"
#include "outline/cubic_overlap/cubic_overlap.h"
#include "outline/editing/editing.h"
#include "outline/fitting/fitting.h"
#include "outline/geometry/geometry.h"
#include "outline/guidelines/guidelines.h"
#include "outline/improvement/improvement.h"
#include "outline/interpolation/interpolation.h"
#include "outline/overlap/overlap.h"
#include "outline/rebuild/rebuild.h"
#include "outline/refinement/refinement.h"
#include "outline/stems/stems.h"
#include "outline/tracing/tracing.h"
