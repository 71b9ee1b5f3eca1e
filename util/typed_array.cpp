// SteArray: descriptors, element blocks, ranges, splices, copies, sorting,
// serialisation and the member-array operations.
#include "util/typed_array.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Shared by the whole process. ste_sort, ste_bsearch and ste_find set it on entry, even when they
// then find nothing to do, and a compare callback reads it through ste_get_context. It keeps its
// value after the call, so a nested or parallel search replaces it for all readers.
void* g_context = nullptr;

// An empty array with a null block passes, while a count without a block does not. Callers that go
// on to touch the elements therefore still test data themselves.
bool usable(const SteArray* arr)
{
    return arr && arr->elemSize != 0 && !(arr->count > 0 && !arr->data);
}

// count * size in bytes, false on overflow.
bool byte_size(uint64_t count, uint64_t size, uint64_t* bytes)
{
    // Dividing first finds the overflow before the product is formed, and the size test keeps a
    // zero size out of the division.
    if (size != 0 && count > UINT64_MAX / size)
        return false;
    *bytes = count * size;
    // Where size_t is narrower than 64 bits, a product that fits in uint64_t may still be too big
    // for malloc or memcpy.
    return *bytes <= SIZE_MAX;
}

// No bounds or null check here: callers have established both. ste_item is the checked
// counterpart.
char* at(const SteArray* arr, uint64_t i)
{
    return static_cast<char*>(arr->data) + i * arr->elemSize;
}

// Tells whether elements of one array may be copied into the other: same size, same nested arrays,
// same life-cycle callbacks. The compare callback is left out, so differently sorted arrays still
// match; ste_compare tests it separately.
bool same_shape(const SteArray* a, const SteArray* b)
{
    return a->elemSize == b->elemSize && a->info == b->info && a->initFree == b->initFree &&
           a->copy == b->copy;
}

// Member m of element el as a view (mode 0 or 4); null when absent.
SteArray* member_view(const SteArray* arr, void* el, uint64_t m, SteArray* view, int mode = 0)
{
    // The view is zeroed before the accessor fills it. Mode 0 reads the member's count and
    // pointer, while mode 4 is used where the stored pointer may be stale and just the shape is
    // wanted. The member loops count m up from 0 until this returns null.
    if (!arr->info)
        return nullptr;
    *view = SteArray{};
    return arr->info(el, m, view, mode);
}

bool store_member(SteInfoFunc info, void* record, uint64_t m, SteArray* view)
{
    return info(record, m, view, 1) != nullptr;
}

// Detaches members [m, ...) of element i and all members of the elements
// after it, so that releasing the array does not follow pointers that still
// belong to another array.
void detach_members(SteArray* arr, uint64_t i, uint64_t m)
{
    if (!arr->info || !arr->data)
        return;
    // The starting member applies to the first element alone. With i = 2 and m = 1, element 2
    // keeps member 0, and from element 3 on the members are detached from 0.
    for (; i < arr->count; ++i, m = 0) {
        for (;; ++m) {
            SteArray v;
            // Mode 4 matters here: a mode 0 view of a string runs strlen over the stored pointer,
            // which is just what must not be followed.
            if (!member_view(arr, at(arr, i), m, &v, 4))
                break;
            SteArray empty = v;
            empty.count = 0;
            empty.data = nullptr;
            store_member(arr->info, at(arr, i), m, &empty);
        }
    }
}

}  // namespace

// ---- Byte-block splice ----

void* mem_splice(void* block, uint64_t size, uint64_t pos, int64_t n)
{
    // On failure the result is null and the caller still owns the old block; on success the old
    // pointer must no longer be used. A null block is accepted with size 0, so the first insertion
    // into an empty array takes the same path.
    if (size > 0 && !block)
        return nullptr;
    char* b = static_cast<char*>(block);
    if (n > 0) {
        uint64_t un = static_cast<uint64_t>(n);
        if (pos > size)
            pos = size;
        if (un > SIZE_MAX - size)
            return nullptr;
        char* p = static_cast<char*>(std::realloc(b, static_cast<size_t>(size + un)));
        if (!p)
            return nullptr;
        // The tail must move after the realloc and before the gap is zeroed. With size 10, pos 4
        // and n 3, bytes 4 to 9 go to 7 to 12 and then bytes 4 to 6 are cleared. The ranges can
        // overlap, hence memmove.
        std::memmove(p + pos + un, p + pos, static_cast<size_t>(size - pos));
        std::memset(p + pos, 0, static_cast<size_t>(un));
        return p;
    }
    if (n < 0 && pos < size) {
        // Adding 1 before negating keeps INT64_MIN from overflowing: n = -5 gives 4 and then 5.
        // The minimum stops the removal at the end of the block.
        uint64_t m = std::min(static_cast<uint64_t>(-(n + 1)) + 1, size - pos);
        std::memmove(b + pos, b + pos + m, static_cast<size_t>(size - pos - m));
        uint64_t rest = size - m;
        // A realloc to zero bytes may free the block and return null, which the caller would take
        // for lack of memory. One byte is kept instead, so null means failure alone.
        return std::realloc(b, static_cast<size_t>(rest ? rest : 1));
    }
    if (size == 0)
        return std::realloc(b, 1);
    return block;
}

// ---- Descriptor set-up ----

SteArray* ste_init_ex(uint64_t count, void* data, uint64_t elemSize, SteInfoFunc info,
                      SteCompareFunc compare, SteInitFreeFunc initFree, SteCopyFunc copy,
                      SteArray* out)
{
    // Fills in the descriptor and nothing else: no memory is reserved, no callback runs, and data
    // is taken as given. The callbacks must match the elements already in the block.
    if (!out)
        return nullptr;
    *out = SteArray{count, data, elemSize, info, compare, initFree, copy};
    return out;
}

// The copy callback stays null, so elements of such an array are copied with memcpy or memmove.
SteArray* ste_init(uint64_t count, void* data, uint64_t elemSize, SteInfoFunc info,
                   SteCompareFunc compare, SteInitFreeFunc initFree, SteArray* out)
{
    return ste_init_ex(count, data, elemSize, info, compare, initFree, nullptr, out);
}

// The null block is a valid start: ste_splice and ste_insert allocate it on the first insertion.
SteArray* ste_init_empty(uint64_t elemSize, SteInfoFunc info, SteCompareFunc compare,
                         SteInitFreeFunc initFree, SteCopyFunc copy, SteArray* out)
{
    return ste_init_ex(0, nullptr, elemSize, info, compare, initFree, copy, out);
}

// The previous block is not freed, so the caller needs another pointer to it or must have released
// it. Element size and callbacks stay, and the new block has to fit them.
SteArray* ste_set_data(uint64_t count, void* data, SteArray* arr)
{
    if (!arr)
        return nullptr;
    arr->count = count;
    arr->data = data;
    return arr;
}

