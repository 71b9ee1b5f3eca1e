#include "outline/geometry/contour_bridging.h"

#include "outline/geometry/line_primitives.h"

namespace {

struct Writer {
    int16_t* l;
    float* x;
    float* y;
    int pos;  // number of the last point written
    void put(int16_t label, float px, float py)
    {
        l[pos] = label;
        x[pos] = px;
        y[pos] = py;
        ++pos;
    }
};

// Writes the merged contour; b's contour forwards or backwards.
void bridge(const int32_t* ends, int32_t* out_ends, const int16_t* labels, int16_t* out_labels,
            const float* x, float* out_x, const float* y, float* out_y, int a, int b, int ca,
            int db, bool forwards)
{
    const int s = db > 1 ? ends[db - 2] + 1 : 1;  // first point of b's contour
    const int e = ends[db - 1];
    if (b == e)
        b = s;  // the closing point stands for the start
    const int ec = ends[ca - 1];
    const bool a_start = labels[a - 1] == 12, b_start = labels[b - 1] == 12;
    // The start's own label mid-contour is the closing point's.
    auto label_of = [&](int p) { return p == s ? labels[e - 1] : labels[p - 1]; };
    Writer w{out_labels, out_x, out_y, a};
    if (!a_start)
        out_labels[a - 1] = 113;
    w.put(113, x[b - 1], y[b - 1]);
    if (forwards) {
        for (int p = b + 1; p <= e; ++p)
            w.put(labels[p - 1], x[p - 1], y[p - 1]);
        for (int p = s + 1; p <= b - 1; ++p)
            w.put(labels[p - 1], x[p - 1], y[p - 1]);
        if (b_start)
            --w.pos;  // the repeat of the start becomes the bridge end
    } else {
        for (int p = b - 1; p >= s; --p)
            w.put(label_of(p), x[p - 1], y[p - 1]);
        for (int p = e - 1; p >= b + 1; --p)
            w.put(labels[p - 1], x[p - 1], y[p - 1]);
    }
    w.put(113, x[b - 1], y[b - 1]);
    w.put(113, x[a - 1], y[a - 1]);
    for (int p = a + 1; p <= ec; ++p)
        w.put(labels[p - 1], x[p - 1], y[p - 1]);
    if (a_start)
        out_labels[w.pos - 1] = 113;
    out_ends[ca - 1] = w.pos;
}

}  // namespace

int find_first_not_below(int ncont, const int32_t* ends, int p)
{
    for (int k = 0; k < ncont; ++k)
        if (ends[k] >= p)
            return k + 1;
    return ncont + 1;
}

int contour_ends_from_labels(int n, const int16_t* labels, int32_t* ends, int max)
{
    int count = 0;
    for (int i = 1; i <= n; ++i) {
        if (i == n || labels[i] == 12) {
            if (count < max)
                ends[count] = i;
            ++count;
        }
    }
    return count;
}

void bridge_contours(const int32_t* ends, int32_t* out_ends, const int16_t* labels,
                     int16_t* out_labels, const float* x, float* out_x, const float* y,
                     float* out_y, int a, int b, int ca, int db)
{
    bridge(ends, out_ends, labels, out_labels, x, out_x, y, out_y, a, b, ca, db, true);
}

void connect_contours_same_sense(const int32_t* ends, int32_t* out_ends, const int16_t* labels,
                                 int16_t* out_labels, const float* x, float* out_x,
                                 const float* y, float* out_y, int a, int b, int ca, int db)
{
    bridge(ends, out_ends, labels, out_labels, x, out_x, y, out_y, a, b, ca, db, false);
}

void connect_contours_by_sense(const int32_t* ends, int32_t* out_ends, const int32_t* senses,
                               const int16_t* labels, int16_t* out_labels, const float* x,
                               float* out_x, const float* y, float* out_y, int a, int b, int ca,
                               int db)
{
    if (senses[ca - 1] == senses[db - 1])
        connect_contours_same_sense(ends, out_ends, labels, out_labels, x, out_x, y, out_y, a, b,
                                    ca, db);
    else
        bridge_contours(ends, out_ends, labels, out_labels, x, out_x, y, out_y, a, b, ca, db);
}

void connect_contours_apart(const int32_t* ends, int32_t* out_ends, const int32_t* senses,
                            const int16_t* labels, int16_t* out_labels, const float* x,
                            float* out_x, const float* y, float* out_y, int a, int b, int ca,
                            int db)
{
    if (senses[ca - 1] == senses[db - 1])
        bridge_contours(ends, out_ends, labels, out_labels, x, out_x, y, out_y, a, b, ca, db);
    else
        connect_contours_same_sense(ends, out_ends, labels, out_labels, x, out_x, y, out_y, a, b,
                                    ca, db);
}

void connect_contour_points(int ncont, const int32_t* ends, int32_t* out_ends,
                            const int32_t* senses, const int16_t* labels, int16_t* out_labels,
                            const float* x, float* out_x, const float* y, float* out_y, int a,
                            int b, int* n, int capacity)
{
    if (a > b) {
        const int t = a;
        a = b;
        b = t;
    }
    if (a == b || a < 1 || b > *n || *n + 1 > capacity)
        return;
    const int c = find_first_not_below(ncont, ends, a);
    const int d = find_first_not_below(ncont, ends, b);
    if (c == d || d > ncont)
        return;
    const int cf = c > 1 ? ends[c - 2] + 1 : 1;
    const int df = d > 1 ? ends[d - 2] + 1 : 1;
    int inside = 1;
    point_in_contour(x, y, cf, ends[c - 1], x[b - 1], y[b - 1], &inside);
    if (inside == 1)
        point_in_contour(x, y, df, ends[d - 1], x[a - 1], y[a - 1], &inside);
    if (inside == -1)
        connect_contours_by_sense(ends, out_ends, senses, labels, out_labels, x, out_x, y, out_y,
                                  a, b, c, d);
    else
        connect_contours_apart(ends, out_ends, senses, labels, out_labels, x, out_x, y, out_y, a,
                               b, c, d);
    // The contours between and after follow the merged one.
    int pos = out_ends[c - 1];
    auto copy = [&](int from, int to) {
        for (int p = from; p <= to; ++p, ++pos) {
            out_labels[pos] = labels[p - 1];
            out_x[pos] = x[p - 1];
            out_y[pos] = y[p - 1];
        }
    };
    copy(ends[c - 1] + 1, df - 1);
    copy(ends[d - 1] + 1, *n);
    *n += 1;
}
