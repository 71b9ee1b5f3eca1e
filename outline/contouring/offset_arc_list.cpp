// The offset arc list: an offset contour as straight segments and circular arcs, its crossings
// and the cutting of its loops into contours of their own.
#include "outline/contouring/contouring.h"
#include "outline/contouring/offset_arc_entries.h"

#include "outline/geometry/geometry.h"

#include <cmath>
#include <vector>

using offset_arcs::entry_at;
using offset_arcs::entry_kind;
using offset_arcs::Entry;
using offset_arcs::is_arc;
using offset_arcs::lenses_meet;

namespace {

// Appends one entry; false (nothing written) when the count would reach the capacity.
bool append_entry(OffsetArcList* l, int16_t code, float x, float y, float vx, float vy, float r)
{
    // One slot stays free: with capacity 3 two entries fit and a third is refused.
    // cut_arc_list_loop keeps the same bound.
    if (l->count + 1 >= l->capacity)
        return false;
    const int k = l->count++;
    l->code[k] = code;
    l->x[k] = x;
    l->y[k] = y;
    l->vx[k] = vx;
    l->vy[k] = vy;
    l->r[k] = r;
    return true;
}

float angle_at(float cx, float cy, float px, float py)
{
    float len, ux, uy;
    unit_vector(cx, cy, px, py, &len, &ux, &uy);
    return norm_angle(static_cast<float>(std::atan2(static_cast<double>(uy), ux)));
}

// Whether the point p lies more than about 5 degrees from X on the circle around c.
bool far_from(float cx, float cy, float px, float py, float xx, float xy)
{
    float l1, u1x, u1y, l2, u2x, u2y;
    unit_vector(cx, cy, px, py, &l1, &u1x, &u1y);
    unit_vector(cx, cy, xx, xy, &l2, &u2x, &u2y);
    // Both vectors have unit length, so their dot product is the cosine of the angle between them,
    // and cos 5° is about 0.9962.
    return u1x * u2x + u1y * u2y < 0.9962f;
}

// The point of the circle (c, r) at angle a.
Entry arc_point(int16_t code, float cx, float cy, float r, float a)
{
    const double ad = a;
    // The centre travels with the point, so that the entry's vector can be set later, once the
    // entry before it is known.
    return Entry{code, cx + r * static_cast<float>(std::cos(ad)),
                 cy + r * static_cast<float>(std::sin(ad)), cx, cy, r};
}

} // namespace

bool lenses_may_meet(float ax, float ay, float bx, float by, float cx, float cy, float dx,
                     float dy)
{
    return lenses_meet(ax, ay, bx, by, cx, cy, dx, dy);
}

// Empties the list and sets its bound. A negative capacity counts as 0, and the storage only
// grows, so the arrays may be longer than the capacity; the capacity, not their size, limits the
// entries.
void offset_arc_list_init(OffsetArcList* list, int capacity)
{
    if (capacity < 0)
        capacity = 0;
    list->capacity = capacity;
    list->count = 0;
    // Entries past the count are never read: a list used again keeps its storage as it is.
    const size_t room = static_cast<size_t>(capacity);
    // The six arrays are resized together, so the size of one stands for all of them.
    if (list->code.size() < room) {
        list->code.resize(room);
        list->x.resize(room);
        list->y.resize(room);
        list->vx.resize(room);
        list->vy.resize(room);
        list->r.resize(room);
    }
}

