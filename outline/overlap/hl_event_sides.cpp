// Order of the events along each side's contours, the side on which each
// contour continues at an event, the flags of shared lines, and the tracing
// of the result contours through the chosen events.
#include "outline/overlap/hl_linking_internal.h"
#include "outline/overlap/overlap_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tov {

namespace {

// Whether kind k (of either sign) is a second end, 11 or 16: one test of
// the magnitude's offset from 11 against the bits of 0 and 5.
bool second_end(int k) {
    const unsigned u = static_cast<unsigned>(std::abs(k)) - 11u;
    return u <= 5u && ((0x21u >> u) & 1u) != 0;
}

// Two clean crossings (begin 10, one crossing entry 1, end 11) whose contact
// bands overlap along a contour, as where a sliver narrower than the band
// crosses it: both crossings are real, but their entries interleave and would
// read as one stretch covered twice. Each cluster of such crossings is laid
// out one crossing after the other, in the order of their crossing points,
// on the positions the cluster holds. Clusters that hold any other entry are
// left as they are. Returns whether some cluster was laid out anew.
bool separate_close_crossings(const HlEventTables &t, int s, int *ord, int n,
                              const std::vector<int> &starts) {
    if (n < 6) return false;
    static thread_local std::vector<int> at, groups, group_first;
    // Where the order holds every entry (each is placed once at most), the
    // loop below writes every place of at that is read.
    if (n == t.count) {
        if (at.size() < static_cast<std::size_t>(t.count) + 1)
            at.resize(static_cast<std::size_t>(t.count) + 1);
    } else {
        at.assign(static_cast<std::size_t>(t.count) + 1, -1);
    }
    const unsigned count = static_cast<unsigned>(t.count > 0 ? t.count : 0);
    for (int i = 0; i < n; ++i) {
        const int e = ord[static_cast<std::size_t>(i)];
        if (static_cast<unsigned>(e) - 1u < count) at[static_cast<std::size_t>(e)] = i;
    }
    // Whether the stored group from entry f on is a clean crossing.
    auto clean_at = [&](int f) {
        return f + 2 <= t.count && std::abs(t.kind(s, f)) == 10 &&
               std::abs(t.kind(s, f + 1)) == 1 && std::abs(t.kind(s, f + 2)) == 11 &&
               t.contour(s, f) == t.contour(s, f + 2) && t.contour(s, f) == t.contour(s, f + 1);
    };
    // A clean crossing whose three entries hold three neighbouring positions
    // forms a cluster of its own, which stays as it is: where every clean
    // crossing does, nothing moves.
    bool spread = false;
    for (std::size_t g = 0; g < starts.size() && !spread; ++g) {
        const int f = starts[g];
        if (!clean_at(f)) continue;
        const int p0 = at[static_cast<std::size_t>(f)], p1 = at[static_cast<std::size_t>(f + 1)],
                  p2 = at[static_cast<std::size_t>(f + 2)];
        spread = p0 < 0 || p1 < 0 || p2 < 0 ||
                 std::max(p0, std::max(p1, p2)) - std::min(p0, std::min(p1, p2)) != 2;
    }
    if (!spread) return false;
    // The stored group of every entry: its first end (negated where the
    // group is no clean crossing), then inner entries and second end.
    group_first.resize(static_cast<std::size_t>(t.count) + 1);
    for (std::size_t g = 0; g < starts.size(); ++g) {
        const int f = starts[g];
        const int l = g + 1 < starts.size() ? starts[g + 1] - 1 : t.count;
        const int v = clean_at(f) ? f : -f;
        for (int e = f; e <= l; ++e) group_first[static_cast<std::size_t>(e)] = v;
    }
    // The stored group of an entry: its first end, inner entries, second end.
    auto clean_group = [&](int e, int &first) {
        first = e;
        if (e < 1 || e > t.count) return false;
        const int g = group_first[static_cast<std::size_t>(e)];
        first = g < 0 ? -g : g;
        return g > 0;
    };
    bool laid_out = false;
    int i = 0;
    while (i < n) {
        // Grow a cluster from position i while its groups' spans overlap.
        int first = 0;
        const int e0 = ord[static_cast<std::size_t>(i)];
        if (!clean_group(e0, first)) {
            ++i;
            continue;
        }
        int hi = i, j = i;
        bool clean = true;
        groups.clear();
        while (j <= hi && j < n) {
            const int e = ord[static_cast<std::size_t>(j)];
            int f = 0;
            if (!clean_group(e, f)) {
                clean = false;
                break;
            }
            if (std::find(groups.begin(), groups.end(), f) == groups.end()) {
                groups.push_back(f);
                for (int k = 0; k < 3; ++k) {
                    const int p = at[static_cast<std::size_t>(f + k)];
                    if (p < i) clean = false;
                    hi = std::max(hi, p);
                }
                if (!clean) break;
            }
            ++j;
        }
        if (!clean || groups.size() < 2) {
            i = std::max(i + 1, j);
            continue;
        }
        // hi is the last position of the cluster: every position from i to
        // hi belongs to one of its groups.
        std::sort(groups.begin(), groups.end(), [&](int a, int b) {
            return at[static_cast<std::size_t>(a + 1)] < at[static_cast<std::size_t>(b + 1)];
        });
        int P = i;
        for (int f : groups) {
            int e3[3] = {f, f + 1, f + 2};
            std::sort(e3, e3 + 3, [&](int a, int b) {
                return at[static_cast<std::size_t>(a)] < at[static_cast<std::size_t>(b)];
            });
            for (int e : e3) ord[static_cast<std::size_t>(P++)] = e;
        }
        laid_out = true;
        i = hi + 1;
    }
    return laid_out;
}

} // namespace

