// Shared stretches of a combination: the undecided ends, the order of
// neighbouring shared lines, and the result kinds of their entries.
#include "outline/overlap/overlap_engine.h"

#include <cstdlib>

namespace tov {

namespace {

// Follows two indirections: the place of end q of event l in side s's order, then the entry stored
// at that place. The returned entry number is 1-based and serves both sides, so callers also pass
// it to the tables of the opposite side.
int end_entry(const HlEventTables &t, int s, int q, int l) {
    return t.order(s, t.event_pos(s, q, l));
}

float sq(float v) { return v * v; }

} // namespace

// Gives a sign and a units digit to each class that still ends in 0. The side comes from an
// already decided entry on a neighbouring run where possible, otherwise from a test point placed
// on the contour between the two entries. Results are written straight into t, so runs handled
// later can build on earlier ones. When status comes back as 1, the entries decided before that
// point keep their new values.
void resolve_shared_events(const HlContourSet &cs, HlEventTables &t, const HlRunList &runs,
                           int &status) {
    status = 0;
    if (runs.count[0] + runs.count[1] <= 0) return;
    for (int s = 1; s <= 2; ++s) {
        const int o = 3 - s;
        const HlEventTables::Side &S = t.side[s - 1];
        for (int j = 1; j <= runs.count[s - 1]; ++j) {
            const int l = std::abs(runs.event(s, j));
            if (std::abs(t.kind(s, end_entry(t, s, 1, l))) == 10) continue;
            for (int e = 1; e <= 2; ++e) {
                const int ev = end_entry(t, s, e, l);
                // End 2 is examined for every kind, end 1 only when its kind is 15.
                if (e == 1 && std::abs(t.kind(s, ev)) != 15) continue;
                if (t.cls(s, ev) % 10 != 0) continue;
                const int tens = t.cls(s, ev) / 10;
                const int c = t.contour(s, ev), co = t.contour(o, ev);
                const int rf = runs.run_first[c - 1], rl = runs.run_last[c - 1];
                if (rf == 0 || j < rf || j > rl) continue;
                // A negative event is half of a neighbouring pair, and the opening flag tells on
                // which side the partner lies. If that partner meets the same opposite contour,
                // the pair can't be decided here and the whole pass stops.
                if (runs.event(s, j) < 1) {
                    int nb = runs.opens(s, j) != 0 ? j + 1 : j - 1;
                    if (nb >= rf && nb <= rl) {
                        const int ne = std::abs(runs.event(s, nb));
                        if (t.contour(o, end_entry(t, s, 1, ne)) == co) {
                            status = 1;
                            return;
                        }
                    }
                }
                // The nearest run along the contour whose opposite end meets co.
                const int opp = 3 - e, step = e == 2 ? 1 : -1;
                // End 2 searches forward and end 1 backward, wrapping inside rf..rl. The loop
                // takes at most rl - rf + 1 steps, so when no other run meets co it comes back to
                // j itself.
                int jf = j;
                for (int i = 0; i <= rl - rf; ++i) {
                    jf += step;
                    if (jf > rl) jf = rf;
                    if (jf < rf) jf = rl;
                    if (t.contour(o, end_entry(t, s, opp, std::abs(runs.event(s, jf)))) == co) break;
                }
                if (e == 1 && runs.opens(s, jf) == 0 && runs.closes(s, jf) == 0) {
                    const int jb = jf - 1 < rf ? rl : jf - 1;
                    if (t.contour(o, end_entry(t, s, 2, std::abs(runs.event(s, jb)))) == co) jf = jb;
                }
                const int ev2 = end_entry(t, s, opp, std::abs(runs.event(s, jf)));
                int side = 0;
                // A class with a non-zero units digit is already decided, so its sign is reused
                // and the geometric test is skipped.
                if (runs.event(s, jf) >= 0 && t.cls(s, ev2) % 10 != 0) {
                    side = t.cls(s, ev2) > 0 ? 1 : -1;
                } else {
                    const int s1 = t.seg_point(s, ev), s2 = t.seg_point(s, ev2);
                    const int first = cs.contour_first(c), last = cs.contour_last(c);
                    const int n = last - first + 1;
                    const int p_ev = t.event_pos(s, e, l), p_ev2 = t.event_pos(s, opp, std::abs(runs.event(s, jf)));
                    // k counts the contour points passed going forward from the earlier entry to
                    // the later one; for end 1 the earlier one is ev2. The order positions reveal
                    // a walk past the contour's last point, which needs n added. With points 5 to
                    // 12, s1 = 11, s2 = 6 and e = 2, the difference is -5, plus 8 gives 3: points
                    // 12, 5 and 6.
                    int k = e == 2 ? s2 - s1 : s1 - s2;
                    if ((e == 2 && p_ev2 < p_ev) || (e == 1 && p_ev2 > p_ev)) k += n;
                    if (k > 3) k = 3;
                    auto prev = [&](int p) { return p - 1 < first ? last : p - 1; };
                    auto next = [&](int p) { return p + 1 > last ? first : p + 1; };
                    const float evx = S.x[ev - 1], evy = S.y[ev - 1];
                    const float e2x = S.x[ev2 - 1], e2y = S.y[ev2 - 1];
                    const int code2 = std::abs(t.cls(s, ev2));
                    auto px = [&](int p) { return cs.x[p - 1]; };
                    auto py = [&](int p) { return cs.y[p - 1]; };
                    float tx, ty;
                    // With three or more points between the entries, the one before the last of
                    // them has a neighbour on both sides, so it lies well away from either entry.
                    if (k >= 3) {
                        const int q = prev(e == 2 ? s2 : s1);
                        tx = px(q);
                        ty = py(q);
                    } else if (k == 2) {
                        // Two points between the entries enclose one whole segment, and its
                        // midpoint is tested.
                        const int a = e == 2 ? next(s1) : prev(s1);
                        const int b = e == 2 ? s2 : s1;
                        arc_midpoint(px(a), py(a), px(b), py(b), cs.r[a - 1], cs.kind[a - 1], tx, ty);
                    } else if (k == 1 && e == 2) {
                        // The single point between the entries is the default test point. The tens
                        // digit and the other entry's class can move the test to the middle of the
                        // piece after it or before it.
                        tx = px(s2);
                        ty = py(s2);
                        if (tens == 2 && code2 != 1)
                            arc_midpoint(px(s2), py(s2), e2x, e2y, cs.r[s2 - 1], cs.kind[s2 - 1], tx, ty);
                        else if (tens != 2 && code2 == 1)
                            arc_midpoint(evx, evy, px(s2), py(s2), cs.r[s1 - 1], cs.kind[s1 - 1], tx, ty);
                    } else if (k == 1) {
                        tx = px(s1);
                        ty = py(s1);
                        if (tens == 1 && code2 != 2)
                            arc_midpoint(e2x, e2y, px(s1), py(s1), cs.r[s2 - 1], cs.kind[s2 - 1], tx, ty);
                        else if (tens != 1 && code2 == 2)
                            arc_midpoint(px(s1), py(s1), evx, evy, cs.r[s1 - 1], cs.kind[s1 - 1], tx, ty);
                    } else {
                        // Both entries lie on one segment. For end 1 the piece is walked from the
                        // later entry to the earlier one, against the contour, so the radius
                        // changes sign to keep the same bulge.
                        const float r = e == 2 ? cs.r[s1 - 1] : -cs.r[s1 - 1];
                        arc_midpoint(evx, evy, e2x, e2y, r, cs.kind[s1 - 1], tx, ty);
                    }
                    locate_point_in_contour(cs, tx, ty, co, side);
                }
                // The new class has a non-zero units digit, which marks it as decided. Class 20
                // with side -1 becomes -2, and class 0 with side 1 becomes 3.
                const int mag = tens == 0 ? 3 : tens;
                t.cls(s, ev) = side < 0 ? -mag : mag;
                const int v = t.mode_sign[s - 1] * cs.sense[co - 1] * side;
                const int k0 = std::abs(t.kind(s, ev));
                // The sign is only ever turned negative here; a kind that is already negative
                // stays so.
                if ((e == 1 && v > 0) || (e == 2 && v < 0)) t.kind(s, ev) = -k0;
            }
        }
    }
}

// Walks each side's negative events two at a time and picks which of the pair comes first. The
// choice goes into the flags, in the tens digit for side 1 and the hundreds digit for side 2,
// while the units digit keeps the flag's type. A flag of 1 given choice 2 on side 1 and choice 1
// on side 2 ends as 121. The flags vector needs an element for each event up to event_count.
void order_shared_line_pairs(const HlContourSet &cs, HlEventTables &t, const HlRunList &runs,
                             std::vector<int> &flags) {
    auto flag = [&](int l) -> int & { return flags[static_cast<std::size_t>(l - 1)]; };
    for (int s = 1; s <= 2; ++s) {
        if (runs.nested_runs[s - 1] <= 0) continue;
        const int o = 3 - s, m = s == 1 ? 10 : 100;
        const int n = runs.count[s - 1];
        for (int j = 1; j <= n; ++j) {
            if (runs.event(s, j) > 0) continue;
            if (j + 1 > n) break;
            const int a = -runs.event(s, j), b = -runs.event(s, j + 1);
            const int pair = j;
            // The partner is consumed together with j, so it can't start a pair of its own. A
            // positive partner yields b < 1 and drops the pair below.
            ++j;
            if (a < 1 || b < 1 || a > t.event_count || b > t.event_count) continue;
            if (flag(a) <= 0 || flag(b) <= 0) continue;
            // The remainder strips digits added while side 1 was handled, so side 2 sees the same
            // types.
            const int fa = flag(a) % 10, fb = flag(b) % 10;
            const int ea = end_entry(t, s, 1, a), eb = end_entry(t, s, 1, b);
            const int ca = t.cls(s, ea), cb = t.cls(s, eb);
            const int oa = t.contour(o, ea), ob = t.contour(o, eb);
            int choice = 1, g = 0;
            if (fa == 2 && fb == 2) {
                stretch_gap_test(cs, t, b, a, s, 2, g);
                if (g == 1) choice = 2;
            } else if (oa == ob) {
                if (fa == 2 || fb == 2) {
                    if ((fa == 1 && ca * cb > 0) || (fb == 1 && ca * cb < 0)) choice = 2;
                } else {
                    int side = 0;
                    run_gap_side(cs, t, runs, s, pair, side);
                    if (ca * side < 0) choice = 2;
                }
            } else {
                int r = 0;
                contour_nesting_relation(cs, oa, ob, r);
                if (r == 0) {
                    if (fa == 2 || fb == 2) {
                        if ((fa == 1 && ca > 0) || (fb == 1 && cb < 0)) choice = 2;
                    } else if (ca > 0) {
                        choice = 2;
                    }
                } else if (fa == 2 || fb == 2) {
                    if (r == 2 && ((fa == 1 && ca > 0) || (fb == 1 && cb > 0))) choice = 2;
                    if (r == 1 && ((fa == 1 && ca < 0) || (fb == 1 && cb < 0))) choice = 2;
                } else if ((r == 1 && ca < 0) || (r == 2 && cb > 0)) {
                    choice = 2;
                }
            }
            // The two events are passed in the chosen order, and the last argument is the place of
            // the tested one in it: a is 1 under choice 1 and 2 under choice 2. A result of 0
            // clears the flag, which removes the event from later pairs and from the kind
            // assignment.
            if (fa == 2) {
                if (choice == 1)
                    stretch_gap_test(cs, t, a, b, s, 1, g);
                else
                    stretch_gap_test(cs, t, b, a, s, 2, g);
                if (g == 0) flag(a) = 0;
            } else {
                flag(a) += choice * m;
            }
            if (fb == 2) {
                if (choice == 1)
                    stretch_gap_test(cs, t, a, b, s, 2, g);
                else
                    stretch_gap_test(cs, t, b, a, s, 1, g);
                if (g == 0) flag(b) = 0;
            } else {
                // The partner receives the opposite digit: choice 1 gives a 1 and b 2.
                flag(b) += (3 - choice) * m;
            }
            reorder_line_pair(t, runs, s, pair, choice);
        }
    }
}

void assign_shared_line_kinds(const HlContourSet &cs, HlEventTables &t,
                              const std::vector<int> &flags) {
    static const int kKind[2][2] = {{21, 22}, {23, 24}}; // [own end - 1][other end - 1]
    for (int l = 1; l <= t.event_count && l <= static_cast<int>(flags.size()); ++l) {
        const int f = flags[static_cast<std::size_t>(l - 1)];
        if (f <= 0) continue;
        const int e1 = end_entry(t, 1, 1, l), e2 = end_entry(t, 2, 1, l);
        const int K1 = t.contour(1, e1), K2 = t.contour(2, e2);
        if (f % 10 == 2) {
            // Only the sign of the product matters. One reversed contour or one negative class
            // flips the result, two cancel out, and zero falls to the second branch.
            const float prod = cs.area[K2 - 1] * static_cast<float>(t.cls(2, e2) * t.cls(1, e1)) *
                               cs.area[K1 - 1];
            if (prod > 0.f)
                mark_crossing_parts(t, l, 22, 23, 0);
            else
                mark_crossing_parts(t, l, 21, 24, 0);
            t.state[K1 - 1] += 2;
            t.state[K2 - 1] += 2;
            continue;
        }
        if (std::abs(t.kind(1, e1)) == 10) {
            // The last entry has no successor to write to. Each side's new kind takes its sign
            // from that side's own kind at e1.
            if (e1 + 1 <= t.count) {
                t.kind(1, e1 + 1) = t.kind(1, e1) < 0 ? -20 : 20;
                t.kind(2, e1 + 1) = t.kind(2, e1) < 0 ? -20 : 20;
            }
            t.state[K1 - 1] += 1;
            t.state[K2 - 1] += 1;
            continue;
        }
        // A shared stretch: the closest pair of ends, preferring each side's
        // end that the stretch's sign leads to.
        int ev[2][2], pref[2], ord[2][2];
        for (int s = 1; s <= 2; ++s) {
            ev[s - 1][0] = end_entry(t, s, 1, l);
            ev[s - 1][1] = end_entry(t, s, 2, l);
            pref[s - 1] = t.kind(s, ev[s - 1][0]) > 0 ? 2 : 1;
            int first = pref[s - 1];
            const int digit = s == 1 ? (f / 10) % 10 : (f / 100) % 10;
            // A digit left by the pair ordering overrides the preferred end as the first to try.
            // With f = 21, side 1 starts at end 2, while side 2 has digit 0 and keeps its
            // preference.
            if (f != 1 && (digit == 1 || digit == 2)) first = digit;
            ord[s - 1][0] = first;
            ord[s - 1][1] = 3 - first;
        }
        int b1 = 0, b2 = 0;
        float best = 0.f;
        bool close = false;
        for (int i = 0; i < 2; ++i) {
            for (int k = 0; k < 2; ++k) {
                const int c1 = ord[0][i], c2 = ord[1][k];
                // At least one side must use its preferred end, so the pairing of both other ends
                // is left out even if it is closest.
                if (c1 != pref[0] && c2 != pref[1]) continue;
                if (i == 1 && k == 1 && close) continue;
                const int a = ev[0][c1 - 1], b = ev[1][c2 - 1];
                const float d = sq(t.side[0].x[a - 1] - t.side[1].x[b - 1]) +
                                sq(t.side[0].y[a - 1] - t.side[1].y[b - 1]);
                if (b1 == 0 || d < best) {
                    best = d;
                    b1 = c1;
                    b2 = c2;
                }
                if (d < 1.f) close = true;
                // Distances are squared, so below 1 means less than one unit apart. A first
                // pairing that close wins at once, even if a later one would be closer.
                if (i == 0 && k == 0 && d < 1.f) goto chosen;
            }
        }
    chosen:
        if (b1 != 0) {
            int &k1 = t.kind(1, ev[0][b1 - 1]);
            // Side 2 reads the table with the indices swapped, so the two kinds mirror each other:
            // b1 = 1 and b2 = 2 give 22 on side 1 and 23 on side 2. The signs already in the table
            // are kept.
            const int n1 = kKind[b1 - 1][b2 - 1];
            k1 = k1 < 0 ? -n1 : n1;
            int &k2 = t.kind(2, ev[1][b2 - 1]);
            const int n2 = kKind[b2 - 1][b1 - 1];
            k2 = k2 < 0 ? -n2 : n2;
        }
        t.state[K1 - 1] += 1;
        t.state[K2 - 1] += 1;
    }
}

} // namespace tov
