// The code set: codes alone, sorted and combined as sets.
#include <cstdlib>
#include <cstring>

#include "fontstore/codes/ucl.h"
#include "fontstore/codes/ucl_internal.h"
#include "util/util.h"

namespace {

int compare_codes(const void* a, const void* b)
{
    return uclValueCompare(static_cast<const UCLValue*>(a), static_cast<const UCLValue*>(b));
}

// Mode 0 makes a new element a none code. Other modes need no work, because a value owns no
// memory: its name is a borrowed pointer.
void init_code(void* element, int mode)
{
    if (mode == 0)
        uclValueReset(static_cast<UCLValue*>(element), UCLNoType);
}

bool in_set(const UCLCodeList* set, uint64_t i)
{
    return set && set->values && i < set->count;
}

}  // namespace

// Lets the generic ste functions work on a code set. Modes 0 and 4 describe the current values in
// view; mode 1 stores a possibly moved buffer and its new count back into the set. Null means the
// request is refused.
SteArray* ucl_code_list_info(void* record, uint64_t member, SteArray* view, int mode)
{
    if (!record || member != 0 || !view)
        return nullptr;
    auto* set = static_cast<UCLCodeList*>(record);
    if (mode == 0 || mode == 4)
        return ste_init(set->count, set->values, sizeof(UCLValue), nullptr, compare_codes,
                        init_code, view);
    if (mode == 1) {
        set->count = view->count;
        set->values = static_cast<UCLValue*>(view->data);
        return view;
    }
    return nullptr;
}

void uclCodeListInit(UCLCodeList* set)
{
    if (!set)
        return;
    set->count = 0;
    set->values = nullptr;
}

void uclCodeListClear(UCLCodeList* set)
{
    if (!set)
        return;
    // Frees the value array only; strings that name codes point to are left alone.
    std::free(set->values);
    uclCodeListInit(set);
}

UCLCodeList* uclCodeListAlloc()
{
    return static_cast<UCLCodeList*>(zaqmalloc(sizeof(UCLCodeList)));
}

void uclCodeListFree(UCLCodeList** set)
{
    if (!set || !*set)
        return;
    uclCodeListClear(*set);
    free_and_null(set);
}

uint64_t uclCodeListCount(const UCLCodeList* set)
{
    return set ? set->count : 0;
}

// The pointer refers into the value array, so an append, sort or clear can make it stale.
UCLValue* uclCodeListAt(const UCLCodeList* set, uint64_t i)
{
    return in_set(set, i) ? &set->values[i] : nullptr;
}

UCLValue* uclCodeListAppend(UCLCodeList* set)
{
    // On success the new slot is the last one. The caller fills it, as UclCodeSet::append does
    // through uclValueCopy.
    if (!set || ste_push_sub(set, 0, ucl_code_list_info, nullptr) != 0 || set->count == 0)
        return nullptr;
    return &set->values[set->count - 1];
}

// Linear scan for sets that are not sorted; it returns the first equal code, where
// uclCodeListSearch may return another one of a run.
int64_t uclCodeListFind(const UCLCodeList* set, const UCLValue* code)
{
    for (uint64_t i = 0; code && in_set(set, i); ++i)
        if (uclValueCompare(&set->values[i], code) == 0)
            return static_cast<int64_t>(i);
    return -1;
}

// Binary search that stops at the first hit, so the set must be in uclValueCompare order. With
// duplicates the hit need not be the first: for 4, 4, 4 the first mid is 0 + 3 / 2 = 1, and 1 is
// returned.
int64_t uclCodeListSearch(const UCLCodeList* set, const UCLValue* code)
{
    if (!code || !in_set(set, 0))
        return -1;
    uint64_t lo = 0, hi = set->count;
    while (lo < hi) {
        uint64_t mid = lo + (hi - lo) / 2;
        int c = uclValueCompare(&set->values[mid], code);
        if (c == 0)
            return static_cast<int64_t>(mid);
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return -1;
}

// Reports equal (0) or different (1), not an order. Position counts, so the same codes in another
// order differ. A null set equals an empty one.
int uclCodeListCompare(const UCLCodeList* a, const UCLCodeList* b)
{
    if (uclCodeListCount(a) != uclCodeListCount(b))
        return 1;
    for (uint64_t i = 0; i < uclCodeListCount(a); ++i)
        if (uclValueCompare(&a->values[i], &b->values[i]) != 0)
            return 1;
    return 0;
}

UCLCodeList* uclCodeListSort(UCLCodeList* set, int flags)
{
    if (!set)
        return nullptr;
    if (flags & 1)
        ste_sort_unique_sub(set, 0, ucl_code_list_info, nullptr);
    else
        ste_sort_sub(set, 0, ucl_code_list_info, nullptr);
    return set;
}

UCLCodeList* uclCodeListCopy(UCLCodeList* target, const UCLCodeList* source)
{
    if (!target)
        return nullptr;
    if (target == source)
        return target;
    // The target is emptied before the source is checked, so each failure below returns null with
    // an empty target and not with its old contents.
    uclCodeListClear(target);
    if (!source || source->count == 0)
        return target;
    // The division guards the byte count below against wrapping, which would give a buffer too
    // small for the count.
    if (!source->values || source->count > SIZE_MAX / sizeof(UCLValue))
        return nullptr;
    const size_t bytes = static_cast<size_t>(source->count) * sizeof(UCLValue);
    target->values = static_cast<UCLValue*>(std::malloc(bytes));
    if (!target->values)
        return nullptr;
    std::memcpy(target->values, source->values, bytes);
    target->count = source->count;
    return target;
}

UCLCodeList* uclCodeListAdd(UCLCodeList* set, const UCLCodeList* other)
{
    if (!set)
        return nullptr;
    // With nothing new to merge the set is still sorted and stripped of duplicates, so add gives
    // an ordered set here too. A null other counts as empty.
    if (set == other || uclCodeListCount(other) == 0)
        return uclCodeListSort(set, 1);
    int st = ste_merge_sub(set, const_cast<UCLCodeList*>(other), 0, ucl_code_list_info, nullptr);
    return st ? nullptr : set;
}

UCLCodeList* uclCodeListIntersect(UCLCodeList* set, const UCLCodeList* other)
{
    // Unlike in uclCodeListAdd, a null other is an error here and leaves the set as it was.
    if (!set || !other)
        return nullptr;
    int st = ste_intersect_sub(set, const_cast<UCLCodeList*>(other), 0, ucl_code_list_info);
    return st ? nullptr : set;
}

UCLCodeList* uclCodeListSubtract(UCLCodeList* set, const UCLCodeList* other)
{
    if (!set || !other)
        return nullptr;
    int st = ste_subtract_sub(set, const_cast<UCLCodeList*>(other), 0, ucl_code_list_info);
    return st ? nullptr : set;
}
