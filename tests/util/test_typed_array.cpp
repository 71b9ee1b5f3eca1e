// The typed array SteArray: splices, ranges, copies, sorting, set
// operations, serialisation and the ready-made accessors.
#include "util/util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// An owned array of int32 values.
SteArray int32_array(std::vector<int32_t> values)
{
    // The empty pair only gives the accessor something to describe. What is wanted from the call
    // is the int32 element setup it leaves in the array; count and block follow below.
    SteMember pair{0, nullptr};
    SteArray a;
    ste_int32_info(&pair, 0, &a, 0);
    // The count has to be in place before ste_alloc, which receives nothing but the array and so
    // takes the size from it. The caller owns the result and releases it with ste_free.
    a.count = values.size();
    ste_alloc(&a);
    // An empty vector may hand out a null pointer, and memcpy must not be given one even for zero
    // bytes.
    if (!values.empty())
        std::memcpy(a.data, values.data(), values.size() * 4);
    return a;
}

// Returns a separate copy, so the result stays valid after a splice moves or drops the block. The
// elements must be 4 bytes wide; the array's own element size is not consulted.
std::vector<int32_t> values_of(const SteArray& a)
{
    std::vector<int32_t> v(a.count);
    if (a.count)
        std::memcpy(v.data(), a.data, a.count * 4);
    return v;
}

// A bare pair carries no element size, so this overload is right only for members that hold int32
// values.
std::vector<int32_t> values_of(const SteMember& m)
{
    std::vector<int32_t> v(m.count);
    if (m.count)
        std::memcpy(v.data(), m.data, m.count * 4);
    return v;
}

// Elements that are themselves (count, pointer) pairs of int16 values: 16-byte
// records with one member array.
SteArray nested_array(const std::vector<std::vector<int16_t>>& members)
{
    SteArray a;
    // Naming ste_int16_info here tells the array that each 16-byte element leads to an int16 block
    // of its own. Copying, freeing and serialising depend on it to reach those blocks.
    ste_init_empty(sizeof(SteMember), ste_int16_info, nullptr, nullptr, nullptr, &a);
    a.count = members.size();
    ste_alloc(&a);
    for (size_t i = 0; i < members.size(); ++i) {
        auto* rec = static_cast<SteMember*>(ste_item(&a, i));
        rec->count = members[i].size();
        // An empty member stays a null pointer with count 0 instead of a zero-sized block. The
        // other blocks belong to the array from here on, and ste_free on the array releases them.
        rec->data = members[i].empty() ? nullptr : std::malloc(members[i].size() * 2);
        if (rec->data)
            std::memcpy(rec->data, members[i].data(), members[i].size() * 2);
    }
    return a;
}

// Compares by content: the result holds the values behind the member pointers, so an array and its
// deep copy give equal results although their pointers differ.
std::vector<std::vector<int16_t>> nested_values(const SteArray& a)
{
    std::vector<std::vector<int16_t>> out;
    for (uint64_t i = 0; i < a.count; ++i) {
        auto* rec = static_cast<SteMember*>(ste_item(&a, i));
        std::vector<int16_t> v(rec->count);
        if (rec->count)
            std::memcpy(v.data(), rec->data, rec->count * 2);
        out.push_back(v);
    }
    return out;
}

// Runs on across calls, so a test sets it to 0 before the step it measures.
int g_released = 0;
void count_release(void*, int mode)
{
    // Mode 1 is the one counted; calls with another mode pass without effect. The element itself
    // is left alone, which suits int32 values that own nothing.
    if (mode == 1)
        ++g_released;
}


}  // namespace

TEST(TypedArray, MemSplice)
{
    char* b = static_cast<char*>(std::malloc(4));
    std::memcpy(b, "abcd", 4);
    // The block may move, so the returned pointer replaces b after each splice. Two bytes opened
    // at offset 2 of "abcd" come out as zeros, and the expected string needs its explicit length 6
    // because of them.
    b = static_cast<char*>(mem_splice(b, 4, 2, 2));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(std::string(b, 6), std::string("ab\0\0cd", 6));
    // From offset 1 only 5 of the 6 bytes can go, which leaves 'a' and explains the size 1 passed
    // to the next call.
    b = static_cast<char*>(mem_splice(b, 6, 1, -100));  // limited to the end
    EXPECT_EQ(b[0], 'a');
    b = static_cast<char*>(mem_splice(b, 1, 0, -1));  // emptied: one byte remains
    ASSERT_NE(b, nullptr);
    std::free(b);
    // A null block that claims 3 bytes cannot be spliced and gives null.
    EXPECT_EQ(mem_splice(nullptr, 3, 0, 1), nullptr);
}

