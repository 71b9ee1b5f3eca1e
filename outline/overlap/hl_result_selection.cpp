// Nested runs and the contours that go whole into the result of a
// combination.
#include "outline/overlap/overlap_engine.h"

#include <cstdlib>

namespace tov {

namespace {

// Settles, for a combination of two contour sets, which events of nested runs are hidden and which
// contours are taken whole. Contours, events and run positions are numbered from 1, so array reads
// subtract 1, and 0 stands for no run, parent or container. Both passes walk each side's contours
// against the other side o = 3 - s and share the event tables: the first hides events there, the
// second reads states, kinds and classes and records a partner per contour.
void hide(HlEventTables &t, int n) { mark_crossing_parts(t, n, 7, 8, 1); }

int begin_entry(const HlEventTables &t, int s, int n) { return t.order(s, t.event_pos(s, 1, n)); }

// Set 2 follows set 1 in one numbering: with set_end = {3, 5}, side 1 is 1..3 and side 2 is 4..5.
// An empty side gives a first above its last.
int side_first(const HlContourSet &cs, int s) { return s == 1 ? 1 : cs.set_end[0] + 1; }

} // namespace

void resolve_nested_runs(const HlContourSet &cs, HlEventTables &t, const HlRunList &runs) {
    for (int s = 1; s <= 2; ++s) {
        const int o = 3 - s;
        for (int c = side_first(cs, s); c <= cs.set_end[s - 1]; ++c) {
            const int rf = runs.run_first[c - 1], rl = runs.run_last[c - 1];
            if (rf == 0) continue;
            // A contour with negative state gives up all its events, whether or not the side has
            // nested runs.
            if (t.state[c - 1] < 0) {
                for (int k = rf; k <= rl; ++k) hide(t, std::abs(runs.event(s, k)));
                continue;
            }
            if (runs.nested_runs[s - 1] <= 0) continue;
            int k = rf;
            while (k <= rl) {
                // Pairs start at an event that is not positive; a positive one, or one with no
                // successor in the contour, is stepped over alone. The range test also guards the
                // read of k + 1 below.
                if (runs.event(s, k) > 0 || k + 1 > rl) {
                    ++k;
                    continue;
                }
                const int e1 = std::abs(runs.event(s, k)), e2 = std::abs(runs.event(s, k + 1));
                const int kk = k;
                k += 2;
                // event_state is held per event number, not per side, so an event already at 1 is
                // not weighed again.
                if (t.event_state[e1 - 1] == 1 || t.event_state[e2 - 1] == 1) continue;
                const int b1 = begin_entry(t, s, e1), b2 = begin_entry(t, s, e2);
                const int c1 = t.cls(s, b1), c2 = t.cls(s, b2);
                const int p1 = t.contour(o, b1), p2 = t.contour(o, b2);
                if (p1 == p2) {
                    if (c1 * c2 > 0) continue;
                    // Same partner, classes not of one sign: the gap between the two events
                    // decides. With c1 = 1, g = 1 hides e2, while g = -1 or 0 hides e1.
                    int g = 0;
                    run_gap_side(cs, t, runs, s, kk, g);
                    hide(t, c1 * g > 0 ? e2 : e1);
                    continue;
                }
                int r = 0;
                contour_nesting_relation(cs, p1, p2, r);
                if (r == 0) {
                    if (c1 * c2 > 0) continue;
                    // Unrelated partners: the event hidden is e1 unless its class is negative, so
                    // classes 1 and -1 lose e1, and -1 and 1 lose e2.
                    hide(t, c1 >= 0 ? e1 : e2);
                } else {
                    if (c1 * c2 < 0) continue;
                    // For nested partners the test is reversed: opposite classes both stay. With
                    // both classes 1, r = 1 hides e2 and r = 2 hides e1; with both -1 it is the
                    // other way round.
                    hide(t, ((c1 > 0 && r == 1) || (c1 < 0 && r == 2)) ? e2 : e1);
                }
            }
        }
    }
}

// Appends to result_contours without clearing it, so entries already there count towards the
// limit. Within one call the order is side 1, then side 2, by rising index.
void select_result_contours(const HlContourSet &cs, HlEventTables &t, const HlRunList &runs,
                            std::vector<int> &result_contours, int &status) {
    status = 0;
    const int M = cs.level_modulus < 1 ? 1 : cs.level_modulus;
    for (int s = 1; s <= 2; ++s) {
        const int o = 3 - s;
        const int of = side_first(cs, o), ol = cs.set_end[o - 1];
        for (int c = side_first(cs, s); c <= cs.set_end[s - 1]; ++c) {
            bool listed = false;
            const int state = t.state[c - 1];
            const int rf = runs.run_first[c - 1], rl = runs.run_last[c - 1];
            // With no contours on the other side there is nothing to compare, and the side's mode
            // sign alone decides.
            if (ol < of) {
                listed = t.mode_sign[s - 1] == 1;
            } else if (state == -1) {
                listed = true;
            } else if (state != 0) {
                listed = false;
            } else if (rf != 0 && t.count > 0) {
                bool decided = false;
                // The first event of kind 15 or -15 settles the contour and overrides the nesting
                // test below: 15 leaves it out, -15 lists it.
                for (int k = rf; k <= rl && !decided; ++k) {
                    const int b = begin_entry(t, s, std::abs(runs.event(s, k)));
                    if (t.kind(s, b) == 15) {
                        decided = true;
                    } else if (t.kind(s, b) == -15) {
                        const int p = t.contour(o, b);
                        t.partner[c - 1] = t.cls(s, b) < 1 ? p : cs.parent[p - 1];
                        listed = decided = true;
                    }
                }
                if (!decided) {
                    int outer = 0, outer_v = 0, inner = 0, inner_v = 0;
                    for (int k = rf; k <= rl; ++k) {
                        const int b = begin_entry(t, s, std::abs(runs.event(s, k)));
                        const int p = t.contour(o, b);
                        int v = t.kind(s, b);
                        bool is_outer = t.cls(s, b) >= 1;
                        bool last = false;
                        // Only the first group of events is read: it ends at the contour's last
                        // event, before one that opens, or at a pair with the same partner.
                        if (k + 1 > rl || runs.opens(s, k + 1) == 1) {
                            last = true;
                        } else {
                            const int bn = begin_entry(t, s, std::abs(runs.event(s, k + 1)));
                            if (t.contour(o, bn) == p) {
                                int g = 0;
                                run_gap_side(cs, t, runs, s, k, g);
                                // The gap side replaces the event's own kind and class here. With
                                // mode sign 1 and sense 1, g = 1 gives v = -1 on the outer side,
                                // and g = -1 gives v = 1 on the inner side.
                                v = t.mode_sign[s - 1] * (-g) * cs.sense[p - 1];
                                is_outer = g >= 0;
                                last = true;
                            }
                        }
                        int r = 0;
                        if (is_outer) {
                            if (outer != 0) contour_nesting_relation(cs, p, outer, r);
                            if (outer == 0 || r == 1) {
                                outer = p;
                                outer_v = v;
                            }
                        } else {
                            if (inner != 0) contour_nesting_relation(cs, p, inner, r);
                            if (inner == 0 || r == 2) {
                                inner = p;
                                inner_v = v;
                            }
                        }
                        if (last) break;
                    }
                    // An inner candidate takes precedence: if its value is 1 or more, the contour
                    // is left out even where the outer one would have listed it.
                    if (inner == 0) {
                        if (outer != 0 && outer_v < 1) {
                            t.partner[c - 1] = cs.parent[outer - 1];
                            listed = true;
                        }
                    } else if (inner_v < 1) {
                        t.partner[c - 1] = inner;
                        listed = true;
                    }
                }
            } else {
                // No meetings: the innermost contour of the other side that holds it.
                int container = 0;
                const HlContourSet::Box &b = cs.box[c - 1];
                const HlContourSet::Box &ob = cs.set_box[o - 1];
                if (ob.xmin <= b.xmin && ob.ymin <= b.ymin && b.xmax <= ob.xmax &&
                    b.ymax <= ob.ymax) {
                    // Shrinking the box by a unit on each side lets a container's box fall short
                    // by up to a unit: for xmin = 10, a container starting at 11 still passes. The
                    // set box test above has no such slack.
                    const float xmin = b.xmin + 1.f, xmax = b.xmax - 1.f;
                    const float ymin = b.ymin + 1.f, ymax = b.ymax - 1.f;
                    const int lp = cs.contour_last(c);
                    const float tx = cs.x[lp - 1], ty = cs.y[lp - 1];
                    // Each pass goes one level down, trying only children of the container found
                    // so far, from parent 0. The bound is the other side's contour count, so the
                    // descent ends even if the parent links do not.
                    for (int depth = 0; depth <= ol - of; ++depth) {
                        int found = 0;
                        for (int j = of; j <= ol; ++j) {
                            if (cs.parent[j - 1] != container) continue;
                            const HlContourSet::Box &jb = cs.box[j - 1];
                            if (!(jb.xmin <= xmin && jb.ymin <= ymin && xmax <= jb.xmax &&
                                  ymax <= jb.ymax))
                                continue;
                            int loc = 1;
                            locate_point_in_contour(cs, tx, ty, j, loc);
                            if (loc != 1) {
                                found = j;
                                break;
                            }
                        }
                        if (found == 0) break;
                        container = found;
                    }
                }
                // Written even when the contour is then left out, unlike in the branches above.
                t.partner[c - 1] = container;
                int sign = 1;
                if (container != 0) {
                    if (cs.sense[container - 1] == 1) sign = -1;
                    const bool same = cs.sense[container - 1] == cs.sense[c - 1];
                    const int lc = cs.level[container - 1], lo = cs.level[c - 1];
                    const int mode = t.mode_sign[0] == 1 && t.mode_sign[1] == -1   ? 1
                                     : t.mode_sign[0] == -1 && t.mode_sign[1] == 1 ? 2
                                                                                   : 0;
                    if (mode == 1 || mode == 2) {
                        // With M = 3, levels 1 and 2 and equal senses, 1 + 2 < 4 flips the sign;
                        // levels 2 and 2 do not. When the mode signs are not opposite, the two
                        // level tests swap between equal and different senses.
                        if (same && lc + lo < M + 1) sign = -sign;
                        if (!same && lc < lo) sign = -sign;
                    } else {
                        if (same && lc < lo) sign = -sign;
                        if (!same && lc + lo < M + 1) sign = -sign;
                    }
                }
                sign *= t.mode_sign[s - 1];
                listed = sign != -1;
            }
            if (!listed) continue;
            // At the limit the contours already listed stay in the vector, so a caller must read
            // status before using it.
            if (static_cast<int>(result_contours.size()) >= HlTraceResult::kMaxContours) {
                status = 1;
                return;
            }
            result_contours.push_back(c);
        }
    }
}

} // namespace tov
