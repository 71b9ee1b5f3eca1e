/*
 * Writes points at the output list's count, which each append advances. The range append checks
 * its indices and the room for the whole stretch beforehand, so its single appends cannot run out
 * halfway.
 */
#include "outline/geometry/discontinuity_point_list.h"

#include <cstdlib>

int point_list_append(disco_work* w, float x, float y, int own_label, int label)
{
    if (w->count >= w->capacity)
        return -3;
    const int k = w->count++;
    w->x_out[k] = x;
    w->y_out[k] = y;
    w->labels_out[k] = static_cast<int16_t>(label != 0 ? label : own_label);
    return 0;
}

int point_list_append_range(disco_work* w, int start, int end)
{
    const int n = std::abs(end - start) + 1;
    // Scratch points behind the input are valid sources too.
    if (start < 0 || end < 0 || start >= w->n_in + w->appended || end >= w->n_in + w->appended ||
        n > w->capacity - w->count)
        return -3;
    const int step = start <= end ? 1 : -1;
    for (int i = start;; i += step) {
        point_list_append(w, w->x_in[i], w->y_in[i], w->labels_in[i], 0);
        if (i == end)
            break;
    }
    return 0;
}