TEST(TypedArray, SpliceAndRanges)
{
    SteArray a = int32_array({1, 2, 3});
    // Index 99 is drawn back to the count 3, so the two new zeroed elements land at 3 and 4.
    ASSERT_EQ(ste_splice(&a, 99, 2), 0);  // beyond the count: appends
    EXPECT_EQ(values_of(a), (std::vector<int32_t>{1, 2, 3, 0, 0}));
    ASSERT_EQ(ste_splice(&a, 3, -100), 0);  // only up to the end
    EXPECT_EQ(values_of(a), (std::vector<int32_t>{1, 2, 3}));
    SteArray view;
    // A range that starts at the end is empty, and its data is null rather than a pointer just
    // past the last element.
    ste_range(&a, 3, -1, &view);
    EXPECT_EQ(view.count, 0u);
    EXPECT_EQ(view.data, nullptr);
    // From index 1 a count of -5 gives the two elements up to the end, beginning with value 2.
    ste_range(&a, 1, -5, &view);
    EXPECT_EQ(view.count, 2u);
    EXPECT_EQ(*static_cast<int32_t*>(view.data), 2);
    // Removing the last elements also gives up the block, so data goes back to null with the
    // count. The view taken above is not used after this.
    ASSERT_EQ(ste_splice(&a, 0, -3), 0);
    EXPECT_EQ(a.count, 0u);
    EXPECT_EQ(a.data, nullptr);
    // Splicing nothing into an empty array succeeds without creating a block, so there is still no
    // element 0 to point at.
    ASSERT_EQ(ste_splice(&a, 0, 0), 0);
    EXPECT_EQ(a.data, nullptr);
    EXPECT_EQ(ste_item(&a, 0), nullptr);

    uint64_t idx = 5;
    int64_t cnt = 2;
    SteArray bad = int32_array({});
    bad.count = 3;  // a count without data
    // Both values are corrected in place. With no data behind it the count of 3 is disregarded and
    // the array is treated as empty, so 5 and 2 both become 0.
    ste_clamp_range(&bad, &idx, &cnt);
    EXPECT_EQ(idx, 0u);
    EXPECT_EQ(cnt, 0);
    ste_free(&a, STE_WHOLE);
}

