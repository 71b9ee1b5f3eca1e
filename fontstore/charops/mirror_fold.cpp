// Mirroring, folding and guideline adjusting of the selected part of a
// character's outline.
#include "fontstore/charops/mirror_fold.h"

#include "fontstore/rws_char.h"
#include "fontstore/rws_char_queries.h"
#include "outline/geometry/geometry.h"
#include "outline/guidelines/guidelines.h"
#include "outline/overlap/overlap.h"

#include <algorithm>
#include <vector>

namespace {

// Length of each work array in rwb_fold. A selection or a folded result with more points gives 17.
constexpr int kFoldCapacity = 30000;

// Per-point marks of the selection (point mode: the selected points; contour
// mode: the points of the selected contours). False without a selection.
bool selected_points(RwsChar* ch, std::vector<int32_t>& marks)
{
    const int32_t* sel = rws_char_selection_array(ch);
    if (!sel)
        return false;
    const int n = ch->npoints;
    // Callers test npoints first, because a negative count would become a huge size here.
    marks.assign(static_cast<size_t>(n), 0);
    const int len = rws_char_selection_len(ch);
    const int mode = rws_char_selection_mode(ch);
    if (mode == RWS_FLAG_SEL_POINTS) {
        for (int i = 0; i < len && i < n; ++i)
            marks[static_cast<size_t>(i)] = sel[i] != 0;
    } else if (mode == RWS_FLAG_SEL_CONTOURS) {
        for (int c = 0; c < len; ++c) {
            // The range is inclusive, so first 4 and last 9 mark six points. Starting with last at
            // -1 keeps an unset range empty.
            int first = 0, last = -1;
            if (sel[c] == 0 || rws_char_contour_range(ch, c, &first, &last, nullptr) != 0)
                continue;
            for (int i = std::max(first, 0); i <= last && i < n; ++i)
                marks[static_cast<size_t>(i)] = 1;
        }
    }
    // True means that a selection array exists, even if no point ended up marked.
    return true;
}

// The fold steps of a mode, 0-terminated.
const int* fold_steps(int mode)
{
    // Indexed by mode - 4. Modes 4 to 7 take one step and the quadrants combine two: mode 8 runs
    // step 4 (right to left), then step 2 (top to bottom), which keeps the right top quarter.
    static const int steps[8][3] = {{1, 0, 0}, {3, 0, 0}, {2, 0, 0}, {4, 0, 0},
                                    {4, 2, 0}, {3, 2, 0}, {3, 1, 0}, {4, 1, 0}};
    static const int none[1] = {0};
    return mode >= 4 && mode <= 11 ? steps[mode - 4] : none;
}

} // namespace

int rwb_mirror_or_fold(RwsChar* ch, const int* mode)
{
    if (!mode)
        return 0;
    return *mode > 3 ? rwb_fold(ch, *mode) : rwb_mirror(ch, *mode);
}

int rwb_mirror(RwsChar* ch, int mode)
{
    const int st = rws_char_resize_points(ch, 0, 0);
    if (st != 0)
        return st;
    std::vector<int32_t> marks;
    if (ch->npoints <= 0 || !selected_points(ch, marks))
        return 0;
    // Tested after the early return above, so a wrong mode with no points or no selection gives 0
    // and not 101.
    if (mode < 1 || mode > 3)
        return 101;
    float xmin = 0.f, xmax = 0.f, ymin = 0.f, ymax = 0.f;
    // The box is taken before the loop, which overwrites the coordinates it is measured from.
    rws_char_selection_box(ch, &xmin, &xmax, &ymin, &ymax);
    for (int i = 0; i < ch->npoints; ++i) {
        if (!marks[static_cast<size_t>(i)])
            continue;
        // Mode 1 changes x only, mode 2 y only and mode 3 both. With xmin 100 and xmax 300, x 120
        // becomes 280.
        if (mode != 2)
            ch->x[i] = (xmin + xmax) - ch->x[i];
        if (mode != 1)
            ch->y[i] = (ymin + ymax) - ch->y[i];
    }
    return 0;
}

