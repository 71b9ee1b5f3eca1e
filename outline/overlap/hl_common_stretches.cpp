// Merging of the chains of small events along a stretch where two contours
// run together into one shared-stretch event per stretch.
#include "outline/overlap/overlap_engine.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tov {

namespace {

// stretch_relation's body, inlined into the linking loop of
// merge_common_stretches, which asks it for every pair of candidates.
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline void relation_of(const HlEventTables &t, int kb, int ke, int mb, int me, int kseg,
                        float kboff, float keoff, int kbcls, int kecls, int s, int first,
                        int last, int &linked, int &kfirst, int &klast) {
    linked = 0;
    kfirst = 1;
    klast = 0;
    if (mb < kb) {
        if (me >= ke) {
            linked = 1;
            kfirst = 0;
        } else if (me > kb) {
            linked = 1;
            kfirst = 0;
            klast = 1;
        } else {
            const int e = t.order(s, me);
            const int sp = t.seg_point(s, e);
            if (sp >= kseg) {
                if (!(t.offset(s, e) < kboff - 0.1f)) {
                    linked = 1;
                    kfirst = 0;
                    klast = 1;
                }
            } else if (sp == kseg - 1 && t.cls(s, e) >= 21 &&
                       (kbcls == 1 || (me == kb - 1 && kboff <= 0.3f &&
                                       t.seg_point(s, t.order(s, kb)) == kseg))) {
                // m ends at the vertex where k's segment starts, and k begins
                // at that vertex or, next along the contour, a hair past it
                // (a corner just outside the contact band).
                linked = 1;
                kfirst = 0;
                klast = 1;
            } else if (sp == first && kseg == last && kecls == 1 && t.cls(s, t.order(s, mb)) >= 10) {
                linked = 1;
            }
        }
    } else {
        if (me <= ke) {
            linked = 1;
            klast = 1;
        } else if (mb < ke) {
            linked = 1;
        } else {
            const int e = t.order(s, mb);
            const int sp = t.seg_point(s, e);
            if (sp <= kseg) {
                if (!(t.offset(s, e) > keoff + 0.1f)) linked = 1;
            } else if (sp == kseg + 1 && kecls == 1 && t.cls(s, e) >= 11) {
                linked = 1;
            } else if (sp == last && kseg == first && kbcls == 1 && t.cls(s, t.order(s, me)) >= 20) {
                linked = 1;
                kfirst = 0;
                klast = 1;
            }
        }
    }
}

} // namespace

void stretch_relation(const HlEventTables &t, int kb, int ke, int mb, int me, int kseg,
                      float kboff, float keoff, int kbcls, int kecls, int s, int first, int last,
                      int &linked, int &kfirst, int &klast) {
    relation_of(t, kb, ke, mb, me, kseg, kboff, keoff, kbcls, kecls, s, first, last, linked, kfirst,
                klast);
}

void merge_common_stretches(const HlContourSet &cs, HlEventTables &t, int i, int j, int &status) {
    status = 0;
    // Kept from call to call: a merge calls this for every pair of contours
    // that meet.
    static thread_local std::vector<int> cand;
    bool any15 = false;
    if (t.first_pos[i - 1] == 0) return;
    int K = 0;
    // The columns through their storage. Every position of contour i gives
    // one candidate at most.
    const int *const order1 = t.side[0].order.data(), *const kind1 = t.side[0].kind.data(),
                     *const event1 = t.side[0].event.data(),
                     *const contour2 = t.side[1].contour.data();
    const int P1 = t.first_pos[i - 1], P2 = t.last_pos[i - 1];
    if (P2 >= P1 && cand.size() < static_cast<std::size_t>(P2 - P1 + 1))
        cand.resize(static_cast<std::size_t>(P2 - P1 + 1));
    int *const events = cand.data();
    for (int P = P1; P <= P2; ++P) {
        const int e = order1[P - 1];
        const int k = kind1[e - 1];
        if (contour2[e - 1] == j && (k == 10 || k == 15)) {
            events[K++] = event1[e - 1];
            if (k == 15) any15 = true;
        }
    }
    if (!any15) return;
    merge_common_stretches_of(cs, t, i, j, events, K, status);
}

