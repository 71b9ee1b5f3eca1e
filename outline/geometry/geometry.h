// Outline geometry core: the primitives that every outline algorithm shares.
//
// Holds: the contour header khead and the walking of contours (contour_header*,
// contour_nesting, contour_ranges, point_navigation), in-place edits of the
// parallel point arrays (point_arrays, point_array_routines, point_placement,
// contour_point_cleanup), lines and their crossings (line_primitives,
// intersections, segment_parabola, direction_tests), cubic and quadratic
// sections (bezier_primitives, quadratic_sections, section_primitives,
// section_turns, section_biarcs, biarc_routines, cubic_sections), tangents
// (curve_run_tangents, spline_tangents, section_tangent_smoothing,
// angle_tangent_conic, conic_kernels), the analysis of an outline
// (outline_detail, curve_markers, curve_measures), rounding and small numerics
// (outline_math, conic_split_rounding, geometry_helpers, outline_utilities),
// the quick digitising of a cubic outline (be_digitise), the one settings
// record of the contouring and fitting routines (contouring_settings), and the
// point searches and edits behind the glyph editor: nearest places on an
// outline (point_ref, nearest_position, outline_search), point insertion and
// moves (section_point_placement, point_insertion_edits, curve_run_moves,
// selection_spreading, point_label_toggle), sections from end tangents and
// parabolas (cubic_section_construction, parabola_points), densified contours
// (intermediate_points) and the point deletion of quadratic outlines
// (qq_point_deletion); crossings of a line with a contour
// (contour_line_intersections), and the cut of an outline between two points,
// splitting a contour or bridging two (contour_disconnection,
// contour_bridging), and the rebuild of a digitisation around two selected
// points (discontinuity_substitution, its output list
// discontinuity_point_list, and two_point_substitution); the contour element
// table with its round-corner refinement and rotation (contour_element_table),
// the corner marks and the fillets of the corner rounding
// (rounding_corner_marks, corner_fillets) and the tangent-length
// tests of a segment (tangent_length_tests); the element records of the
// element analysis and their assignment marks and compatibility tests
// (element_list, element_marks, element_compatibility); quadratic section
// tools and templates (quadratic_section_tools); the permutation set of
// brute-force contour matching (permutation_set); and small file routines of
// the core: line-record text files (line_records), composite glyph info
// files (composite_info) and byte-stream values with their rounding
// (byte_streams).
// May use: util/ only.
// Entry points: fkhvdx and the khead readers, the point array operations,
// line_intersection and the other kernels, section_tangents, vdxdetail,
// contour_common (the settings record).
#pragma once

#include "outline/geometry/angle_tangent_conic.h"
#include "outline/geometry/be_digitise.h"
#include "outline/geometry/be_to_vdx.h"
#include "outline/geometry/bezier_primitives.h"
#include "outline/geometry/biarc_routines.h"
#include "outline/geometry/byte_streams.h"
#include "outline/geometry/composite_info.h"
#include "outline/geometry/conic_form.h"
#include "outline/geometry/conic_kernels.h"
#include "outline/geometry/conic_split_rounding.h"
#include "outline/geometry/contour_area.h"
#include "outline/geometry/contour_bridging.h"
#include "outline/geometry/contour_disconnection.h"
#include "outline/geometry/contour_element_table.h"
#include "outline/geometry/contour_header.h"
#include "outline/geometry/contour_header_precise.h"
#include "outline/geometry/contour_line_intersections.h"
#include "outline/geometry/contour_helpers.h"
#include "outline/geometry/contour_matching.h"
#include "outline/geometry/contour_nesting.h"
#include "outline/geometry/corner_fillets.h"
#include "outline/geometry/contour_nesting_repair.h"
#include "outline/geometry/contour_point_cleanup.h"
#include "outline/geometry/contour_ranges.h"
#include "outline/geometry/contouring_settings.h"
#include "outline/geometry/cubic_section_construction.h"
#include "outline/geometry/cubic_sections.h"
#include "outline/geometry/curve_markers.h"
#include "outline/geometry/discontinuity_point_list.h"
#include "outline/geometry/discontinuity_substitution.h"
#include "outline/geometry/curve_measures.h"
#include "outline/geometry/curve_run_moves.h"
#include "outline/geometry/curve_run_tangents.h"
#include "outline/geometry/direction_tests.h"
#include "outline/geometry/element_compatibility.h"
#include "outline/geometry/element_list.h"
#include "outline/geometry/element_marks.h"
#include "outline/geometry/error_structure.h"
#include "outline/geometry/geometry_helpers.h"
#include "outline/geometry/implied_points.h"
#include "outline/geometry/intermediate_points.h"
#include "outline/geometry/intersections.h"
#include "outline/geometry/knot_polyline.h"
#include "outline/geometry/line_angle_primitives.h"
#include "outline/geometry/line_primitives.h"
#include "outline/geometry/line_records.h"
#include "outline/geometry/nearest_position.h"
#include "outline/geometry/outline_detail.h"
#include "outline/geometry/outline_math.h"
#include "outline/geometry/outline_messages.h"
#include "outline/geometry/outline_moments.h"
#include "outline/geometry/outline_search.h"
#include "outline/geometry/outline_utilities.h"
#include "outline/geometry/parabola_fit.h"
#include "outline/geometry/permutation_set.h"
#include "outline/geometry/parabola_points.h"
#include "outline/geometry/point_array_routines.h"
#include "outline/geometry/point_arrays.h"
#include "outline/geometry/point_filters.h"
#include "outline/geometry/point_insertion_edits.h"
#include "outline/geometry/point_label_toggle.h"
#include "outline/geometry/point_navigation.h"
#include "outline/geometry/point_placement.h"
#include "outline/geometry/rounding_corner_marks.h"
#include "outline/geometry/point_ref.h"
#include "outline/geometry/point_type_fix.h"
#include "outline/geometry/qq_point_deletion.h"
#include "outline/geometry/quad_outline_convert.h"
#include "outline/geometry/quadratic_section_tools.h"
#include "outline/geometry/quadratic_sections.h"
#include "outline/geometry/section_biarcs.h"
#include "outline/geometry/section_point_placement.h"
#include "outline/geometry/section_primitives.h"
#include "outline/geometry/section_tangent_smoothing.h"
#include "outline/geometry/segment_parabola.h"
#include "outline/geometry/selection_spreading.h"
#include "outline/geometry/slope_lines.h"
#include "outline/geometry/tangent_length_tests.h"
#include "outline/geometry/spline_tangents.h"
