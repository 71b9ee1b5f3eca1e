// Directions at a point of a working contour, and the runs of covered
// stretches along the contours with the side of the gaps between them.
#include "outline/overlap/hl_linking_internal.h"
#include "outline/overlap/overlap_engine.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace tov {

void hl_point_directions(const HlContourSet &cs, int c, int p, float dx[2], float dy[2],
                         int &status) {
    status = 0;
    const int f = cs.contour_first(c), l = cs.contour_last(c);
    if (p < f || p > l) {
        status = 1;
        return;
    }
    const float px = cs.x[p - 1], py = cs.y[p - 1];
    // One step back (to i from f - 1 on) or on (to i up to l + 1), the
    // contour's last point before its first and its first after its last.
    auto back = [&](int i) { return i < f ? l : i; };
    auto on = [&](int i) { return i > l ? f : i; };
    for (int pass = 1; pass <= 2; ++pass) {
        int seg = pass == 1 ? p : back(p - 1);
        int pt = p;
        bool arc = false;
        // At most once around the contour.
        for (;;) {
            pt = pass == 1 ? back(pt - 1) : on(pt + 1);
            if (pt == p) {
                status = 1;
                return;
            }
            seg = pass == 1 ? back(seg - 1) : on(seg + 1);
            if (hl_kind_unit(cs.kind[seg - 1]) != 0) {
                arc = true;
                break;
            }
            const float ex = cs.x[pt - 1] - px, ey = cs.y[pt - 1] - py;
            if (ex * ex + ey * ey >= 0.0025f) break;
        }
        const int j = seg, e = on(j + 1);
        float vx, vy;
        if (arc) {
            const float sigma = cs.r[j - 1] >= 0.f ? 1.f : -1.f;
            const int A = pass == 1 ? e : j;
            vx = -sigma * (cs.y[A - 1] - cs.cy[j - 1]);
            vy = sigma * (cs.x[A - 1] - cs.cx[j - 1]);
        } else {
            const int F = pass == 1 ? j : e;
            vx = pass == 1 ? px - cs.x[F - 1] : cs.x[F - 1] - px;
            vy = pass == 1 ? py - cs.y[F - 1] : cs.y[F - 1] - py;
        }
        const float len = std::sqrt(vx * vx + vy * vy);
        // An arc of no radius has no tangent: treated like a point on it.
        if (!(len > 0.f)) {
            status = 1;
            return;
        }
        dx[pass - 1] = vx / len;
        dy[pass - 1] = vy / len;
    }
}

namespace {

// A kind of either sign as its magnitude's offset from 10 (10 and 15
// begin a stretch, 11 and 16 end one: bits 0 and 5, and 1 and 6): kinds
// beyond 16 or below 10 give offsets beyond 6.
unsigned kind_offset(int k) { return static_cast<unsigned>(std::abs(k)) - 10u; }
bool begin_kind(int k) {
    const unsigned u = kind_offset(k);
    return u <= 6u && ((0x21u >> u) & 1u) != 0;
}
bool end_kind(int k) {
    const unsigned u = kind_offset(k);
    return u <= 6u && ((0x42u >> u) & 1u) != 0;
}

} // namespace

