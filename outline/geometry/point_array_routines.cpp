// Point-array routines of the contouring: block deletes and the tangents of every curve run.
#include "outline/geometry/geometry.h"

#include "outline/geometry/curve_run_tangents.h"

#include <cstdint>
#include <cstring>

// Closes gaps in parallel point arrays, finds the curve runs of an outline from its labels, and
// shifts records within the shared contour element table. Both deletes copy later points down in
// rising order, and removing the final points only lowers the count. delete_points_xy6 first asks
// point_columns_apart whether its arrays can be moved one by one. curve_run_tangents only finds
// the limits of each run and leaves the tangents to section_tangents.
void delete_points_xy(int k, int m, float* x, float* y, int16_t* labels, int* count)
{
    if (m <= 0 || k < 0)
        return;
    for (int j = k; j + m < *count; ++j) {
        x[j] = x[j + m];
        y[j] = y[j + m];
        labels[j] = labels[j + m];
    }
    *count -= m;
}

// Compares the six byte ranges pair by pair, each from its start up to but not including its end,
// so arrays that merely touch count as apart. Addresses are compared as integers because ordering
// pointers into unrelated arrays is not defined.
bool point_columns_apart(float* const (&columns)[5], const int16_t* labels, int m)
{
    const auto at = [](const void* p) { return reinterpret_cast<std::uintptr_t>(p); };
    std::uintptr_t begin[6], end[6];
    for (int i = 0; i < 5; ++i) {
        begin[i] = at(columns[i]);
        end[i] = begin[i] + static_cast<std::uintptr_t>(m) * sizeof(float);
    }
    begin[5] = at(labels);
    end[5] = begin[5] + static_cast<std::uintptr_t>(m) * sizeof(int16_t);
    for (int i = 0; i < 6; ++i)
        for (int j = i + 1; j < 6; ++j)
            if (!(end[i] <= begin[j] || end[j] <= begin[i]))
                return false;
    return true;
}

void delete_points_xy6(int k, int m, float* x, float* y, float* a, float* b, float* c,
                       int16_t* labels, int* count)
{
    if (m <= 0 || k < 0)
        return;
    // Each column moves on its own where no two of them share storage in the span they
    // move through; else point by point.
    const int n = *count;
    if (k + m < n) {
        float* const columns[5] = {x, y, a, b, c};
        // Tests all n elements of each array, not just the part that moves.
        const bool apart = point_columns_apart(columns, labels, n);
        if (apart) {
            const auto moved = static_cast<std::size_t>(n - k - m);
            // memmove is needed as the source and target overlap when more points move than are
            // removed: n = 6, k = 1, m = 2 moves elements 3..5 to 1..3.
            for (float* column : columns)
                std::memmove(column + k, column + k + m, moved * sizeof(float));
            std::memmove(labels + k, labels + k + m, moved * sizeof(int16_t));
        } else {
            // With shared storage the result depends on the order of the writes, so all six values
            // of one point are copied before the next point.
            for (int j = k; j + m < n; ++j) {
                x[j] = x[j + m];
                y[j] = y[j + m];
                a[j] = a[j + m];
                b[j] = b[j + m];
                c[j] = c[j + m];
                labels[j] = labels[j + m];
            }
        }
    }
    *count -= m;
}

// Walks the points by number, with c holding the latest start point (label 12). A run goes from
// the point before its first curve point (label 14) to the point that closes it. Labels 12 14 14
// 13 14 14 15 give the runs 1..4 and 4..7, sharing point 4.
void curve_run_tangents(int n, const int16_t* labels, const float* x, const float* y, float* t1,
                        float* t2, float* t3, float* chord_length, float* chord_x,
                        float* chord_y)
{
    int c = 1;
    for (int i = 1; i <= n; ++i) {
        if (labels[i - 1] == 12)
            c = i;
        // Point 1 has no point before it and so cannot open a run.
        if (labels[i - 1] != 14 || i == 1)
            continue;
        const int s = i - 1;
        while (i < n && labels[i] == 14)
            ++i;
        int e = i;
        // A following label above 12 ends the run and belongs to it; a 12 starts another contour
        // and is left out, so the run then ends at its last curve point.
        if (i < n && labels[i] != 14 && labels[i] > 12)
            e = i + 1;
        // A lone curve point without an end point spans a single step and gets no tangents.
        if (e - s > 1)
            section_tangents(s, e, c, n, labels, x, y, t1, t2, t3, chord_x, chord_y,
                             chord_length);
        i = e;
        if (i <= n && labels[i - 1] == 12)
            c = i;
    }
}

void move_element_records(int from, int count, int to)
{
    ContourElementTable& t = contour_element_table;
    const int n = count < 0 ? -count : count;
    // The whole source and target ranges are checked before any field is touched, so a refused
    // move leaves the table as it was.
    if (from == to || n == 0 || from < 1 || to < 1 || from + n - 1 > t.capacity() ||
        to + n - 1 > t.capacity())
        return;
    // Generic so that the same steps serve fields of different element types.
    auto move = [&](auto& field) {
        auto* a = field.data();
        // The sign of count sets the copying order: overlapping moves to a higher place need a
        // negative count, or records would be overwritten before they are read.
        if (count > 0) {
            for (int j = 0; j < n; ++j)
                a[to - 1 + j] = a[from - 1 + j];
        } else {
            for (int j = n - 1; j >= 0; --j)
                a[to - 1 + j] = a[from - 1 + j];
        }
        // The places the move frees.
        const int lo = from < to ? from : to + n, hi = from < to ? to - 1 : from + n - 1;
        for (int e = lo; e <= hi; ++e)
            a[e - 1] = 0;
    };
    // A record is spread over parallel fields, so a field added to it must be moved here too.
    move(t.kind);
    move(t.first);
    move(t.last);
    move(t.sense);
    move(t.position);
    move(t.length);
    move(t.direction);
    move(t.turn);
    move(t.extra);
}