void event_group_starts(const HlEventTables &t, int s, std::vector<int> &starts,
                        std::vector<unsigned char> *second_ends) {
    starts.clear();
    const int n = t.count;
    if (n < 1) return;
    const int *const kind = t.side[s - 1].kind.data();
    unsigned char *flags = nullptr;
    if (second_ends != nullptr) {
        if (second_ends->size() < static_cast<std::size_t>(n))
            second_ends->resize(static_cast<std::size_t>(n));
        flags = second_ends->data();
    }
    // A group ends at its second end (the last group at the last entry), so
    // groups start at the first entry and after every second end but the
    // last entry: one pass over the kinds, four at a time where the vector
    // unit allows (the test of second_end: a kind of 11, -11, 16 or -16).
    if (starts.size() < static_cast<std::size_t>(n)) starts.resize(static_cast<std::size_t>(n));
    int *const first = starts.data();
    int count = 0;
    first[count++] = 1;
    int e = 1;
#if defined(__SSE2__)
    const __m128i k11 = _mm_set1_epi32(11), k16 = _mm_set1_epi32(16);
    const __m128i m11 = _mm_set1_epi32(-11), m16 = _mm_set1_epi32(-16);
    for (; e + 3 <= n; e += 4) {
        const __m128i k = _mm_loadu_si128(reinterpret_cast<const __m128i *>(kind + e - 1));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi32(k, k11), _mm_cmpeq_epi32(k, m11)),
                                         _mm_or_si128(_mm_cmpeq_epi32(k, k16), _mm_cmpeq_epi32(k, m16)));
        if (flags != nullptr) {
            // The four lanes' 0 or 1 as four bytes.
            const __m128i ones = _mm_and_si128(hit, _mm_set1_epi32(1));
            const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(ones, ones), ones);
            const int four = _mm_cvtsi128_si32(bytes);
            std::memcpy(flags + e - 1, &four, sizeof four);
        }
        for (unsigned lanes = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(hit)));
             lanes != 0; lanes &= lanes - 1) {
            const int g = e + __builtin_ctz(lanes);
            if (g < n) first[count++] = g + 1;
        }
    }
#endif
    for (; e <= n; ++e) {
        const bool end = second_end(kind[e - 1]);
        if (flags != nullptr) flags[e - 1] = end ? 1 : 0;
        if (end && e < n) first[count++] = e + 1;
    }
    starts.resize(static_cast<std::size_t>(count));
}

void order_events_along_outline(HlEventTables &t, int s) {
    static thread_local std::vector<int> starts; // kept from call to call
    event_group_starts(t, s, starts);
    order_events_by_groups(t, s, starts);
}

void order_events_by_groups(HlEventTables &t, int s, const std::vector<int> &starts) {
    bool in_order = false;
    hl_order_events_by_groups(t, s, starts, in_order);
}

