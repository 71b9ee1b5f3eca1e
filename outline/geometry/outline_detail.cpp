#include "outline/geometry/outline_detail.h"
#include "outline/geometry/outline_messages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "util/util.h"
#include "outline/geometry/contour_header.h"
#include "outline/geometry/curve_measures.h"
#include "outline/geometry/curve_run_tangents.h"
#include "outline/geometry/line_primitives.h"
#include "outline/geometry/outline_math.h"

void free_and_clear(void** pp)
{
    if (*pp) {
        std::free(*pp);
        *pp = nullptr;
    }
}

namespace {

// Analysis of one contour f..l (0-based) with its tangent data.
struct ContourPass {
    int f, l;
    const int16_t* labels;
    const float* x;
    const float* y;
    const float* tc;  // tangent cos, sin
    const float* ts;
    const float* gw;  // work values of the solve
    const float* cc;  // chords
    const float* cs;
    const float* cl;
    VdxDetailPoint* rows;
    bool full = true;  // false: only the incoming and outgoing directions
    int16_t only = 0;  // not 0: only the rows of the points with this label (full false)

    int next_of(int k) const
    {
        if (f == l)
            return k;
        return (k == f || k == l) ? f + 1 : k + 1;
    }
    int prev_of(int k) const
    {
        if (f == l)
            return k;
        if (k == f || k == l)
            return l - 1;
        if (k == f + 1)
            return l;  // the closing point stands for the start position
        return k - 1;
    }
    // The chord from point p to its successor; the closing point's successor
    // is f + 1, whose chord from the start position is the one at f.
    void chord(int p, float* c, float* s) const
    {
        int i = p == l ? f : p;
        *c = cc[i];
        *s = cs[i];
    }
    // The tangent arriving at the corner k: kept by the solve in the work
    // values of the two points before it. A corner right after the contour's
    // start has no such slots inside the contour; the tangent at the closing
    // point (the start position) stands for it.
    void arriving(int k, float* c, float* s) const
    {
        if (k - 2 >= f) {
            *c = gw[k - 2];
            *s = gw[k - 1];
        } else {
            *c = tc[l];
            *s = ts[l];
        }
    }
    // t(next) of the biarc: its tangent when it is a curve point, else the
    // tangent arriving at it.
    void tangent_or_arriving(int k, float* c, float* s) const
    {
        if (labels[k] == 14) {
            *c = tc[k];
            *s = ts[k];
        } else {
            arriving(k, c, s);
        }
    }
    int between(float ac, float as, float bc, float bs, float cc_, float cs_) const
    {
        float cb, ccr, db, dc;
        int r;
        direction_between(ac, as, bc, bs, cc_, cs_, &cb, &ccr, &db, &dc, &r);
        return r;
    }
    void mark(int p, int value) const { rows[p].islike = value; }

