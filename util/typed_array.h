// SteArray, the growable typed array of the procedural core.
//
// A descriptor names a block of fixed-size elements and the callbacks that
// give them meaning: order, initialisation and release, copying, and the
// arrays nested inside each element. A record keeps each of its arrays as a
// bare (u64 count, pointer) pair; the record type's accessor (SteInfoFunc)
// turns such a pair into a descriptor on demand (mode 0) and stores changes
// back (mode 1). Blocks are exact-size malloc/realloc allocations; the
// library zeroes new elements itself.
//
// Not re-entrant: the compare context is one process-wide pointer.
#pragma once

#include <cstddef>
#include <cstdint>

struct SteArray;

// Accessor of the arrays nested in one record: mode 0 fills view, mode 1
// stores view's count and data into the record (null result = failure), mode
// 4 as mode 0 for a record copied from a serialised image (stale pointers:
// only the shape counts). Null for a member number beyond the last.
typedef SteArray* (*SteInfoFunc)(void* record, uint64_t member, SteArray* view, int mode);
typedef int (*SteCompareFunc)(const void* a, const void* b);
// mode 0: initialise a just-zeroed element; mode 1: release what it owns
// apart from its nested arrays.
typedef void (*SteInitFreeFunc)(void* element, int mode);
typedef void (*SteCopyFunc)(void* dst, const void* src, uint64_t n);

struct SteArray {
    uint64_t count;
    void* data;           // null when empty
    uint64_t elemSize;    // 0 makes the descriptor unusable
    SteInfoFunc info;     // null when the elements hold no arrays
    SteCompareFunc compare;
    SteInitFreeFunc initFree;
    SteCopyFunc copy;     // null: byte copy
};

// A record that is itself a bare member pair (for the ready-made accessors).
struct SteMember {
    uint64_t count;
    void* data;
};

// Status codes.
enum SteStatus : int {
    STE_OK = 0,
    STE_NO_SIZE_WRITE = 2,     // serialising without a size variable
    STE_NO_SIZE_READ = 3,      // deserialising without a size variable
    STE_NO_RECORD = 4,         // no record; or a count without data
    STE_NO_MEMBER = 5,         // no accessor or no such member
    STE_MISMATCH = 6,          // arrays differ in shape (or count)
    STE_OUTPUT_TOO_SMALL = 7,
    STE_INPUT_TOO_SHORT = 8,
    STE_STORE_FAILED = 9,
    STE_EMPTY = 10,            // pop from an empty member
    STE_NO_MEMORY = 11,
    STE_SET_MISMATCH = 12,
};

// Flag of ste_free and ste_copy: free the element block / make a new array.
constexpr int STE_WHOLE = 2;

// ---- Byte-block splice ----
// Inserts n zero bytes at pos (n > 0) or removes up to -n bytes at pos
// (n < 0) of a block of size bytes; returns the new block or null (the old
// block then stays valid). An emptied block keeps 1 byte.
void* mem_splice(void* block, uint64_t size, uint64_t pos, int64_t n);

// ---- Descriptor set-up ----
SteArray* ste_init_ex(uint64_t count, void* data, uint64_t elemSize, SteInfoFunc info,
                      SteCompareFunc compare, SteInitFreeFunc initFree, SteCopyFunc copy,
                      SteArray* out);
SteArray* ste_init(uint64_t count, void* data, uint64_t elemSize, SteInfoFunc info,
                   SteCompareFunc compare, SteInitFreeFunc initFree, SteArray* out);
SteArray* ste_init_empty(uint64_t elemSize, SteInfoFunc info, SteCompareFunc compare,
                         SteInitFreeFunc initFree, SteCopyFunc copy, SteArray* out);
SteArray* ste_set_data(uint64_t count, void* data, SteArray* arr);
SteArray* ste_set_callbacks(SteCompareFunc compare, SteInitFreeFunc initFree, SteCopyFunc copy,
                            SteArray* arr);
SteArray* ste_zero(SteArray* arr);

// ---- Element block ----
int ste_alloc(SteArray* arr);
void* ste_item(const SteArray* arr, uint64_t i);
void ste_clear(SteArray* arr);
void ste_free_items(SteArray* arr);
void ste_free(SteArray* arr, int flags);

