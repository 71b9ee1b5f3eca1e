// Self-crossings of an offset contour on its arc list: the contour is cut at every crossing
// of two of its entries into pieces, and the pieces that do not belong to the result are
// dropped.
#include "outline/contouring/contouring.h"
#include "outline/contouring/offset_arc_entries.h"

#include "outline/geometry/geometry.h"
#include "outline/overlap/overlap.h"

#include <algorithm>
#include <cmath>
#include <vector>

// ---------------------------------------------------------------------------------------------
// Loop cutting on the offset arc list

namespace {

// The box in which entry e (from point e to point e + 1 of the list) can meet another entry.
// A crossing that arc_entries_intersect takes lies within chord + tolerance of both ends of
// each entry (an arc's lens), or, between straight entries, where their boxes grown by the
// tolerance overlap; both lie in [max(ends) - R, min(ends) + R] per axis with R at least chord
// + tolerance (the chord is at least as long as each of |dx| and |dy|). R has margins for the
// rounding of lengths and of coordinates, so that a box test never drops a crossing that
// would be found.
struct EntryBox {
    float x0, x1, y0, y1;
};

EntryBox entry_box(const OffsetArcList& l, int e)
{
    const float ax = l.x[e - 1], ay = l.y[e - 1], bx = l.x[e], by = l.y[e];
    const float magnitude = std::fabs(ax) + std::fabs(ay) + std::fabs(bx) + std::fabs(by);
    const float dx = bx - ax, dy = by - ay;
    const float r = (std::sqrt(dx * dx + dy * dy) + std::fabs(contour_common.contour_tolerance)) *
                        1.001f +
                    0.01f + 4e-6f * magnitude;
    return EntryBox{std::max(ax, bx) - r, std::min(ax, bx) + r, std::max(ay, by) - r,
                    std::min(ay, by) + r};
}

// The box in which entry e can meet another entry, tighter than entry_box for a straight
// entry. A crossing taken on a straight entry lies on its line (the crossing of two lines, a
// point of a circle on it or the foot of a circle's centre) within the tolerance of the
// segment along it (it lies within chord + tolerance of both ends), or, against another
// straight entry, where their boxes grown by the tolerance overlap: either way within the
// segment's box grown by the tolerance, but for the rounding of the point off the line. That
// rounding grows with the magnitudes of the segment's ends and its length, and, for a point
// of a circle, with those of the circle's centre and radius, and stays under 2e-6 of their
// sum; each box takes 1e-5 of its own share. An arc entry's box is its lens box (entry_box,
// passed in) grown by its share. A box side that is not finite gives the whole plane.
EntryBox entry_tight_box(const OffsetArcList& l, int e, const EntryBox& lens)
{
    const float t = std::fabs(contour_common.contour_tolerance);
    EntryBox box;
    if (offset_arcs::is_arc(l.code[e])) {
        const offset_arcs::Entry arc = offset_arcs::entry_at(l, e + 1);
        const float slack =
            1e-5f * (std::fabs(arc.cx) + std::fabs(arc.cy) + std::fabs(arc.r)) + 0.01f;
        box = EntryBox{lens.x0 - slack, lens.x1 + slack, lens.y0 - slack, lens.y1 + slack};
    } else {
        const float ax = l.x[e - 1], ay = l.y[e - 1], bx = l.x[e], by = l.y[e];
        const float magnitude = std::fabs(ax) + std::fabs(ay) + std::fabs(bx) + std::fabs(by);
        const float dx = bx - ax, dy = by - ay;
        const float m =
            t * 1.001f + 0.01f + 1e-5f * (magnitude + std::sqrt(dx * dx + dy * dy) + t);
        box = EntryBox{std::min(ax, bx) - m, std::max(ax, bx) + m, std::min(ay, by) - m,
                       std::max(ay, by) + m};
    }
    if (!(std::isfinite(box.x0) && std::isfinite(box.x1) && std::isfinite(box.y0) &&
          std::isfinite(box.y1)))
        box = EntryBox{-INFINITY, INFINITY, -INFINITY, INFINITY};
    return box;
}

constexpr int kBlock = 8;

// Whether two boxes lie apart (false when a side is NaN).
bool apart(const EntryBox& p, const EntryBox& q)
{
    return p.x0 > q.x1 || q.x0 > p.x1 || p.y0 > q.y1 || q.y0 > p.y1;
}

// The crossing cut last; a crossing within 1.0 of it is not cut again. It persists across the
// contours of one offset contour and is reset before each.
struct OffsetLoopState {
    float prev_x = 0.0f, prev_y = 0.0f;
    // Scratch of cut_contour_loops, kept for its room: the entry boxes (element e - 1 for
    // entry e) and, per block of kBlock entries (entries kBlock k + 1 .. kBlock (k + 1)),
    // the box around their boxes.
    std::vector<EntryBox> boxes, blocks;
    // The tight box of each entry (entry_tight_box), element e - 1 for entry e.
    std::vector<EntryBox> tight;
};

OffsetLoopState& loop_state()
{
    static OffsetLoopState state;
    return state;
}

bool within(float ax, float ay, float bx, float by, float tol)
{
    return std::fabs(ax - bx) <= tol && std::fabs(ay - by) <= tol;
}

void delete_entries(OffsetArcList* l, int first, int last)
{
    const int m = last - first + 1;
    for (int k = last; k < l->count; ++k) {
        l->code[k - m] = l->code[k];
        l->x[k - m] = l->x[k];
        l->y[k - m] = l->y[k];
        l->vx[k - m] = l->vx[k];
        l->vy[k - m] = l->vy[k];
        l->r[k - m] = l->r[k];
    }
    l->count -= m;
}

} // namespace