    void run() const
    {
        for (int k = f; k <= l; ++k) {
            if (only != 0 && labels[k] != only)
                continue;
            VdxDetailPoint& r = rows[k];
            int next = next_of(k), prev = prev_of(k);
            r.ke = labels[k];
            r.ke_eff = k == f ? labels[l] : labels[k];
            r.X = x[k];
            r.Y = y[k];
            r.tcos = tc[k];
            r.tsin = ts[k];
            r.gwork = gw[k];
            r.ccos = cc[k];
            r.csin = cs[k];
            r.clen = cl[k];
            if (full) {
                float len, ux, uy;
                unit_vector(x[k], y[k], x[next], y[next], &len, &ux, &uy);
                r.weg = len;
            }

            if (full && (r.ke_eff == 14 || labels[next] == 14)) {
                float nc, ns;
                tangent_or_arriving(next, &nc, &ns);
                float xh, yh, r1, xm1, ym1, r2, xm2, ym2;
                int status = 1;
                tangent_intersection(x[k], y[k], tc[k], ts[k], x[next], y[next], nc, ns, &xh, &yh,
                                     &r1, &xm1, &ym1, &r2, &xm2, &ym2, &status);
                if (status == 0) {
                    r.has_circles = 1;
                    r.xh = xh;
                    r.yh = yh;
                    r.r1 = r1;
                    r.xm1 = xm1;
                    r.ym1 = ym1;
                    r.r2 = r2;
                    r.xm2 = xm2;
                    r.ym2 = ym2;
                    float phi_k = std::atan2(ts[k], tc[k]);
                    float phi_n = std::atan2(ns, nc);
                    float phi_c = std::atan2(cs[k], cc[k]);
                    float d1 = angle_diff(phi_k, phi_c);
                    float d2 = angle_diff(phi_c, phi_n);
                    r.weg1 = std::fabs(r1 * d1);
                    r.weg2 = std::fabs(r2 * d2);
                    r.weg = r.weg1 + r.weg2;
                }
            }

            float in_c = 0, in_s = 0, out_c = 0, out_s = 0;
            switch (labels[k]) {
            case 12:
                if (labels[next] == 14) {
                    out_c = tc[k];
                    out_s = ts[k];
                } else {
                    chord(k, &out_c, &out_s);
                }
                if (labels[l] == 14) {
                    in_c = tc[k];
                    in_s = ts[k];
                } else {
                    chord(prev, &in_c, &in_s);
                }
                break;
            case 13: {
                if (labels[prev] == 14) {
                    arriving(k, &in_c, &in_s);
                } else if (labels[prev] == 13 || labels[prev] == 15) {
                    float len;
                    unit_vector(x[prev], y[prev], x[k], y[k], &len, &in_c, &in_s);
                } else {
                    chord(prev, &in_c, &in_s);
                }
                int j = k == l ? f : k;
                if (labels[next] == 14) {
                    out_c = tc[j];
                    out_s = ts[j];
                } else if (labels[next] == 13 || labels[next] == 15) {
                    float len;
                    unit_vector(x[k], y[k], x[next], y[next], &len, &out_c, &out_s);
                } else {
                    chord(j, &out_c, &out_s);
                }
                break;
            }
            case 14:
            case 15:
                in_c = out_c = tc[k];
                in_s = out_s = ts[k];
                break;
            default:
                break;
            }
            r.cein = in_c;
            r.sein = in_s;
            r.caus = out_c;
            r.saus = out_s;

            if (full && labels[k] == 14 && f != l) {
                inflection(k, prev, next);
                flat_marks(k, prev, next);
            }
        }
    }

    void inflection(int k, int prev, int next) const
    {
        int lp = labels[prev], ln = labels[next];
        float pc, ps, kc, ks;
        chord(prev, &pc, &ps);
        chord(k, &kc, &ks);
        int s1, s2;
        if ((lp == 13 || lp == 14 || lp == 15) && (ln == 14 || ln == 15)) {
            s1 = between(pc, ps, tc[prev], ts[prev], tc[k], ts[k]);
            s2 = between(kc, ks, tc[k], ts[k], tc[next], ts[next]);
        } else if ((lp == 14 || lp == 15) && ln == 13) {
            float nc, ns;
            arriving(next, &nc, &ns);
            s1 = between(pc, ps, tc[prev], ts[prev], tc[k], ts[k]);
            s2 = between(kc, ks, tc[k], ts[k], nc, ns);
        } else {
            return;
        }
        if (s1 != s2 && s1 != 0 && s2 != 0)
            rows[k].infl = 1;
    }

