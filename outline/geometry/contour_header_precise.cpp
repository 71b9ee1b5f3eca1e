#include "outline/geometry/contour_header_precise.h"

#include "outline/geometry/contour_header.h"

int fkhvdx_2(const int16_t* labels, const float* x, const float* y, int n, int16_t* khead,
             int capacity, int* status)
{
    return fkhvdx(labels, x, y, n, khead, capacity, status);
}

int khead_set_entry(int n, int k, int offset, int count, int16_t* khead, int capacity,
                    int* status)
{
    if (n == 0) {
        if (capacity < 2) {
            *status = KHEAD_TOO_SMALL;
            return 0;
        }
        khead[0] = 0;
        khead[1] = 2;
        *status = KHEAD_OK;
        return 0;
    }
    if (n < 0 || capacity < 2 || n > (capacity - 2) / 6) {
        *status = KHEAD_TOO_SMALL;
        return 0;
    }
    if (k < 1 || k > n) {
        *status = -2;
        return 0;
    }
    if (count < 0 || count > KHEAD_MAX_CONTOUR_POINTS) {
        *status = KHEAD_CONTOUR_TOO_LONG;
        return 0;
    }
    int16_t* e = khead + 2 + 6 * (k - 1);
    khead_split(offset, &e[0], &e[1]);
    e[4] = 0;
    e[5] = static_cast<int16_t>(count);
    *status = KHEAD_OK;
    return 0;
}