void hl_order_events_by_groups(HlEventTables &t, int s, const std::vector<int> &starts,
                               bool &in_order) {
    const int n = t.count;
    // The order is built in place in the side's order column (the close
    // crossings are separated from the entries' kinds and contours alone).
    // The first m entries of ord are the order so far (at most n: every
    // entry is placed once at most).
    HlEventTables::Side &S = t.side[s - 1];
    if (S.order.size() < static_cast<std::size_t>(n)) S.order.resize(static_cast<std::size_t>(n));
    int *ord = S.order.data();
    int m = 0;
    const int *seg_point = S.seg_point.data();
    const float *offset = S.offset.data();
    auto key_less = [&](int a, int b) {
        const int sa = seg_point[a - 1], sb = seg_point[b - 1];
        return sa < sb || (sa == sb && offset[a - 1] < offset[b - 1]);
    };
    // Puts value at position at, the entries from there one further on.
    auto insert_at = [&](int at, int value) {
        for (int k = m; k > at; --k) ord[k] = ord[k - 1];
        ord[at] = value;
        ++m;
    };
    // The groups read through their storage (the moves below would have
    // the list's bounds read again at every group).
    const int *const group_first = starts.data();
    const int groups = static_cast<int>(starts.size());
    // Whether no entry of the order so far lies before the one at the
    // position before it (key_less of the two the other way round). The
    // searches below put an entry after one that lies before it and before
    // one that does not: only the neighbours they do not settle are
    // compared here.
    bool ordered = true;
    bool first_group = true;
    for (int g = 0; g < groups; ++g) {
        const int F = group_first[g], L = g + 1 < groups ? group_first[g + 1] - 1 : n;
        if (first_group) {
            for (int i = F; i <= L; ++i) ord[m++] = i;
            if (L - F + 1 > 3 && offset[F + 1] < offset[F]) std::swap(ord[1], ord[2]);
            for (int i = 1; i < m; ++i) ordered &= !key_less(ord[i], ord[i - 1]);
            first_group = false;
        } else {
            // F after the last event of smaller key.
            int fpos = 0;
            for (int i = m - 1; i >= 0; --i)
                if (key_less(ord[i], F)) {
                    fpos = i + 1;
                    break;
                }
            if (L == F) {
                // F follows the entry before it (it lies before F) and comes
                // before the one after it (which does not lie before F).
                insert_at(fpos, F);
            } else {
                // L before the first later event beyond its segment or
                // position, looked for in the order with F in place at fpos
                // (the entries from fpos on one further on): j is where that
                // event stands now.
                int j = m;
                for (int i = fpos; i < m; ++i) {
                    const int x = ord[i];
                    if (seg_point[x - 1] > seg_point[L - 1] || offset[x - 1] > offset[L - 1]) {
                        j = i;
                        break;
                    }
                }
                // L follows the last entry the search passed (none of them
                // lies beyond it), or F where it passed none. The entry the
                // search stopped at lies beyond L's segment or offset: it
                // lies before L only where its segment is an earlier one.
                if (j == fpos) ordered &= !key_less(L, F);
                if (j < m) ordered &= !(seg_point[ord[j] - 1] < seg_point[L - 1]);
                // At most two inner events, the smaller position first.
                int inner[2];
                int inner_count = 0;
                for (int i = F + 1; i < L && inner_count < 2; ++i) inner[inner_count++] = i;
                if (inner_count == 2 && offset[inner[1] - 1] < offset[inner[0] - 1])
                    std::swap(inner[0], inner[1]);
                // The entries from j on go once to where the group leaves
                // them; F, the entries between and L take their places, and
                // the inner events are put in among them as before.
                const int added = 2 + inner_count;
                if (m > j)
                    std::memmove(ord + j + added, ord + j,
                                 static_cast<std::size_t>(m - j) * sizeof(int));
                // Mostly one or two entries stand between F and L: those are
                // moved by hand (the last one first), more by memmove.
                const int between = j - fpos;
                if (between > 2) {
                    std::memmove(ord + fpos + 1, ord + fpos,
                                 static_cast<std::size_t>(between) * sizeof(int));
                } else {
                    if (between == 2) ord[fpos + 2] = ord[fpos + 1];
                    if (between >= 1) ord[fpos + 1] = ord[fpos];
                }
                ord[fpos] = F;
                int lpos = j + 1;
                ord[lpos] = L;
                for (int q = 0; q < inner_count; ++q) {
                    const int in = inner[q];
                    int at = lpos;
                    for (int i = fpos + 1; i < lpos; ++i)
                        if (offset[ord[i] - 1] > offset[in - 1]) {
                            at = i;
                            break;
                        }
                    for (int k = lpos + 1; k > at; --k) ord[k] = ord[k - 1];
                    ord[at] = in;
                    // Placed by its offset alone: both its neighbours are
                    // compared.
                    ordered &= !key_less(in, ord[at - 1]) && !key_less(ord[at + 1], in);
                    ++lpos;
                }
                m += added;
            }
        }
    }
    const bool laid_out = separate_close_crossings(t, s, ord, m, starts);
    // Positions beyond m hold no entry placed here.
    in_order = ordered && !laid_out && m == n;
}