    void flat_marks(int k, int prev, int next) const
    {
        // k is a curve point, so k - 1 is at least the contour's first point.
        int km = k - 1;
        float ac, as, bc, bs, nc, ns;
        chord(km, &ac, &as);
        chord(k, &bc, &bs);
        int a = between(ac, as, tc[km], ts[km], tc[k], ts[k]);
        if (labels[next] == 13) {
            arriving(next, &nc, &ns);
        } else {
            nc = tc[next];
            ns = ts[next];
        }
        int b = between(bc, bs, tc[k], ts[k], nc, ns);
        int lp = labels[prev], ln = labels[next];
        auto known = [](int v) { return v == 13 || v == 14 || v == 15; };
        // prev is the closing point when k - 1 is the contour's first point,
        // so its mark lands there.
        if (a == 0 && b == 0) {
            if (!known(lp) || !known(ln))
                return;
            if (lp == 14)
                mark(prev, 15);
            else if (lp == 15)
                mark(prev, 13);
            mark(k, 13);
            if (ln == 14)
                mark(next, 15);
            else if (ln == 15 || lp == 14)
                mark(next, 13);
        } else if (a == 0) {
            if (lp == 14) {
                mark(prev, 15);
                mark(k, 15);
            } else if (lp == 15 || lp == 13) {
                mark(prev, 13);
                mark(k, 15);
            }
        }
    }
};

}  // namespace

namespace {

// The signed direction change from the incoming direction (cein, sein) to
// the outgoing one (caus, saus).
float turn_between(float cein, float sein, float caus, float saus)
{
    float cross = cein * saus - sein * caus;
    float dot = cein * caus + sein * saus;
    return vdxdetail_turn_of(cross, dot);
}

// The row's signed direction change from its incoming and outgoing directions.
void set_turn(VdxDetailPoint& r) { r.dphi = turn_between(r.cein, r.sein, r.caus, r.saus); }

// Zeroed float work memory that grows to the largest request and is kept.
class KeptWork {
public:
    KeptWork() = default;
    KeptWork(const KeptWork&) = delete;
    KeptWork& operator=(const KeptWork&) = delete;
    ~KeptWork() { std::free(p_); }
    float* take(size_t count)
    {
        if (count > cap_) {
            if (count > SIZE_MAX / sizeof(float))
                return nullptr;
            auto* q = static_cast<float*>(std::malloc(count * sizeof(float)));
            if (!q)
                return nullptr;
            std::free(p_);
            p_ = q;
            cap_ = count;
        }
        std::memset(p_, 0, count * sizeof(float));
        return p_;
    }
    // The same room without clearing it; the caller clears what it uses.
    float* room(size_t count)
    {
        if (count > cap_)
            return take(count);
        return p_;
    }

private:
    float* p_ = nullptr;
    size_t cap_ = 0;
};

// The table of vdxdetail; with full false only the labels, coordinates,
// tangents, chords, directions and direction changes are filled.
VdxDetailPoint* detail_table(int n, const int16_t* khead, const int16_t* labels, const float* x,
                             const float* y, bool full)
{
    if (n < 0)
        n = 0;
    size_t work = static_cast<size_t>(n) + 10;
    auto* table = static_cast<VdxDetailPoint*>(zaqmalloc(sizeof(VdxDetailPoint) * n));
    // The work arrays are kept per thread from one call to the next and
    // zeroed for each call as fresh ones would be.
    static thread_local KeptWork kept;
    float* arrays[6] = {};
    float* block = table ? kept.take(6 * work) : nullptr;
    bool ok = block != nullptr;
    if (ok)
        for (int k = 0; k < 6; ++k)
            arrays[k] = block + k * work;
    if (!ok) {
        outline_message("vdxdetail: malloc failed.\n");
        free_and_clear(&table);
        return nullptr;
    }
    float* tcos = arrays[0];
    float* tsin = arrays[1];
    float* gwork = arrays[2];
    float* ccos = arrays[3];
    float* csin = arrays[4];
    float* clen = arrays[5];

    int contours = 0, points = 0;
    get_contour_count(khead, &contours, &points);
    for (int c = 1; c <= contours; ++c) {
        int sense = 0, depth = 0, first = 0, last = 0, status = 0;
        vdx4poi(khead, c, &sense, &depth, &first, &last, &status);
        // A header that names points outside the arrays is refused like a
        // contour number the reader rejects.
        if (status == 0 && (first < 1 || last < first || last > n))
            status = 2;
        if (status != 0) {
            outline_message("<vdxdetail> bad status vdx4poi %d, exiting \n", status);
            free_and_clear(&table);
            return nullptr;
        }
        contour_tangents(first, last, labels, x, y, tcos, tsin, gwork, ccos, csin, clen);
        ContourPass{first - 1, last - 1, labels, x, y, tcos, tsin, gwork, ccos, csin, clen, table,
                    full}
            .run();
    }
    for (int i = 0; i < n; ++i)
        set_turn(table[i]);
    return table;
}

}  // namespace

