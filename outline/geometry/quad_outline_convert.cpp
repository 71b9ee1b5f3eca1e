/*
 * Converts a quadratic outline through work arrays and writes the result, scaled to the body size,
 * back over the input arrays. The contour header is rebuilt whenever the outline it describes
 * changes, because the next conversion step reads it. Metrics are filled in last and only on
 * success, and the outline is then shifted so that its left edge lies at x = 0.
 */
#include "outline/geometry/quad_outline_convert.h"

#include "outline/geometry/be_to_vdx.h"
#include "outline/geometry/contour_header.h"
#include "outline/geometry/outline_math.h"
#include "outline/geometry/quadratic_sections.h"
#include "util/util.h"

#include <cstdlib>

int SfntQuadOutlineConvert(int16_t* labels, float* x, float* y, int32_t* count,
                           const int32_t* number, const float* advance, float* header,
                           int16_t* khead, const int32_t* khead_cap, const char* target,
                           int32_t body, int32_t units_per_em, int32_t* khead_status,
                           int32_t capacity)
{
    constexpr int kWork = 60000;
    auto* wl = static_cast<int16_t*>(zaqmalloc(kWork * sizeof(int16_t)));
    auto* wx = static_cast<float*>(zaqmalloc(kWork * sizeof(float)));
    auto* wy = static_cast<float*>(zaqmalloc(kWork * sizeof(float)));
    // Any of the three may have failed, so all are released. Code 17 is also returned when the
    // result exceeds the capacity.
    if (!wl || !wx || !wy) {
        free_and_null(&wl);
        free_and_null(&wx);
        free_and_null(&wy);
        return 17;
    }
    // Sizes of zero or less fall back to the defaults. A body of 15000 and 1000 units per em give
    // 15, so x = 500 becomes 7500.
    const float scale = static_cast<float>(body > 0 ? body : 15000) /
                        static_cast<float>(units_per_em > 0 ? units_per_em : 2048);
    int status = 0;
    fkhvdx(labels, x, y, *count, khead, *khead_cap, &status);
    *khead_status = status;
    // Fewer than two points make no curve, so there is only scaling to do.
    if (*count < 2) {
        if (*count == 1) {
            x[0] *= scale;
            y[0] *= scale;
        }
    } else {
        // A header failure from above is reported through *khead_status alone and does not stop
        // the conversion.
        status = 0;
        int wn = 0;
        qq_outline_to_be(khead, labels, x, y, wl, wx, wy, kWork, &wn, &status);
        if (status == 0) {
            // From here the header must describe the work arrays, which be_to_vdx reads with it.
            fkhvdx(wl, wx, wy, wn, khead, *khead_cap, khead_status);
            const bool digitised = target && target[0] == 'i';
            if (digitised) {
                int n = 0;
                // The scale is passed in here, so this branch does not multiply the coordinates
                // itself.
                be_to_vdx(khead, scale, wl, wx, wy, labels, x, y, capacity, &n, &status);
                *count = n;
                if (status == 0)
                    fkhvdx(labels, x, y, n, khead, *khead_cap, khead_status);
            } else if (wn > capacity) {
                status = 17;
            } else {
                // Labels are copied unchanged, so the header built for the work arrays still fits.
                for (int i = 0; i < wn; ++i) {
                    labels[i] = wl[i];
                    x[i] = wx[i] * scale;
                    y[i] = wy[i] * scale;
                }
                *count = wn;
            }
        }
    }
    if (status == 0) {
        const int n = *count;
        float xmin, xmax, ymin, ymax;
        coord_minmax(labels, x, n, &xmin, &xmax);
        coord_minmax(labels, y, n, &ymin, &ymax);
        header[2] = 3;
        header[3] = static_cast<float>(*number);
        header[5] = 12;
        header[7] = static_cast<float>(n);
        header[8] = *advance * scale;
        if (n > 0) {
            header[9] = xmin;
            header[10] = xmax - xmin;
            // The rest of the advance: 9000 less a left edge of 750 and a width of 7250 leaves
            // 1000.
            header[11] = header[8] - header[9] - header[10];
        } else {
            // An empty outline has no extent, so the advance is split evenly.
            header[9] = header[8] / 2;
            header[10] = 0;
            header[11] = header[8] / 2;
        }
        header[12] = 0;
        header[13] = header[10];
        header[14] = ymin;
        header[15] = ymax;
        // header[9] keeps the amount taken off here.
        for (int i = 0; i < n; ++i)
            x[i] -= xmin;
    }
    free_and_null(&wl);
    free_and_null(&wx);
    free_and_null(&wy);
    return status;
}