// Turns each contour into an opening entry followed by one straight entry or two arc entries per
// segment. Status 2 means no points or no usable starts, 1 a full list; on 1 the entries appended
// so far stay in the list, which is then incomplete.
void contour_arcs_for_offset(int n, const float* x, const float* y, const int16_t* kinds,
                             const float* tx, const float* ty, const float* corner_tangent,
                             int max_contours, OffsetArcList* list, int* status)
{
    *status = 0;
    list->count = 0;
    if (n <= 0) {
        *status = 2;
        return;
    }
    const int max_starts = std::min(std::max(max_contours, 1), 30000);
    static std::vector<int> starts;  // kept for its room
    if (starts.size() < static_cast<size_t>(max_starts))
        starts.resize(static_cast<size_t>(max_starts));
    int nstarts = 0, lst = 0;
    collect_start_points(kinds, n, max_starts, &nstarts, starts.data(), &lst);
    if (lst != 0 || nstarts <= 0) {
        *status = 2;
        return;
    }
    for (int c = 0; c < nstarts; ++c) {
        const int s = starts[c];
        // Starts are point numbers counted from 1. With starts 1 and 6 and n = 10, the contours
        // are points 1 to 5 and 6 to 10.
        const int end = (c + 1 < nstarts) ? starts[c + 1] - 1 : n;
        // A code is 16 times the entry kind plus the point kind: 28 is kind 1 with point kind 12.
        // The opening entry has no start point, hence no vector or radius.
        if (!append_entry(list, 28, x[s - 1], y[s - 1], 0.0f, 0.0f, 0.0f)) {
            *status = 1;
            return;
        }
        for (int i = s + 1; i <= end; ++i) {
            const int k = i - 1;
            const int16_t ki = kinds[i - 1];
            // Entry kind 2, below the 3 from which is_arc counts. For ki = 13 the code is 45: 45 /
            // 16 gives 2 and 45 % 16 gives 13 back.
            const int16_t straight = static_cast<int16_t>(32 + ki);
            bool done = false;
            if (kinds[k - 1] == 14 || ki == 14) {
                // The biarc of the segment: two arcs meeting where the tangent is parallel to
                // the chord.
                const float px = x[k - 1], py = y[k - 1], qx = x[i - 1], qy = y[i - 1];
                float c_len, ux, uy;
                unit_vector(px, py, qx, qy, &c_len, &ux, &uy);
                const float tpx = tx[k - 1], tpy = ty[k - 1];
                float tqx = tx[i - 1], tqy = ty[i - 1];
                // A corner's incoming tangent, stashed in the two elements
                // before it (point i is element i - 1); a curve point before
                // the corner gives the run the two chords that hold them.
                if (ki == 13 && i >= 3) {
                    tqx = corner_tangent[i - 3];
                    tqy = corner_tangent[i - 2];
                }
                float a1 = 0, a2 = 0, d1 = 0, d2 = 0;
                int sd = 0;
                direction_between(ux, uy, tpx, tpy, tqx, tqy, &a1, &a2, &d1, &d2, &sd);
                // d1 below 1 keeps the division by 1 - d1 from a zero divisor. A segment that
                // fails here or at a later test falls through to the straight entry.
                if (sd != 0 && c_len > 0.0f && d1 < 1.0f) {
                    // The formulas take d1, d2 as cosines and a1, a2 as sines of the tangents'
                    // angles to the chord. Both arcs must reach the same height over the chord,
                    // r1(1 - d1) = r2(1 - d2), which gives q = r1 / r2; their widths add up to the
                    // chord, r1 a1 + r2 a2 = c_len. With both angles 90° and a chord of 10, q = 1,
                    // den = 2 and both radii are 5: a half circle.
                    const double q = (1.0 - d2) / (1.0 - d1);
                    const double den = a2 + q * a1;
                    if (den > 0.0) {
                        double r2 = c_len / den, r1 = q * r2;
                        if (r1 > 0.0 && r2 > 0.0 && r1 <= 5e15 && r2 <= 5e15) {
                            // A negative radius puts the centre on the other side of the tangent,
                            // so the same lines below serve both turns. The entries store the
                            // absolute value.
                            if (sd < 0) {
                                r1 = -r1;
                                r2 = -r2;
                            }
                            const float c1x = px + static_cast<float>(r1) * -tpy;
                            const float c1y = py + static_cast<float>(r1) * tpx;
                            // Stepping from the centre at right angles to the chord reaches the
                            // point of the first circle whose tangent is parallel to the chord.
                            const float jx = c1x + static_cast<float>(r1) * uy;
                            const float jy = c1y + static_cast<float>(r1) * -ux;
                            const float c2x = qx + static_cast<float>(r2) * -tqy;
                            const float c2y = qy + static_cast<float>(r2) * tqx;
                            const int kind = sd < 0 ? 3 : 4;
                            // The junction's code has point kind 0, by which
                            // rebuild_offset_contour drops it when it turns entries back into
                            // points; the second arc carries the kind of the real end point. Each
                            // vector runs from the arc's centre to its start, as entry_at expects.
                            if (!append_entry(list, static_cast<int16_t>(kind * 16), jx, jy,
                                              px - c1x, py - c1y,
                                              static_cast<float>(std::fabs(r1))) ||
                                !append_entry(list, static_cast<int16_t>(kind * 16 + ki), qx, qy,
                                              jx - c2x, jy - c2y,
                                              static_cast<float>(std::fabs(r2)))) {
                                *status = 1;
                                return;
                            }
                            done = true;
                        }
                    }
                }
            }
            if (!done && !append_entry(list, straight, x[i - 1], y[i - 1], 0.0f, 0.0f, 0.0f)) {
                *status = 1;
                return;
            }
        }
    }
}

