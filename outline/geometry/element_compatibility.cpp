// Pairing tests for the elements of two contours.
#include "outline/geometry/element_compatibility.h"

#include "outline/geometry/curve_measures.h"
#include "outline/geometry/element_list.h"
#include "outline/geometry/outline_messages.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

float relative_difference(float a, float b)
{
    float m = std::max(a, b);
    if (m == 0.0f)
        m = 0.00001f;
    return std::fabs(a - b) / m;
}

int compare(const element& a, const element& b, int32_t sense_check, int32_t postol,
            float lentol, float dphitol, float strttol, float atotal, float btotal)
{
    if (sense_check != 0 && a.kruemm != b.kruemm)
        return 0;
    if (postol == 1) {
        if (a.lage != b.lage)
            return 0;
    } else if (postol > 1) {
        const int ua = a.lage % 10, ub = b.lage % 10;
        const int va = (a.lage - ua) / 10, vb = (b.lage - ub) / 10;
        if (std::abs(ua - ub) >= postol || std::abs(va - vb) >= postol)
            return 0;
    }
    if (lentol > 0.0f) {
        if (relative_difference(a.len / atotal, b.len / btotal) > lentol)
            return 0;
    }
    if (dphitol > 0.0f) {
        if (relative_difference(std::fabs(a.dphi), std::fabs(b.dphi)) > dphitol &&
            std::fabs(angle_diff(a.dphi, b.dphi)) > 1.5708f * dphitol)
            return 0;
    }
    if (strttol > 0.0f && std::fabs(angle_diff(a.strtdir, b.strtdir)) > strttol)
        return 0;
    return 1;
}

} // namespace

int zuord_be(const element_list* left, const element_list* right, int32_t i, int32_t j,
             int32_t sense_check, int32_t unused, int32_t position_tolerance,
             float length_tolerance, float dphi_tolerance, float start_tolerance,
             const void* unused2, int32_t* result)
{
    (void)unused;
    (void)unused2;
    *result = 0;
    if (i < 0 || i >= left->count) {
        outline_message("zuord_be no such element %d", i);
        return 0;
    }
    if (j < 0 || j >= right->count) {
        outline_message("zuord_be no such element %d", j);
        return 0;
    }
    *result = compare(left->items[i], right->items[j], sense_check, position_tolerance,
                      length_tolerance, dphi_tolerance, start_tolerance, left->diag,
                      right->diag);
    return 0;
}

int zuord_be_elements(const element* left, const element* right, int32_t sense_check,
                      int32_t unused, int32_t position_tolerance, float length_tolerance,
                      float dphi_tolerance, float start_tolerance, const void* unused2,
                      float left_total, float right_total, int32_t* result)
{
    (void)unused;
    (void)unused2;
    *result = compare(*left, *right, sense_check, position_tolerance, length_tolerance,
                      dphi_tolerance, start_tolerance, left_total, right_total);
    return 0;
}
