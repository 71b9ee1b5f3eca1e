// The T-disconnection of a cubic outline: digitise, substitute around two
// marked points, fit back.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "outline/geometry/geometry.h"
#include "outline/rebuild/disconnection.h"
#include "outline/rebuild/outline_rebuild.h"

namespace {

// Runs a T-disconnection on a cubic outline by way of its digitisation. discosubprepare digitises
// a copy, finds the two marked points in it by position, and gathers the ends, sense, box and
// tangents of each contour for discosub. The digitisations before and after that step, with the
// old cubic copy, then go to backtobe. All steps work in local arrays, and the caller's outline is
// overwritten only after the last one has succeeded.
constexpr int kMaxContours = 7000;
constexpr int kKheadWords = 100000;

// The last point of the digitisation (0-based) at exactly (px, py), or -1.
int find_digitised(int count, const float* x, const float* y, float px, float py)
{
    // The scan does not stop at the first match, so where a contour's closing point repeats its
    // start, the closing point is returned. The comparison is exact: a position that the
    // digitisation does not contain gives -1.
    int found = -1;
    for (int i = 0; i < count; ++i)
        if (x[i] == px && y[i] == py)
            found = i;
    return found;
}

}  // namespace

void discosubprepare(const int* capacity, const int16_t* khead, int16_t* labels, float* x,
                     float* y, int* n, const void* /*unused*/, int mode, int overlap,
                     const int* index1, const int* index2, int contour1, int contour2,
                     int* status)
{
    *status = 0;
    const int cap = *capacity;
    const int nb = *n;
    // Besides empty input this refuses a count above the capacity, since the working arrays are
    // sized by the capacity and the results are copied back into arrays of that size.
    if (cap < 1 || nb < 1 || nb > cap || khead == nullptr) {
        outline_message("discosubprepare: no outline to disconnect");
        *status = 1;
        return;
    }
    const size_t room = static_cast<size_t>(cap);
    // The cubic outline is tidied by the digitisation: work on a copy, which
    // is also the old outline of the rebuild.
    std::vector<int16_t> bl(labels, labels + nb), dl(room), cl(room), ol(room);
    std::vector<float> bx(x, x + nb), by(y, y + nb), dx(room), dy(room), cx(room), cy(room),
        ox(room), oy(room);
    std::vector<std::vector<float>> tan(6, std::vector<float>(room));
    int st = 0, count = 0;
    betovdxnostpcor(khead, 1.0f, bl.data(), bx.data(), by.data(), dl.data(), dx.data(), dy.data(),
                    cap, &count, &st);
    if (st != 0 || count < 1) {
        outline_message("discosubprepare: bad status betovdxnostpcor_ %d", st);
        *status = 1;
        return;
    }
    const int i1 = *index1, i2 = *index2;
    // The marked points as the digitisation tidied them.
    const int d1 = i1 >= 1 && i1 <= nb ? find_digitised(count, dx.data(), dy.data(),
                                                        bx[size_t(i1 - 1)], by[size_t(i1 - 1)])
                                       : -1;
    // The range test comes before the subscript, so a number outside 1 to nb also ends as -1 and
    // is refused below with the positions not found.
    const int d2 = i2 >= 1 && i2 <= nb ? find_digitised(count, dx.data(), dy.data(),
                                                        bx[size_t(i2 - 1)], by[size_t(i2 - 1)])
                                       : -1;
    if (d1 < 0 || d2 < 0) {
        outline_message("cannot find digs in vdx format !");
        *status = 1;
        return;
    }
    // The contour table of the digitisation.
    const int nc = contour_ends_from_labels(count, dl.data(), nullptr, 0);
    if (nc < 1 || nc > kMaxContours) {
        outline_message("discosubprepare: more than %d contours", kMaxContours);
        *status = 1;
        return;
    }
    std::vector<int32_t> ends(static_cast<size_t>(nc)), sense(ends.size()), flags(ends.size(), 1);
    std::vector<float> xmin(ends.size()), xmax(ends.size()), ymin(ends.size()), ymax(ends.size());
    contour_ends_from_labels(count, dl.data(), ends.data(), nc);
    for (int c = 0; c < nc; ++c) {
        // With ends 5 and 9, the second contour runs from 6 to 9; the box calls below then start
        // at element 5 and cover 9 - 6 + 1 = 4 points.
        const int first = c > 0 ? ends[size_t(c - 1)] + 1 : 1, last = ends[size_t(c)];
        float rotation = 0;
        int rst = 0;
        contour_rotation(dl.data(), dx.data(), dy.data(), first, last, &rotation, &rst);
        sense[size_t(c)] = nint_f32(rotation);
        coord_minmax(dl.data() + first - 1, dx.data() + first - 1, last - first + 1,
                     &xmin[size_t(c)], &xmax[size_t(c)]);
        coord_minmax(dl.data() + first - 1, dy.data() + first - 1, last - first + 1,
                     &ymin[size_t(c)], &ymax[size_t(c)]);
        contour_tangents(first, last, dl.data(), dx.data(), dy.data(), tan[0].data(),
                         tan[1].data(), tan[2].data(), tan[3].data(), tan[4].data(),
                         tan[5].data());
    }
    // The digitisation as it was, for the rebuild.
    std::vector<int16_t> kd(kKheadWords), kc(kKheadWords);
    // This header and the copies after it must be made before discosub, which gets the
    // digitisation in writable arrays, while backtobe needs it as it was.
    fkhvdx(dl.data(), dx.data(), dy.data(), count, kd.data(), kKheadWords, &st);
    if (st != 0) {
        outline_message("discosubprepare: bad status fkhvdx_ %d", st);
        *status = 1;
        return;
    }
    std::copy(dl.begin(), dl.begin() + count, ol.begin());
    std::copy(dx.begin(), dx.begin() + count, ox.begin());
    std::copy(dy.begin(), dy.begin() + count, oy.begin());

    int changed = count;
    // changed goes in as the old count and comes back as the count of the new digitisation. The
    // marked points were found as 0-based elements, hence the + 1 for each.
    discosub(cap, ends.data(), sense.data(), flags.data(), xmin.data(), xmax.data(), ymin.data(),
             ymax.data(), dl.data(), cl.data(), dx.data(), cx.data(), dy.data(), cy.data(),
             tan[0].data(), tan[1].data(), tan[2].data(), tan[3].data(), tan[4].data(),
             tan[5].data(), &changed, nc, mode, overlap, d1 + 1, d2 + 1, contour1, contour2, &st);
    if (st != 0) {
        outline_message("discosubprepare: bad status discosub_ %d", st);
        *status = 1;
        return;
    }
    fkhvdx(cl.data(), cx.data(), cy.data(), changed, kc.data(), kKheadWords, &st);
    if (st != 0) {
        outline_message("discosubprepare: bad status fkhvdx_ %d", st);
        *status = 1;
        return;
    }
    std::vector<int16_t> rl(room);
    std::vector<float> rx(room), ry(room);
    RebuildOutline old_digs{count, kd.data(), ol.data(), ox.data(), oy.data()};
    RebuildOutline new_digs{changed, kc.data(), cl.data(), cx.data(), cy.data()};
    RebuildOutline old_be{nb, khead, bl.data(), bx.data(), by.data()};
    // The rebuild writes into its own arrays, so that a failure in backtobe cannot leave a
    // half-written outline with the caller. Its room is the caller's capacity, which lets the
    // result fit when it is copied back.
    RebuildTarget target{0, rl.data(), rx.data(), ry.data(), cap};
    backtobe(old_digs, new_digs, old_be, &target, 10.0f, &st);
    if (st != 0) {
        outline_message("discosubprepare: bad status backtobe_ %d", st);
        *status = 1;
        return;
    }
    *n = target.n;
    std::copy(rl.begin(), rl.begin() + target.n, labels);
    std::copy(rx.begin(), rx.begin() + target.n, x);
    std::copy(ry.begin(), ry.begin() + target.n, y);
}