namespace {

// Turns the entries at the cyclic positions from .. to of side s (within a
// contour's positions fp .. lp) by one: forwards puts the last one first,
// otherwise the first one last. The event positions follow.
void turn_positions(HlEventTables &t, int s, int fp, int lp, int from, int to, bool forwards) {
    auto next = [&](int Q) { return Q == lp ? fp : Q + 1; };
    auto prev = [&](int Q) { return Q == fp ? lp : Q - 1; };
    if (forwards) {
        const int moved = t.order(s, to);
        for (int Q = to; Q != from; Q = prev(Q)) t.order(s, Q) = t.order(s, prev(Q));
        t.order(s, from) = moved;
    } else {
        const int moved = t.order(s, from);
        for (int Q = from; Q != to; Q = next(Q)) t.order(s, Q) = t.order(s, next(Q));
        t.order(s, to) = moved;
    }
    for (int Q = from;; Q = next(Q)) {
        const int e = t.order(s, Q);
        const int m = std::abs(t.kind(s, e));
        if (m == 10 || m == 15 || m == 1) t.event_pos(s, 1, t.event(s, e)) = Q;
        if (m == 11 || m == 16) t.event_pos(s, 2, t.event(s, e)) = Q;
        if (Q == to) break;
    }
}

// Whether event n is a contact at one point on both sides.
bool point_touch(const HlEventTables &t, int n) {
    for (int s = 1; s <= 2; ++s) {
        const int pb = t.event_pos(s, 1, n), pe = t.event_pos(s, 2, n);
        if (pb < 1 || pb > t.count || pe < 1 || pe > t.count) return false;
        const int b = t.order(s, pb), e = t.order(s, pe);
        if (std::abs(t.kind(s, b)) != 15 || std::abs(t.kind(s, e)) != 16) return false;
        const HlEventTables::Side &S = t.side[s - 1];
        if (std::hypot(S.x[b - 1] - S.x[e - 1], S.y[b - 1] - S.y[e - 1]) > 0.3f) return false;
    }
    return true;
}

// A stretch that holds two or more touches of other contours at single
// points (a contour that runs along one contour and touches others at its
// corners) cannot be read as runs, which nest one level and once. Such
// touches leave the union as it is: contours that meet another at one point
// and stay outside it keep their region, and those inside are covered. They
// are removed from both sides.
void drop_nested_touches(HlEventTables &t, int s, int fp, int lp) {
    const int n = lp - fp + 1;
    for (int P = fp; P <= lp; ++P) {
        const int bx = t.order(s, P);
        if (std::abs(t.kind(s, bx)) != 15) continue;
        const int X = t.event(s, bx);
        const int PeX = t.event_pos(s, 2, X);
        if (PeX < fp || PeX > lp) continue;
        auto rel = [&](int Q) { return (Q - P + n) % n; };
        const int dX = rel(PeX);
        std::vector<int> inner;
        for (int k = 1; k < dX; ++k) {
            const int Q = fp + (P - fp + k) % n;
            const int e = t.order(s, Q);
            if (std::abs(t.kind(s, e)) != 15) continue;
            const int Y = t.event(s, e);
            const int PeY = t.event_pos(s, 2, Y);
            if (Y == X || PeY < fp || PeY > lp || rel(PeY) >= dX) continue;
            if (!point_touch(t, Y)) {
                inner.clear();
                break;
            }
            inner.push_back(Y);
        }
        if (inner.size() < 2) continue;
        for (int Y : inner) {
            for (int side = 1; side <= 2; ++side) {
                for (int q = 1; q <= 2; ++q) {
                    const int e = t.order(side, t.event_pos(side, q, Y));
                    t.kind(side, e) = 0;
                }
            }
        }
    }
}

} // namespace

void separate_adjacent_stretches(const HlContourSet &cs, HlEventTables &t) {
    bool moved[2] = {false, false};
    hl_separate_adjacent_stretches(cs, t, moved);
}