// A changed initFree or copy callback makes same_shape fail against arrays that still have the old
// ones, and ste_insert then answers STE_MISMATCH.
SteArray* ste_set_callbacks(SteCompareFunc compare, SteInitFreeFunc initFree, SteCopyFunc copy,
                            SteArray* arr)
{
    if (!arr)
        return nullptr;
    arr->compare = compare;
    arr->initFree = initFree;
    arr->copy = copy;
    return arr;
}

// Forgets the block without releasing it; an array that owns its elements goes through ste_free
// first. Afterwards elemSize is 0, so usable rejects the descriptor until it is set up again.
SteArray* ste_zero(SteArray* arr)
{
    if (!arr)
        return nullptr;
    *arr = SteArray{};
    return arr;
}

// ---- Element block ----

int ste_alloc(SteArray* arr)
{
    // The data pointer is overwritten on each path below without a free, so the descriptor must
    // not own a block on entry.
    if (!arr)
        return 0;
    uint64_t bytes = 0;
    if (arr->count == 0 || arr->elemSize == 0) {
        arr->data = nullptr;
        return 0;
    }
    if (!byte_size(arr->count, arr->elemSize, &bytes) ||
        !(arr->data = std::calloc(1, static_cast<size_t>(bytes)))) {
        arr->data = nullptr;
        // Count goes back to 0 together with the null pointer, so a failed array is a valid empty
        // one and a later ste_free has nothing to walk.
        arr->count = 0;
        return STE_NO_MEMORY;
    }
    // The block is already zeroed, so the callback has to write just the defaults that differ from
    // zero, such as the space set by blank_init. Its second argument is 0 for set-up and 1 for
    // release.
    if (arr->initFree)
        for (uint64_t i = 0; i < arr->count; ++i)
            arr->initFree(at(arr, i), 0);
    return 0;
}

// An index equal to count already gives null. ste_range and ste_insert rely on that to notice the
// end of the array.
void* ste_item(const SteArray* arr, uint64_t i)
{
    if (!arr || !arr->data || i >= arr->count)
        return nullptr;
    return at(arr, i);
}

// Returns the elements to the state ste_alloc leaves them in. Pointers inside them are
// overwritten, not freed, so nested arrays have to be released beforehand.
void ste_clear(SteArray* arr)
{
    if (!usable(arr) || !arr->data)
        return;
    std::memset(arr->data, 0, static_cast<size_t>(arr->count * arr->elemSize));
    if (arr->initFree)
        for (uint64_t i = 0; i < arr->count; ++i)
            arr->initFree(at(arr, i), 0);
}

// Covers what initFree manages inside an element. Nested arrays reached through the accessor are
// handled by ste_free, which calls this after them.
void ste_free_items(SteArray* arr)
{
    if (!usable(arr) || !arr->data || !arr->initFree)
        return;
    for (uint64_t i = 0; i < arr->count; ++i)
        arr->initFree(at(arr, i), 1);
}

// Works from the inside out: nested arrays, then the elements' own resources, then, with
// STE_WHOLE, the block. Without that flag block and count stay, which lets ste_free_range release
// a few elements in the middle of an array.
void ste_free(SteArray* arr, int flags)
{
    if (!arr)
        return;
    if (usable(arr) && arr->data) {
        // The accessor reads its pointers out of the elements, so this walk has to come before
        // ste_free_items, whose callback may overwrite them.
        if (arr->info) {
            for (uint64_t i = 0; i < arr->count; ++i) {
                for (uint64_t m = 0;; ++m) {
                    SteArray v;
                    if (!member_view(arr, at(arr, i), m, &v))
                        break;
                    ste_free(&v, STE_WHOLE);
                    // The recursive call has left v with count 0 and a null pointer. Storing that
                    // back keeps a surviving element from pointing at freed memory; with STE_WHOLE
                    // the element itself goes away, so the store is skipped.
                    if (!(flags & STE_WHOLE))
                        store_member(arr->info, at(arr, i), m, &v);
                }
            }
        }
        ste_free_items(arr);
    }
    if (flags & STE_WHOLE) {
        std::free(arr->data);
        arr->data = nullptr;
        arr->count = 0;
    }
}

// ---- Ranges ----

void ste_clamp_range(const SteArray* arr, uint64_t* index, int64_t* count)
{
    // A null array ends here too, and the caller gets an empty range at 0.
    if (!usable(arr)) {
        *index = 0;
        *count = 0;
        return;
    }
    // A count of zero or more means an insertion. The index may equal arr->count, which appends,
    // and the count itself is not limited because the slots do not exist yet.
    if (*count >= 0) {
        *index = std::min(*index, arr->count);
        return;
    }
    if (*index >= arr->count) {
        *count = 0;
        return;
    }
    // A negative count names existing elements and is cut at the end of the array. With 10
    // elements, index 7 and count -5, want is 5 and have is 3, so the count becomes -3. The detour
    // through + 1 avoids negating INT64_MIN.
    uint64_t want = static_cast<uint64_t>(-(*count + 1)) + 1;
    uint64_t have = arr->count - *index;
    *count = -static_cast<int64_t>(std::min(want, have));
}

// The result borrows arr's block, so it must not be released with STE_WHOLE. Callers pass a
// negative count to have it cut to the elements present; a positive one is taken over unchecked.
SteArray* ste_range(const SteArray* arr, uint64_t index, int64_t count, SteArray* out)
{
    ste_clamp_range(arr, &index, &count);
    *out = *arr;
    out->count = count < 0 ? static_cast<uint64_t>(-count) : static_cast<uint64_t>(count);
    out->data = ste_item(arr, index);
    // An index at the end has no element to point to, and a count left standing would make the
    // view unusable.
    if (!out->data)
        out->count = 0;
    return out;
}

// ---- Resizing and removal ----

int ste_splice(SteArray* arr, uint64_t index, int64_t count)
{
    ste_clamp_range(arr, &index, &count);
    if (count == 0) {
        // An empty array is meant to hold no block, so one left over from earlier is dropped here.
        if (arr->count == 0 && arr->data) {
            std::free(arr->data);
            arr->data = nullptr;
        }
        return 0;
    }
    uint64_t es = arr->elemSize;
    uint64_t size = arr->count * es;
    if (count > 0) {
        uint64_t n = static_cast<uint64_t>(count);
        uint64_t bytes;
        // The byte count must also fit in the signed argument of mem_splice, and the new element
        // count must not wrap. Together with the null test below, this leaves the array untouched
        // when the insertion fails.
        if (!byte_size(n, es, &bytes) || bytes > INT64_MAX || arr->count > UINT64_MAX - n)
            return STE_NO_MEMORY;
        void* p = mem_splice(arr->data, size, index * es, static_cast<int64_t>(bytes));
        if (!p)
            return STE_NO_MEMORY;
        arr->data = p;
        arr->count += n;
        // The gap arrives zeroed from mem_splice, so these elements get the same set-up as in
        // ste_alloc.
        if (arr->initFree)
            for (uint64_t i = index; i < index + n; ++i)
                arr->initFree(at(arr, i), 0);
        return 0;
    }
    uint64_t n = static_cast<uint64_t>(-count);
    // The bytes are closed up without releasing what the elements own. ste_delete does that first;
    // a direct caller must have released or handed over the removed elements.
    void* p = mem_splice(arr->data, size, index * es, -static_cast<int64_t>(n * es));
    if (!p)
        return STE_NO_MEMORY;
    arr->data = p;
    arr->count -= n;
    // mem_splice kept one byte to be able to return a pointer; it is freed here so that an empty
    // array again has a null block.
    if (arr->count == 0) {
        std::free(arr->data);
        arr->data = nullptr;
    }
    return 0;
}