namespace {

float cross(float ax, float ay, float bx, float by) { return ax * by - ay * bx; }

// Side of the event point E against contour c at its point P, from the
// directions into and out of P; 0 when the contour runs on almost straight.
int tangent_side(const HlContourSet &cs, int c, int P, float ex, float ey) {
    float dx[2], dy[2];
    int st = 0;
    hl_point_directions(cs, c, P, dx, dy, st);
    if (st != 0) return cs.area[c - 1] < 0.f ? -1 : 1;
    // The contour runs on almost straight: left to the shared-stretch step.
    const float dt = dx[0] * dx[1] + dy[0] * dy[1];
    // The leg back to the previous point and the leg on to the next one:
    // their cross products with the event's offset place it inside the
    // corner's wedge or outside it.
    float bx = -dx[0], by = -dy[0], ox = dx[1], oy = dy[1];
    float cr = cross(bx, by, ox, oy);
    if (dt >= 0.f && std::fabs(cr) <= 0.1f) return 0;
    // A tip that turns back within a hair, whose two sides' arcs cross
    // between it and the points before and after it (a thin lens put on
    // whole units, its sides a hundredth of a unit apart tens of units from
    // its tip): its tangents make a wedge that turns the other way round
    // than the contour does there, and a point beyond the tip would read as
    // inside. The chords to those points, turning more, give the wedge then.
    if (dt < 0.f) {
        const int f = cs.contour_first(c), l = cs.contour_last(c);
        const float px = cs.x[P - 1], py = cs.y[P - 1];
        // The nearest point away from P one way round (0 when none is).
        auto away = [&](int step) {
            int q = P;
            for (int k = f; k <= l; ++k) {
                q = q + step < f ? l : (q + step > l ? f : q + step);
                if (q == P) return 0;
                const float vx = cs.x[q - 1] - px, vy = cs.y[q - 1] - py;
                if (vx * vx + vy * vy >= 0.0025f) return q;
            }
            return 0;
        };
        const int qb = away(-1), qn = away(1);
        if (qb != 0 && qn != 0 && qb != qn) {
            float ux = cs.x[qb - 1] - px, uy = cs.y[qb - 1] - py;
            float wx = cs.x[qn - 1] - px, wy = cs.y[qn - 1] - py;
            const float lu = std::sqrt(ux * ux + uy * uy), lw = std::sqrt(wx * wx + wy * wy);
            ux /= lu;
            uy /= lu;
            wx /= lw;
            wy /= lw;
            const float chord = cross(ux, uy, wx, wy);
            if (ux * wx + uy * wy > 0.f && chord * cr < 0.f &&
                std::fabs(chord) > std::fabs(cr)) {
                bx = ux;
                by = uy;
                ox = wx;
                oy = wy;
                cr = chord;
            }
        }
    }
    const float ddx = ex - cs.x[P - 1], ddy = ey - cs.y[P - 1];
    const float c1 = cross(bx, by, ddx, ddy), c2 = cross(ox, oy, ddx, ddy);
    if (cr > 0.f) return (c1 > 0.f && c2 < 0.f) ? 1 : -1;
    return (c1 < 0.f && c2 > 0.f) ? -1 : 1;
}

} // namespace