void hl_separate_adjacent_stretches(const HlContourSet &cs, HlEventTables &t,
                                    bool moved_side[2]) {
    // The band of a contact reaches 0.1 beyond the point where a stretch
    // ends; two stretches that meet at one point overlap by at most twice
    // that along the contour.
    const float kSlop = 0.3f;
    for (int s = 1; s <= 2; ++s) {
        const int c_from = s == 1 ? 1 : cs.set_end[0] + 1, c_to = cs.set_end[s - 1];
        for (int c = c_from; c <= c_to; ++c) {
            const int fp = t.first_pos[c - 1], lp = t.last_pos[c - 1];
            if (fp < 1 || lp <= fp) continue;
            const int n = lp - fp + 1;
            // How many stretches begin among the contour's entries: a round
            // moves an entry only for two begins, and a stretch drops
            // touches only where it holds two begins besides its own (the
            // rounds move entries within these positions and change no
            // kind).
            int begins = 0;
            {
                const int *const order = t.side[s - 1].order.data(),
                                 *const kind = t.side[s - 1].kind.data();
                for (int P = fp; P <= lp; ++P) {
                    // 15 or -15, by two comparisons (most entries are
                    // passed over here).
                    const int k = kind[order[P - 1] - 1];
                    if (k == 15 || k == -15) ++begins;
                }
            }
            // Whether stretches X and Y of partner pc lie apart along the
            // partner (the merge kept them two), neither holding an end of
            // the other there.
            auto apart_on_partner = [&](int X, int Y, int pc) {
                const int o = 3 - s;
                if (pc < 1 || pc > cs.contour_count) return false;
                const int ofp = t.first_pos[pc - 1], olp = t.last_pos[pc - 1];
                if (ofp < 1 || olp <= ofp) return false;
                const int q[4] = {t.event_pos(o, 1, X), t.event_pos(o, 2, X), t.event_pos(o, 1, Y),
                                  t.event_pos(o, 2, Y)};
                for (const int Q : q)
                    if (Q < ofp || Q > olp) return false;
                const int on = olp - ofp + 1;
                auto inside = [&](int a, int b, int Q) {
                    const int d = (b - a + on) % on, r = (Q - a + on) % on;
                    return r <= d;
                };
                return !inside(q[0], q[1], q[2]) && !inside(q[0], q[1], q[3]) &&
                       !inside(q[2], q[3], q[0]);
            };
            // Every round moves one entry; a bound keeps odd tables finite.
            for (int round = 0; begins >= 2 && round < 2 * n; ++round) {
                bool moved = false;
                for (int P = fp; P <= lp && !moved; ++P) {
                    const int bx = t.order(s, P);
                    if (std::abs(t.kind(s, bx)) != 15) continue;
                    const int X = t.event(s, bx);
                    const int PeX = t.event_pos(s, 2, X);
                    if (PeX < fp || PeX > lp) continue;
                    const int ex = t.order(s, PeX);
                    if (std::abs(t.kind(s, ex)) != 16 || t.event(s, ex) != X) continue;
                    // Cyclic offsets from X's begin.
                    auto rel = [&](int Q) { return (Q - P + n) % n; };
                    const int dX = rel(PeX);
                    // A stretch Y that begins inside X: of another partner,
                    // or of X's partner where the two lie apart along it and
                    // Y goes on beyond X's end here (the two overlap at X's
                    // end, as where the partner passes twice through one
                    // place on the contour). Two such stretches of one
                    // partner that nest here are left as they are.
                    for (int k = 1; k < dX && !moved; ++k) {
                        const int PbY = fp + (P - fp + k) % n;
                        const int by = t.order(s, PbY);
                        if (std::abs(t.kind(s, by)) != 15) continue;
                        const int Y = t.event(s, by);
                        if (Y == X) continue;
                        const int PeY = t.event_pos(s, 2, Y);
                        if (PeY < fp || PeY > lp) continue;
                        const int partner = t.contour(3 - s, bx);
                        if (t.contour(3 - s, by) == partner &&
                            (rel(PeY) <= dX || !apart_on_partner(X, Y, partner)))
                            continue;
                        // Two touches at one point are left as they are.
                        if (point_touch(t, X) && point_touch(t, Y)) continue;
                        if (isect_arc_length(cs, t, s, PbY, PeX) <= kSlop) {
                            // Y begins where X ends (and may end there too):
                            // X's end goes just before Y's begin.
                            turn_positions(t, s, fp, lp, PbY, PeX, true);
                            moved = moved_side[s - 1] = true;
                        } else if (rel(PeY) < dX && isect_arc_length(cs, t, s, P, PeY) <= kSlop) {
                            // Y lies at the point where X begins: X's begin
                            // goes just after Y's end.
                            turn_positions(t, s, fp, lp, P, PeY, false);
                            moved = moved_side[s - 1] = true;
                        }
                    }
                }
                if (!moved) break;
            }
            if (begins >= 3) drop_nested_touches(t, s, fp, lp);
        }
    }
}