// Empties the elements but leaves their slots and the array's count alone. The view shares the
// block, so the emptied members are written into arr itself.
void ste_free_range(SteArray* arr, uint64_t index, uint64_t count)
{
    if (!arr || count == 0)
        return;
    SteArray view;
    // ste_range expects a negative count for existing elements. Anything above INT64_MAX becomes
    // INT64_MIN + 1, whose negation still fits, and is then cut to the array's length.
    int64_t c = count > static_cast<uint64_t>(INT64_MAX) ? INT64_MIN + 1 : -static_cast<int64_t>(count);
    ste_range(arr, index, c, &view);
    ste_free(&view, 0);
}

int ste_delete(SteArray* arr, uint64_t index, uint64_t count)
{
    if (!arr)
        return STE_NO_RECORD;
    if (count == 0)
        return 0;
    // The release has to come first, because the splice moves the following elements over the
    // removed ones and their pointers would be lost.
    ste_free_range(arr, index, count);
    int64_t c = count > static_cast<uint64_t>(INT64_MAX) ? INT64_MIN + 1 : -static_cast<int64_t>(count);
    return ste_splice(arr, index, c);
}

// ---- Copying ----

namespace {

// Deep copy of src's elements into dst, which has src's shape and count.
int copy_step(SteArray* dst, const SteArray* src)
{
    if (!src->data || src->count == 0)
        return 0;
    // The callback gets the whole block in one call, with the number of elements rather than of
    // bytes.
    if (dst->copy)
        dst->copy(dst->data, src->data, src->count);
    else
        std::memcpy(dst->data, src->data, static_cast<size_t>(src->count * src->elemSize));
    if (!src->info)
        return 0;
    // After the flat copy, dst's elements still point to src's nested arrays. Each one is copied
    // in depth, and the store replaces the shared pointer with the copy.
    for (uint64_t i = 0; i < src->count; ++i) {
        for (uint64_t m = 0;; ++m) {
            SteArray v;
            if (!member_view(src, at(src, i), m, &v))
                break;
            SteArray fresh{};
            int st = ste_copy(&fresh, &v, STE_WHOLE);
            if (st == 0 && !dst->info(at(dst, i), m, &fresh, 1))
                st = STE_STORE_FAILED;
            if (st) {
                ste_free(&fresh, STE_WHOLE);
                // Members before m hold finished copies, but those from m on still point into src.
                // They are cleared so that the caller's ste_free on dst releases the copies and
                // leaves src intact.
                detach_members(dst, i, m);
                return st;
            }
        }
    }
    return 0;
}

}  // namespace

int ste_copy(SteArray* dst, const SteArray* src, int flags)
{
    if (!dst)
        return STE_NO_RECORD;
    // With STE_WHOLE the descriptor is overwritten without a look at its old block, so dst must
    // own nothing and must not be src itself. A null src gives an all-zero array.
    if (flags & STE_WHOLE) {
        if (!src) {
            ste_zero(dst);
            return 0;
        }
        if (src->count > 0 && !src->data)
            return STE_NO_RECORD;
        *dst = *src;
        // Dropped before the allocation, so dst at no time owns src's block.
        dst->data = nullptr;
        int st = ste_alloc(dst);
        if (st)
            return st;
        st = copy_step(dst, src);
        // This releases the elements but not the block. After a failure the caller still has to
        // call ste_free with STE_WHOLE, as copy_step and ste_merge_sub do.
        if (st)
            ste_free(dst, 0);
        return st;
    }
    // Without STE_WHOLE the copy goes into dst's existing block, which must have the same count
    // and shape. The clearing comes before these checks, so a mismatch also leaves dst blank.
    ste_clear(dst);
    if (!src)
        return 0;
    if (src->count != dst->count || !same_shape(src, dst))
        return STE_MISMATCH;
    if (src->data && !dst->data)
        return STE_NO_RECORD;
    int st = copy_step(dst, src);
    if (st)
        ste_free(dst, 0);
    return st;
}

int ste_insert(SteArray* dst, uint64_t index, const SteArray* src, uint64_t srcIndex,
               uint64_t count)
{
    if (!dst || !src || count == 0)
        return 0;
    if (!same_shape(dst, src))
        return STE_MISMATCH;
    if (count > static_cast<uint64_t>(INT64_MAX))
        return STE_NO_MEMORY;
    // Self-insertion is recognised by the descriptor, not by the block. A second descriptor over
    // dst's block would be left with a stale pointer once the splice reallocates.
    bool self = dst == src;
    index = std::min(index, dst->count);
    // Positions of the source elements; for an insertion into the array itself
    // the elements behind the insertion point move up by count.
    const uint64_t src_count = src->count;
    int st = ste_splice(dst, index, static_cast<int64_t>(count));
    if (st)
        return st;
    auto source = [&](uint64_t i) -> char* {
        uint64_t p = srcIndex + i;
        if (p >= src_count)
            return nullptr;
        // With 5 elements, index 2, srcIndex 1 and count 3, the sources 1, 2 and 3 are found at 1,
        // 5 and 6 after the splice.
        if (self && p >= index)
            p += count;
        return at(src, p);
    };
    for (uint64_t i = 0; i < count; ++i) {
        char* s = source(i);
        char* d = static_cast<char*>(ste_item(dst, index + i));
        // dst has grown by the full count already. With 3 source elements, srcIndex 2 and count 4,
        // one element is copied and the other three new slots stay as the splice initialised them.
        if (!s || !d)
            break;
        // Elements with nested arrays are filled member by member and not by bytes, so a new slot
        // does not hold a pointer that belongs to the source.
        if (!src->info) {
            if (src->copy)
                src->copy(d, s, 1);
            else
                std::memmove(d, s, static_cast<size_t>(src->elemSize));
            continue;
        }
        for (uint64_t m = 0;; ++m) {
            SteArray sv, dv;
            if (!member_view(src, s, m, &sv) || !member_view(dst, d, m, &dv))
                break;
            SteArray fresh{};
            st = ste_copy(&fresh, &sv, STE_WHOLE);
            if (st == 0 && !dst->info(d, m, &fresh, 1))
                st = STE_STORE_FAILED;
            // The new slots stay in dst, those already filled with their copies included. The
            // caller has to release them, as ste_push_sub does with ste_free_range.
            if (st) {
                ste_free(&fresh, STE_WHOLE);
                return st;
            }
        }
    }
    return 0;
}