void classify_event_sides(const HlContourSet &cs, HlEventTables &t) {
    for (int s = 1; s <= 2; ++s) {
        const int o = 3 - s;
        const int ds = t.mode_sign[s - 1];
        // The side's columns through their storage: most entries are
        // passed over by their kind (the loop writes only the kind and class
        // of the entry it classifies).
        const HlEventTables::Side &S = t.side[s - 1], &O = t.side[o - 1];
        const int *const kinds = S.kind.data(), *const classes = S.cls.data();
        const int *const other_contour = O.contour.data(), *const other_seg = O.seg_point.data();
        const float *const sx = S.x.data(), *const sy = S.y.data();
        for (int i = 1; i <= t.count; ++i) {
            const int kind = kinds[i - 1];
            // Only the kinds 10, 11, 15 and 16 (the bits 0, 1, 5 and 6 of
            // the offset from 10).
            const unsigned from10 = static_cast<unsigned>(kind) - 10u;
            if (from10 > 6u || ((0x63u >> from10) & 1u) == 0) continue;
            const int c = other_contour[i - 1], seg = other_seg[i - 1];
            const float ex = sx[i - 1], ey = sy[i - 1];
            const int code = classes[i - 1], tens = code / 10, u = code % 10;
            const int next = seg >= cs.contour_last(c) ? cs.contour_first(c) : seg + 1;
            int side = 0;
            bool decided = true;
            if (code == 1) {
                side = -1;
            } else if (code == 2) {
                side = 1;
            } else if (u == 0) {
                continue;
            } else {
                int at = 0; // tangent test point, 0 none
                if (u == 3) {
                    at = seg;
                } else if (u == 4) {
                    at = next;
                } else {
                    const float ax = cs.x[seg - 1], ay = cs.y[seg - 1];
                    const float bx = cs.x[next - 1], by = cs.y[next - 1];
                    const float lx = bx - ax, ly = by - ay;
                    const int sk = hl_kind_unit(cs.kind[seg - 1]);
                    if (lx * lx + ly * ly < 0.0001f) {
                        at = seg;
                    } else if (sk == 1 && cs.r[seg - 1] != 0.f) {
                        const float r = std::fabs(cs.r[seg - 1]);
                        const float g = cs.r[seg - 1] > 0.f ? 1.f : -1.f;
                        const float mx = cs.cx[seg - 1], my = cs.cy[seg - 1];
                        const float vx = ex - mx, vy = ey - my;
                        float q = vy * (bx - mx) / r - vx * (by - my) / r;
                        if (q * g > -0.05f) {
                            at = next;
                        } else {
                            q = vy * (ax - mx) / r - vx * (ay - my) / r;
                            if (g * q < 0.05f)
                                at = seg;
                            else
                                side = g * (vx * vx + vy * vy - r * r) < 0.f ? -1 : 1;
                        }
                    } else {
                        const float len = std::sqrt(lx * lx + ly * ly);
                        const float wx = lx / len, wy = ly / len;
                        if (wx * (bx - ex) + wy * (by - ey) < 0.05f)
                            at = next;
                        else if (wx * (ex - ax) + wy * (ey - ay) < 0.05f)
                            at = seg;
                        else
                            side = wx * (ey - ay) - wy * (ex - ax) > 0.f ? -1 : 1;
                    }
                }
                if (at != 0) {
                    side = tangent_side(cs, c, at, ex, ey);
                    if (side == 0) {
                        t.cls(s, i) = tens * 10;
                        decided = false;
                    }
                }
            }
            if (!decided) continue;
            if (cs.area[c - 1] < 0.f) side = -side;
            const int mag = tens == 0 ? 3 : tens;
            t.cls(s, i) = side < 0 ? -mag : mag;
            const int v = cs.sense[c - 1] * side * ds;
            if ((kind == 10 || kind == 15) && v > 0) t.kind(s, i) = -kind;
            if ((kind == 11 || kind == 16) && v < 0) t.kind(s, i) = -kind;
        }
    }
}

void flag_shared_lines(const HlEventTables &t, std::vector<int> &flags) {
    flags.assign(static_cast<std::size_t>(t.event_count), 0);
    for (int l = 1; l <= t.event_count; ++l) {
        // The end is read only for an event whose begin holds it (events
        // the stretch merging absorbed have none; every test only reads).
        const int pf = t.event_pos(1, 1, l);
        if (pf < 1 || pf > t.count) continue;
        const int f = t.order(1, pf);
        const int kf = std::abs(t.kind(1, f));
        if ((kf != 10 && kf != 15) || t.event(1, f) != l) continue;
        const int pg = t.event_pos(1, 2, l);
        if (pg < 1 || pg > t.count) continue;
        const int g = t.order(1, pg);
        if (t.kind(1, f) * t.kind(1, g) >= 0) {
            flags[static_cast<std::size_t>(l - 1)] = 1;
        } else if (t.kind(1, f) < 0) {
            const int p2 = t.event_pos(2, 1, l);
            if (p2 >= 1 && p2 <= t.count && t.kind(2, t.order(2, p2)) < 1)
                flags[static_cast<std::size_t>(l - 1)] = 2;
        }
    }
}

