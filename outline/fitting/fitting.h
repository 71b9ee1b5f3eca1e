// Curve fitting engine: turns runs of digitised points into cubic and quadratic sections and
// reduces cubic outlines.
//
// Holds: the conic and cubic section fitters of one span, the span drivers and the curve-run
// fitter kontbzc (curve_fitting.h), the label passes and the digitised-to-cubic conversion of
// whole outlines (label_passes.h), the section reduction between extremes (section_reduction.h),
// the merge of two cubic sections into one, the cubic fit of a point run and the bend of a
// section through a point (cubic_pair_fitting.h) and the point deletion on cubic outlines
// (be_point_deletion.h).
// May use: util/ and the geometry core (outline/geometry/geometry.h).
// Entry points: kontbzc and curve_runs_to_sections, fit_cubic_run, fit_quadratic_run,
// vdx_contours_to_be, merge_sections_between_extremes, be_delete_marked_points.
#pragma once

#include "outline/fitting/arc_fitting.h"
#include "outline/fitting/be_point_deletion.h"
#include "outline/fitting/conic_run_fitting.h"
#include "outline/fitting/conic_split.h"
#include "outline/fitting/cubic_pair_fitting.h"
#include "outline/fitting/cubic_to_quadratic.h"
#include "outline/fitting/curve_fitting.h"
#include "outline/fitting/float_trig.h"
#include "outline/fitting/label_passes.h"
#include "outline/fitting/section_rebuild.h"
#include "outline/fitting/section_reduction.h"
