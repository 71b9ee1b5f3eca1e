// The II character, its hint lists and the reference tables of a block font.
#include "fontstore/blockfile/ii_char.h"

#include <cstdlib>
#include <cstring>

#include "outline/geometry/geometry.h"
#include "util/util.h"

namespace {

// Indexed by kind - 1: kind 15 reads entry 14 and gets 8 bytes, four 16-bit words. Every size is
// even, so an item is a whole number of words, which the word loops in the coding of the records
// rely on.
const uint8_t kItemBytes[kRwsHintKinds] = {2, 2, 4, 6, 6, 2, 2, 4, 6, 6, 6, 6, 2,
                                           4, 8, 6, 6, 6, 6, 2, 2, 8, 8, 8, 8, 8};

// Copies the smaller of the two counts into a fresh block and leaves the old one alone. That lets
// a caller allocate all parallel arrays of a group before it gives up any of them. The copy is
// bytewise, so T must be a plain value type.
template <class T>
T* grown(const T* old, uint32_t old_n, uint32_t n)
{
    auto* p = static_cast<T*>(zaqmalloc(static_cast<size_t>(n) * sizeof(T)));
    if (p && old && old_n)
        std::memcpy(p, old, static_cast<size_t>(old_n < n ? old_n : n) * sizeof(T));
    return p;
}

} // namespace

int rws_hint_item_size(int kind)
{
    if (kind < 1 || kind > kRwsHintKinds)
        return 1;
    return kItemBytes[kind - 1];
}

// ---- II character ----

void rws_iichar_init(RwsIiChar* ch)
{
    // Pointers are overwritten, not freed: a character that owns arrays has to pass through
    // rws_iichar_free_contents first, or they leak.
    if (ch)
        std::memset(ch, 0, sizeof(*ch));
}

int rws_iichar_contours_grow(RwsIiContours* c, uint32_t n)
{
    if (!c)
        return 17;
    // Capacity never shrinks, and a request for 0 entries ends here without allocating.
    if (c->capacity >= n)
        return 0;
    uint32_t* last = grown(c->last, c->capacity, n);
    int16_t* sense = grown(c->sense, c->capacity, n);
    int16_t* flags = grown(c->flags, c->capacity, n);
    int16_t* spare = grown(c->spare, c->capacity, n);
    // The old arrays are still in place at this point, so a partial failure only has to drop the
    // new ones; free accepts the null ones among them.
    if (!last || !sense || !flags || !spare) {
        std::free(last);
        std::free(sense);
        std::free(flags);
        std::free(spare);
        return 17;
    }
    std::free(c->last);
    std::free(c->sense);
    std::free(c->flags);
    std::free(c->spare);
    c->last = last;
    c->sense = sense;
    c->flags = flags;
    c->spare = spare;
    c->capacity = n;
    return 0;
}

int rws_iichar_points_grow(RwsIiPoints* p, uint32_t n)
{
    if (!p)
        return 17;
    if (p->capacity >= n)
        return 0;
    // Same scheme as for the contours: allocate all three, then swap, so that kind, x and y share
    // one capacity at all times.
    int16_t* kind = grown(p->kind, p->capacity, n);
    float* x = grown(p->x, p->capacity, n);
    float* y = grown(p->y, p->capacity, n);
    if (!kind || !x || !y) {
        std::free(kind);
        std::free(x);
        std::free(y);
        return 17;
    }
    std::free(p->kind);
    std::free(p->x);
    std::free(p->y);
    p->kind = kind;
    p->x = x;
    p->y = y;
    p->capacity = n;
    return 0;
}

void rws_iichar_free_contents(RwsIiChar* ch)
{
    if (!ch)
        return;
    free_and_null(&ch->contours.last);
    free_and_null(&ch->contours.sense);
    free_and_null(&ch->contours.flags);
    free_and_null(&ch->contours.spare);
    // The capacity has to fall to 0 together with the pointers; otherwise a later grow would take
    // the arrays as present and return early.
    ch->contours.capacity = 0;
    ch->contours.count = 0;
    free_and_null(&ch->points.kind);
    free_and_null(&ch->points.x);
    free_and_null(&ch->points.y);
    ch->points.capacity = 0;
    ch->points.count = 0;
    // The items go first, because rws_hint_lists_free reaches them through the set that is freed
    // next.
    if (ch->hints) {
        rws_hint_lists_free(ch->hints);
        free_and_null(&ch->hints);
    }
}

void rws_iichar_free(RwsIiChar** ch)
{
    if (!ch || !*ch)
        return;
    rws_iichar_free_contents(*ch);
    free_and_null(ch);
}

RwsIiChar* rws_iichar_new(uint32_t contour_capacity, uint32_t point_capacity)
{
    auto* ch = static_cast<RwsIiChar*>(zaqmalloc(sizeof(RwsIiChar)));
    if (!ch)
        return nullptr;
    // Clearing comes before the first step that can fail, so that rws_iichar_free below meets null
    // pointers for whatever was not allocated yet.
    rws_iichar_init(ch);
    ch->hints = rws_hint_lists_new();
    if (!ch->hints || rws_iichar_contours_grow(&ch->contours, contour_capacity) != 0 ||
        rws_iichar_points_grow(&ch->points, point_capacity) != 0) {
        rws_iichar_free(&ch);
        return nullptr;
    }
    return ch;
}