// Appending an array to itself works: the insertion point is the old end, so no source position
// shifts. A null array on either side is a successful no-op.
int ste_append(SteArray* dst, const SteArray* src)
{
    return ste_insert(dst, dst ? dst->count : 0, src, 0, src ? src->count : 0);
}

// dst is overwritten by the first copy, so it must be neither a nor b and must not own a block. If
// the append fails, the copy of a remains in dst for the caller to free.
int ste_concat(SteArray* dst, const SteArray* a, const SteArray* b)
{
    int st = ste_copy(dst, a, STE_WHOLE);
    if (st)
        return st;
    return ste_append(dst, b);
}

// ---- Comparison, sorting, searching ----

int ste_compare(const SteArray* a, const SteArray* b)
{
    // The answer is equal (0) or different (1), not an order. Arrays without a compare callback
    // count as different, even when both are empty. The context is not set here, so the callback
    // sees the last one given.
    if (a == b)
        return 0;
    if (!a || !b || !same_shape(a, b) || a->compare != b->compare || a->count != b->count ||
        !a->compare)
        return 1;
    for (uint64_t i = 0; i < a->count; ++i) {
        void* ea = ste_item(a, i);
        void* eb = ste_item(b, i);
        if (!ea || !eb || a->compare(ea, eb) != 0)
            return 1;
    }
    return 0;
}

void ste_set_context(void* ctx) { g_context = ctx; }
void* ste_get_context() { return g_context; }

namespace {

// A merge sort that touches only the array and its scratch copy whatever the
// compare callback answers, so that callbacks which are no strict order (the
// avar pairs compare crossing pairs equal) cannot lead it outside the array.
// Without memory for the scratch copy it sorts by insertion, in place.
void safe_sort(char* data, uint64_t n, uint64_t size, SteCompareFunc compare)
{
    char* scratch = static_cast<char*>(std::malloc(static_cast<size_t>(n * size)));
    if (!scratch) {
        char tmp[64];
        for (uint64_t i = 1; i < n; ++i) {
            // Neighbours swap on a strictly greater result, so equal elements keep their order, as
            // in the merge below.
            for (uint64_t j = i; j > 0 && compare(data + (j - 1) * size, data + j * size) > 0; --j) {
                // Swap elements j - 1 and j in pieces of the stack buffer.
                for (uint64_t off = 0; off < size; off += sizeof tmp) {
                    const size_t part = static_cast<size_t>(std::min<uint64_t>(sizeof tmp, size - off));
                    std::memcpy(tmp, data + (j - 1) * size + off, part);
                    std::memcpy(data + (j - 1) * size + off, data + j * size + off, part);
                    std::memcpy(data + j * size + off, tmp, part);
                }
            }
        }
        return;
    }
    char* from = data;
    char* to = scratch;
    // Sorted runs double in length with each pass. With 5 elements the widths are 1, 2 and 4; a
    // last run without a partner gets mid and hi equal to n and is just copied across.
    for (uint64_t width = 1; width < n; width *= 2) {
        for (uint64_t lo = 0; lo < n; lo += 2 * width) {
            const uint64_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            uint64_t a = lo, b = mid, out = lo;
            while (a < mid && b < hi) {
                // The right element wins if it is strictly smaller, which keeps the sort stable.
                // Both indexes are checked by the loop before each call, so no answer of the
                // callback can push them out of their runs.
                const uint64_t take = compare(from + b * size, from + a * size) < 0 ? b++ : a++;
                std::memcpy(to + out++ * size, from + take * size, static_cast<size_t>(size));
            }
            if (a < mid)
                std::memcpy(to + out * size, from + a * size, static_cast<size_t>((mid - a) * size));
            // Adds 0 if the left run was used up. One of the two runs is always empty at this
            // point, so at most one remainder is copied.
            out += mid - a;
            if (b < hi)
                std::memcpy(to + out * size, from + b * size, static_cast<size_t>((hi - b) * size));
        }
        std::swap(from, to);
    }
    // The buffers swap after each pass, so an odd number of passes ends in the scratch block. 5
    // elements take three passes and need this copy; 4 take two and do not.
    if (from != data)
        std::memcpy(data, from, static_cast<size_t>(n * size));
    std::free(scratch);
}

}  // namespace

// Returns 1 if a sort ran and 0 if there was nothing to do, which includes arrays of fewer than
// two elements. The unique variants take 0 as their signal to stop.
int ste_sort(SteArray* arr, void* ctx)
{
    ste_set_context(ctx);
    if (!arr || !arr->compare || !arr->data || arr->elemSize == 0 || arr->count < 2)
        return 0;
    uint64_t bytes;
    if (!byte_size(arr->count, arr->elemSize, &bytes))
        return 0;
    safe_sort(static_cast<char*>(arr->data), arr->count, arr->elemSize, arr->compare);
    return 1;
}

// The array must already be sorted by the same callback and under the same context. Among equal
// elements any one may be returned. The pointer leads into the block and lasts until the array is
// resized.
void* ste_bsearch(const SteArray* arr, const void* key, void* ctx)
{
    ste_set_context(ctx);
    if (!arr || !arr->compare || !arr->data || arr->elemSize == 0 || arr->count < 1)
        return nullptr;
    return std::bsearch(key, arr->data, static_cast<size_t>(arr->count),
                        static_cast<size_t>(arr->elemSize), arr->compare);
}

// Works on unsorted arrays. To find further matches, call again with the index after the last hit;
// an index past the end gives null.
void* ste_find(const SteArray* arr, uint64_t index, const void* key, void* ctx)
{
    ste_set_context(ctx);
    if (!arr || !arr->compare || !arr->data || arr->elemSize == 0 || arr->count < 1)
        return nullptr;
    for (uint64_t i = index; i < arr->count; ++i)
        if (arr->compare(key, at(arr, i)) == 0)
            return at(arr, i);
    return nullptr;
}

int ste_sort_unique(SteArray* arr, void* ctx)
{
    if (!ste_sort(arr, ctx))
        return 0;
    uint64_t n = arr->count;
    // w is the last element kept, r the next one to look at and f the start of the duplicates not
    // yet released. For 1 1 2 2 3, slot 1 is released and the first 2 moves there, then slot 3 is
    // released and the 3 moves to slot 2, which leaves a count of 3.
    uint64_t w = 0, r = 1, f = 1;
    while (r < n) {
        while (r < n && arr->compare(at(arr, w), at(arr, r)) == 0)
            ++r;
        if (f < r) {
            // Duplicates are released where they lie, before a later element can be moved over
            // them.
            ste_free_range(arr, f, r - f);
            f = r;
        }
        if (r == n)
            break;
        ++w;
        // The move hands nested arrays over to the new slot. The old slot keeps the same bytes,
        // but it is neither released nor left within the final count.
        if (w != r)
            std::memmove(at(arr, w), at(arr, r), static_cast<size_t>(arr->elemSize));
        ++r;
        ++f;
    }
    // Just the count shrinks; the block keeps its size.
    arr->count = w + 1;
    return 1;
}

// ---- Serialisation ----