int rwb_fold(RwsChar* ch, int mode)
{
    int st = rws_char_resize_points(ch, 0, 0);
    if (st != 0)
        return st;
    std::vector<int32_t> marks;
    if (ch->npoints <= 0 || mode == 0 || !selected_points(ch, marks) ||
        rws_char_outline_format(ch) != RWS_FORMAT_DIGITISED)
        return 0;
    const int n = ch->npoints;
    int k = 0;
    for (int i = 0; i < n; ++i)
        k += marks[static_cast<size_t>(i)] != 0;
    if (k > kFoldCapacity)
        return 17;
    // Sized for the limit and not for k, because folding works in these arrays and can leave more
    // points than it was given.
    std::vector<int16_t> wl(kFoldCapacity);
    std::vector<float> wx(kFoldCapacity), wy(kFoldCapacity), w1(kFoldCapacity),
        w2(kFoldCapacity), w3(kFoldCapacity);
    for (int i = 0, j = 0; i < n; ++i) {
        if (!marks[static_cast<size_t>(i)])
            continue;
        wl[static_cast<size_t>(j)] = ch->types[i];
        wx[static_cast<size_t>(j)] = ch->x[i];
        wy[static_cast<size_t>(j)] = ch->y[i];
        ++j;
    }
    float xmin = 0.f, xmax = 0.f, ymin = 0.f, ymax = 0.f;
    array_minmax(wx.data(), k, &xmin, &xmax);
    array_minmax(wy.data(), k, &ymin, &ymax);
    const float w = xmax - xmin;
    // Element 7 carries the point count into the fold steps and is read back after them. Elements
    // 12 to 15 hold the box of the selected points.
    float header[17] = {0, 0, 3, 1, 0, 12, 1, static_cast<float>(k), w, 0, w, 0,
                        xmin, xmax, ymin, ymax, 1};
    // Each step continues from the arrays and header left by the one before. The record is still
    // untouched here, so a failing step can simply return.
    for (const int* step = fold_steps(mode); *step != 0; ++step) {
        int status = 0;
        fold_character(*step, wl.data(), wx.data(), wy.data(), w1.data(), w2.data(), w3.data(),
                       header, &status);
        if (status != 0)
            return 1;
    }
    const int m = static_cast<int>(header[7]);
    if (m < 0 || m > kFoldCapacity)
        return 17;
    // Remaining points plus folded ones: with n 40, k 10 and m 14 the record needs room for 44.
    const int total = n - k + m;
    // Room first, so that a failure leaves the record as it was.
    if (total > ch->points_cap) {
        st = rws_char_resize_points(ch, RWS_RESIZE_GROW, total);
        if (st != 0)
            return st;
    }
    for (int i = 0; i < n; ++i)
        if (marks[static_cast<size_t>(i)])
            ch->types[i] = 0;
    int kept = n;
    compact_points(&kept, ch->types, ch->x, ch->y);
    // From here the marks no longer match the point positions, as the remaining points have closed
    // up.
    std::copy(wl.begin(), wl.begin() + m, ch->types + kept);
    std::copy(wx.begin(), wx.begin() + m, ch->x + kept);
    std::copy(wy.begin(), wy.begin() + m, ch->y + kept);
    // The selection named points and contours that have moved.
    rws_char_selection(ch, 3);
    return rws_char_set_points(ch, kept + m, ch->types, ch->x, ch->y);
}

int rwb_guideline_adjust(RwsChar* ch, const ZaqGuidelines* guidelines,
                         const ZaqGlAdjustParam* request)
{
    const int st = rws_char_resize_points(ch, 0, 0);
    if (st != 0)
        return st;
    std::vector<int32_t> marks;
    if (ch->npoints <= 0 || !guidelines || !request || !selected_points(ch, marks))
        return ch->status;
    // Offset from stored x to the x used for snapping: a left side bearing of 50 and a header xmin
    // of 20 give 30, so x 100 is snapped as 130. It is subtracted again afterwards, and y needs
    // none.
    const float o = static_cast<float>(ch->lsb) - ch->head[RWS_HEAD_XMIN];
    // One table serves all points and is freed at the end, so a return added in between would have
    // to free it too.
    guideline_points* table = guideline_points_new(guidelines, request);
    float dx = 0.f, dy = 0.f;
    const bool contours = request->selection_mode > 1;
    // In contour mode without a full reference position dx and dy stay 0, and the points keep
    // their places.
    if (contours && request->ref_x != kGuidelineNoReference &&
        request->ref_y != kGuidelineNoReference) {
        float dist = 0.f;
        const int i = nearest_marked_point(marks.data(), ch->npoints, ch->types, ch->x, ch->y,
                                           request->ref_x, request->ref_y, &dist);
        // A negative index means that no marked point was found, which also leaves the
        // displacement at 0.
        if (i >= 0) {
            float sx = ch->x[i] + o, sy = ch->y[i];
            guideline_adjust_point(&sx, &sy, guidelines, request, table);
            // With x 100 and offset 30, a snap from 130 to 140 gives dx 10.
            dx = sx - o - ch->x[i];
            dy = sy - ch->y[i];
        }
    }
    for (int i = 0; i < ch->npoints; ++i) {
        if (!marks[static_cast<size_t>(i)])
            continue;
        if (contours) {
            // One displacement for all selected points keeps their shape.
            ch->x[i] += dx;
            ch->y[i] += dy;
        } else {
            // Here each point snaps by itself, so distances between points can change.
            float sx = ch->x[i] + o, sy = ch->y[i];
            guideline_adjust_point(&sx, &sy, guidelines, request, table);
            ch->x[i] = sx - o;
            ch->y[i] = sy;
        }
    }
    guideline_points_free(&table);
    return ch->status;
}
