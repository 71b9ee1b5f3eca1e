// Event tables of a combination and the small queries over them: marking the
// entries of an event, lengths along a contour between entries, gaps between
// two events, and how two entries or two contours lie to each other.
#include "outline/overlap/overlap_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace tov {

HlEventTables::HlEventTables()
    : first_pos(kMaxContours), last_pos(kMaxContours), state(kMaxContours),
      partner(kMaxContours), event_state(kMaxEvents) {
    for (Side &sd : side) {
        sd.kind.assign(kMaxEntries, 0);
        sd.cls.assign(kMaxEntries, 0);
        sd.event.assign(kMaxEntries, 0);
        sd.contour.assign(kMaxEntries, 0);
        sd.seg_point.assign(kMaxEntries, 0);
        sd.offset.assign(kMaxEntries, 0.f);
        sd.x.assign(kMaxEntries, 0.f);
        sd.y.assign(kMaxEntries, 0.f);
        sd.order.assign(kMaxEntries, 0);
        sd.pos_begin.assign(kMaxEvents, 0);
        sd.pos_end.assign(kMaxEvents, 0);
    }
}

void HlEventTables::clear(int contours) {
    count = 0;
    for (int c = 0; c < contours && c < kMaxContours; ++c)
        first_pos[c] = last_pos[c] = state[c] = partner[c] = 0;
    // Only the events of the last combination can hold a value.
    std::fill(event_state.begin(), event_state.begin() + std::min(event_count, kMaxEvents), 0);
    event_count = 0;
}

HlRunList::HlRunList() : run_first(HlEventTables::kMaxContours), run_last(HlEventTables::kMaxContours) {
    for (int s = 0; s < 2; ++s) {
        run_event[s].assign(kMaxRuns, 0);
        run_opens[s].assign(kMaxRuns, 0);
        run_closes[s].assign(kMaxRuns, 0);
    }
}

void mark_crossing_parts(HlEventTables &t, int n, int kb, int ke, int settle) {
    for (int s = 1; s <= 2; ++s) {
        for (int q = 1; q <= 2; ++q) {
            const int P = t.event_pos(s, q, n);
            if (P < 1 || P > t.count) continue;
            const int e = t.order(s, P);
            const int k = q == 1 ? kb : ke;
            t.kind(s, e) = t.kind(s, e) < 0 ? -k : k;
        }
    }
    if (settle != 0) t.event_state[n - 1] = 0;
}

namespace {

float chord(const HlContourSet &cs, int a, int b) {
    const float dx = cs.x[b - 1] - cs.x[a - 1], dy = cs.y[b - 1] - cs.y[a - 1];
    const float d2 = dx * dx + dy * dy;
    return d2 <= 1e-6f ? 0.f : std::sqrt(d2);
}

// The point after p on contour c (its first point after its last).
int next_point(const HlContourSet &cs, int c, int p) {
    return p >= cs.contour_last(c) ? cs.contour_first(c) : p + 1;
}

} // namespace

float isect_arc_length(const HlContourSet &cs, const HlEventTables &t, int s, int from, int to) {
    const int ef = t.order(s, from), et = t.order(s, to);
    const int sf = t.seg_point(s, ef), st = t.seg_point(s, et);
    const int c = t.contour(s, ef);
    const float fx = t.side[s - 1].x[ef - 1], fy = t.side[s - 1].y[ef - 1];
    if (sf == st && to >= from) {
        const float dx = t.side[s - 1].x[et - 1] - fx, dy = t.side[s - 1].y[et - 1] - fy;
        const float d2 = dx * dx + dy * dy;
        return d2 <= 1e-6f ? 0.f : std::sqrt(d2);
    }
    // Rest of the first entry's segment.
    int p = next_point(cs, c, sf);
    const float rx = cs.x[p - 1] - fx, ry = cs.y[p - 1] - fy;
    const float r2 = rx * rx + ry * ry;
    float len = r2 <= 1e-6f ? 0.f : std::sqrt(r2);
    // Whole segments up to the second entry's segment (bounded by the contour).
    const int points = cs.contour_last(c) - cs.contour_first(c) + 1;
    for (int guard = 0; p != st && guard < points; ++guard) {
        const int q = next_point(cs, c, p);
        len += chord(cs, p, q);
        p = q;
    }
    return len + t.offset(s, et);
}