namespace {

// Writes the image of arr into dst (null: measure only) of capacity cap.
int write_image(char* dst, uint64_t cap, const SteArray* arr, uint64_t* written)
{
    *written = 0;
    if (!arr)
        return 0;
    if (arr->count > 0 && !arr->data)
        return STE_NO_RECORD;
    uint64_t bytes;
    if (!byte_size(arr->count, arr->elemSize, &bytes))
        return STE_OUTPUT_TOO_SMALL;
    if (cap < bytes)
        return STE_OUTPUT_TOO_SMALL;
    // Pointers inside the elements go into the image as raw bytes. They mean nothing to a reader,
    // and read_image clears them before use.
    if (dst && bytes)
        std::memcpy(dst, arr->data, static_cast<size_t>(bytes));
    uint64_t pos = bytes;
    *written = pos;
    if (!arr->info)
        return 0;
    // The nested arrays follow the element bytes, each with an 8-byte count in host byte order.
    // Two string pointers to "ab" and "c" with 8-byte pointers take 16 + 8 + 3 + 8 + 2 = 37 bytes.
    // The count of the outermost array is not in the image.
    for (uint64_t i = 0; i < arr->count; ++i) {
        for (uint64_t m = 0;; ++m) {
            SteArray v;
            if (!member_view(arr, at(arr, i), m, &v))
                break;
            // pos does not exceed cap, so the subtraction cannot wrap. When measuring, cap starts
            // at UINT64_MAX.
            if (cap - pos <= 7)
                return STE_OUTPUT_TOO_SMALL;
            if (dst)
                std::memcpy(dst + pos, &v.count, 8);
            pos += 8;
            *written = pos;
            uint64_t sub = 0;
            int st = write_image(dst ? dst + pos : nullptr, cap - pos, &v, &sub);
            pos += sub;
            *written = pos;
            if (st)
                return st;
        }
    }
    return 0;
}

// The caller provides count and block, since the image does not carry the outermost count.
// Elements are overwritten without a release, so they must not own nested arrays on entry.
int read_image(SteArray* arr, const char* src, uint64_t avail, uint64_t* consumed)
{
    *consumed = 0;
    if (arr->count > 0 && !arr->data)
        return STE_NO_RECORD;
    uint64_t bytes;
    if (!byte_size(arr->count, arr->elemSize, &bytes) || avail < bytes) {
        ste_clear(arr);
        return STE_INPUT_TOO_SHORT;
    }
    if (bytes)
        std::memcpy(arr->data, src, static_cast<size_t>(bytes));
    uint64_t pos = bytes;
    *consumed = pos;
    if (!arr->info)
        return 0;
    // The copied elements hold stale member pointers: detach them all first,
    // so that a failure part-way never follows one.
    detach_members(arr, 0, 0);
    for (uint64_t i = 0; i < arr->count; ++i) {
        for (uint64_t m = 0;; ++m) {
            SteArray v;
            if (!member_view(arr, at(arr, i), m, &v, 4))
                break;
            if (avail - pos < 8)
                return STE_INPUT_TOO_SHORT;
            uint64_t n;
            std::memcpy(&n, src + pos, 8);
            pos += 8;
            *consumed = pos;
            uint64_t need;
            // The count comes from the input, so it is checked against the bytes left before
            // memory is reserved for it.
            if (!byte_size(n, v.elemSize, &need) || need > avail - pos)
                return STE_INPUT_TOO_SHORT;
            v.count = n;
            v.data = nullptr;
            int st = ste_alloc(&v);
            if (st)
                return st;
            // Stored while still blank, so the record owns the block before anything else can
            // fail. The recursive call fills that same block, and after a failure ste_read
            // releases it through arr.
            if (!store_member(arr->info, at(arr, i), m, &v)) {
                ste_free(&v, STE_WHOLE);
                return STE_STORE_FAILED;
            }
            uint64_t sub = 0;
            st = read_image(&v, src + pos, avail - pos, &sub);
            pos += sub;
            *consumed = pos;
            if (st)
                return st;
        }
    }
    return 0;
}

}  // namespace

// With a null dst nothing is written and *size receives the space needed, so a caller can measure,
// allocate and call again. Otherwise *size is the capacity going in and the bytes written coming
// out, also after a failure.
int ste_write(void* dst, uint64_t* size, const SteArray* arr)
{
    if (!size)
        return STE_NO_SIZE_WRITE;
    uint64_t cap = dst ? *size : UINT64_MAX;
    uint64_t written = 0;
    int st = write_image(static_cast<char*>(dst), cap, arr, &written);
    *size = written;
    return st;
}

int ste_read(SteArray* arr, const void* src, uint64_t* size)
{
    if (!size)
        return STE_NO_SIZE_READ;
    if (!arr)
        return STE_NO_RECORD;
    // Without a source there is nothing available, so a non-empty array of non-zero element size
    // fails as too short before src is touched.
    uint64_t avail = src ? *size : 0;
    uint64_t consumed = 0;
    int st = read_image(arr, static_cast<const char*>(src), avail, &consumed);
    *size = consumed;
    // The elements read so far are released, but block and count stay with the caller.
    if (st)
        ste_free(arr, 0);
    return st;
}

int ste_write_range(void* dst, uint64_t* size, const SteArray* arr, uint64_t index,
                    uint64_t count)
{
    if (!size)
        return STE_NO_SIZE_WRITE;
    uint64_t cap = dst ? *size : UINT64_MAX;
    // Room for the leading count is required up front, which also keeps cap - 8 below from
    // wrapping.
    if (cap <= 7) {
        *size = 0;
        return STE_OUTPUT_TOO_SMALL;
    }
    SteArray view{};
    if (arr) {
        int64_t c = count > static_cast<uint64_t>(INT64_MAX) ? INT64_MIN + 1
                                                            : -static_cast<int64_t>(count);
        ste_range(arr, index, c, &view);
    }
    // The count written is that of the elements actually in the range, so the
    // image always matches its count.
    if (dst)
        std::memcpy(dst, &view.count, 8);
    uint64_t written = 0;
    // A null array still produces a valid image: the count 0 and no elements, 8 bytes in all.
    int st = write_image(dst ? static_cast<char*>(dst) + 8 : nullptr, cap - 8, arr ? &view : nullptr,
                         &written);
    *size = 8 + written;
    return st;
}