TEST(TypedArray, SortFindAndUnique)
{
    SteArray one = int32_array({5});
    int ctx = 0;
    // Clearing the context first makes sure the check after the sort cannot pass on a value left
    // by an earlier call.
    ste_set_context(nullptr);
    // A single element needs no ordering and gives 0, where the sorts of several elements below
    // give 1. The context is recorded even so.
    EXPECT_EQ(ste_sort(&one, &ctx), 0);
    EXPECT_EQ(ste_get_context(), &ctx);
    int32_t key = 5;
    EXPECT_NE(ste_bsearch(&one, &key, nullptr), nullptr);
    ste_free(&one, STE_WHOLE);

    SteArray a = int32_array({3, 1, 4, 1, 3, 2, 3});
    a.initFree = count_release;
    g_released = 0;
    void* block = a.data;
    // Sorted, the seven values are 1 1 2 3 3 3 4. One 1 and two 3s are dropped, hence three
    // releases and four remaining elements.
    ASSERT_EQ(ste_sort_unique(&a, nullptr), 1);
    EXPECT_EQ(values_of(a), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(g_released, 3);
    EXPECT_EQ(a.data, block);  // the block keeps its size
    key = 4;
    // Comparing with the element's address checks the position found, not merely that the value
    // exists.
    EXPECT_EQ(ste_bsearch(&a, &key, nullptr), ste_item(&a, 3));
    key = 2;
    EXPECT_EQ(ste_find(&a, 0, &key, nullptr), ste_item(&a, 1));
    // The search starts at index 2, past the value 2 at index 1, so it finds nothing.
    EXPECT_EQ(ste_find(&a, 2, &key, nullptr), nullptr);
    // The counter is taken off first so that freeing the array does not go through it.
    a.initFree = nullptr;
    ste_free(&a, STE_WHOLE);
}

TEST(TypedArray, CompareAndCopy)
{
    SteArray e1 = int32_array({}), e2 = int32_array({});
    EXPECT_EQ(ste_compare(&e1, &e2), 0);
    // Without a comparison function even two empty arrays do not count as equal.
    e1.compare = e2.compare = nullptr;
    EXPECT_EQ(ste_compare(&e1, &e2), 1);

    SteArray a = int32_array({1, 2, 3});
    SteArray b = int32_array({9, 9});
    // Without STE_WHOLE the target keeps its count, and three elements do not fit a target of two.
    // The refusal comes after the target was zeroed, so its old values 9 9 are lost.
    EXPECT_EQ(ste_copy(&b, &a, 0), STE_MISMATCH);
    EXPECT_EQ(values_of(b), (std::vector<int32_t>{0, 0}));  // cleared first
    SteArray c;
    ASSERT_EQ(ste_copy(&c, &a, STE_WHOLE), 0);
    EXPECT_EQ(ste_compare(&a, &c), 0);
    *static_cast<int32_t*>(ste_item(&c, 2)) = 4;
    EXPECT_EQ(ste_compare(&a, &c), 1);
    ste_free(&b, STE_WHOLE);  // a new array does not release the old content
    // The result is built as a new array, which is why b's former block had to be freed just
    // before.
    ASSERT_EQ(ste_concat(&b, &a, &c), 0);
    EXPECT_EQ(values_of(b), (std::vector<int32_t>{1, 2, 3, 1, 2, 4}));
    // Appending an array to itself.
    ASSERT_EQ(ste_append(&a, &a), 0);
    EXPECT_EQ(values_of(a), (std::vector<int32_t>{1, 2, 3, 1, 2, 3}));
    // Source and target are the same array: elements 0 and 1, the values 1 2, go in front of index
    // 1. The source values must be those from before the gap was opened.
    ASSERT_EQ(ste_insert(&a, 1, &a, 0, 2), 0);
    EXPECT_EQ(values_of(a), (std::vector<int32_t>{1, 1, 2, 2, 3, 1, 2, 3}));
    // Takes out indexes 1 to 3, the values 1 2 2.
    ASSERT_EQ(ste_delete(&a, 1, 3), 0);
    EXPECT_EQ(values_of(a), (std::vector<int32_t>{1, 3, 1, 2, 3}));
    for (SteArray* x : {&a, &b, &c, &e1, &e2})
        ste_free(x, STE_WHOLE);
}

TEST(TypedArray, NestedCopyIsDeep)
{
    SteArray a = nested_array({{1, 2}, {}, {7}});
    SteArray c;
    ASSERT_EQ(ste_copy(&c, &a, STE_WHOLE), 0);
    EXPECT_EQ(nested_values(c), nested_values(a));
    auto* ra = static_cast<SteMember*>(ste_item(&a, 0));
    auto* rc = static_cast<SteMember*>(ste_item(&c, 0));
    // Distinct member blocks matter for the end of the test: both arrays are freed, and a shared
    // block would be released twice.
    EXPECT_NE(ra->data, rc->data);
    ASSERT_EQ(ste_append(&c, &a), 0);
    EXPECT_EQ(c.count, 6u);
    // Index 5 is the third appended element, so the empty member between the two filled ones was
    // carried over as well.
    EXPECT_EQ(nested_values(c)[5], (std::vector<int16_t>{7}));
    ste_free(&a, STE_WHOLE);
    ste_free(&c, STE_WHOLE);
}

TEST(TypedArray, SerialiseNestedArrays)
{
    SteArray a = nested_array({{1, 2}, {}, {7}});
    uint64_t size = 0;
    // A null image asks for the size alone.
    ASSERT_EQ(ste_write(nullptr, &size, &a), 0);
    // Three 16-byte records take 48 bytes. Each member then adds an 8-byte count and its values: 8
    // + 4, 8 and 8 + 2, which makes 78.
    EXPECT_EQ(size, 78u);
    std::vector<char> image(78);
    uint64_t cap = 77;
    EXPECT_EQ(ste_write(image.data(), &cap, &a), STE_OUTPUT_TOO_SMALL);
    cap = 78;
    ASSERT_EQ(ste_write(image.data(), &cap, &a), 0);
    EXPECT_EQ(cap, 78u);
    // An image buffer without a size has its own status, since the room available is unknown.
    EXPECT_EQ(ste_write(image.data(), nullptr, &a), STE_NO_SIZE_WRITE);

    SteArray b;
    ste_init_empty(sizeof(SteMember), ste_int16_info, nullptr, nullptr, nullptr, &b);
    // The whole-array image holds no element count of its own, so the target must have the right
    // count and a block before ste_read fills it.
    b.count = 3;
    ste_alloc(&b);
    uint64_t avail = 78;
    ASSERT_EQ(ste_read(&b, image.data(), &avail), 0);
    EXPECT_EQ(avail, 78u);
    EXPECT_EQ(nested_values(b), nested_values(a));
    ste_free(&b, STE_WHOLE);

    // One byte short: 8, the target released (no member left behind).
    b.count = 3;
    // The element setup from ste_init_empty is still in b after ste_free, so a new count and block
    // are enough to use it again.
    ste_alloc(&b);
    avail = 77;
    EXPECT_EQ(ste_read(&b, image.data(), &avail), STE_INPUT_TOO_SHORT);
    // A failed read must not leave pointers to members it had already filled.
    for (uint64_t i = 0; i < b.count; ++i)
        EXPECT_EQ(static_cast<SteMember*>(ste_item(&b, i))->data, nullptr);
    ste_free(&b, STE_WHOLE);

    // A member count far beyond the image is refused before any allocation.
    std::vector<char> bad = image;
    uint64_t huge = uint64_t(1) << 60;
    // Offset 48 is directly behind the three records, where the count of the first member stands.
    std::memcpy(bad.data() + 48, &huge, 8);
    b.count = 3;
    ste_alloc(&b);
    avail = 78;
    EXPECT_EQ(ste_read(&b, bad.data(), &avail), STE_INPUT_TOO_SHORT);
    ste_free(&b, STE_WHOLE);

    // Ranges: write elements 1..2, read them in front of a copy.
    std::vector<char> rimg(100);
    uint64_t rsize = 100;
    ASSERT_EQ(ste_write_range(rimg.data(), &rsize, &a, 1, 2), 0);
    // A range image starts with an 8-byte element count, unlike the whole-array image. Two
    // records, an empty member's count, and the count and one value of {7} follow, 58 bytes in
    // all.
    EXPECT_EQ(rsize, 8u + 32 + 8 + 8 + 2);
    SteArray c;
    ste_copy(&c, &a, STE_WHOLE);
    uint64_t got = rsize;
    // The image supplies the element count, and the two elements are inserted at index 0, so the
    // three old ones move to index 2 and up.
    ASSERT_EQ(ste_read_range(&c, rimg.data(), &got, 0), 0);
    EXPECT_EQ(got, rsize);
    auto vals = nested_values(c);
    ASSERT_EQ(vals.size(), 5u);
    EXPECT_EQ(vals[0], std::vector<int16_t>{});
    EXPECT_EQ(vals[1], (std::vector<int16_t>{7}));
    EXPECT_EQ(vals[2], (std::vector<int16_t>{1, 2}));
    got = rsize - 1;
    EXPECT_EQ(ste_read_range(&c, rimg.data(), &got, 0), STE_INPUT_TOO_SHORT);
    EXPECT_EQ(c.count, 5u);  // nothing left behind
    ste_free(&c, STE_WHOLE);
    ste_free(&a, STE_WHOLE);
}

TEST(TypedArray, MemberOperations)
{
    // The pair serves as the whole record, with itself as member 0.
    SteMember rec{0, nullptr};
    // Three causes have three statuses: nothing to pop, no record at all, and a member number the
    // accessor does not know.
    EXPECT_EQ(ste_pop_sub(&rec, 0, ste_int32_info), STE_EMPTY);
    EXPECT_EQ(ste_pop_sub(nullptr, 0, ste_int32_info), STE_NO_RECORD);
    EXPECT_EQ(ste_pop_sub(&rec, 1, ste_int32_info), STE_NO_MEMBER);
    for (int32_t v : {5, 1, 3}) {
        ASSERT_EQ(ste_push_sub(&rec, 0, ste_int32_info, &v), 0);
    }
    // A null value appends a zeroed element.
    ASSERT_EQ(ste_push_sub(&rec, 0, ste_int32_info, nullptr), 0);
    EXPECT_EQ(values_of(rec), (std::vector<int32_t>{5, 1, 3, 0}));
    int32_t nine = 9;
    ASSERT_EQ(ste_push_copy_sub(&rec, 0, ste_int32_info, &nine), 0);
    ASSERT_EQ(ste_pop_sub(&rec, 0, ste_int32_info), 0);
    EXPECT_EQ(ste_count_sub(&rec, 0, ste_int32_info), 4u);
    // Cuts the trailing 0, leaving 5 1 3 to be sorted.
    ASSERT_EQ(ste_resize_sub(&rec, 0, ste_int32_info, 3), 0);
    EXPECT_EQ(ste_sort_sub(&rec, 0, ste_int32_info, nullptr), 1);
    EXPECT_EQ(values_of(rec), (std::vector<int32_t>{1, 3, 5}));
    int32_t key = 3;
    EXPECT_NE(ste_bsearch_sub(&rec, 0, ste_int32_info, &key, nullptr), nullptr);
    EXPECT_NE(ste_find_sub(&rec, 0, ste_int32_info, 0, &key, nullptr), nullptr);

    // The values go in ascending order, with 5 twice to show how the set operations treat a
    // duplicate.
    SteMember other{0, nullptr};
    for (int32_t v : {3, 4, 5, 5})
        ste_push_sub(&other, 0, ste_int32_info, &v);
    SteMember merged{0, nullptr};
    ste_push_sub(&merged, 0, ste_int32_info, &key);
    // Starting from 3, merging 1 3 5 and then 3 4 5 5 gives 1 3 4 5: a value present on both sides
    // or repeated in one source is kept once.
    ASSERT_EQ(ste_merge_sub(&merged, &rec, 0, ste_int32_info, nullptr), 0);
    ASSERT_EQ(ste_merge_sub(&merged, &other, 0, ste_int32_info, nullptr), 0);
    EXPECT_EQ(values_of(merged), (std::vector<int32_t>{1, 3, 4, 5}));

    SteMember inter{0, nullptr};
    ste_resize_sub(&inter, 0, ste_int32_info, 0);
    for (int32_t v : {1, 3, 5})
        ste_push_sub(&inter, 0, ste_int32_info, &v);
    // The first record is changed in place and the second is only read, so inter is a list of its
    // own and other can be used again for the subtraction.
    ASSERT_EQ(ste_intersect_sub(&inter, &other, 0, ste_int32_info), 0);
    EXPECT_EQ(values_of(inter), (std::vector<int32_t>{3, 5}));
    ASSERT_EQ(ste_subtract_sub(&rec, &other, 0, ste_int32_info), 0);
    EXPECT_EQ(values_of(rec), (std::vector<int32_t>{1}));
    // With no accessor the members cannot be described, which is reported as a mismatch of the
    // sets.
    EXPECT_EQ(ste_intersect_sub(&rec, &other, 0, nullptr), STE_SET_MISMATCH);

    ASSERT_EQ(ste_delete_sub(&other, 0, ste_int32_info, 0, 2), 0);
    EXPECT_EQ(values_of(other), (std::vector<int32_t>{5, 5}));
    ASSERT_EQ(ste_sort_unique_sub(&other, 0, ste_int32_info, nullptr), 1);
    EXPECT_EQ(other.count, 1u);
    // Resetting leaves one zeroed element, not an empty member.
    ASSERT_EQ(ste_reset_sub(&other, 0, ste_int32_info), 0);
    EXPECT_EQ(values_of(other), (std::vector<int32_t>{0}));

    // Member images through the record.
    std::vector<char> img(64);
    uint64_t size = 64;
    // The size goes in as the room available and comes back as the length written: an 8-byte count
    // and the two values 3 4.
    ASSERT_EQ(ste_write_sub(img.data(), &size, &merged, 0, ste_int32_info, 1, 2), 0);
    EXPECT_EQ(size, 16u);
    // Index 0 puts the values 3 4 in front of the existing 3 5.
    ASSERT_EQ(ste_read_sub(&inter, 0, ste_int32_info, img.data(), &size, 0), 0);
    EXPECT_EQ(values_of(inter), (std::vector<int32_t>{3, 4, 3, 5}));

    for (SteMember* m : {&rec, &other, &merged, &inter}) {
        SteArray v;
        // The view gives ste_free access to the block the record owns. The record itself still
        // holds the old pointer afterwards and is not read again.
        ste_int32_info(m, 0, &v, 0);
        ste_free(&v, STE_WHOLE);
    }
}

TEST(TypedArray, StringsAndStringPointers)
{
    char* s = static_cast<char*>(std::malloc(3));
    std::memcpy(s, "ab", 3);
    // The record here is the variable s itself, so the accessor can replace the pointer when the
    // text grows. A null value appends a blank, since a zero byte would merely end the string.
    ASSERT_EQ(ste_push_sub(&s, 0, ste_string_info, nullptr), 0);
    EXPECT_STREQ(s, "ab ");

    // An array of owned strings: freeing it frees the strings.
    SteMember list{0, nullptr};
    for (const char* t : {"pear", "apple"}) {
        char* copy = strdup(t);
        ASSERT_EQ(ste_push_copy_sub(&list, 0, ste_strptr_info, &copy), 0);
    }
    // A null pointer is a valid element and sorts in front of the texts.
    char* none = nullptr;
    ste_push_copy_sub(&list, 0, ste_strptr_info, &none);
    ASSERT_EQ(ste_sort_sub(&list, 0, ste_strptr_info, nullptr), 1);
    // Taken after the pushes, which may move the block.
    auto** items = static_cast<char**>(list.data);
    EXPECT_EQ(items[0], nullptr);
    EXPECT_STREQ(items[1], "apple");
    EXPECT_STREQ(items[2], "pear");
    SteArray copy;
    SteArray v;
    ste_strptr_info(&list, 0, &v, 0);
    ASSERT_EQ(ste_copy(&copy, &v, STE_WHOLE), 0);
    // Index 1 is compared because index 0 is null in both arrays. A new address with the same text
    // shows the string was duplicated, so each array can free its own.
    EXPECT_NE(static_cast<char**>(copy.data)[1], items[1]);
    EXPECT_STREQ(static_cast<char**>(copy.data)[1], "apple");
    ste_free(&copy, STE_WHOLE);
    ste_free(&v, STE_WHOLE);
    std::free(s);
}

namespace {

// An accessor over a bare pair of int16-pair records whose stores can be made
// to fail; the record's own block must then stay intact.
bool g_refuse_store = false;
SteArray* refusing_info(void* record, uint64_t member, SteArray* view, int mode)
{
    // Bit 0 of the mode marks a store. The refusal comes before anything is written, so the pair
    // still holds its former count and pointer.
    if ((mode & 1) && g_refuse_store)
        return nullptr;
    if (member != 0)
        return nullptr;
    auto* pair = static_cast<SteMember*>(record);
    if (mode & 1) {
        // A store replaces count and pointer without freeing the former block; that is left to the
        // caller.
        pair->count = view->count;
        pair->data = view->data;
        return view;
    }
    return ste_init(pair->count, pair->data, sizeof(SteMember), ste_int16_info, nullptr, nullptr,
                    view);
}

}  // namespace

TEST(TypedArray, FailedStoreLeavesTheRecordAsItWas)
{
    // The record takes over init's block. init is therefore not freed itself; the view at the end
    // of the test does it.
    SteArray init = nested_array({{1, 2}, {3}, {4, 5, 6}, {7}});
    SteMember rec{init.count, init.data};
    const auto before = nested_values(init);
    // Loads with mode 0, so it can read the record while stores are refused.
    auto record_values = [&] {
        SteArray v;
        refusing_info(&rec, 0, &v, 0);
        return nested_values(v);
    };
    // A two-element image to read back in.
    std::vector<char> image(200);
    uint64_t size = image.size();
    // Elements 1 and 2, {3} and {4,5,6}, are saved here. Size then holds the length of the image
    // rather than the 200 bytes of room.
    ASSERT_EQ(ste_write_sub(image.data(), &size, &rec, 0, refusing_info, 1, 2), 0);

    g_refuse_store = true;
    const void* block = rec.data;
    // The operation cannot release elements or the old block before the store succeeded, or the
    // record would be left pointing at freed memory.
    EXPECT_EQ(ste_delete_sub(&rec, 0, refusing_info, 1, 2), STE_STORE_FAILED);
    EXPECT_EQ(rec.data, block);
    EXPECT_EQ(record_values(), before);
    uint64_t got = size;
    EXPECT_EQ(ste_read_sub(&rec, 0, refusing_info, image.data(), &got, 1), STE_STORE_FAILED);
    EXPECT_EQ(record_values(), before);
    // Growing to 9 and shrinking to 1 are both tried, as either one has to store a new count.
    EXPECT_EQ(ste_resize_sub(&rec, 0, refusing_info, 9), STE_STORE_FAILED);
    EXPECT_EQ(ste_resize_sub(&rec, 0, refusing_info, 1), STE_STORE_FAILED);
    SteMember extra{0, nullptr};
    EXPECT_EQ(ste_push_sub(&rec, 0, refusing_info, &extra), STE_STORE_FAILED);
    EXPECT_EQ(ste_push_sub(&rec, 0, refusing_info, nullptr), STE_STORE_FAILED);
    // The record is target and source at once, so a failed merge must spare it in both roles.
    EXPECT_EQ(ste_merge_sub(&rec, &rec, 0, refusing_info, nullptr), STE_STORE_FAILED);
    EXPECT_EQ(rec.data, block);
    EXPECT_EQ(record_values(), before);

    // With stores allowed the same calls change the record.
    g_refuse_store = false;
    ASSERT_EQ(ste_delete_sub(&rec, 0, refusing_info, 1, 2), 0);
    EXPECT_EQ(record_values(), (std::vector<std::vector<int16_t>>{{1, 2}, {7}}));
    got = size;
    // Reading at index 1 puts {3} and {4,5,6} back between {1,2} and {7}, which restores the
    // starting values.
    ASSERT_EQ(ste_read_sub(&rec, 0, refusing_info, image.data(), &got, 1), 0);
    EXPECT_EQ(got, size);
    EXPECT_EQ(record_values(), before);
    ASSERT_EQ(ste_resize_sub(&rec, 0, refusing_info, 2), 0);
    EXPECT_EQ(record_values(), (std::vector<std::vector<int16_t>>{{1, 2}, {3}}));

    SteArray v;
    refusing_info(&rec, 0, &v, 0);
    ste_free(&v, STE_WHOLE);
}

TEST(TypedArray, UniqueThroughTheRecordKeepsTheFirstOfEachRun)
{
    SteMember rec{0, nullptr};
    for (int32_t v : {4, 1, 4, 2, 1, 4})
        ASSERT_EQ(ste_push_sub(&rec, 0, ste_int32_info, &v), 0);
    // Sorted, the values are 1 1 2 4 4 4, and the shortened count has to reach the record through
    // the accessor for 1 2 4 to be seen there.
    EXPECT_EQ(ste_sort_unique_sub(&rec, 0, ste_int32_info, nullptr), 1);
    EXPECT_EQ(values_of(rec), (std::vector<int32_t>{1, 2, 4}));
    SteArray v;
    ste_int32_info(&rec, 0, &v, 0);
    ste_free(&v, STE_WHOLE);
}
