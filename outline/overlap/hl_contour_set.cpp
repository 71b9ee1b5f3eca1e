// The working contour set of the overlap removal: storage and appending.
#include "outline/overlap/overlap_engine.h"

#include <cstddef>
#include <utility>

namespace tov {

// Stores contours back to back in shared point columns, allocated once at full capacity, so
// appending writes in place and never grows a column. The counts say how much of each column is in
// use, and last_point marks where each contour ends. Resetting therefore only needs to rewind
// counts and a few scalars, and swapping exchanges buffers instead of copying points.
HlContourSet::HlContourSet()
    : x(kMaxPoints), y(kMaxPoints), cx(kMaxPoints), cy(kMaxPoints), r(kMaxPoints),
      kind(kMaxPoints), label(kMaxPoints), last_point(kMaxContours), box(kMaxContours),
      encl_count(kMaxContours), parent(kMaxContours), sense(kMaxContours),
      level(kMaxContours), enclosers(static_cast<std::size_t>(kMaxContours) * kMaxEnclosers),
      area(kMaxContours), entry{std::vector<EntrySide>(kMaxEntries),
                                std::vector<EntrySide>(kMaxEntries)},
      entry_kind(kMaxEntries), entry_id(kMaxEntries), chain_head(kMaxContours),
      chain_end(kMaxContours), chain_disjoint(kMaxContours), pass_list(kMaxContours),
      pass_end(kMaxContours) {}

// The columns keep their size and old values, so entries past the counts are stale until written
// again.
void HlContourSet::reset() {
    point_count = 0;
    contour_count = 0;
    set_end[0] = set_end[1] = 0;
    mode_word = 3;
    set_box[0] = set_box[1] = Box{};
    level_modulus = 1;
    entry_count = 0;
    chain_count = 0;
    pass_count = 0;
}

// A field left out here would stay behind and mix the state of the two sets.
void HlContourSet::swap(HlContourSet &o) noexcept {
    using std::swap;
    swap(point_count, o.point_count);
    x.swap(o.x);
    y.swap(o.y);
    cx.swap(o.cx);
    cy.swap(o.cy);
    r.swap(o.r);
    kind.swap(o.kind);
    label.swap(o.label);
    swap(contour_count, o.contour_count);
    last_point.swap(o.last_point);
    swap(set_end, o.set_end);
    swap(mode_word, o.mode_word);
    swap(slot_origin, o.slot_origin);
    swap(slot_end, o.slot_end);
    box.swap(o.box);
    swap(set_box, o.set_box);
    seg_box.swap(o.seg_box);
    swap(level_modulus, o.level_modulus);
    encl_count.swap(o.encl_count);
    parent.swap(o.parent);
    sense.swap(o.sense);
    level.swap(o.level);
    enclosers.swap(o.enclosers);
    area.swap(o.area);
    swap(entry_count, o.entry_count);
    entry[0].swap(o.entry[0]);
    entry[1].swap(o.entry[1]);
    entry_kind.swap(o.entry_kind);
    entry_id.swap(o.entry_id);
    swap(chain_count, o.chain_count);
    chain_head.swap(o.chain_head);
    chain_end.swap(o.chain_end);
    chain_disjoint.swap(o.chain_disjoint);
    swap(pass_count, o.pass_count);
    pass_list.swap(o.pass_list);
    pass_end.swap(o.pass_end);
}

// Returns 1 with the set unchanged when n is below 1 or a capacity would be exceeded. Only x and y
// are required; set_end is left to the caller.
int hl_set_append_contour(HlContourSet &s, int n, const float *x, const float *y, const int *kind,
                          const float *cx, const float *cy, const float *r, const int *label) {
    // Subtracting from the capacity avoids the overflow that point_count + n could have.
    if (n < 1 || s.contour_count >= HlContourSet::kMaxContours ||
        n > HlContourSet::kMaxPoints - s.point_count)
        return 1;
    for (int i = 0; i < n; ++i) {
        const int p = s.point_count + i;
        s.x[p] = x[i];
        s.y[p] = y[i];
        s.kind[p] = kind ? kind[i] : 0;
        s.cx[p] = cx ? cx[i] : 0.f;
        s.cy[p] = cy ? cy[i] : 0.f;
        s.r[p] = r ? r[i] : 0.f;
        // Without labels, three points get 12, 13, 13.
        s.label[p] = label ? label[i] : (i == 0 ? 12 : 13);
    }
    s.point_count += n;
    // The new total doubles as the 1-based number of the contour's last point: appending 4 and
    // then 3 points stores 4 and 7.
    s.last_point[s.contour_count++] = s.point_count;
    return 0;
}

} // namespace tov