// Returns 0 with the crossing in (*cx, *cy), or 1 with both unchanged. They are also read on
// entry: where they equal an end of either entry, arcs are treated as straight segments, so the
// caller must set them first.
int arc_entries_intersect(const OffsetArcList& l, int q, int e, int r, int s, float* cx,
                          float* cy)
{
    return offset_arcs::entries_cross(l, q, e, r, s, cx, cy);
}

// Splits the contour first..*last at X, where the entry from j0 to j1 (circle B) crosses the one
// from i0 to i1 (circle A). The main contour keeps first..j0, X and i1 onwards; the loop runs X,
// j1..i0 and back, and is written right behind it, with *last moved to the main contour's end.
// Both failures (entries out of order, no room) give status 1 before anything in the list is
// changed.
void cut_arc_list_loop(OffsetArcList* l, int j0, int j1, int i0, int i1, float xx, float xy,
                       int first, int* last, int* status)
{
    *status = 0;
    // About 2.5°, half of far_from's 5°, so a point inserted this far from X falls between X and
    // the arc's old end.
    constexpr float kStep = 0.04360266f;
    const int la = *last;
    if (j0 == la)
        j0 = first;  // the first segment, counted from the closing entry
    if (!(first <= j0 && j0 < j1 && j1 <= i0 && i0 < i1 && i1 <= la)) {
        *status = 1;
        return;
    }
    // entry_at derives a centre from the position of the entry before, so all centres are taken
    // before any entry is overwritten.
    std::vector<Entry> old(la - first + 1);
    for (int e = first; e <= la; ++e)
        old[e - first] = entry_at(*l, e);
    auto at = [&](int e) -> Entry& { return old[e - first]; };
    // Copies, not references: becomes_point may change the codes in old afterwards without
    // touching these.
    const Entry eb = at(j1), ea = at(i1);
    const int kb = entry_kind(eb.code), ka = entry_kind(ea.code);
    const bool arc_b = kb >= 3, arc_a = ka >= 3;
    // Kind 3 runs with falling angle and kind 4 with rising angle, so adding s * kStep to X's
    // angle steps back against the direction of travel and subtracting it steps on.
    const float sb = kb == 3 ? 1.0f : -1.0f, sa = ka == 3 ? 1.0f : -1.0f;
    const float ang_b = arc_b ? angle_at(eb.cx, eb.cy, xx, xy) : 0.0f;
    const float ang_a = arc_a ? angle_at(ea.cx, ea.cy, xx, xy) : 0.0f;
    // Where an arc's old end is too near X for an extra point, that end serves as the curve point
    // beside X. A junction would be dropped later, so it gets point kind 14: code 48 becomes 62,
    // still entry kind 3.
    auto becomes_point = [&](int e) {
        if (at(e).code % 16 == 0)
            at(e).code = static_cast<int16_t>(at(e).code + 14);
    };

    // The main contour's new entries: up to X along circle B, then on along circle A.
    std::vector<Entry> main_new, loop_new;
    if (arc_b) {
        if (far_from(eb.cx, eb.cy, at(j0).x, at(j0).y, xx, xy))
            main_new.push_back(arc_point(static_cast<int16_t>(kb * 16 + 14), eb.cx, eb.cy, eb.r,
                                         norm_angle(ang_b + sb * kStep)));
        else
            becomes_point(j0);
    }
    main_new.push_back(Entry{static_cast<int16_t>(kb * 16 + 13), xx, xy, eb.cx, eb.cy, eb.r});
    if (arc_a) {
        if (far_from(ea.cx, ea.cy, ea.x, ea.y, xx, xy))
            main_new.push_back(arc_point(static_cast<int16_t>(ka * 16 + 14), ea.cx, ea.cy, ea.r,
                                         norm_angle(ang_a - sa * kStep)));
        else
            becomes_point(i1);
    }
    // The loop's new entries: from just before X on circle A, X, then on along circle B.
    bool x_opens = true;
    if (arc_a) {
        if (far_from(ea.cx, ea.cy, at(i0).x, at(i0).y, xx, xy)) {
            // The loop then opens at this point just before X instead of at X, which becomes an
            // ordinary corner within it.
            loop_new.push_back(arc_point(28, ea.cx, ea.cy, ea.r, norm_angle(ang_a + sa * kStep)));
            x_opens = false;
        } else {
            becomes_point(i0);
        }
    }
    loop_new.push_back(Entry{static_cast<int16_t>(x_opens ? 28 : ka * 16 + 13), xx, xy, ea.cx,
                             ea.cy, ea.r});
    // The closing entry repeats the opening position: point kind 13 if that is X, 14 if it is the
    // inserted curve point.
    const int16_t closing_code = static_cast<int16_t>(ka * 16 + (x_opens ? 13 : 14));
    if (arc_b) {
        if (far_from(eb.cx, eb.cy, eb.x, eb.y, xx, xy))
            loop_new.push_back(arc_point(static_cast<int16_t>(kb * 16 + 14), eb.cx, eb.cy, eb.r,
                                         norm_angle(ang_b - sb * kStep)));
        else
            becomes_point(j1);
    }
    const bool case1 = xx == eb.x && xy == eb.y;
    const bool case2 = xx == ea.x && xy == ea.y;

    std::vector<Entry> main_c, loop_c;
    for (int e = first; e <= j0; ++e)
        main_c.push_back(at(e));
    main_c.insert(main_c.end(), main_new.begin(), main_new.end());
    // When X coincides with the end of i1, X has already taken that entry's place, and copying it
    // would double the point.
    for (int e = case2 ? i1 + 1 : i1; e <= la; ++e)
        main_c.push_back(at(e));
    if (case2 && i1 == la) {
        // X was the closing entry: the contour closes on X's position again.
        main_c.back().x = at(la).x;
        main_c.back().y = at(la).y;
    }
    loop_c = loop_new;
    for (int e = j1; e <= i0; ++e)
        loop_c.push_back(at(e));
    // An old last entry within one unit of the opening in x and y gives way to the closing entry,
    // which avoids a tiny last segment.
    if (loop_c.size() > 1 && std::fabs(loop_c.back().x - loop_c.front().x) <= 1.0f &&
        std::fabs(loop_c.back().y - loop_c.front().y) <= 1.0f)
        loop_c.pop_back();
    loop_c.push_back(Entry{closing_code, loop_c.front().x, loop_c.front().y, ea.cx, ea.cy, ea.r});
    // X and the end of j1 coincide here. The second entry is j1 where X opens the loop, and X
    // itself where the inserted point does; either way one of the two remains.
    if (case1 && loop_c.size() > 2)
        loop_c.erase(loop_c.begin() + 1);

    const int old_len = la - first + 1;
    const int new_len = static_cast<int>(main_c.size() + loop_c.size());
    if (l->count - old_len + new_len >= l->capacity) {
        *status = 1;
        return;
    }
    // Move the entries after the contour to their new place, then write both contours.
    const int tail = l->count - la;
    const int shift = new_len - old_len;
    auto move_entry = [&](int from, int to) {
        l->code[to] = l->code[from];
        l->x[to] = l->x[from];
        l->y[to] = l->y[from];
        l->vx[to] = l->vx[from];
        l->vy[to] = l->vy[from];
        l->r[to] = l->r[from];
    };
    // The ranges may overlap, so entries moving up go last first and entries moving down go first
    // to last; the other order would overwrite entries not yet moved.
    if (shift > 0) {
        for (int k = tail - 1; k >= 0; --k)
            move_entry(la + k, la + k + shift);
    } else if (shift < 0) {
        for (int k = 0; k < tail; ++k)
            move_entry(la + k, la + k + shift);
    }
    l->count += shift;
    auto write = [&](const std::vector<Entry>& c, int at0) {
        for (size_t k = 0; k < c.size(); ++k) {
            const int idx = at0 + static_cast<int>(k);
            const Entry& en = c[k];
            l->code[idx] = en.code;
            l->x[idx] = en.x;
            l->y[idx] = en.y;
            l->r[idx] = en.r;
            // The cut gives some arcs a new start point, so vectors are made anew from the entry
            // now before them, while centre and radius stay.
            if (is_arc(en.code) && k > 0) {
                // The vector from the circle's centre to the entry's actual start point.
                l->vx[idx] = c[k - 1].x - en.cx;
                l->vy[idx] = c[k - 1].y - en.cy;
            } else {
                l->vx[idx] = 0.0f;
                l->vy[idx] = 0.0f;
            }
        }
    };
    write(main_c, first - 1);
    write(loop_c, first - 1 + static_cast<int>(main_c.size()));
    *last = first - 1 + static_cast<int>(main_c.size());
}