namespace {

// How many segments a length along a contour walks before it pays to find
// out whether it may stop at its limit.
constexpr int kWalkBeforeCheck = 8;

} // namespace

bool isect_arc_length_reaches(const HlContourSet &cs, const HlEventTables &t, int s, int from,
                              int to, float limit, int &finite_contour) {
    // The sums of isect_arc_length, term for term.
    const int ef = t.order(s, from), et = t.order(s, to);
    const int sf = t.seg_point(s, ef), st = t.seg_point(s, et);
    const int c = t.contour(s, ef);
    const float fx = t.side[s - 1].x[ef - 1], fy = t.side[s - 1].y[ef - 1];
    if (sf == st && to >= from) {
        const float dx = t.side[s - 1].x[et - 1] - fx, dy = t.side[s - 1].y[et - 1] - fy;
        const float d2 = dx * dx + dy * dy;
        return (d2 <= 1e-6f ? 0.f : std::sqrt(d2)) >= limit;
    }
    int p = next_point(cs, c, sf);
    const float rx = cs.x[p - 1] - fx, ry = cs.y[p - 1] - fy;
    const float r2 = rx * rx + ry * ry;
    float len = r2 <= 1e-6f ? 0.f : std::sqrt(r2);
    const float off = t.offset(s, et);
    // The second entry on the segment after the first's (most calls): no
    // whole segment between, the sum as the walk below leaves it.
    if (p == st) return len + off >= limit;
    // Where the contour's points are all finite and the offset is a number
    // no less than 0, every term that follows is one too: once the sum
    // reaches the limit, the whole length does.
    // Finding that out reads the whole contour: it is done only where more
    // than a few segments are left to walk.
    const int first = cs.contour_first(c), last = cs.contour_last(c);
    const int points = last - first + 1;
    const int left = st < first || st > last ? points
                     : st >= p              ? st - p
                                            : (last - p + 1) + (st - first);
    bool stop = off >= 0.f && (finite_contour >= 0 || left > kWalkBeforeCheck);
    for (int guard = 0; p != st && guard < points; ++guard) {
        if (stop && len >= limit) {
            if (finite_contour < 0) finite_contour = hl_contour_points_finite(cs, c) ? c : 0;
            if (finite_contour == c) return true;
            stop = false;
        }
        const int q = next_point(cs, c, p);
        len += chord(cs, p, q);
        p = q;
    }
    return len + off >= limit;
}

bool hl_contour_points_finite(const HlContourSet &cs, int c) {
    // Every point is read (no early way out), so that the loop runs over
    // several points at once; a NaN fails the comparison.
    constexpr float kMax = std::numeric_limits<float>::max();
    const float *x = cs.x.data(), *y = cs.y.data();
    bool finite = true;
    for (int p = cs.contour_first(c) - 1; p < cs.contour_last(c); ++p)
        finite &= (std::fabs(x[p]) <= kMax) & (std::fabs(y[p]) <= kMax);
    return finite;
}

namespace {

// x strictly inside p..q, the range wrapping when q < p.
bool inside_range(int x, int p, int q) { return p <= q ? (p < x && x < q) : (x > p || x < q); }

} // namespace

void stretch_gap_test(const HlContourSet &cs, const HlEventTables &t, int a, int b, int s,
                      int mode, int &result) {
    result = 0;
    const int ab = t.event_pos(s, 1, a), ae = t.event_pos(s, 2, a);
    const int bb = t.event_pos(s, 1, b), be = t.event_pos(s, 2, b);
    if (mode == 2) {
        if (inside_range(be, ab, ae)) return;
        if (isect_arc_length(cs, t, s, ae, be) > 0.2f) result = 1;
    } else {
        if (inside_range(ab, bb, be)) return;
        if (isect_arc_length(cs, t, s, ab, bb) > 0.2f) result = 1;
    }
}

void pair_list_neighbour(const HlRunList &runs, int ev1, int ev2, int s, int &result) {
    result = 0;
    const int n = runs.count[s - 1];
    int k = 0;
    for (int i = 1; i <= n; ++i)
        if (runs.event(s, i) == -ev1) {
            k = i;
            break;
        }
    if (k == 0) return;
    if (runs.opens(s, k) == 0) {
        if (k > 1 && runs.event(s, k - 1) == -ev2) result = 2;
    } else if (k + 1 <= n && runs.event(s, k + 1) == -ev2 && runs.opens(s, k + 1) == 0) {
        result = 1;
    }
}