int ste_read_range(SteArray* arr, const void* src, uint64_t* size, uint64_t index)
{
    if (!size)
        return STE_NO_SIZE_READ;
    if (!arr)
        return STE_NO_RECORD;
    uint64_t avail = src ? *size : 0;
    *size = 0;
    if (avail < 8)
        return STE_INPUT_TOO_SHORT;
    uint64_t n;
    std::memcpy(&n, src, 8);
    *size = 8;
    uint64_t need;
    // Checked before the array grows, so a count the input cannot back leaves it unchanged. The
    // limit of INT64_MAX is there because ste_splice takes a signed count.
    if (!byte_size(n, arr->elemSize, &need) || need > avail - 8 || n > static_cast<uint64_t>(INT64_MAX))
        return STE_INPUT_TOO_SHORT;
    // Clamped here as ste_splice would do it, so that the view below starts at the slots just
    // opened.
    index = std::min(index, arr->count);
    int st = ste_splice(arr, index, static_cast<int64_t>(n));
    if (st)
        return st;
    // The view covers the new slots alone. If the read fails, ste_read releases those and leaves
    // the older elements as they are.
    SteArray view = *arr;
    view.count = n;
    view.data = ste_item(arr, index);
    if (n == 0)
        return 0;
    uint64_t consumed = avail - 8;
    st = ste_read(&view, static_cast<const char*>(src) + 8, &consumed);
    *size = 8 + consumed;
    if (st)
        ste_splice(arr, index, -static_cast<int64_t>(n));  // drop the released elements
    return st;
}

// ---- Member arrays of a record ----

namespace {

SteArray* get_member(void* record, uint64_t member, SteInfoFunc info, SteArray* view)
{
    if (!record || !info)
        return nullptr;
    *view = SteArray{};
    return info(record, member, view, 0);
}

// The operations that change a member's count work on a private block: the
// first `keep` elements of the member followed by `gap` free slots, byte
// copies that share their nested arrays with the member. The record keeps
// its own block until the changed array is stored back, so that a failure
// on the way, the store included, leaves it as it was.
int private_block(const SteArray& member, uint64_t keep, uint64_t gap, SteArray* out)
{
    *out = member;
    out->count = 0;
    out->data = nullptr;
    uint64_t bytes;
    // The gap slots come from malloc and are not counted, so the caller has to fill them before
    // raising count.
    if (keep > member.count || gap > UINT64_MAX - keep || !byte_size(keep + gap, member.elemSize, &bytes))
        return STE_NO_MEMORY;
    if (bytes == 0)
        return 0;
    out->data = std::malloc(static_cast<size_t>(bytes));
    if (!out->data)
        return STE_NO_MEMORY;
    if (keep)
        std::memcpy(out->data, member.data, static_cast<size_t>(keep * member.elemSize));
    out->count = keep;
    return 0;
}

// Stores the private block as the member. On failure the elements from
// `own` on, which only the private block holds, are released with it and the
// record keeps its old array; on success the caller frees the old block.
int store_block(void* record, uint64_t member, SteInfoFunc info, SteArray* fresh, uint64_t own,
                uint64_t ownCount)
{
    if (info(record, member, fresh, 1))
        return 0;
    // The elements before own share their nested arrays with the record's old block, so releasing
    // them here would destroy data the record still uses. Just the block itself is freed after
    // that.
    ste_free_range(fresh, own, ownCount);
    std::free(fresh->data);
    return STE_STORE_FAILED;
}

}  // namespace

// An absent member counts as 0, the same as an empty one. For a string the terminating zero is
// included.
uint64_t ste_count_sub(void* record, uint64_t member, SteInfoFunc info)
{
    SteArray v;
    return get_member(record, member, info, &v) ? v.count : 0;
}

int ste_delete_sub(void* record, uint64_t member, SteInfoFunc info, uint64_t index,
                   uint64_t count)
{
    SteArray v;
    if (!get_member(record, member, info, &v))
        return 0;
    if (!usable(&v))
        return STE_NO_RECORD;
    int64_t c = count > static_cast<uint64_t>(INT64_MAX) ? INT64_MIN + 1 : -static_cast<int64_t>(count);
    // From here on c is zero or negative and lies within the member, so n and tail cannot wrap.
    ste_clamp_range(&v, &index, &c);
    const uint64_t n = static_cast<uint64_t>(-c);
    if (n == 0)  // nothing to remove; the member is still stored back as it is
        return info(record, member, &v, 1) ? 0 : STE_STORE_FAILED;
    // The kept elements go to a new block first; the removed ones are
    // released only once the shorter array is stored.
    const uint64_t tail = v.count - index - n;
    SteArray fresh;
    int st = private_block(v, index, tail, &fresh);
    if (st)
        return st;
    // With 8 elements, index 2 and n = 3, the new block gets elements 0 and 1 and then 5, 6 and 7.
    if (tail > 0)
        std::memcpy(at(&fresh, index), at(&v, index + n), static_cast<size_t>(tail * v.elemSize));
    fresh.count = index + tail;
    // An own count of 0: all elements here are shared with the old block, so a failed store frees
    // the block alone.
    st = store_block(record, member, info, &fresh, fresh.count, 0);
    if (st)
        return st;
    SteArray removed;
    ste_range(&v, index, c, &removed);
    ste_free(&removed, 0);
    // The block goes without STE_WHOLE, because the nested arrays of the kept elements now belong
    // to the new one.
    std::free(v.data);
    return 0;
}

int ste_write_sub(void* dst, uint64_t* size, void* record, uint64_t member, SteInfoFunc info,
                  uint64_t index, uint64_t count)
{
    SteArray v;
    if (!get_member(record, member, info, &v)) {
        if (size)
            *size = 0;
        return 0;
    }
    return ste_write_range(dst, size, &v, index, count);
}

int ste_read_sub(void* record, uint64_t member, SteInfoFunc info, const void* src,
                 uint64_t* size, uint64_t index)
{
    SteArray v;
    if (!get_member(record, member, info, &v)) {
        if (size)
            *size = 0;
        return 0;
    }
    if (!size)
        return STE_NO_SIZE_READ;
    if (!usable(&v)) {
        *size = 0;
        return STE_NO_RECORD;
    }
    // The elements are read into a new block; the record's block is freed
    // only after the longer array is stored.
    SteArray fresh;
    int st = private_block(v, v.count, 0, &fresh);
    if (st) {
        *size = 0;
        return st;
    }
    const uint64_t at_index = std::min(index, v.count);
    st = ste_read_range(&fresh, src, size, at_index);
    // ste_read_range takes its slots back out after a failed read, so the difference is what was
    // really added. With 0 added, the new block holds nothing of its own and can simply be freed.
    const uint64_t added = fresh.count - v.count;
    if (st || added == 0) {
        // A failed read has released what it inserted.
        std::free(fresh.data);
        if (st == 0 && !info(record, member, &v, 1))
            st = STE_STORE_FAILED;
        return st;
    }
    st = store_block(record, member, info, &fresh, at_index, added);
    if (st)
        return st;
    std::free(v.data);
    return 0;
}

int ste_sort_sub(void* record, uint64_t member, SteInfoFunc info, void* ctx)
{
    SteArray v;
    if (!get_member(record, member, info, &v)) {
        ste_set_context(ctx);
        return 0;
    }
    // Sorting happens inside the record's own block. Neither pointer nor count changes, so nothing
    // has to be stored back.
    return ste_sort(&v, ctx);
}

// The result points into the record's block and lasts until the member is changed. For an absent
// member the context is left as it was.
void* ste_find_sub(void* record, uint64_t member, SteInfoFunc info, uint64_t index,
                   const void* key, void* ctx)
{
    SteArray v;
    if (!get_member(record, member, info, &v))
        return nullptr;
    return ste_find(&v, index, key, ctx);
}

