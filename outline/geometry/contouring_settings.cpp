/*
 * Holds the shared settings record and two routines that overwrite it: one restores the member
 * defaults, the other copies its arguments in. Both write the same global without locking, so the
 * values must be set before a routine that reads them runs.
 */
#include "outline/geometry/contouring_settings.h"

#include <cstddef>

// The offsets count 32-bit words; a field inserted or moved ahead of one of these stops the build
// instead of shifting the record unnoticed.
static_assert(offsetof(contouring_settings, corner_mode) == 3 * 4, "word 3");
static_assert(offsetof(contouring_settings, area_limit) == 7 * 4, "word 7");
static_assert(offsetof(contouring_settings, line_distance_tolerance) == 12 * 4, "word 12");
static_assert(offsetof(contouring_settings, line_slope_tolerance) == 13 * 4, "word 13");
static_assert(offsetof(contouring_settings, slots) == 16 * 4, "table after 16 words");

// Statically initialised: the defaults hold before any code runs.
contouring_settings contour_common;

void contouring_settings_defaults()
{
    contour_common = contouring_settings{};
}

void lgcn_parameters(float offset_x, float offset_y, float offset_sign, int32_t corner_mode,
                     int32_t refit_mode, int32_t word5, float word6, float area_limit,
                     float tolerance, float corner_merge_distance, float point_merge_distance,
                     float collinearity_tolerance, float line_distance_tolerance,
                     float line_slope_tolerance, float wide_tolerance, float contour_tolerance,
                     const float* table44)
{
    contouring_settings& s = contour_common;
    s.offset_x = offset_x;
    s.offset_y = offset_y;
    s.offset_sign = offset_sign;
    s.corner_mode = corner_mode;
    s.refit_mode = refit_mode;
    s.reserved_int = word5;
    s.reserved_float = word6;
    s.area_limit = area_limit;
    s.tolerance = tolerance;
    s.corner_merge_distance = corner_merge_distance;
    s.point_merge_distance = point_merge_distance;
    s.collinearity_tolerance = collinearity_tolerance;
    s.line_distance_tolerance = line_distance_tolerance;
    s.line_slope_tolerance = line_slope_tolerance;
    s.wide_tolerance = wide_tolerance;
    s.contour_tolerance = contour_tolerance;
    // Each slot is written, so a null table also clears what an earlier call left; a non-null one
    // must hold 44 floats.
    for (int k = 0; k < 44; ++k)
        s.slots[k] = table44 ? table44[k] : 0.0f;
}