void reset_offset_loop_state()
{
    loop_state().prev_x = 0.0f;
    loop_state().prev_y = 0.0f;
}

void next_offset_contour_range(int after, const OffsetArcList& l, int* first, int* last)
{
    int f = after + 1;
    while (f <= l.count && l.code[f - 1] != 28)
        ++f;
    if (f > l.count) {
        *first = 0;
        *last = 0;
        return;
    }
    *first = f;
    int e = f + 1;
    while (e <= l.count && l.code[e - 1] != 28)
        ++e;
    *last = e - 1;
}

void cut_contour_loops(OffsetArcList* l, int first, int* last, int* loops, int* status)
{
    *status = 0;
    *loops = 0;
    if (*last - first < 4)
        return;
    OffsetLoopState& st = loop_state();
    std::vector<EntryBox>& boxes = st.boxes;
    std::vector<EntryBox>& blocks = st.blocks;
    std::vector<EntryBox>& tight = st.tight;
    auto fill_boxes = [&]() {
        if (boxes.size() < static_cast<size_t>(*last)) {
            boxes.resize(static_cast<size_t>(*last));
            tight.resize(static_cast<size_t>(*last));
        }
        const size_t nblocks = static_cast<size_t>(*last) / kBlock + 1;
        if (blocks.size() < nblocks)
            blocks.resize(nblocks);
        for (int e = first; e < *last; ++e) {
            boxes[e - 1] = entry_box(*l, e);
            tight[e - 1] = entry_tight_box(*l, e, boxes[e - 1]);
        }
        for (int k = (first - 1) / kBlock; k <= (*last - 2) / kBlock; ++k) {
            const int lo = std::max(k * kBlock, first - 1);
            const int hi = std::min(k * kBlock + kBlock, *last - 1);
            EntryBox u = boxes[lo];
            bool unordered = false;
            for (int i = lo; i < hi; ++i) {
                const EntryBox& b = boxes[i];
                unordered = unordered || std::isnan(b.x0);  // then every side is NaN
                u.x0 = std::min(u.x0, b.x0);
                u.x1 = std::max(u.x1, b.x1);
                u.y0 = std::min(u.y0, b.y0);
                u.y1 = std::max(u.y1, b.y1);
            }
            // A block with an entry of unknown place is never passed over.
            if (unordered)
                u = EntryBox{-INFINITY, INFINITY, -INFINITY, INFINITY};
            blocks[k] = u;
        }
    };
    fill_boxes();
    // Every cut adds entries to the list, so the list's capacity ends the scan at the latest;
    // the step bound guards against a crossing found again and again without a cut.
    long steps = 0;
    const long max_steps = 4L * l->capacity * (l->capacity > 0 ? 1 : 0) + 1000;
    int a = first + 2;
    while (a + 1 <= *last && steps++ < max_steps) {
        bool cut = false;
        const int b_start = (a + 1 == *last) ? first + 1 : first;
        // The crossing cut last changes only with a cut, which ends this scan.
        const float prev_x = st.prev_x, prev_y = st.prev_y;
        const EntryBox box_a = boxes[a - 1], tight_a = tight[a - 1];
        for (int b = b_start; b <= a - 2 && !cut; ++b) {
            // Entries whose boxes are apart cannot meet (see entry_box); a
            // whole block of them is passed over at once.
            // (b >= first >= 1: the block arithmetic on b - 1 is unsigned.)
            const unsigned e = static_cast<unsigned>(b - 1);
            if (e % kBlock == 0 && apart(blocks[e / kBlock], box_a)) {
                b += kBlock - 1;
                continue;
            }
            if (apart(boxes[b - 1], box_a) || apart(tight[b - 1], tight_a))
                continue;
            float cx = prev_x, cy = prev_y;
            if (offset_arcs::entries_cross(*l, b, b + 1, a, a + 1, &cx, &cy) != 0)
                continue;
            // Crossings of nearly touching segments are none.
            if (b + 1 == a - 1 && within(l->x[a - 2], l->y[a - 2], l->x[a - 1], l->y[a - 1], 1.5f))
                continue;
            if (a + 1 == *last && b == first + 1 &&
                within(l->x[first - 1], l->y[first - 1], l->x[b - 1], l->y[b - 1], 1.5f))
                continue;
            if (within(cx, cy, prev_x, prev_y, 1.0f))
                continue;
            cut_arc_list_loop(l, b, b + 1, a, a + 1, cx, cy, first, last, status);
            if (*status != 0)
                return;
            st.prev_x = cx;
            st.prev_y = cy;
            ++*loops;
            const int s = std::max(b - 1, first + 1);
            a = s + 1;
            cut = true;
        }
        if (cut) {
            if (*last - first <= 3)
                return;
            fill_boxes();
            continue;
        }
        ++a;
    }
}