VdxDetailPoint* vdxdetail(int n, const int16_t* khead, const int16_t* labels, const float* x,
                          const float* y)
{
    return detail_table(n, khead, labels, x, y, true);
}

VdxDetailPoint* vdxdetail_turns(int n, const int16_t* khead, const int16_t* labels,
                                const float* x, const float* y)
{
    return detail_table(n, khead, labels, x, y, false);
}

namespace {

int turns_contour(int n, int first, int last, const int16_t* labels, const float* x,
                  const float* y, int16_t only, VdxDetailPoint* table)
{
    if (first < 1 || last < first || last > n)
        return 1;
    // The work arrays of detail_table, of which this contour's slots (and
    // the margin after them) are cleared as that table's zeroed ones are.
    const size_t work = static_cast<size_t>(n) + 10;
    static thread_local KeptWork kept;
    float* block = kept.room(6 * work);
    if (!block) {
        outline_message("vdxdetail: malloc failed.\n");
        return 2;
    }
    float* arrays[6];
    const size_t from = static_cast<size_t>(first - 1);
    const size_t to = std::min(static_cast<size_t>(last) + 10, work);
    for (int k = 0; k < 6; ++k) {
        arrays[k] = block + k * work;
        std::fill(arrays[k] + from, arrays[k] + to, 0.0f);
    }
    contour_tangents(first, last, labels, x, y, arrays[0], arrays[1], arrays[2], arrays[3],
                     arrays[4], arrays[5]);
    ContourPass{first - 1, last - 1, labels, x, y, arrays[0], arrays[1], arrays[2],
                arrays[3], arrays[4], arrays[5], table, false, only}
        .run();
    for (int i = first - 1; i < last; ++i)
        if (only == 0 || labels[i] == only)
            set_turn(table[i]);
    return 0;
}

}  // namespace

int vdxdetail_turns_contour(int n, int first, int last, const int16_t* labels, const float* x,
                            const float* y, VdxDetailPoint* table)
{
    return turns_contour(n, first, last, labels, x, y, 0, table);
}

int vdxdetail_turns_contour_labelled(int n, int first, int last, const int16_t* labels,
                                     const float* x, const float* y, int16_t label,
                                     VdxDetailPoint* table)
{
    return turns_contour(n, first, last, labels, x, y, label, table);
}

float vdxdetail_turn_of(float cross, float dot)
{
    // Where the outline runs on without turning (every curve and tangent
    // point: one direction in and out) the cross product is +0 and atan2
    // gives +0 for a positive dot product.
    if (cross == 0 && !std::signbit(cross) && dot > 0)
        return 0.0f;
    return std::atan2(cross, dot);
}

void vdxdetail_corner_runs_reset(VdxCornerRuns* runs, int n)
{
    const size_t m = static_cast<size_t>(n > 0 ? n : 0);
    runs->n = n;
    for (std::vector<float>* v : {&runs->tx, &runs->ty, &runs->w, &runs->ux, &runs->uy,
                                  &runs->len})
        if (v->size() < m + 10)
            v->resize(m + 10);
    runs->made.assign(m, 0);
    for (std::vector<float>* v : {&runs->start_c, &runs->start_s, &runs->end_c, &runs->end_s,
                                  &runs->arrive_c, &runs->arrive_s})
        if (v->size() < m)
            v->resize(m);
}