// ---- Ranges ----
// count >= 0: an insertion at index (index limited to the count); count < 0:
// the -count elements from index on (limited to the array).
void ste_clamp_range(const SteArray* arr, uint64_t* index, int64_t* count);
SteArray* ste_range(const SteArray* arr, uint64_t index, int64_t count, SteArray* out);

// ---- Resizing and removal ----
int ste_splice(SteArray* arr, uint64_t index, int64_t count);
void ste_free_range(SteArray* arr, uint64_t index, uint64_t count);
int ste_delete(SteArray* arr, uint64_t index, uint64_t count);

// ---- Copying ----
int ste_copy(SteArray* dst, const SteArray* src, int flags);
int ste_insert(SteArray* dst, uint64_t index, const SteArray* src, uint64_t srcIndex,
               uint64_t count);
int ste_append(SteArray* dst, const SteArray* src);
int ste_concat(SteArray* dst, const SteArray* a, const SteArray* b);

// ---- Comparison, sorting, searching ----
int ste_compare(const SteArray* a, const SteArray* b);
int ste_sort(SteArray* arr, void* ctx);
void* ste_bsearch(const SteArray* arr, const void* key, void* ctx);
void* ste_find(const SteArray* arr, uint64_t index, const void* key, void* ctx);
int ste_sort_unique(SteArray* arr, void* ctx);
void ste_set_context(void* ctx);
void* ste_get_context();

// ---- Serialisation (machine widths and byte order; in-process use only) ----
int ste_write(void* dst, uint64_t* size, const SteArray* arr);
int ste_read(SteArray* arr, const void* src, uint64_t* size);
int ste_write_range(void* dst, uint64_t* size, const SteArray* arr, uint64_t index,
                    uint64_t count);
int ste_read_range(SteArray* arr, const void* src, uint64_t* size, uint64_t index);

// ---- Member arrays of a record ----
uint64_t ste_count_sub(void* record, uint64_t member, SteInfoFunc info);
int ste_delete_sub(void* record, uint64_t member, SteInfoFunc info, uint64_t index,
                   uint64_t count);
int ste_write_sub(void* dst, uint64_t* size, void* record, uint64_t member, SteInfoFunc info,
                  uint64_t index, uint64_t count);
int ste_read_sub(void* record, uint64_t member, SteInfoFunc info, const void* src,
                 uint64_t* size, uint64_t index);
int ste_sort_sub(void* record, uint64_t member, SteInfoFunc info, void* ctx);
void* ste_find_sub(void* record, uint64_t member, SteInfoFunc info, uint64_t index,
                   const void* key, void* ctx);
void* ste_bsearch_sub(void* record, uint64_t member, SteInfoFunc info, const void* key,
                      void* ctx);
int ste_sort_unique_sub(void* record, uint64_t member, SteInfoFunc info, void* ctx);
int ste_reset_sub(void* record, uint64_t member, SteInfoFunc info);
int ste_resize_sub(void* record, uint64_t member, SteInfoFunc info, uint64_t newCount);
int ste_push_sub(void* record, uint64_t member, SteInfoFunc info, const void* element);
int ste_push_copy_sub(void* record, uint64_t member, SteInfoFunc info, const void* source);
int ste_pop_sub(void* record, uint64_t member, SteInfoFunc info);
int ste_merge_sub(void* record, void* other, uint64_t member, SteInfoFunc info, void* ctx);
int ste_intersect_sub(void* record, void* other, uint64_t member, SteInfoFunc info);
int ste_subtract_sub(void* record, void* other, uint64_t member, SteInfoFunc info);

// ---- Ready-made accessors for a bare SteMember record ----
SteArray* ste_int16_info(void* record, uint64_t member, SteArray* view, int mode);
SteArray* ste_uint16_info(void* record, uint64_t member, SteArray* view, int mode);
SteArray* ste_int32_info(void* record, uint64_t member, SteArray* view, int mode);
SteArray* ste_uint32_info(void* record, uint64_t member, SteArray* view, int mode);
// Elements are string pointers (char*), ordered null first, then by strcmp;
// each element is a record for ste_string_info.
SteArray* ste_strptr_info(void* record, uint64_t member, SteArray* view, int mode);
// One NUL-terminated string field (char*) as an array of characters,
// terminator included; new characters start as blanks.
SteArray* ste_string_info(void* record, uint64_t member, SteArray* view, int mode);