void* ste_bsearch_sub(void* record, uint64_t member, SteInfoFunc info, const void* key,
                      void* ctx)
{
    SteArray v;
    if (!get_member(record, member, info, &v))
        return nullptr;
    return ste_bsearch(&v, key, ctx);
}

int ste_sort_unique_sub(void* record, uint64_t member, SteInfoFunc info, void* ctx)
{
    SteArray v;
    if (!get_member(record, member, info, &v))
        return 0;
    if (!ste_sort(&v, ctx))
        return 0;
    // The first element of each run of equals goes to a new block; the
    // others are released from the old one after the store. When the store
    // fails, the record keeps its sorted array with the equals.
    SteArray fresh;
    // Nothing is kept and room is made for all elements, the case in which no two are equal.
    if (private_block(v, 0, v.count, &fresh))
        return 0;
    for (uint64_t r = 0; r < v.count; ++r) {
        if (fresh.count > 0 && v.compare(at(&fresh, fresh.count - 1), at(&v, r)) == 0)
            continue;
        std::memcpy(at(&fresh, fresh.count), at(&v, r), static_cast<size_t>(v.elemSize));
        ++fresh.count;
    }
    if (store_block(record, member, info, &fresh, fresh.count, 0))
        return 0;
    // The same walk again over the old block, releasing the equals.
    for (uint64_t last = 0, r = 1; r < v.count; ++r) {
        if (v.compare(at(&v, last), at(&v, r)) == 0)
            ste_free_range(&v, r, 1);
        else
            last = r;
    }
    std::free(v.data);
    return 1;
}

// Leaves the member with a single default element. A string becomes the empty string: blank_init
// writes one space and the store turns that last byte into the terminator.
int ste_reset_sub(void* record, uint64_t member, SteInfoFunc info)
{
    SteArray old;
    if (!get_member(record, member, info, &old))
        return 0;
    SteArray fresh = old;
    fresh.count = 1;
    fresh.data = nullptr;
    int st = ste_alloc(&fresh);
    if (st)
        return st;
    if (!info(record, member, &fresh, 1)) {
        ste_free(&fresh, STE_WHOLE);
        return STE_STORE_FAILED;
    }
    ste_free(&old, STE_WHOLE);
    return 0;
}

int ste_resize_sub(void* record, uint64_t member, SteInfoFunc info, uint64_t newCount)
{
    if (!record)
        return STE_NO_RECORD;
    SteArray v;
    if (!get_member(record, member, info, &v))
        return STE_NO_MEMBER;
    if (!usable(&v))
        return STE_NO_RECORD;
    if (newCount == v.count)
        return 0;
    SteArray fresh;
    if (newCount > v.count) {
        const uint64_t add = newCount - v.count;
        int st = private_block(v, v.count, add, &fresh);
        if (st)
            return st;
        // private_block does not clear its gap, but initFree expects zeroed elements as it gets
        // them from ste_alloc.
        std::memset(at(&fresh, v.count), 0, static_cast<size_t>(add * v.elemSize));
        fresh.count = newCount;
        if (fresh.initFree)
            for (uint64_t i = v.count; i < newCount; ++i)
                fresh.initFree(at(&fresh, i), 0);
        // Just the added elements belong to the new block alone, so they are what a failed store
        // releases.
        st = store_block(record, member, info, &fresh, v.count, add);
        if (st)
            return st;
        std::free(v.data);
        return 0;
    }
    int st = private_block(v, newCount, 0, &fresh);
    if (st)
        return st;
    st = store_block(record, member, info, &fresh, newCount, 0);
    if (st)
        return st;
    // The elements cut off are released after the store has succeeded; before that the record may
    // still need them.
    ste_free_range(&v, newCount, v.count - newCount);
    std::free(v.data);
    return 0;
}

int ste_push_sub(void* record, uint64_t member, SteInfoFunc info, const void* element)
{
    if (!record)
        return STE_NO_RECORD;
    SteArray v;
    if (!get_member(record, member, info, &v))
        return STE_NO_MEMBER;
    if (!usable(&v))
        return STE_NO_RECORD;
    SteArray fresh;
    int st = private_block(v, v.count, 0, &fresh);
    if (st)
        return st;
    if (element) {
        // A one-element view in the member's shape lets ste_insert make the deep copy. The
        // constness is cast away for the descriptor, and the element is just read. It may lie in
        // the member itself, since the old block stays alive until the store is done.
        SteArray one = v;
        one.count = 1;
        one.data = const_cast<void*>(element);
        st = ste_insert(&fresh, fresh.count, &one, 0, 1);
    } else {
        st = ste_splice(&fresh, fresh.count, 1);
    }
    if (st) {
        // The difference is 0 if the splice failed and 1 if the copy did, so a half-filled slot is
        // released while the shared elements are left alone.
        ste_free_range(&fresh, v.count, fresh.count - v.count);
        std::free(fresh.data);
        return st;
    }
    st = store_block(record, member, info, &fresh, v.count, 1);
    if (st)
        return st;
    std::free(v.data);
    return 0;
}

// Takes the element over byte by byte, unlike ste_push_sub. Nested pointers in source then belong
// to the record, and the caller must not free them. source must not lie in the member, whose block
// is replaced before the copy.
int ste_push_copy_sub(void* record, uint64_t member, SteInfoFunc info, const void* source)
{
    if (!record)
        return STE_NO_RECORD;
    SteArray v;
    if (!get_member(record, member, info, &v))
        return STE_NO_MEMBER;
    int st = ste_resize_sub(record, member, info, v.count + 1);
    if (st || !source)
        return st;
    // The resize has replaced the block, so the old view is stale and has to be read again.
    if (!get_member(record, member, info, &v) || v.count == 0)
        return STE_NO_MEMBER;
    void* el = at(&v, v.count - 1);
    // Releases whatever the set-up call put into the new slot before the bytes are overwritten.
    if (v.initFree)
        v.initFree(el, 1);
    std::memcpy(el, source, static_cast<size_t>(v.elemSize));
    return 0;
}

int ste_pop_sub(void* record, uint64_t member, SteInfoFunc info)
{
    if (!record)
        return STE_NO_RECORD;
    SteArray v;
    if (!get_member(record, member, info, &v))
        return STE_NO_MEMBER;
    if (v.count == 0)
        return STE_EMPTY;
    return ste_resize_sub(record, member, info, v.count - 1);
}