void reorder_line_pair(HlEventTables &t, const HlRunList &runs, int s, int j, int choice) {
    struct Item {
        int line, end, pos, entry;
    };
    std::vector<Item> items;
    const int a = choice == 2 ? j + 1 : j, b = choice == 2 ? j : j + 1;
    for (int piece : {a, b}) {
        const int l = std::abs(runs.event(s, piece));
        const int p1 = t.event_pos(s, 1, l);
        const int e1 = t.order(s, p1);
        items.push_back({l, 1, p1, e1});
        if (std::abs(t.kind(s, e1)) == 10 && l + 1 <= t.event_count) {
            const int pc = t.event_pos(s, 1, l + 1);
            items.push_back({l + 1, 1, pc, e1 + 1});
        }
        const int p2 = t.event_pos(s, 2, l);
        items.push_back({l, 2, p2, t.order(s, p2)});
    }
    const int S = t.event_pos(s, 1, std::abs(runs.event(s, j)));
    std::vector<int> pos;
    for (const Item &it : items) pos.push_back(it.pos);
    std::sort(pos.begin(), pos.end(), [S](int x, int y) {
        const bool ax = x >= S, ay = y >= S;
        if (ax != ay) return ax;
        return x < y;
    });
    for (std::size_t k = 0; k < items.size(); ++k) {
        t.order(s, pos[k]) = items[k].entry;
        t.event_pos(s, items[k].end, items[k].line) = pos[k];
    }
}

namespace {

// End of the line on the other side that a chosen kind leads to.
int kind_end(int mag) { return (mag == 22 || mag == 24) ? 2 : 1; }

void mark_traced(int &k) { k = k < 0 ? k - 10 : k + 10; }

} // namespace

void trace_result_contours(HlEventTables &t, HlTraceResult &res, int &status) {
    status = 0;
    res.events.clear();
    res.contour_end.clear();
    int scan = 1;
    // Each entry is traced at most once, so every walk step is bounded.
    const long budget = 4L * t.count * t.count + 16;
    long steps = 0;
    for (;;) {
        int P = 0;
        const int *const order1 = t.side[0].order.data(), *const kind1 = t.side[0].kind.data();
        for (int q = scan; q <= t.count; ++q) {
            const int m = std::abs(kind1[order1[q - 1] - 1]);
            if (m >= 20 && m <= 24) {
                P = q;
                break;
            }
        }
        if (P == 0) return;
        int s = 1, pos = P;
        for (;;) {
            const int e = t.order(s, pos);
            if (static_cast<int>(res.events.size()) >= HlTraceResult::kMaxEvents) {
                status = 1;
                return;
            }
            res.events.push_back(e);
            const int mag = std::abs(t.kind(s, e));
            mark_traced(t.kind(s, e));
            const int o = 3 - s;
            const int line = t.event(s, e);
            const int p2 = t.event_pos(o, kind_end(mag), line);
            if (p2 < 1 || p2 > t.count) {
                status = 1;
                return;
            }
            const int e2 = t.order(o, p2);
            mark_traced(t.kind(o, e2));
            const int c = t.contour(o, e2);
            const int fp = t.first_pos[c - 1], lp = t.last_pos[c - 1];
            if (fp < 1 || p2 < fp || p2 > lp) {
                status = 1;
                return;
            }
            const int dir = t.kind(o, e2) > 0 ? 1 : -1;
            s = o;
            pos = p2;
            bool found = false;
            for (int i = 0; i < lp - fp + 1; ++i) {
                if (++steps > budget) {
                    status = 1;
                    return;
                }
                pos += dir;
                if (pos > lp) pos = fp;
                if (pos < fp) pos = lp;
                if (s == 1 && pos == P) {
                    if (static_cast<int>(res.contour_end.size()) >= HlTraceResult::kMaxContours) {
                        status = 1;
                        return;
                    }
                    res.contour_end.push_back(static_cast<int>(res.events.size()));
                    found = true;
                    break;
                }
                const int m = std::abs(t.kind(s, t.order(s, pos)));
                if (m >= 25) {
                    status = 1;
                    return;
                }
                if (m >= 20) {
                    found = true;
                    break;
                }
            }
            if (!found) {
                status = 1;
                return;
            }
            if (s == 1 && pos == P) break;
        }
        scan = P + 1;
    }
}

} // namespace tov