void merge_common_stretches_of(const HlContourSet &cs, HlEventTables &t, int i, int j,
                               const int *cand, int K, int &status) {
    status = 0;
    const int first[2] = {cs.contour_first(i), cs.contour_first(j)};
    const int last[2] = {cs.contour_last(i), cs.contour_last(j)};
    const int cont[2] = {i, j};
    // The absorbed begins and ends and the ends found per group of both
    // sides, the group sizes and the groups' member lists (per group its
    // first member, per candidate the next member of its group, 0 none),
    // and every candidate's group (0 none yet): ten columns of K + 1 in one
    // store kept from call to call, cleared at once.
    static thread_local std::vector<int> columns;
    const std::size_t width = static_cast<std::size_t>(K) + 1;
    if (columns.size() < 10 * width) columns.resize(10 * width);
    std::memset(columns.data(), 0, 10 * width * sizeof(int));
    int *const babs[2] = {columns.data(), columns.data() + width};
    int *const eabs[2] = {columns.data() + 2 * width, columns.data() + 3 * width};
    int *const ends[2] = {columns.data() + 4 * width, columns.data() + 5 * width};
    int *const size = columns.data() + 6 * width;
    int *const first_member = columns.data() + 7 * width;
    int *const next_member = columns.data() + 8 * width;
    int *const group = columns.data() + 9 * width;
    auto G = [&](int k) -> int & { return group[k]; };
    auto EV = [&](int k) { return cand[k - 1]; };
    // The ends of every candidate on both sides: sorted positions, entries
    // and what the linking reads of them. Positions and entries stay until
    // the renumbering at the end; the classes read here are those before the
    // class refinement changes any.
    struct Ends {
        int pb, pe, eb, ee, seg_e, bcls, ecls;
        float off_b, off_e;
    };
    static thread_local std::vector<Ends> cends[2];
    for (int s = 1; s <= 2; ++s) {
        std::vector<Ends> &v = cends[s - 1];
        v.resize(static_cast<std::size_t>(K) + 1);
        // The side's columns through their storage (read only here).
        const HlEventTables::Side &S = t.side[s - 1];
        const int *const pos_begin = S.pos_begin.data(), *const pos_end = S.pos_end.data(),
                         *const order = S.order.data(), *const cls = S.cls.data(),
                         *const seg_point = S.seg_point.data();
        const float *const offset = S.offset.data();
        const unsigned count = static_cast<unsigned>(t.count > 0 ? t.count : 0);
        // An end without a position (no entry) reads as entry 0 with no
        // values; the tables give every event both ends.
        auto entry_at = [&](int P) {
            return static_cast<unsigned>(P - 1) < count ? order[P - 1] : 0;
        };
        for (int k = 1; k <= K; ++k) {
            Ends &d = v[static_cast<std::size_t>(k)];
            d = Ends{};
            const int ev = EV(k);
            d.pb = pos_begin[ev - 1];
            d.pe = pos_end[ev - 1];
            d.eb = entry_at(d.pb);
            d.ee = entry_at(d.pe);
            if (static_cast<unsigned>(d.eb - 1) < count) {
                d.off_b = offset[d.eb - 1];
                d.bcls = cls[d.eb - 1] > 10 ? 1 : 0;
            }
            if (static_cast<unsigned>(d.ee - 1) < count) {
                d.seg_e = seg_point[d.ee - 1];
                d.off_e = offset[d.ee - 1];
                d.ecls = cls[d.ee - 1] > 20 ? 1 : 0;
            }
        }
    }
    auto ends_of = [&](int s, int k) -> const Ends & {
        return cends[s - 1][static_cast<std::size_t>(k)];
    };
    auto begin_e = [&](int s, int k) { return ends_of(s, k).eb; };
    auto end_e = [&](int s, int k) { return ends_of(s, k).ee; };
    auto relate = [&](int s, int k, int m, int &linked, int &kf, int &kl) {
        const Ends &a = ends_of(s, k), &b = ends_of(s, m);
        relation_of(t, a.pb, a.pe, b.pb, b.pe, a.seg_e, a.off_b, a.off_e, a.bcls, a.ecls, s,
                    first[s - 1], last[s - 1], linked, kf, kl);
    };
    auto replace = [&](int from_g, int to_g, int start) {
        for (int x = start; x <= K; ++x)
            if (G(x) == from_g) G(x) = to_g;
    };
    // Linking.
    for (int k = 1; k <= K; ++k) {
        if (G(k) == 0) G(k) = k;
        for (int m = k + 1; m <= K; ++m) {
            int l1, f1, c1, l2, f2, c2;
            relate(1, k, m, l1, f1, c1);
            if (!l1 || !f1) break;
            relate(2, k, m, l2, f2, c2);
            if (!l2) continue;
            if (G(m) == 0) {
                G(m) = G(k);
            } else if (G(m) != G(k)) {
                const int big = std::max(G(m), G(k)), small = std::min(G(m), G(k));
                replace(big, small, big);
            }
            const int kf[2] = {f1, f2}, kl[2] = {c1, c2};
            for (int s = 0; s < 2; ++s) {
                (kf[s] ? babs[s][m] : babs[s][k]) = 1;
                (kl[s] ? eabs[s][m] : eabs[s][k]) = 1;
            }
        }
        // Over the closing point of contour i.
        const int ke1 = end_e(1, k);
        if (t.seg_point(1, ke1) == last[0] && t.cls(1, ke1) > 20) {
            for (int m = 1; m <= k; ++m) {
                const int mb1 = begin_e(1, m);
                if (t.seg_point(1, mb1) != first[0] || t.cls(1, mb1) < 10) break;
                int l2, f2, c2;
                relate(2, k, m, l2, f2, c2);
                if (!l2) continue;
                if (G(k) != G(m)) {
                    if (G(m) > m && G(m) <= G(k))
                        replace(G(k), G(m), 1);
                    else
                        replace(G(m), G(k), 1);
                }
                eabs[0][k] = 1;
                babs[0][m] = 1;
                (f2 ? babs[1][m] : babs[1][k]) = 1;
                (c2 ? eabs[1][m] : eabs[1][k]) = 1;
            }
        }
    }
    for (int k = 1; k <= K; ++k) ++size[G(k)];
    // The members of every group in their order, listed from the last one.
    for (int k = K; k >= 1; --k) {
        const int g = G(k);
        next_member[k] = first_member[g];
        first_member[g] = k;
    }
    auto of_pair = [&](int e) { return t.contour(1, e) == i && t.contour(2, e) == j; };
    // The first candidate of every event (0 none), by a stamp per call.
    static thread_local std::vector<unsigned> stamp;
    static thread_local std::vector<int> cand_at;
    static thread_local unsigned call = 0;
    if (stamp.empty()) {
        stamp.assign(HlEventTables::kMaxEvents + 1, 0);
        cand_at.assign(HlEventTables::kMaxEvents + 1, 0);
    }
    if (++call == 0) {
        std::fill(stamp.begin(), stamp.end(), 0u);
        call = 1;
    }
    for (int x = K; x >= 1; --x) {
        const int ev = EV(x);
        if (ev < 1 || ev > HlEventTables::kMaxEvents) continue;
        stamp[static_cast<std::size_t>(ev)] = call;
        cand_at[static_cast<std::size_t>(ev)] = x;
    }
    auto cand_of = [&](int ev) {
        if (ev >= 1 && ev <= HlEventTables::kMaxEvents)
            return stamp[static_cast<std::size_t>(ev)] == call ? cand_at[static_cast<std::size_t>(ev)] : 0;
        for (int x = 1; x <= K; ++x)
            if (EV(x) == ev) return x;
        return 0;
    };
    // Starts and ends of every group on both sides.
    for (int s = 1; s <= 2; ++s) {
        const int c = cont[s - 1];
        const int fp = t.first_pos[c - 1], lp = t.last_pos[c - 1];
        for (int k = 1; k <= K; ++k) {
            const int g = G(k);
            if (babs[s - 1][k] || size[g] == 1) continue;
            if (ends[s - 1][g] >= 1 || (s == 1 && k != g)) {
                babs[s - 1][k] = 1;
                continue;
            }
            const int P0 = ends_of(s, k).pb;
            const int e0 = t.order(s, P0);
            const int g0 = t.seg_point(s, e0);
            const float o0 = t.offset(s, e0);
            const bool bcls = t.cls(s, e0) > 10;
            int found = 0; // 1 found, -1 not found
            bool over = false;
            int P = P0;
            for (int guard = 0; found == 0 && guard <= lp - fp + 1; ++guard) {
                --P;
                if (P < fp) {
                    if (bcls && g0 == first[s - 1]) over = true;
                    else found = -1;
                    break;
                }
                const int e = t.order(s, P);
                const int sp = t.seg_point(s, e);
                const int ak = std::abs(t.kind(s, e));
                if (sp >= g0) {
                    if ((ak == 15 || ak == 10) && of_pair(e)) {
                        const int n = t.event(s, e);
                        const int x = cand_of(n);
                        if (x == 0 || G(x) == g) {
                            const int pe = t.event_pos(s, 2, n);
                            if (P0 < pe || t.offset(s, t.order(s, pe)) > o0 - 0.1f) found = 1;
                        }
                    }
                    continue;
                }
                if (!bcls) {
                    found = -1;
                } else if (g0 == first[s - 1]) {
                    over = true;
                } else if (sp < g0 - 1) {
                    found = -1;
                } else {
                    if (ak != 11 && ak != 16) continue;
                    if (t.cls(s, e) < 20) {
                        found = -1;
                        break;
                    }
                    if (!of_pair(e)) continue;
                    const int x = cand_of(t.event(s, e));
                    if (x != 0 && G(x) == g) found = 1;
                    else if (x != 0) continue;
                    else over = true;
                }
                if (over) break;
            }
            if (over && found == 0) {
                for (int Q = lp; Q >= fp && found == 0; --Q) {
                    const int e = t.order(s, Q);
                    if (t.seg_point(s, e) < last[s - 1]) {
                        found = -1;
                        break;
                    }
                    const int ak = std::abs(t.kind(s, e));
                    if (ak != 11 && ak != 16) continue;
                    if (t.cls(s, e) < 20) {
                        found = -1;
                        break;
                    }
                    if (!of_pair(e)) continue;
                    const int x = cand_of(t.event(s, e));
                    if (x == 0 || G(x) == g) found = 1;
                }
            }
            if (found == 1) {
                babs[s - 1][k] = 1;
                continue;
            }
            // k's begin starts the group: the member whose end comes last
            // after it (cyclically) keeps its end.
            ++ends[s - 1][g];
            int best = 0, best_key = -1;
            // The side's absorbed ends and its candidates' ends through
            // their storage. Every member whose end is not absorbed yet has
            // it absorbed as soon as a later one beats it, or as it comes if
            // it does not beat the best so far.
            int *const eabs_s = eabs[s - 1];
            const Ends *const ends_s = cends[s - 1].data();
            const int count = t.count;
            for (int x = first_member[g]; x != 0; x = next_member[x]) {
                if (eabs_s[x]) continue;
                const int pe = ends_s[x].pe;
                const int key = pe > P0 ? pe - P0 : pe + (count + 1) - P0 + count;
                if (key > best_key) {
                    if (best != 0) eabs_s[best] = 1;
                    best_key = key;
                    best = x;
                } else {
                    eabs_s[x] = 1;
                }
            }
            if (best != 0) ++ends[s - 1][g];
        }
    }
    // Every group needs one start and one end on both sides.
    for (int g = 1; g <= K; ++g) {
        if (size[g] <= 1) continue;
        if (ends[0][g] == 2 && ends[1][g] == 2) continue;
        if (ends[0][g] > 1 || ends[1][g] > 1) {
            status = 1;
            return;
        }
        // The stretches close into a loop: the contours coincide.
        for (int k = 1; k <= K; ++k) {
            for (int s = 1; s <= 2; ++s) {
                const int eb = begin_e(s, k), ee = end_e(s, k);
                t.kind(s, eb) = 0;
                t.kind(s, ee) = 0;
                if (eb + 1 <= t.count && t.kind(s, eb + 1) == 1) t.kind(s, eb + 1) = 5;
            }
        }
        t.state[j - 1] = t.state[i - 1] = -2;
        if (cs.sense[j - 1] * t.mode_sign[0] * t.mode_sign[1] * cs.sense[i - 1] == 1) {
            t.state[i - 1] = -1;
            t.partner[i - 1] = j;
        }
        return;
    }
    // Class refinement of the surviving begins and ends at the other side's vertices.
    // Whether the contour of each side has its points all finite, as the
    // lengths along it find it (they then stop at the limit they are
    // compared with).
    int finite[2] = {-1, -1};
    for (int k = 1; k <= K; ++k) {
        if (size[k] == 1) continue;
        for (int s = 1; s <= 2; ++s) {
            const int o = 3 - s;
            for (int q = 1; q <= 2; ++q) {
                if ((q == 1 ? babs : eabs)[s - 1][k]) continue;
                const int e = q == 1 ? begin_e(s, k) : end_e(s, k);
                const int c = t.cls(s, e);
                int u = c % 10;
                if (u >= 3) continue;
                // The group's members, their ends' points on the other side
                // and classes through the columns' storage (the loop writes
                // only the class of e, as it leaves).
                const int gk = G(k);
                const int *const seg_o = t.side[o - 1].seg_point.data();
                const int *const cls_s = t.side[s - 1].cls.data();
                const int seg_e = seg_o[e - 1];
                const Ends *const ends_s = cends[s - 1].data();
                for (int x = first_member[gk]; x != 0; x = next_member[x]) {
                    const int e2 = q == 1 ? ends_s[x].eb : ends_s[x].ee;
                    if (seg_o[e2 - 1] == seg_e || cls_s[e2 - 1] % 10 == u) continue;
                    const int pe = q == 1 ? ends_of(s, k).pb : ends_of(s, k).pe;
                    const int pe2 = q == 1 ? ends_of(s, x).pb : ends_of(s, x).pe;
                    int &fc = finite[s - 1];
                    if (q == 1 ? isect_arc_length_reaches(cs, t, s, pe, pe2, 0.05f, fc)
                               : isect_arc_length_reaches(cs, t, s, pe2, pe, 0.05f, fc))
                        continue;
                    const int v = t.seg_point(o, e);
                    const int oc = t.contour(o, e);
                    const int w = v >= cs.contour_last(oc) ? cs.contour_first(oc) : v + 1;
                    const float ex = t.side[s - 1].x[e - 1], ey = t.side[s - 1].y[e - 1];
                    const float d1 = (ex - cs.x[v - 1]) * (ex - cs.x[v - 1]) + (ey - cs.y[v - 1]) * (ey - cs.y[v - 1]);
                    const float d2 = (ex - cs.x[w - 1]) * (ex - cs.x[w - 1]) + (ey - cs.y[w - 1]) * (ey - cs.y[w - 1]);
                    u = d2 <= d1 ? 4 : 3;
                    if (std::min(d1, d2) > 0.04f) u = 0;
                    t.cls(s, e) = (c / 10) * 10 + u;
                    break;
                }
            }
        }
    }
    // Absorbed entries go; surviving ends carry the group's event.
    for (int k = 1; k <= K; ++k) {
        if (size[k] == 1) continue;
        for (int s = 1; s <= 2; ++s) {
            const int eb = begin_e(s, k), ee = end_e(s, k);
            if (eb + 1 <= t.count && t.kind(s, eb + 1) == 1) t.kind(s, eb + 1) = 5;
            if (babs[s - 1][k]) t.kind(s, eb) = 0;
            if (eabs[s - 1][k]) t.kind(s, ee) = 0;
        }
    }
    // The positions and entries taken before renumbering, which rewrites the
    // group events' positions.
    for (int k = 1; k <= K; ++k) {
        const int g = G(k);
        if (size[g] <= 1) continue;
        const int ng = EV(g);
        for (int s = 1; s <= 2; ++s) {
            const Ends &d = ends_of(s, k);
            const int pb = d.pb, pe = d.pe, eb = d.eb, ee = d.ee;
            if (!babs[s - 1][k]) {
                t.kind(s, eb) = 15;
                t.event(s, eb) = ng;
                t.event_pos(s, 1, ng) = pb;
            }
            if (!eabs[s - 1][k]) {
                t.kind(s, ee) = 16;
                t.event(s, ee) = ng;
                t.event_pos(s, 2, ng) = pe;
            }
        }
    }
}

} // namespace tov
