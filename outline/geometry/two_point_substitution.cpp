// The two-point substitution of discosub: a straight connection between two
// points that splits their contour or joins their two contours.
#include "outline/geometry/discontinuity_substitution.h"

namespace {

// One contour of the input seen as a ring of its distinct points first ..
// last - 1; the first point's own kind is that of the closing point.
struct Ring {
    const disco_work* w;
    int first;
    int last;

    int size() const { return last - first; }
    // The ring position of point p (the closing point is the first).
    int pos(int p) const { return p == last ? first : p; }
    int kind(int p) const { return w->labels_in[p == first ? last : p]; }
    // The point k steps from p in direction d.
    int step(int p, int k, int d) const
    {
        const int m = size();
        return first + (((p - first + d * k) % m) + m) % m;
    }
};

int append_point(disco_work* w, int p, int label)
{
    return point_list_append(w, w->x_in[p], w->y_in[p], w->labels_in[p], label);
}

// The points strictly between p and the point `count` steps on, walking in
// direction d, with their own kinds.
int append_walk(disco_work* w, const Ring& r, int p, int count, int d)
{
    int st = 0;
    for (int k = 1; k < count && st == 0; ++k) {
        const int q = r.step(p, k, d);
        st = point_list_append(w, w->x_in[q], w->y_in[q], r.kind(q), 0);
    }
    return st;
}

}  // namespace

int disco_two_point(disco_job* job)
{
    disco_work* w = &job->work;
    const disco_hit& h1 = job->hit1;
    const disco_hit& h2 = job->hit2;
    const Ring r1{w, h1.first, h1.last};
    const Ring r2{w, h2.first, h2.last};
    int a = r1.pos(h1.index), b = r2.pos(h2.index);
    int st = 0;
    if (h1.contour == h2.contour) {
        if (a > b) {
            const int t = a;
            a = b;
            b = t;
        }
        if (a == b)
            return DISCO_SAME_POINT;
        if (b - a == 1 || (a == r1.first && b == r1.last - 1))
            return DISCO_NEIGHBOURS;
        // The piece from a to b, closed by the connection back to a.
        st = append_point(w, a, 12);
        if (st == 0)
            st = append_walk(w, r1, a, b - a, 1);
        if (st == 0)
            st = append_point(w, b, 13);
        if (st == 0)
            st = append_point(w, a, 13);
        // The piece from b on round to a, closed by the connection back to b.
        if (st == 0)
            st = append_point(w, b, 12);
        if (st == 0)
            st = append_walk(w, r1, b, r1.size() - (b - a), 1);
        if (st == 0)
            st = append_point(w, a, 13);
        if (st == 0)
            st = append_point(w, b, 13);
        return st;
    }
    // Over to b, once round b's contour, back over to a, once round a's.
    const int d = job->nested == job->same_sense ? -1 : 1;
    st = append_point(w, a, 12);
    if (st == 0)
        st = append_point(w, b, 13);
    if (st == 0)
        st = append_walk(w, r2, b, r2.size(), d);
    if (st == 0)
        st = append_point(w, b, 13);
    if (st == 0)
        st = append_point(w, a, 13);
    if (st == 0)
        st = append_walk(w, r1, a, r1.size(), 1);
    if (st == 0)
        st = append_point(w, a, 13);
    return st;
}