int rws_iichar_has_hints(const RwsIiChar* ch)
{
    if (!ch || !ch->hints)
        return 0;
    for (const RwsHintList& l : ch->hints->list)
        if (l.usNumOfInstr > 0)
            return 1;
    return 0;
}

int rws_iichar_set_contours(const int16_t* khead, RwsIiContours* contours)
{
    if (!khead || !contours)
        return 0;
    int n = khead_contour_count(khead);
    uint32_t kept = 0;
    // The list is not grown here. Contours beyond the capacity are dropped and a failed range
    // lookup ends the loop, yet the result is still 0, so a caller learns of a short list only
    // from the count.
    for (int c = 0; c < n && kept < contours->capacity; ++c) {
        int sense = 0, depth = 0, first = 0, last = 0;
        if (get_contour_range0(khead, c, &sense, &depth, &first, &last) != 0)
            break;
        // The first point is not stored: rws_iichar_encode takes it as the previous contour's last
        // + 1, which requires contours to follow each other without gaps.
        contours->last[kept] = static_cast<uint32_t>(last);
        contours->sense[kept] = static_cast<int16_t>(sense);
        contours->flags[kept] = static_cast<int16_t>(depth);
        contours->spare[kept] = 0;
        ++kept;
    }
    contours->count = kept;
    return 0;
}

int rws_iichar_set_points(int32_t n, const int16_t* types, const float* x, const float* y,
                          RwsIiPoints* points)
{
    if (!points || n < 0)
        return 0;
    // Clips instead of growing: 50 points offered to a capacity of 40 leave a count of 40. The
    // capacity must be raised with rws_iichar_points_grow beforehand.
    if (static_cast<uint32_t>(n) > points->capacity)
        n = static_cast<int32_t>(points->capacity);
    if (n > 0) {
        std::memcpy(points->kind, types, static_cast<size_t>(n) * sizeof(int16_t));
        std::memcpy(points->x, x, static_cast<size_t>(n) * sizeof(float));
        std::memcpy(points->y, y, static_cast<size_t>(n) * sizeof(float));
    }
    points->count = n;
    return 0;
}

// ---- Hint lists ----

RwsHintLists* rws_hint_lists_new()
{
    auto* lists = static_cast<RwsHintLists*>(zaqmalloc(sizeof(RwsHintLists)));
    if (!lists)
        return nullptr;
    for (int i = 0; i < kRwsHintKinds; ++i) {
        // Kind and item size are fixed here once; later code divides by the item size, so a set
        // should come from this function.
        lists->list[i].kind = static_cast<uint16_t>(i + 1);
        lists->list[i].usNumOfBytes = static_cast<uint16_t>(kItemBytes[i]);
    }
    return lists;
}

void rws_hint_lists_free(RwsHintLists* lists)
{
    if (!lists)
        return;
    // Kind and item size survive, so the emptied set can be filled again.
    for (RwsHintList& l : lists->list) {
        free_and_null(&l.items);
        l.capacity = 0;
        l.usNumOfInstr = 0;
    }
}

// ---- Reference tables ----

RwsFogl* rws_fogl_new()
{
    return static_cast<RwsFogl*>(zaqmalloc(sizeof(RwsFogl)));
}

void rws_fogl_init(RwsFogl* tables)
{
    if (tables)
        std::memset(tables, 0, sizeof(*tables));
}

void rws_fogl_free_contents(RwsFogl* tables)
{
    if (!tables)
        return;
    for (RwsFoglList& l : tables->list) {
        free_and_null(&l.values);
        free_and_null(&l.tolerances);
        l.capacity = 0;
        l.count = 0;
    }
}

int rws_fogl_list_grow(RwsFoglList* list, int n)
{
    if (!list)
        return 17;
    if (n <= 0 || n <= list->capacity)
        return 0;
    if (n > kRwsFoglMaxEntries)
        return 17;
    // The whole old capacity is copied, not just the used count.
    uint32_t old = list->capacity > 0 ? static_cast<uint32_t>(list->capacity) : 0;
    int16_t* v = grown(list->values, old, static_cast<uint32_t>(n));
    int16_t* t = grown(list->tolerances, old, static_cast<uint32_t>(n));
    if (!v || !t) {
        std::free(v);
        std::free(t);
        return 17;
    }
    std::free(list->values);
    std::free(list->tolerances);
    list->values = v;
    list->tolerances = t;
    list->capacity = static_cast<int16_t>(n);
    return 0;
}

int rws_fogl_list_find_or_add(int16_t value, int16_t tolerance, RwsFoglList* list,
                              uint16_t* index)
{
    if (!list)
        return 17;
    for (int i = 0; i < list->count; ++i) {
        // Both numbers must match: the same value with another tolerance becomes an entry of its
        // own.
        if (list->values[i] == value && list->tolerances[i] == tolerance) {
            if (index)
                *index = static_cast<uint16_t>(i);
            return 0;
        }
    }
    if (list->count >= list->capacity) {
        // A full table of 20 entries grows to 30, and one of 32760 to 32767. At 32767 the wanted
        // size no longer exceeds the count, and the call gives 17 with the index left unset.
        int want = list->count + 10;
        if (want > kRwsFoglMaxEntries)
            want = kRwsFoglMaxEntries;
        if (want <= list->count || rws_fogl_list_grow(list, want) != 0)
            return 17;
    }
    int i = list->count++;
    list->values[i] = value;
    list->tolerances[i] = tolerance;
    if (index)
        *index = static_cast<uint16_t>(i);
    return 0;
}