bool hl_drop_crossings_within_stretches(const HlContourSet &cs, HlEventTables &t) {
    bool dropped = false;
    std::vector<int> inner;
    for (int s = 1; s <= 2; ++s) {
        const int o = 3 - s;
        const int c_from = s == 1 ? 1 : cs.set_end[0] + 1, c_to = cs.set_end[s - 1];
        for (int c = c_from; c <= c_to; ++c) {
            const int fp = t.first_pos[c - 1], lp = t.last_pos[c - 1];
            if (fp < 1 || lp <= fp) continue;
            const int n = lp - fp + 1;
            for (int P = fp; P <= lp; ++P) {
                const int bx = t.order(s, P);
                if (std::abs(t.kind(s, bx)) != 15) continue;
                const int X = t.event(s, bx);
                const int PeX = t.event_pos(s, 2, X);
                if (PeX < fp || PeX > lp || PeX == P) continue;
                const int ex = t.order(s, PeX);
                if (std::abs(t.kind(s, ex)) != 16 || t.event(s, ex) != X) continue;
                // The stretch on the partner's side, whose positions the
                // crossings must lie within there too.
                const int partner = t.contour(o, bx);
                if (partner < 1 || partner > cs.contour_count) continue;
                const int ofp = t.first_pos[partner - 1], olp = t.last_pos[partner - 1];
                const int PbXo = t.event_pos(o, 1, X), PeXo = t.event_pos(o, 2, X);
                if (ofp < 1 || olp <= ofp || PbXo < ofp || PbXo > olp || PeXo < ofp ||
                    PeXo > olp || PeXo == PbXo)
                    continue;
                const int on = olp - ofp + 1;
                auto rel = [&](int Q) { return (Q - P + n) % n; };
                auto orel = [&](int Q) { return (Q - PbXo + on) % on; };
                const int dX = rel(PeX), dXo = orel(PeXo);
                auto within_other = [&](int Q) {
                    return Q >= ofp && Q <= olp && orel(Q) > 0 && orel(Q) < dXo;
                };
                inner.clear();
                for (int k = 1; k < dX; ++k) {
                    const int Q = fp + (P - fp + k) % n;
                    const int e = t.order(s, Q);
                    if (std::abs(t.kind(s, e)) != 10 || t.contour(o, e) != partner) continue;
                    const int Y = t.event(s, e);
                    const int PeY = t.event_pos(s, 2, Y);
                    if (PeY < fp || PeY > lp || rel(PeY) >= dX ||
                        std::abs(t.kind(s, t.order(s, PeY))) != 11 ||
                        !within_other(t.event_pos(o, 1, Y)) || !within_other(t.event_pos(o, 2, Y))) {
                        inner.clear();
                        break;
                    }
                    inner.push_back(Y);
                }
                if (inner.size() < 2 || inner.size() % 2 != 0) continue;
                for (const int Y : inner)
                    for (int side = 1; side <= 2; ++side) {
                        const int eb = t.order(side, t.event_pos(side, 1, Y));
                        const int ee = t.order(side, t.event_pos(side, 2, Y));
                        t.kind(side, eb) = 0;
                        t.kind(side, ee) = 0;
                        if (eb + 1 <= t.count && std::abs(t.kind(side, eb + 1)) == 1)
                            t.kind(side, eb + 1) = 5;
                    }
                dropped = true;
            }
        }
    }
    return dropped;
}

void snap_adjacent_stretch_ends(const HlContourSet &cs, HlEventTables &t) {
    const bool in_order[2] = {false, false};
    hl_snap_adjacent_stretch_ends(cs, t, in_order);
}

