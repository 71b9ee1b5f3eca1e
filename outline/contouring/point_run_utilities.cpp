// Point-run utilities of the contouring: tangent points between straight lines become corners.
#include "outline/contouring/contouring.h"

#include "outline/geometry/geometry.h"

#include <vector>

int tangent_runs_to_corners(int16_t* kinds, int n, int max_contours, int* starts, int* status)
{
    int count = 0;
    // Only the listed starts are read: the rest of the list is left as it is.
    collect_start_points(kinds, n, max_contours, &count, starts, status);
    if (*status != 0)
        return *status;
    for (int c = 0; c < count; ++c) {
        const int first = starts[c] + 1;
        const int last = (c + 1 < count) ? starts[c + 1] - 1 : n;
        if (last < first)
            continue;
        for (int p = first; p <= last; ++p) {
            if (kinds[p - 1] != 15)
                continue;
            const int prev = (p == first) ? last : p - 1;
            const int next = (p == last) ? first : p + 1;
            const int16_t a = kinds[prev - 1], b = kinds[next - 1];
            if ((a == 13 || a == 15) && (b == 13 || b == 15))
                kinds[p - 1] = 13;
        }
    }
    return 0;
}
