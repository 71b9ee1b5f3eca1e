// Contour limits in a label array.
#include "outline/geometry/geometry.h"

// Two forward scans find the next start label and the one after it: labels 12, 13, 15, 12 give
// points 1..3.
void next_contour_range(int after, int n, const int16_t* labels, int* first, int* last)
{
    *last = 0;
    for (int p = after + 1; p <= n; ++p) {
        if (labels[p - 1] == 12) {
            *first = p;
            break;
        }
    }
    *last = n;
    for (int p = *first + 1; p <= n; ++p) {
        if (labels[p - 1] == 12) {
            *last = p - 1;
            break;
        }
    }
}
