// The guideline record and its list.
#include "outline/guidelines/guidelines.h"

#include "util/util.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The list as member 0 of the record, for the typed-array operations.
SteArray* guideline_list_info(void* record, uint64_t member, SteArray* view, int mode)
{
    if (!record || member != 0 || !view)
        return nullptr;
    auto* g = static_cast<ZaqGuidelines*>(record);
    // An odd mode writes the view back into the record, count and pointer together, since adding
    // an item may have moved the list. Other modes fill the view from the record, and mode 4
    // describes an empty list.
    if (mode & 1) {
        g->guideline_count = view->count;
        g->guidelines = static_cast<guideline_item*>(view->data);
        return view;
    }
    *view = SteArray{mode == 4 ? 0 : g->guideline_count, mode == 4 ? nullptr : g->guidelines,
                     sizeof(guideline_item), nullptr, guideline_compare, nullptr, nullptr};
    return view;
}

int order(float a, float b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

// Angles are stored as double; comparing them as float would make angles equal that differ only in
// the last digits.
int order(double a, double b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

guideline_item cleared(int32_t kind)
{
    guideline_item item;
    // Clears the whole union, so the values that the kind does not use are zero, as the record
    // promises.
    std::memset(&item, 0, sizeof item);
    item.kind = kind;
    return item;
}

} // namespace

void gl_adjust_param_init(ZaqGlAdjustParam* p)
{
    if (!p)
        return;
    std::memset(p, 0, sizeof *p);
    p->adjust_mode = 3;
    p->ref_x = kGuidelineNoReference;
    p->ref_y = kGuidelineNoReference;
}

void guideline_param_init(ZaqGuidelines* g)
{
    if (!g)
        return;
    std::memset(g, 0, sizeof *g);
    for (int k = 0; k < 8; ++k) {
        // Zero is a usable height or position, so the memset above cannot stand for unset and each
        // entry needs the marker.
        g->hline[k] = kGuidelineUnset;
        g->vline[k] = kGuidelineUnset;
    }
    g->metric_lines[0] = g->metric_lines[1] = 1;
    g->em_frame = 1;
    g->frame = 90;
    g->grid_mode = 2;
    g->xnum = g->ynum = 10;
    g->grid_xorigin = g->grid_yorigin = 1;
}

void guideline_param_clear(ZaqGuidelines* g)
{
    if (!g)
        return;
    std::free(g->guidelines);
    // Pointer and count are reset together, so the record can be filled or cleared again
    // afterwards.
    g->guidelines = nullptr;
    g->guideline_count = 0;
}

ZaqGuidelines* guideline_param_dup(const ZaqGuidelines* g)
{
    if (!g)
        return nullptr;
    auto* copy = static_cast<ZaqGuidelines*>(zaqmalloc(sizeof(ZaqGuidelines)));
    if (!copy)
        return nullptr;
    *copy = *g;
    // The assignment above also copied the list pointer. It is dropped at once so that the two
    // records never own the same list.
    copy->guidelines = nullptr;
    copy->guideline_count = 0;
    if (g->guideline_count > 0) {
        const size_t bytes = static_cast<size_t>(g->guideline_count) * sizeof(guideline_item);
        copy->guidelines = static_cast<guideline_item*>(std::malloc(bytes));
        if (!copy->guidelines) {
            // Only the new record is freed here; the list still belongs to the source.
            std::free(copy);
            return nullptr;
        }
        std::memcpy(copy->guidelines, g->guidelines, bytes);
        copy->guideline_count = g->guideline_count;
    }
    return copy;
}

void guideline_param_dup_free(ZaqGuidelines* copy)
{
    // Null is accepted, so callers can pass on the result of an optional copy without a test.
    if (!copy)
        return;
    guideline_param_clear(copy);
    std::free(copy);
}

uint64_t guideline_count(const ZaqGuidelines* g)
{
    return g ? g->guideline_count : 0;
}

// Zero means equal in kind and in every value of that kind, and this is how guideline_add
// recognises a duplicate. A horizontal guideline at 700 comes before a vertical one at 100,
// because the kind decides first.
int guideline_compare(const void* a, const void* b)
{
    const auto* p = static_cast<const guideline_item*>(a);
    const auto* q = static_cast<const guideline_item*>(b);
    if (p->kind == 0 || q->kind == 0)
        return (p->kind == 0) == (q->kind == 0) ? 0 : p->kind == 0 ? 1 : -1;
    if (p->kind != q->kind)
        return p->kind < q->kind ? -1 : 1;
    int r = 0;
    switch (p->kind) {
    case GUIDELINE_HORIZONTAL:
    case GUIDELINE_VERTICAL:
        return order(p->value, q->value);
    case GUIDELINE_DIAGONAL:
        // The first value that differs decides. Two diagonals along the same line but with
        // different base points are therefore different items.
        if ((r = order(p->diagonal.x, q->diagonal.x)) || (r = order(p->diagonal.y, q->diagonal.y)))
            return r;
        return order(p->diagonal.angle, q->diagonal.angle);
    case GUIDELINE_PARABOLIC: {
        const auto& u = p->parabolic;
        const auto& v = q->parabolic;
        const float pu[8] = {u.x0, u.y0, u.x1, u.y1, u.dy0, u.dx0, u.dy1, u.dx1};
        const float pv[8] = {v.x0, v.y0, v.x1, v.y1, v.dy0, v.dx0, v.dy1, v.dx1};
        for (int k = 0; k < 8; ++k)
            if ((r = order(pu[k], pv[k])))
                return r;
        return 0;
    }
    default:
        return 0;
    }
}

int guideline_add(ZaqGuidelines* g, const guideline_item* item)
{
    if (!g)
        return STE_NO_RECORD;
    // Equality is exact, so 700 and 700.01 are both kept. An item already listed returns 0 just
    // like one that was added, so the result does not show whether the list grew.
    if (ste_find_sub(g, 0, guideline_list_info, 0, item, nullptr))
        return 0;
    return ste_push_copy_sub(g, 0, guideline_list_info, item);
}

int guideline_add_horizontal(ZaqGuidelines* g, float y)
{
    guideline_item item = cleared(GUIDELINE_HORIZONTAL);
    item.value = y;
    return guideline_add(g, &item);
}

int guideline_add_vertical(ZaqGuidelines* g, float x)
{
    guideline_item item = cleared(GUIDELINE_VERTICAL);
    item.value = x;
    return guideline_add(g, &item);
}

int guideline_add_diagonal(ZaqGuidelines* g, float x1, float y1, float x2, float y2)
{
    guideline_item item = cleared(GUIDELINE_DIAGONAL);
    item.diagonal.x = x1;
    item.diagonal.y = y1;
    // The subtraction is done in double to keep the angle precise. From (0, 0) to (100, 100) it is
    // about 0.785; with the points swapped it is about -2.356 from the other base point, which
    // makes a separate item.
    item.diagonal.angle = std::atan2(static_cast<double>(y2) - y1, static_cast<double>(x2) - x1);
    return guideline_add(g, &item);
}

int guideline_add_parabolic(ZaqGuidelines* g, float x0, float y0, float dy0, float dx0, float x1,
                            float y1, float dy1, float dx1)
{
    guideline_item item = cleared(GUIDELINE_PARABOLIC);
    // The values are listed by position in the order of the struct, with dy before dx; swapping a
    // pair would still compile but turn the tangent.
    item.parabolic = {x0, y0, dy0, dx0, x1, y1, dy1, dx1};
    return guideline_add(g, &item);
}