namespace {

// The piece of contour_tangents(first, last) that starts at point s (1-based):
// it ends at the next point that is no curve point, or at the contour's last
// point. Its solve reads the points and labels of the piece alone (a tangent
// point's arriving chord and the corner slots at its end are its own), so it
// is made on its own into the scratch arrays, and what the contour's rows
// read of it is kept: the tangents at its ends and the tangent arriving at
// its end. A piece of one chord leaves no tangent (the rows read the cleared
// value 0 there). The caller that found the piece from its end gives that
// end as e; e 0 has it found here.
void make_run(VdxCornerRuns* r, int first, int last, const int16_t* labels, const float* x,
              const float* y, int s, int e = 0)
{
    const size_t i = static_cast<size_t>(s - 1);
    if (r->made[i])
        return;
    if (e == 0) {
        e = s + 1;
        while (e < last && labels[e - 1] == 14)
            ++e;
    }
    r->start_c[i] = r->start_s[i] = r->end_c[i] = r->end_s[i] = 0.0f;
    r->arrive_c[i] = r->arrive_s[i] = 0.0f;
    if (e - s > 1) {
        section_tangents(s, e, first, last, labels, x, y, r->tx.data(), r->ty.data(),
                         r->w.data(), r->ux.data(), r->uy.data(), r->len.data());
        r->start_c[i] = r->tx[i];
        r->start_s[i] = r->ty[i];
        r->end_c[i] = r->tx[static_cast<size_t>(e - 1)];
        r->end_s[i] = r->ty[static_cast<size_t>(e - 1)];
        // The slots of the tangent arriving at a corner end lie inside the run.
        r->arrive_c[i] = r->w[static_cast<size_t>(e - 3)];
        r->arrive_s[i] = r->w[static_cast<size_t>(e - 2)];
    }
    r->made[i] = 1;
}

// The first point (1-based) of the piece of contour_tangents(first, last)
// that ends at point c (a corner or the contour's last point).
int run_ending_at(int first, const int16_t* labels, int c)
{
    int s = c - 1;
    while (s > first && labels[s - 1] == 14)
        --s;
    return s;
}

} // namespace

int vdxdetail_corner_turn(VdxCornerRuns* runs, int n, int first, int last,
                          const int16_t* labels, const float* x, const float* y, int k,
                          float* dphi)
{
    float cross = 0, dot = 0;
    const int status =
        vdxdetail_corner_turn_sides(runs, n, first, last, labels, x, y, k, &cross, &dot);
    if (status == 0)
        *dphi = vdxdetail_turn_of(cross, dot);
    return status;
}

int vdxdetail_corner_turn_sides(VdxCornerRuns* runs, int n, int first, int last,
                                const int16_t* labels, const float* x, const float* y, int k,
                                float* cross, float* dot)
{
    const int f = first - 1, l = last - 1;
    if (first < 1 || last > n || n > runs->n || l - f < 1 || k <= f || k > l ||
        labels[k] != 13)
        return 1;
    // The neighbours as ContourPass finds them.
    const int next = k == l ? f + 1 : k + 1;
    const int prev = k == f + 1 ? l : k - 1;
    float cein = 0, sein = 0, caus = 0, saus = 0;
    // Incoming: the tangent arriving at the corner (kept by the run that ends
    // there; after the contour's first point, the tangent at the closing
    // point), or the side from a corner or tangent point.
    if (labels[prev] == 14) {
        if (k - 2 >= f) {
            const int s = run_ending_at(first, labels, k + 1);
            make_run(runs, first, last, labels, x, y, s, k + 1);
            cein = runs->arrive_c[static_cast<size_t>(s - 1)];
            sein = runs->arrive_s[static_cast<size_t>(s - 1)];
        } else {
            const int s = run_ending_at(first, labels, last);
            make_run(runs, first, last, labels, x, y, s, last);
            cein = runs->end_c[static_cast<size_t>(s - 1)];
            sein = runs->end_s[static_cast<size_t>(s - 1)];
        }
    } else if (labels[prev] == 13 || labels[prev] == 15) {
        float len;
        unit_vector(x[prev], y[prev], x[k], y[k], &len, &cein, &sein);
    } else {
        return 1;
    }
    // Outgoing: the tangent at the corner as the last piece that writes it
    // leaves it (the run that starts there, or where that is a single chord
    // the run that ends there; at the closing point the tangent at the
    // contour's first point), or the side to a corner or tangent point.
    if (labels[next] == 14) {
        if (k == l) {
            make_run(runs, first, last, labels, x, y, first);
            caus = runs->start_c[static_cast<size_t>(f)];
            saus = runs->start_s[static_cast<size_t>(f)];
        } else {
            // The run that starts at the corner (point k + 1) holds more than
            // one chord where its second point is a curve point before the
            // contour's last point.
            if (k + 2 < last && labels[k + 1] == 14) {
                make_run(runs, first, last, labels, x, y, k + 1);
                caus = runs->start_c[static_cast<size_t>(k)];
                saus = runs->start_s[static_cast<size_t>(k)];
            } else {
                const int s = run_ending_at(first, labels, k + 1);
                make_run(runs, first, last, labels, x, y, s, k + 1);
                caus = runs->end_c[static_cast<size_t>(s - 1)];
                saus = runs->end_s[static_cast<size_t>(s - 1)];
            }
        }
    } else if (labels[next] == 13 || labels[next] == 15) {
        float len;
        unit_vector(x[k], y[k], x[next], y[next], &len, &caus, &saus);
    } else {
        return 1;
    }
    *cross = cein * saus - sein * caus;
    *dot = cein * caus + sein * saus;
    return 0;
}