void hl_snap_adjacent_stretch_ends(const HlContourSet &cs, HlEventTables &t,
                                   const bool in_order[2]) {
    HlEventTables::Side *S = t.side;
    for (int s = 1; s <= 2; ++s) {
        // An end is moved only where it or the entry before it lies out of
        // order: a side without such a pair keeps its entries (and so stays
        // without one as the loop goes on).
        if (in_order[s - 1]) continue;
        HlEventTables::Side &side = S[s - 1];
        // The columns the test below reads, through their storage (the loop
        // writes none of them).
        const int *const order = side.order.data(), *const event = side.event.data(),
                         *const contour = side.contour.data(),
                         *const pos_begin = side.pos_begin.data(),
                         *const pos_end = side.pos_end.data(),
                         *const other_contour = S[2 - s].contour.data();
        for (int P = 1; P < t.count; ++P) {
            // Most positions hold no end of their event: that is asked first
            // (every test only reads the columns).
            const int e1 = order[P - 1];
            const int n1 = event[e1 - 1];
            if (pos_end[n1 - 1] != P) continue;
            const int e2 = order[P];
            const int n2 = event[e2 - 1];
            const int c = contour[e1 - 1];
            if (pos_begin[n2 - 1] != P + 1 || n1 == n2 || c != contour[e2 - 1] ||
                other_contour[e1 - 1] == other_contour[e2 - 1])
                continue;
            const int a = t.seg_point(s, e1), b = t.seg_point(s, e2);
            // Only an end that was moved before the begin it follows: it
            // lies out of the order along the contour, close to that begin.
            auto after = [&](int x, int y) {
                return t.seg_point(s, x) > t.seg_point(s, y) ||
                       (t.seg_point(s, x) == t.seg_point(s, y) && t.offset(s, x) > t.offset(s, y));
            };
            const bool out_of_order =
                after(e1, e2) || (P > t.first_pos[c - 1] && after(t.order(s, P - 1), e1));
            if (!out_of_order ||
                std::hypot(side.x[e1 - 1] - side.x[e2 - 1], side.y[e1 - 1] - side.y[e2 - 1]) > 0.3f)
                continue;
            float vx = side.x[e2 - 1], vy = side.y[e2 - 1], voff = t.offset(s, e2);
            int vseg = b;
            if (a != b) {
                // The contour's point between them, when both lie near it.
                const float px = cs.x[a - 1], py = cs.y[a - 1];
                const float d1 = std::hypot(side.x[e1 - 1] - px, side.y[e1 - 1] - py);
                const float d2 = std::hypot(side.x[e2 - 1] - px, side.y[e2 - 1] - py);
                if (d1 <= 0.3f && d2 <= 0.3f) {
                    vx = px;
                    vy = py;
                    voff = 0.f;
                    vseg = a;
                }
            }
            for (int e : {e1, e2}) {
                side.x[e - 1] = vx;
                side.y[e - 1] = vy;
                side.offset[e - 1] = voff;
                side.seg_point[e - 1] = vseg;
            }
        }
    }
}

