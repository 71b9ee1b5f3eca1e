#include "outline/contouring_settings.h"

#include <cstddef>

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