void contour_point_relation(const HlEventTables &t, const HlRunList &runs, int e1, int e2, int s,
                            int mode, int &result) {
    result = 0;
    const int K1 = std::abs(t.kind(s, e1)), K2 = std::abs(t.kind(s, e2));
    const int c1 = K1 > 32 ? 2 : 1, c2 = K2 > 32 ? 2 : 1;
    const float sigma = t.kind(s, e1) >= 1 ? 1.f : -1.f;
    if (mode == 0) {
        const int ev1 = t.event(s, e1) - (K1 == 30 ? 1 : 0);
        const int ev2 = t.event(s, e2) - (K2 == 30 ? 1 : 0);
        bool general = false;
        if (ev1 != ev2) {
            int r = 0;
            pair_list_neighbour(runs, ev1, ev2, s, r);
            if (r == 0) {
                if (sigma * (t.offset(s, e2) - t.offset(s, e1)) < 0.f) result = 2;
                return;
            }
            general = K1 != 30 && K2 != 30;
        }
        if (!general) {
            const int p1 = t.event_pos(s, c1, t.event(s, e1));
            const int p2 = t.event_pos(s, c2, t.event(s, e2));
            if (sigma * static_cast<float>(p2 - p1) <= 0.f)
                result = 2;
            else if (sigma * (t.offset(s, e2) - t.offset(s, e1)) < 0.f)
                result = 1;
            return;
        }
    } else if (K1 == 30 || K2 == 30) {
        return;
    }
    // General comparison of the two events' spans.
    const int u[2] = {t.event(s, e1), t.event(s, e2)};
    if (u[0] == u[1]) return;
    int B[2], F[2], SB[2], SF[2];
    bool w[2];
    for (int i = 0; i < 2; ++i) {
        B[i] = t.event_pos(s, 1, u[i]);
        F[i] = t.event_pos(s, 2, u[i]);
        const int eb = t.order(s, B[i]), ef = t.order(s, F[i]);
        SB[i] = t.seg_point(s, eb);
        SF[i] = t.seg_point(s, ef);
        w[i] = SF[i] < SB[i] || (SF[i] == SB[i] && t.offset(s, ef) <= t.offset(s, eb) - 0.05f);
    }
    if (w[0] && w[1]) {
        const int m = SB[0] > SB[1] ? SB[0] : SB[1];
        SF[0] += m;
        SF[1] += m;
        if (F[0] < F[1]) {
            B[0] += F[1];
            F[0] += F[1];
        } else {
            B[1] += F[0];
            F[1] += F[0];
        }
    } else {
        const int a = w[1] ? 1 : 0, b = 1 - a;
        int r = 0;
        pair_list_neighbour(runs, u[a], u[b], s, r);
        if (r == 0) return;
        if (w[0] != w[1]) {
            if (r == 1) {
                const int m = SB[a];
                SF[a] += m;
                SB[b] += m;
                SF[b] += m;
                const int n = B[0] > B[1] ? B[0] : B[1];
                int *vals[4] = {&B[0], &F[0], &B[1], &F[1]};
                for (int *v : vals)
                    if (*v < n) *v += n;
            } else {
                SF[a] += SF[b];
                if (B[0] < B[1])
                    F[1] += B[1];
                else
                    F[0] += B[0];
            }
        }
    }
    const int dseg = (c2 == 1 ? SB[1] : SF[1]) - (c1 == 1 ? SB[0] : SF[0]);
    const int dpos = (c2 == 1 ? B[1] : F[1]) - (c1 == 1 ? B[0] : F[0]);
    if (static_cast<long>(dpos) * dseg <= 0) {
        if (sigma * static_cast<float>(dpos) > 0.f)
            result = 1;
        else if (sigma * static_cast<float>(dpos) < 0.f)
            result = 2;
    }
}

void contour_nesting_relation(const HlContourSet &cs, int a, int b, int &relation) {
    relation = 0;
    // The parent links form a tree; the walk is bounded by the contour count.
    int p = a;
    for (int guard = 0; p != 0 && guard <= cs.contour_count; ++guard) {
        p = cs.parent[p - 1];
        if (p == b && b != 0) {
            relation = 2;
            return;
        }
    }
    p = b;
    for (int guard = 0; p != 0 && guard <= cs.contour_count; ++guard) {
        p = cs.parent[p - 1];
        if (p == a && a != 0) {
            relation = 1;
            return;
        }
    }
}

} // namespace tov
