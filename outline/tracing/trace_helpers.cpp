// Helpers of the raster tracer on its work memory and the scan input.
#include "outline/tracing/trace_helpers.h"

#include "outline/tracing/knot_list.h"
#include "outline/tracing/tracer_memory.h"

// Turns the tracer's stored contours into knots and finds the next place in the scan's run table
// where a border can start. Both functions read the shared tracer state and check its tables and
// bounds before use. Contour steps lie one after another in common dx and dy arrays, so a
// contour's first step is found by adding up the step counts before it.
int trace_contour_knots(int16_t c)
{
    const VfMem* mem = tracer_state().mem;
    if (!mem || c < 0 || c >= mem->contour_count || c >= mem->contour_capacity)
        return 0;
    long offset = 0;
    for (int k = 0; k < c; ++k)
        offset += mem->contours[k].steps;
    const VfContour& rec = mem->contours[c];
    if (rec.steps < 0 || offset + rec.steps > mem->step_capacity)
        return 0;
    double x = rec.start_x, y = rec.start_y;
    const elchain_ref none{nullptr, 0.0};
    ins_coknot(12, x, y, none, 0);
    for (long s = offset; s < offset + rec.steps; ++s) {
        x += mem->dx[s];
        y += mem->dy[s];
        ins_coknot(13, x, y, none, 0);
    }
    return 0;
}

int scan_next_run_start(int* found_line, int* value, int* position, int* line, int* flag,
                        int* done)
{
    const ScInput& s = tracer_state().scan;
    const int given = *line;
    int L = given, n = *position;
    *done = 0;
    // Missing tables or a line below 1 select the last line, which skips the loop and reports
    // done.
    if (!s.runs || !s.lines || !s.counts || L < 1)
        L = s.line_count;
    // One pass over the lines; every entry read moves n on by one.
    while (L >= 1 && L < s.line_count) {
        const long start = s.lines[L - 1];
        while (n >= 0 && start + n < s.run_words) {
            const int v = s.runs[start + n];
            ++n;
            if (v == 32000)
                break;
            if (v <= 0)
                continue;
            // Run starts are compared in table order with the raised value: with starts 5 and 6,
            // word 5 becomes 6, matches again and ends as 7.
            int w = v;
            *flag = 1;
            for (int k = 0; k + 1 < s.counts[L - 1] && start + k < s.run_words; k += 2) {
                if (w == s.runs[start + k]) {
                    ++w;
                    *flag = -1;
                }
            }
            *found_line = L;
            *line = L;
            *value = w;
            *position = n;
            return 0;
        }
        // The next line, unless it is the table's last (empty) line.
        if (L + 1 >= s.line_count)
            break;
        ++L;
        n = 0;
    }
    *done = 1;
    *found_line = s.line_count;
    *line = given + 1;
    *position = n;
    return 0;
}