void cut_offset_loops(OffsetArcList* l, int* contours, int* status)
{
    *status = 0;
    *contours = 1;
    int prev_last = 0;
    for (int k = 1; k <= *contours; ++k) {
        int first = 0, last = 0;
        next_offset_contour_range(prev_last, *l, &first, &last);
        if (first == 0)
            break;
        int loops = 0;
        cut_contour_loops(l, first, &last, &loops, status);
        if (*status != 0)
            return;
        *contours += loops;
        prev_last = last;
    }
}

namespace {

// How the closed polygon of the n points (rx, ry; its last side runs back to its first point)
// winds around (qx, qy), and how far the point lies from its nearest side.
void polygon_reach(double qx, double qy, int n, const float* rx, const float* ry, int* winding,
                   double* distance)
{
    *winding = 0;
    double nearest = -1.0;
    for (int i = 0; i < n; ++i) {
        const int j = i + 1 < n ? i + 1 : 0;
        const double ax = rx[i], ay = ry[i], bx = rx[j], by = ry[j];
        const double c = (bx - ax) * (qy - ay) - (qx - ax) * (by - ay);
        if (ay <= qy && by > qy && c > 0.0)
            ++*winding;
        else if (ay > qy && by <= qy && c < 0.0)
            --*winding;
        const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
        double t = len2 > 0.0 ? ((qx - ax) * dx + (qy - ay) * dy) / len2 : 0.0;
        t = std::min(1.0, std::max(0.0, t));
        const double ex = ax + t * dx - qx, ey = ay + t * dy - qy, d2 = ex * ex + ey * ey;
        if (nearest < 0.0 || d2 < nearest)
            nearest = d2;
    }
    *distance = nearest > 0.0 ? std::sqrt(nearest) : 0.0;
}

} // namespace

void set_offset_source_contour(offset_source_contour* source, const int16_t* labels,
                               const float* x, const float* y, int first, int last)
{
    source->labels.assign(labels + first - 1, labels + last);
    source->x.assign(x + first - 1, x + last);
    source->y.assign(y + first - 1, y + last);
    if (!source->labels.empty())
        source->labels[0] = 12;
}

void set_offset_source_outline(offset_source_contour* source, int count, const int16_t* labels,
                               const float* x, const float* y)
{
    const int n = std::max(count, 0);
    source->outline_labels.assign(labels, labels + n);
    source->outline_x.assign(x, x + n);
    source->outline_y.assign(y, y + n);
    source->crossing = -1;
}