int ste_merge_sub(void* record, void* other, uint64_t member, SteInfoFunc info, void* ctx)
{
    SteArray v;
    if (!info || !get_member(record, member, info, &v))
        return STE_SET_MISMATCH;
    // Merged in a deep copy: the sort releases duplicates, which may be
    // elements of the record's own array, so the record's array is released
    // only after the merged one is stored.
    SteArray merged{};
    int st = ste_copy(&merged, &v, STE_WHOLE);
    SteArray o;
    // If the other record has no such member, the result is the record's own array, sorted and
    // without duplicates.
    if (st == 0 && get_member(other, member, info, &o))
        st = ste_append(&merged, &o);
    if (st == 0) {
        // A result of 0 is no failure here: with fewer than two elements there was nothing to
        // sort.
        ste_sort_unique(&merged, ctx);
        if (!info(record, member, &merged, 1))
            st = STE_STORE_FAILED;
    }
    if (st) {
        ste_free(&merged, STE_WHOLE);
        return st;
    }
    ste_free(&v, STE_WHOLE);
    return 0;
}

namespace {

// Walks both arrays in step, so they must already be sorted by the shared compare callback. For 1
// 2 4 and 2 3 the intersection is 2 and the difference is 1 4. Equal elements advance both sides,
// so 2 2 minus a single 2 leaves one 2.
int set_operation(void* record, void* other, uint64_t member, SteInfoFunc info, bool intersect)
{
    SteArray a, b;
    if (!info || !get_member(record, member, info, &a) || !get_member(other, member, info, &b))
        return STE_SET_MISMATCH;
    if (a.elemSize == 0 || a.elemSize != b.elemSize || !a.compare || a.compare != b.compare)
        return STE_SET_MISMATCH;
    if ((a.count > 0 && !a.data) || (b.count > 0 && !b.data))
        return STE_SET_MISMATCH;
    SteArray result = a;
    result.count = 0;
    result.data = nullptr;
    uint64_t i = 0, j = 0;
    int st = 0;
    while (i < a.count && (intersect ? j < b.count : true)) {
        // Once b is used up, -1 makes the subtraction keep the rest of a. The intersection has
        // left the loop by then.
        int c = j < b.count ? a.compare(at(&a, i), at(&b, j)) : -1;
        if (intersect) {
            if (c < 0) {
                ++i;
            } else if (c > 0) {
                ++j;
            } else {
                st = ste_insert(&result, result.count, &a, i, 1);
                ++i;
                ++j;
            }
        } else {
            if (c < 0) {
                st = ste_insert(&result, result.count, &a, i, 1);
                ++i;
            } else if (c == 0) {
                ++i;
                ++j;
            } else {
                ++j;
            }
        }
        if (st)
            break;
    }
    if (st) {
        ste_free(&result, STE_WHOLE);
        return st;
    }
    if (!info(record, member, &result, 1)) {
        ste_free(&result, STE_WHOLE);
        return STE_STORE_FAILED;
    }
    // The result holds deep copies, so the old array can be released entirely, nested arrays
    // included. The other record is not changed.
    ste_free(&a, STE_WHOLE);
    return 0;
}

}  // namespace

int ste_intersect_sub(void* record, void* other, uint64_t member, SteInfoFunc info)
{
    return set_operation(record, other, member, info, true);
}

int ste_subtract_sub(void* record, void* other, uint64_t member, SteInfoFunc info)
{
    return set_operation(record, other, member, info, false);
}

// ---- Ready-made accessors ----

namespace {

template <class T>
int compare_values(const void* a, const void* b)
{
    T x, y;
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    // Comparing instead of subtracting avoids overflow for values such as INT32_MIN and 1. The
    // memcpy above allows elements that are not aligned for T.
    return x > y ? 1 : (x < y ? -1 : 0);
}

// The arguments point to the array slots, not to the characters. Null sorts before any string, and
// two nulls are equal.
int compare_strptr(const void* a, const void* b)
{
    const char* x;
    const char* y;
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    if (x == y)
        return 0;
    if (!x)
        return -1;
    if (!y)
        return 1;
    int c = std::strcmp(x, y);
    return c > 0 ? 1 : (c < 0 ? -1 : 0);
}

// Ignores its second argument, so releasing a character also just writes a space; there is nothing
// to free in it.
void blank_init(void* element, int) { *static_cast<char*>(element) = ' '; }

// The record is a count and pointer pair with itself as member 0; any other member gives null,
// which ends the callers' loops. Mode 4 returns the same shape with count 0 and a null pointer.
SteArray* bare_info(void* record, uint64_t member, SteArray* view, int mode, uint64_t size,
                    SteCompareFunc compare, SteInfoFunc nested)
{
    if (!record || member != 0 || !view)
        return nullptr;
    auto* pair = static_cast<SteMember*>(record);
    // A store overwrites the pair without freeing the old block. The caller keeps its own view of
    // that block and frees it afterwards.
    if (mode & 1) {
        pair->count = view->count;
        pair->data = view->data;
        return view;
    }
    *view = SteArray{mode == 4 ? 0 : pair->count, mode == 4 ? nullptr : pair->data, size, nested,
                     compare, nullptr, nullptr};
    return view;
}

}  // namespace

SteArray* ste_int16_info(void* record, uint64_t member, SteArray* view, int mode)
{
    return bare_info(record, member, view, mode, 2, compare_values<int16_t>, nullptr);
}

SteArray* ste_uint16_info(void* record, uint64_t member, SteArray* view, int mode)
{
    return bare_info(record, member, view, mode, 2, compare_values<uint16_t>, nullptr);
}

SteArray* ste_int32_info(void* record, uint64_t member, SteArray* view, int mode)
{
    return bare_info(record, member, view, mode, 4, compare_values<int32_t>, nullptr);
}

SteArray* ste_uint32_info(void* record, uint64_t member, SteArray* view, int mode)
{
    return bare_info(record, member, view, mode, 4, compare_values<uint32_t>, nullptr);
}

SteArray* ste_strptr_info(void* record, uint64_t member, SteArray* view, int mode)
{
    // Naming ste_string_info as the nested accessor makes each pointer own its string, so copies
    // duplicate the text and ste_free releases it.
    return bare_info(record, member, view, mode, sizeof(char*), compare_strptr, ste_string_info);
}

// The record is a bare char pointer without a stored count, so the length is recovered from the
// terminator on each read. That is why a store has to leave exactly one zero byte, at the end.
SteArray* ste_string_info(void* record, uint64_t member, SteArray* view, int mode)
{
    if (!record || member != 0 || !view)
        return nullptr;
    auto* field = static_cast<char**>(record);
    if (mode & 1) {
        char* s = static_cast<char*>(view->data);
        *field = s;
        if (s && view->count != 0) {
            // Growing "ab" from 3 to 5 elements gives a, b, zero, space, space. The last byte
            // becomes the terminator and the old one a space, so the string is "ab" with two
            // spaces and reads back as 5 elements.
            s[view->count - 1] = '\0';
            for (uint64_t i = 0; i + 1 < view->count; ++i)
                if (s[i] == '\0')
                    s[i] = ' ';
        }
        return view;
    }
    uint64_t count = 0;
    // Mode 4 stays clear of strlen because the pointer may be stale. A null string has count 0,
    // while an empty one has count 1 for its terminator.
    if (mode != 4 && *field)
        count = std::strlen(*field) + 1;
    *view = SteArray{count, count ? *field : nullptr, 1, nullptr, nullptr, blank_init, nullptr};
    return view;
}