void vdxdetail_length(const VdxDetailPoint* table, int i, float* weg)
{
    *weg = table[i - 1].weg;
}

void vdxdetail_directions(const VdxDetailPoint* table, int i, float* tcos, float* tsin,
                          float* gwork, float* ccos, float* csin, float* clen, float* sein,
                          float* cein, float* saus, float* caus, float* win, float* waus,
                          float* dphi)
{
    const VdxDetailPoint& r = table[i - 1];
    *tcos = r.tcos;
    *tsin = r.tsin;
    *gwork = r.gwork;
    *ccos = r.ccos;
    *csin = r.csin;
    *clen = r.clen;
    *sein = r.sein;
    *cein = r.cein;
    *saus = r.saus;
    *caus = r.caus;
    *win = std::atan2(r.sein, r.cein);
    *waus = std::atan2(r.saus, r.caus);
    *dphi = r.dphi;
}

void vdxdetail_inflection(const VdxDetailPoint* table, int i, int* infl)
{
    *infl = table[i - 1].infl;
}

void vdxdetail_dump(int n, const VdxDetailPoint* table)
{
    const float deg = 180 / 3.1415f;
    std::printf("ind  ke       X       Y   C      S      G      C0      S0        DS   sein   "
                "cein   saus   caus    wrein   wraus   dphideg weg\n");
    for (int i = 0; i < n; ++i) {
        const VdxDetailPoint& r = table[i];
        float win = std::atan2(r.sein, r.cein) * deg;
        float waus = std::atan2(r.saus, r.caus) * deg;
        std::printf("%3d  %2d  %6.0f  %6.0f  %5.2f  %5.2f  %5.2f  %5.2f   %5.2f  %6.0f  %5.2f  "
                    "%5.2f  %5.2f  %5.2f  %6.0f  %6.0f  %6.0f %6.0f",
                    i, r.ke, r.X, r.Y, r.tcos, r.tsin, r.gwork, r.ccos, r.csin, r.clen, r.sein,
                    r.cein, r.saus, r.caus, win, waus, r.dphi * deg, r.weg);
        if (r.ke == 14 && r.infl == 1)
            std::printf(" Infl. ");
        if (r.ke == 14 && r.islike != 0)
            std::printf(" islike %d", r.islike);
        std::printf("\n");
        if (r.has_circles == 1)
            std::printf("   circles: xh %6.0f  yh %6.0f  r1 %6.0f  xm1 %6.0f  ym1 %6.0f  r2 %6.0f  "
                        "xm2 %6.0f  xm2 %6.0f  \n",
                        r.xh, r.yh, r.r1, r.xm1, r.ym1, r.r2, r.xm2, r.ym2);
    }
}