bool offset_loop_holds_ink(offset_source_contour* source, int m, const float* lx,
                           const float* ly, int n, const float* rx, const float* ry)
{
    if (source == nullptr || source->labels.size() < 2 || m < 3 || n < 3)
        return false;
    const double offset = std::max(contour_common.offset_x, contour_common.offset_y);
    const auto [xlo, xhi] = std::minmax_element(lx, lx + m);
    const auto [ylo, yhi] = std::minmax_element(ly, ly + m);
    bool holds = false;
    // The last point of the source repeats its first.
    for (std::size_t k = 0; k + 1 < source->labels.size() && !holds; ++k) {
        const double px = source->x[k], py = source->y[k];
        if (!(px > *xlo && px < *xhi && py > *ylo && py < *yhi))
            continue;  // not inside the loop
        int winding = 0;
        double depth = 0.0, distance = 0.0;
        polygon_reach(px, py, m, lx, ly, &winding, &depth);
        if (winding == 0 || depth <= 1.0)
            continue;
        polygon_reach(px, py, n, rx, ry, &winding, &distance);
        // Deep in the loop and well out of the rest, or the one the further for the
        // other: a side of the contour running along the nib stays on the loop's side
        // (a serif flag's foot), and a hairline beside the rest lies half under it.
        holds = winding == 0 && distance > 1.0 && depth + distance > 0.6 * offset + 2.0;
    }
    // Read last, and once: most loops hold nothing.
    if (holds && source->crossing < 0)
        source->crossing = tov::outline_contours_cross(
                               static_cast<int>(source->outline_labels.size()),
                               source->outline_labels.data(), source->outline_x.data(),
                               source->outline_y.data())
                               ? 1
                               : 0;
    return holds && source->crossing == 0;
}

bool offset_loop_holds_contour(const offset_source_contour* source, int m, const float* lx,
                               const float* ly)
{
    if (source == nullptr || source->labels.size() < 2 || m < 3)
        return false;
    // The last point of the source repeats its first.
    for (std::size_t k = 0; k + 1 < source->labels.size(); ++k) {
        int winding = 0;
        double distance = 0.0;
        polygon_reach(source->x[k], source->y[k], m, lx, ly, &winding, &distance);
        if (winding == 0 && distance > 1.0)
            return false;
    }
    return true;
}

void remove_stray_offset_contours(OffsetArcList* l, int contours, float sense, float side,
                                  int limit, int* status, offset_source_contour* source)
{
    *status = 0;
    if (contours > limit) {
        *status = 2;
        return;
    }
    struct Range {
        int first, last;
        float rotation, width, area;
    };
    // The pieces and their verdicts, kept from one contour to the next for their room.
    static thread_local std::vector<Range> pieces;
    static thread_local std::vector<bool> drop;
    pieces.clear();
    // The area decides only for a shrunk contour.
    const bool grown = contour_common.offset_sign * side > 0.0f;
    int after = 0;
    while (static_cast<int>(pieces.size()) < limit) {
        int first = 0, last = 0;
        next_offset_contour_range(after, *l, &first, &last);
        if (first == 0)
            break;
        Range p{first, last, 0.0f, 0.0f, 0.0f};
        int st = 0;
        contour_rotation(l->code.data(), l->x.data(), l->y.data(), first, last, &p.rotation, &st);
        // A piece that is not closed fails the whole list, wherever it lies.
        if (*status == 0)
            *status = st;
        float lo = l->x[first - 1], hi = lo;
        for (int e = first; e <= last; ++e) {
            lo = std::min(lo, l->x[e - 1]);
            hi = std::max(hi, l->x[e - 1]);
        }
        p.width = hi - lo;
        if (!grown) {
            int open = 0;
            contour_area(l->x.data(), l->y.data(), first, last, &p.area, &open);
        }
        pieces.push_back(p);
        after = last;
    }
    drop.assign(pieces.size(), false);
    if (grown) {
        // Of the pieces turning like the contour before the offset only the widest stays, and
        // those holding ink of their own (offset_loop_holds_ink): the offset of a part of the
        // contour cut off from the rest where the offset of another part crosses it (a serif's
        // miter reaching over the next stroke) still holds that part.
        float widest = -1.0f;
        size_t widest_piece = 0;
        for (size_t k = 0; k < pieces.size(); ++k) {
            const Range& p = pieces[k];
            if ((p.rotation == sense || p.rotation == 0.0f) && p.width > widest) {
                widest = p.width;
                widest_piece = k;
            }
        }
        for (size_t k = 0; k < pieces.size(); ++k) {
            const Range& p = pieces[k];
            drop[k] = (p.rotation == sense || p.rotation == 0.0f) && p.width < widest;
            if (drop[k] && p.rotation != 0.0f && source != nullptr) {
                const Range& w = pieces[widest_piece];
                drop[k] = !offset_loop_holds_ink(
                    source, p.last - p.first, l->x.data() + p.first - 1, l->y.data() + p.first - 1,
                    w.last - w.first, l->x.data() + w.first - 1, l->y.data() + w.first - 1);
            }
        }
    } else {
        for (size_t k = 0; k < pieces.size(); ++k)
            drop[k] = pieces[k].rotation != sense || pieces[k].area < 100.0f;
    }
    for (size_t k = pieces.size(); k-- > 0;)
        if (drop[k])
            delete_entries(l, pieces[k].first, pieces[k].last);
}
