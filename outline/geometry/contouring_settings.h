// The one process-wide settings record of the contouring and refitting routines.
//
// The contouring drivers fill it before each pass, the contouring cores and the
// refitting, merging and clean-up routines read it, and the line intersection
// kernel takes its two tolerances from it. Its defaults are in force from
// start-up, so that a routine that runs before the first contouring pass (the
// letter recipes intersect lines long before) never sees zero tolerances.
//
// Layout: 16 words (3 floats, 3 ints, 10 floats) followed by a 44-entry table,
// each entry 32 bits, in the order the setter copies them.
#pragma once

#include <cstdint>

struct contouring_settings {
    // [0], [1] contour widths across and along the nib (absolute values).
    float offset_x = 0.0f;
    float offset_y = 0.0f;
    // [2] direction of the offset: +1 grows outer contours, -1 shrinks them.
    float offset_sign = 0.0f;
    // [3] corner treatment of the offsetting cores.
    int32_t corner_mode = 0;
    // [4] refit / clean-up mode of the cores (also read as their pass flag).
    int32_t refit_mode = 1;
    // [5], [6] unused, kept zero.
    int32_t reserved_int = 0;
    float reserved_float = 0.0f;
    // [7] closed contours of smaller area are removed.
    float area_limit = 2000.0f;
    // [8] general tolerance of the cores.
    float tolerance = 0.1f;
    // [9], [10] merge distances of corners and of coincident points.
    float corner_merge_distance = 2.0f;
    float point_merge_distance = 2.0f;
    // [11] tolerance of the removal of nearly collinear points.
    float collinearity_tolerance = 5.0f;
    // [12], [13] tolerances of line_intersection: two lines whose slopes differ
    // by less than the slope tolerance are parallel; they coincide when their
    // offsets differ by no more than the distance tolerance.
    float line_distance_tolerance = 0.1f;
    float line_slope_tolerance = 0.00001f;
    // [14] wide tolerance of the cores.
    float wide_tolerance = 50.0f;
    // [15] contouring tolerance (lens candidates, offset slack).
    float contour_tolerance = 0.1f;
    // [16..59] table of the cubic contouring driver: [0] factor_x, [1] factor_y,
    // [14..31] six slot triples (sign, x distance, y distance), all else 0.
    float slots[44] = {};
};

static_assert(sizeof(contouring_settings) == 60 * 4, "16 words and a 44-word table");

// The record itself.
extern contouring_settings contour_common;

// Sets every field of contour_common to its default (start-up values); used
// before a contouring pass and by tests.
void contouring_settings_defaults();

// Loads the settings of the contouring core: the 16 values in their order (3 floats, 3 ints,
// 10 floats) and the 44-entry table (null leaves the table at 0).
void lgcn_parameters(float offset_x, float offset_y, float offset_sign, int32_t corner_mode,
                     int32_t refit_mode, int32_t word5, float word6, float area_limit,
                     float tolerance, float corner_merge_distance, float point_merge_distance,
                     float collinearity_tolerance, float line_distance_tolerance,
                     float line_slope_tolerance, float wide_tolerance, float contour_tolerance,
                     const float* table44);