void build_contour_runs(const HlContourSet &cs, const HlEventTables &t, HlRunList &runs,
                        int &status) {
    status = 0;
    for (int s = 1; s <= 2; ++s) {
        int &count = runs.count[s - 1];
        count = 0;
        runs.nested_runs[s - 1] = 0;
        std::vector<int> &ev = runs.run_event[s - 1];
        std::vector<int> &opens = runs.run_opens[s - 1];
        std::vector<int> &closes = runs.run_closes[s - 1];
        const int c_from = s == 1 ? 1 : cs.set_end[0] + 1, c_to = cs.set_end[s - 1];
        // The side's columns through their storage (the tables are read only).
        const HlEventTables::Side &S = t.side[s - 1];
        const int *const order = S.order.data(), *const kinds = S.kind.data(),
                         *const events = S.event.data(), *const pos_end = S.pos_end.data();
        for (int c = c_from; c <= c_to; ++c) {
            runs.run_first[c - 1] = runs.run_last[c - 1] = 0;
            const int fp = t.first_pos[c - 1], lp = t.last_pos[c - 1];
            if (fp == 0 || lp < fp) continue;
            const int first_run = count + 1;
            // The runs read from the position after split on, around the
            // contour, from the given depth: 0, or 1 where the tables do not
            // nest. With from_first (split before the first position, depth
            // 0), 2 where a begin comes whose end lies at or before it, or
            // where the reading fails: the contour is then read again from
            // where no event wraps over the closing point.
            auto read_runs = [&](int split, int depth, bool from_first) {
                const int failed = from_first ? 2 : 1;
                // The entry at position P read into the runs: 0 to go on.
                auto read_at = [&](int P) {
                    const int e = order[P - 1];
                    const int k = kinds[e - 1], event = events[e - 1];
                    if (begin_kind(k)) {
                        if (from_first && pos_end[event - 1] <= P) return 2;
                        ++depth;
                        if (count >= HlRunList::kMaxRuns) return failed;
                        if (depth < 2) {
                            ev[count] = event;
                            opens[count] = 1;
                            closes[count] = 0;
                            ++count;
                        } else {
                            if (count == 0 || ev[count - 1] < 0) return failed;
                            ev[count - 1] = -ev[count - 1];
                            ev[count] = -event;
                            opens[count] = 0;
                            closes[count] = 0;
                            ++count;
                            ++runs.nested_runs[s - 1];
                        }
                    } else if (end_kind(k)) {
                        --depth;
                        if (depth < 0 || count == 0) return failed;
                        int r = count;
                        if (std::abs(ev[r - 1]) != event && r > 1) --r;
                        closes[r - 1] = depth == 0 ? 1 : 0;
                    }
                    return 0;
                };
                // The positions after split, then those from the first on up
                // to split.
                for (int P = split + 1; P <= lp; ++P)
                    if (const int r = read_at(P)) return r;
                for (int P = fp; P <= split; ++P)
                    if (const int r = read_at(P)) return r;
                return 0;
            };
            // Most contours have no event that wraps: they are read from
            // their first position at once. A reading that has to start over
            // leaves what it wrote as it was (the only run before the
            // contour's own that it may write is the last one before them).
            const int nested = runs.nested_runs[s - 1];
            const int closes_before = first_run >= 2 ? closes[first_run - 2] : 0;
            int read = read_runs(fp - 1, 0, true);
            if (read == 2) {
                count = first_run - 1;
                runs.nested_runs[s - 1] = nested;
                if (first_run >= 2) closes[first_run - 2] = closes_before;
                // Events that wrap over the closing point.
                int depth = 0, split = fp - 1;
                for (int P = fp; P <= lp; ++P) {
                    const int e = order[P - 1];
                    if (!begin_kind(kinds[e - 1])) continue;
                    const int end = pos_end[events[e - 1] - 1];
                    if (end <= P) {
                        ++depth;
                        if (end > split) split = end;
                    }
                }
                if (split >= fp) {
                    int P = fp;
                    for (;; ++P) {
                        if (P > lp) {
                            status = 1;
                            return;
                        }
                        const int k = kinds[order[P - 1] - 1];
                        if (begin_kind(k)) ++depth;
                        if (end_kind(k)) --depth;
                        if (depth == 0) break;
                    }
                    split = P;
                }
                read = read_runs(split, depth, false);
            }
            if (read != 0) {
                status = 1;
                return;
            }
            if (count >= first_run) {
                runs.run_first[c - 1] = first_run;
                runs.run_last[c - 1] = count;
            }
        }
    }
}

