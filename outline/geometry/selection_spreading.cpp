// Point selection spreading.
#include "outline/geometry/selection_spreading.h"

#include "outline/geometry/contour_header.h"

void spread_point_selection(const int16_t* labels, const float* x, const float* y,
                            const int16_t* khead, int32_t* selection)
{
    int contours, points;
    get_contour_count(khead, &contours, &points);
    for (int c = 1; c <= contours; ++c) {
        int sense, depth, first, last, status;
        // A contour that cannot be read ends the whole pass, so the contours after it are left as
        // they are.
        if (vdx4poi(khead, c, &sense, &depth, &first, &last, &status) != 0)
            break;
        const int f = first - 1, l = last - 1;
        if (l <= f)
            continue;
        if (x[f] == x[l] && y[f] == y[l]) {
            if (selection[f])
                selection[l] = 1;
            if (selection[l])
                selection[f] = 1;
        }
        // Flags change in place, but only labels 13 and 15 spread and only label 14 points are
        // altered, so a flag set here starts no chain. A later corner can still reselect a point
        // deselected just before.
        for (int i = f + 1; i <= l; ++i) {
            if (!selection[i])
                continue;
            const int p = i - 1;
            // At l the successor skips f, which in a closed contour is the same point: with f = 0
            // and l = 4, point 4 has neighbours 3 and 1.
            const int n = i == l ? f + 1 : i + 1;
            if (n > l)
                continue;
            const bool pc = labels[p] == 14, nc = labels[n] == 14;
            if (labels[i] == 13) {
                if (pc)
                    selection[p] = 1;
                if (nc)
                    selection[n] = 1;
            } else if (labels[i] == 15) {
                if (pc && nc) {
                    selection[p] = 1;
                    selection[n] = 1;
                } else if (nc && !pc) {
                    if (!selection[p])
                        selection[n] = 0;
                } else if (pc && !nc) {
                    if (!selection[n])
                        selection[p] = 0;
                }
            }
        }
    }
}