void run_gap_side(const HlContourSet &cs, const HlEventTables &t, const HlRunList &runs, int s,
                  int k, int &result) {
    result = 1;
    const int o = 3 - s;
    const int ne = std::abs(runs.event(s, k));
    const int Pb = t.event_pos(s, 1, ne);
    const int eb = t.order(s, Pb);
    const int c = t.contour(s, eb), co = t.contour(o, eb);
    const int rf = runs.run_first[c - 1], rl = runs.run_last[c - 1];
    if (rf == 0) return;
    auto end_entry = [&](int run) { return t.order(s, t.event_pos(s, 2, std::abs(runs.event(s, run)))); };
    // The previous run with the same partner (run k itself when it is the only one).
    int j = k;
    for (int i = 0; i <= rl - rf; ++i) {
        j = j - 1 < rf ? rl : j - 1;
        if (t.contour(o, end_entry(j)) == co) break;
    }
    int w = runs.event(s, j);
    if (runs.opens(s, j) == 0 && runs.closes(s, j) == 0 && j - 1 >= rf &&
        t.contour(o, end_entry(j - 1)) == co) {
        --j;
        w = -std::abs(runs.event(s, j));
    }
    const int Pe = t.event_pos(s, 2, std::abs(runs.event(s, j)));
    const int ee = t.order(s, Pe);
    if (w >= 0) {
        result = t.cls(s, ee) < 0 ? -1 : 1;
        return;
    }
    const int sp = t.seg_point(s, eb), sp2 = t.seg_point(s, ee);
    const int first = cs.contour_first(c), last = cs.contour_last(c);
    int d = sp - sp2;
    if (Pb < Pe) d += last - first + 1;
    if (d > 3) d = 3;
    const HlEventTables::Side &S = t.side[s - 1];
    const float ebx = S.x[eb - 1], eby = S.y[eb - 1], eex = S.x[ee - 1], eey = S.y[ee - 1];
    float tx = cs.x[sp - 1], ty = cs.y[sp - 1];
    const int q = sp - 1 < first ? last : sp - 1;
    if (d == 3) {
        tx = cs.x[q - 1];
        ty = cs.y[q - 1];
    } else if (d == 2) {
        arc_midpoint(cs.x[q - 1], cs.y[q - 1], cs.x[sp - 1], cs.y[sp - 1], cs.r[q - 1],
                     cs.kind[q - 1], tx, ty);
    } else if (d == 1) {
        const bool B = std::abs(t.cls(s, eb)) == 1, E = std::abs(t.cls(s, ee)) == 2;
        if (B && !E)
            arc_midpoint(eex, eey, cs.x[sp - 1], cs.y[sp - 1], cs.r[sp2 - 1], cs.kind[sp2 - 1], tx,
                         ty);
        else if (E && !B)
            arc_midpoint(cs.x[sp - 1], cs.y[sp - 1], ebx, eby, cs.r[sp - 1], cs.kind[sp - 1], tx,
                         ty);
    } else {
        arc_midpoint(eex, eey, ebx, eby, cs.r[sp - 1], cs.kind[sp - 1], tx, ty);
    }
    locate_point_in_contour(cs, tx, ty, co, result);
}

} // namespace tov

namespace tov {

void hl_piece_test_point(const HlContourSet &cs, const HlEventTables &t, const HlRunList &runs,
                         const HlTraceResult &res, const std::vector<int> &whole_contours, int p,
                         float &x, float &y) {
    const int cut = static_cast<int>(res.contour_end.size());
    if (p > cut) {
        const int c = whole_contours[static_cast<std::size_t>(p - cut - 1)];
        const int L = cs.contour_last(c);
        const int K = L - 1 < cs.contour_first(c) ? L : L - 1;
        arc_midpoint(cs.x[K - 1], cs.y[K - 1], cs.x[L - 1], cs.y[L - 1], cs.r[K - 1], cs.kind[K - 1],
                     x, y);
        return;
    }
    const int from = p == 1 ? 0 : res.contour_end[static_cast<std::size_t>(p - 2)];
    const int to = res.contour_end[static_cast<std::size_t>(p - 1)];
    // The first entry lies on side 1; the crossing it leads to is on side 2.
    const int e1 = res.events[static_cast<std::size_t>(from)];
    const int mag = std::abs(t.kind(1, e1)) - 30;
    const int end = (mag == 2 || mag == 4) ? 2 : 1;
    const int P1 = t.event_pos(2, end, t.event(1, e1));
    const int C1 = t.order(2, P1);
    const int S = t.seg_point(2, C1);
    const float sigma = t.kind(2, C1) < 0 ? -1.f : 1.f;
    const float radius = sigma * cs.r[S - 1];
    int kind = cs.kind[S - 1];
    const float c1x = t.side[1].x[C1 - 1], c1y = t.side[1].y[C1 - 1];
    if (to - from >= 2) {
        const int e2 = res.events[static_cast<std::size_t>(from + 1)];
        if (t.seg_point(2, e2) == S) {
            int r = 0;
            contour_point_relation(t, runs, C1, e2, 2, 1, r);
            if (r == 1) kind = 0;
            if (r != 2) {
                arc_midpoint(c1x, c1y, t.side[1].x[e2 - 1], t.side[1].y[e2 - 1], radius, kind, x, y);
                return;
            }
        }
    }
    const int c = t.contour(2, C1);
    int stop = S;
    if (sigma > 0.f) stop = S + 1 > cs.contour_last(c) ? cs.contour_first(c) : S + 1;
    arc_midpoint(c1x, c1y, cs.x[stop - 1], cs.y[stop - 1], radius, kind, x, y);
}

} // namespace tov
