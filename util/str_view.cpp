/*
 * Positions in a buffer are kept as offset and length rather than as pointers, so they survive a
 * reallocation of the bytes. On that base the code moves, widens, compares and replaces windows,
 * and gathers replacements into a batch. Adding to a batch copies the new text into the batch's
 * own buffer and records the target window; applying sorts the edits and runs strview_replace from
 * the highest position down. A replacement shifts the bytes behind it without adjusting other
 * windows, which is why that order matters. The target buffer must therefore stay unchanged
 * between adding edits and applying them.
 */
#include "util/str_view.h"

#include "util/typed_array.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The offset is checked first so that the subtraction cannot wrap, whereas offset + length could.
// With 10 bytes, offset 4 and length 6 pass and length 7 fails; an empty window at offset 10 is
// valid.
bool view_valid(const StrView* v)
{
    return v && v->buf && v->offset <= strbuf_length(v->buf) &&
           v->length <= strbuf_length(v->buf) - v->offset;
}

bool is_blank(int c) { return c == ' ' || c == '\t'; }
// A negative code, which strbuf_char_at returns outside the buffer, counts as a line end, so the
// first and last lines need no special case.
bool is_line_end(int c) { return c < 0 || c == '\n' || c == '\r'; }

// Appends n bytes found at offset of src (possibly sb itself).
StrBuf* append_bytes(StrBuf* sb, const StrBuf* src, uint64_t offset, uint64_t n)
{
    if (n == 0)
        return sb;
    uint64_t old = strbuf_length(sb);
    if (!strbuf_resize(sb, old + n))
        return nullptr;
    // Both data pointers are fetched after the resize, since src may be sb and its block may have
    // moved. The offset still holds because growing keeps the old bytes in place.
    std::memmove(strbuf_data(sb) + old, strbuf_data(src) + offset, n);
    return sb;
}

int edit_compare(const void* a, const void* b)
{
    return stredit_compare(static_cast<const StrEdit*>(a), static_cast<const StrEdit*>(b));
}

} // namespace

StrBuf* strbuf_append_view(StrBuf* sb, const StrView* view)
{
    if (!sb || !view)
        return sb;
    // An empty view adds nothing and is accepted even without a valid buffer; a non-empty one
    // outside its buffer gives null.
    if (!view_valid(view))
        return view->length == 0 ? sb : nullptr;
    return append_bytes(sb, view->buf, view->offset, view->length);
}

// Moves a view's text into sb: the bytes are appended and the view is repointed to the copy. A
// view already in sb is returned as it is, with nothing appended. On failure the view keeps its
// old values.
StrView* strbuf_copy_view(StrBuf* sb, StrView* view)
{
    if (!view || !sb)
        return nullptr;
    // Callers read the status after a null result, so an error from an earlier operation must not
    // linger.
    strbuf_reset_status(sb);
    if (view->buf == sb)
        return view;
    uint64_t old = strbuf_length(sb);
    uint64_t n = view->length;
    if (n > 0) {
        if (!view_valid(view) || !append_bytes(sb, view->buf, view->offset, n))
            return nullptr;
    }
    view->buf = sb;
    view->offset = old;
    view->length = n;
    return view;
}

StrView* strbuf_append_str_view(StrBuf* sb, const char* s, StrView* view)
{
    if (!sb || !view)
        return nullptr;
    uint64_t old = strbuf_length(sb);
    if (!strbuf_append_str(sb, s ? s : ""))
        return nullptr;
    view->buf = sb;
    view->offset = old;
    // Measured from the buffer's growth, so a null string gives an empty window at the end.
    view->length = strbuf_length(sb) - old;
    return view;
}

StrView* strview_new() { return static_cast<StrView*>(zaqmalloc(sizeof(StrView))); }
void strview_free(StrView** view) { free_and_null(view); }
void strview_init(StrView* view)
{
    if (view)
        *view = StrView{0, 0, nullptr};
}
void strview_done(StrView*) {}
uint64_t strview_offset(const StrView* v) { return v ? v->offset : 0; }
uint64_t strview_length(const StrView* v) { return v ? v->length : 0; }
uint64_t strview_end(const StrView* v) { return v ? v->offset + v->length : 0; }
StrBuf* strview_buf(const StrView* v) { return v ? v->buf : nullptr; }
char* strview_data(const StrView* v)
{
    if (!v || !v->buf || !strbuf_data(v->buf))
        return nullptr;
    return strbuf_data(v->buf) + v->offset;
}

// The index is checked against the window and not just the buffer, so bytes behind the window read
// as -1.
int strview_char_at(const StrView* v, uint64_t index)
{
    if (!v || index >= v->length)
        return -1;
    return strbuf_char_at(v->buf, v->offset + index);
}

// Moves the window relative to the buffer's start, its end or the window's own offset, limited to
// the buffer. Without STRVIEW_EXTEND the result is an empty window at the new position. FROM_START
// wins when both origins are given.
StrView* strview_seek(StrView* v, int32_t delta, int flags)
{
    if (!v)
        return nullptr;
    uint64_t len = strbuf_length(v->buf);
    uint64_t base = (flags & STRVIEW_FROM_START) ? 0 : (flags & STRVIEW_FROM_END) ? len : v->offset;
    uint64_t p;
    if (delta >= 0) {
        p = std::min<uint64_t>(base + static_cast<uint64_t>(delta), len);
        if (flags & STRVIEW_EXTEND) {
            // The start stays and the end moves to p: offset 4 with delta 3 and no origin flag
            // gives p = 7 and length 3. A p before the start gives length 0.
            v->length = p >= v->offset ? p - v->offset : 0;
        } else {
            v->offset = p;
            v->length = 0;
        }
    } else {
        // Widened before negating, because the smallest int32_t has no positive counterpart in 32
        // bits.
        uint64_t back = static_cast<uint64_t>(-static_cast<int64_t>(delta));
        p = back < base ? base - back : 0;
        if (flags & STRVIEW_EXTEND) {
            uint64_t old = v->offset;
            v->offset = std::min(p, old);
            // Going back, the old offset becomes the end and the former length is dropped: offset
            // 10 with delta -4 gives offset 6 and length 4.
            v->length = old - v->offset;
        } else {
            v->offset = p;
            v->length = 0;
        }
    }
    return v;
}

void strview_attach(StrView* v, StrBuf* buf)
{
    if (v)
        *v = StrView{0, 0, buf};
}

void strview_open(StrView* v, StrBuf* buf, int flags)
{
    if (!v)
        return;
    strview_attach(v, buf);
    if (flags & STRVIEW_EXTEND)
        v->length = strbuf_length(buf);
    else if (flags & STRVIEW_FROM_END)
        v->offset = strbuf_length(buf);
}

void strview_set_range(StrView* v, StrBuf* buf, uint64_t start, uint64_t end)
{
    if (!v)
        return;
    uint64_t len = strbuf_length(buf);
    // The end is limited first and the start then to the end, so the length cannot wrap. In a
    // buffer of 10 bytes, 12 to 15 becomes an empty window at 10.
    end = std::min(end, len);
    start = std::min(start, end);
    *v = StrView{start, end - start, buf};
}

void strview_between(StrView* v, int open, int close)
{
    if (!view_valid(v))
        return;
    const char* d = strbuf_data(v->buf) + v->offset;
    int64_t start = -1, end = -1;
    if (open == -1) {
        start = 0;
    } else {
        // The bytes are compared as unsigned char so that codes from 128 to 255 can match.
        for (uint64_t i = 0; i < v->length; ++i)
            if (static_cast<unsigned char>(d[i]) == open) {
                start = static_cast<int64_t>(i) + 1;
                break;
            }
    }
    if (close == -1) {
        end = static_cast<int64_t>(v->length);
    } else {
        // Searching from the back keeps nested pairs whole: "a(b(c)d)e" with '(' and ')' gives
        // start 2 and end 7, the text "b(c)d".
        for (uint64_t i = v->length; i-- > 0;)
            if (static_cast<unsigned char>(d[i]) == close) {
                end = static_cast<int64_t>(i);
                break;
            }
    }
    // The view stays unchanged when a character is missing or the last close lies before the first
    // open, as when one single quote serves as both.
    if (start >= 0 && end >= 0 && end >= start) {
        v->offset += static_cast<uint64_t>(start);
        v->length = static_cast<uint64_t>(end - start);
    }
}

// Widens a window so that removing it leaves no stray blanks. What follows on the line decides
// first, then what precedes it.
void strview_expand_blanks(StrView* v)
{
    if (!view_valid(v))
        return;
    const StrBuf* b = v->buf;
    const int64_t len = static_cast<int64_t>(strbuf_length(b));
    int64_t a = static_cast<int64_t>(v->offset) - 1;
    while (a >= 0 && is_blank(strbuf_char_at(b, static_cast<uint64_t>(a))))
        --a;
    int c = a >= 0 ? strbuf_char_at(b, static_cast<uint64_t>(a)) : -1;
    int64_t e = static_cast<int64_t>(v->offset + v->length);
    while (e < len && is_blank(strbuf_char_at(b, static_cast<uint64_t>(e))))
        ++e;
    int d = e < len ? strbuf_char_at(b, static_cast<uint64_t>(e)) : -1;
    // Text follows on the same line: the blanks after the window are taken, while those before it
    // stay to separate or indent that text.
    if (!is_line_end(d)) {
        v->length = static_cast<uint64_t>(e) - v->offset;
        return;
    }
    // Text precedes but none follows: the blanks on both sides are taken and the line end is kept.
    // For "foo" in "a foo \nb" the window becomes " foo ", offset 1 and length 5.
    if (!is_line_end(c)) {
        v->offset = static_cast<uint64_t>(a + 1);
        v->length = static_cast<uint64_t>(e - (a + 1));
        return;
    }
    // The window stands alone on its line, so the line end goes with it, be it "\r\n", "\n" or
    // "\r". For "foo" in "a\n  foo \r\nb" this gives offset 2 and length 8.
    if (e < len && strbuf_char_at(b, static_cast<uint64_t>(e)) == '\r')
        ++e;
    if (e < len && strbuf_char_at(b, static_cast<uint64_t>(e)) == '\n')
        ++e;
    v->offset = static_cast<uint64_t>(a + 1);
    v->length = static_cast<uint64_t>(e - (a + 1));
}

// Moves the start back over blanks and at most one line end, with the window's end fixed. For "x"
// in "ab\r\n  x" the offset goes from 6 to 2 and the length from 1 to 5.
void strview_expand_back(StrView* v)
{
    if (!view_valid(v))
        return;
    const StrBuf* b = v->buf;
    int64_t p = static_cast<int64_t>(v->offset) - 1;
    while (p >= 0 && is_blank(strbuf_char_at(b, static_cast<uint64_t>(p))))
        --p;
    // Walking backwards meets the '\n' of a "\r\n" pair before its '\r', hence this order of
    // tests.
    if (p >= 0 && strbuf_char_at(b, static_cast<uint64_t>(p)) == '\n')
        --p;
    if (p >= 0 && strbuf_char_at(b, static_cast<uint64_t>(p)) == '\r')
        --p;
    uint64_t end = v->offset + v->length;
    v->offset = static_cast<uint64_t>(p + 1);
    v->length = end - v->offset;
}

int strview_contains(const StrView* outer, const StrView* inner)
{
    if (!outer || !inner || outer->buf != inner->buf)
        return 0;
    return inner->offset >= outer->offset && strview_end(inner) <= strview_end(outer) ? 1 : 0;
}

// A null buf in out means no overlap. out must be neither a nor b, because it is reset before they
// are read.
StrView* strview_intersect(const StrView* a, const StrView* b, StrView* out)
{
    if (!out)
        return nullptr;
    *out = StrView{0, 0, nullptr};
    if (!a || !b || a->buf != b->buf)
        return out;
    uint64_t s = std::max(a->offset, b->offset);
    uint64_t e = std::min(strview_end(a), strview_end(b));
    // Two non-empty windows that merely touch, such as [0,5) and [5,9), do not intersect. An empty
    // window at an edge does, giving an empty result with its buffer set.
    if (e < s || (e == s && !(a->length == 0 || b->length == 0)))
        return out;
    *out = StrView{s, e - s, a->buf};
    return out;
}

// Orders by buffer address, then offset, then length. The order of buffers has no meaning beyond
// grouping the windows of one buffer together. Comparing as integers gives a usable order for
// unrelated pointers.
int strview_compare(const StrView* a, const StrView* b)
{
    auto ua = reinterpret_cast<uintptr_t>(a ? a->buf : nullptr);
    auto ub = reinterpret_cast<uintptr_t>(b ? b->buf : nullptr);
    if (ua != ub)
        return ua < ub ? -1 : 1;
    uint64_t oa = strview_offset(a), ob = strview_offset(b);
    if (oa != ob)
        return oa < ob ? -1 : 1;
    uint64_t la = strview_length(a), lb = strview_length(b);
    if (la != lb)
        return la < lb ? -1 : 1;
    return 0;
}

// Overwrites the target in place: make room if needed, shift the tail, copy the new bytes, cut the
// excess. Afterwards target covers the new text. Other views into the same buffer are not
// adjusted.
int strview_replace(StrView* target, StrView* replacement)
{
    if (!target || !target->buf || !view_valid(target))
        return STRBUF_NO_BUFFER;
    StrView empty{0, 0, nullptr};
    StrView* r = replacement ? replacement : &empty;
    if (r->length > 0 && !view_valid(r))
        return STRBUF_NO_BUFFER;
    StrBuf* tb = target->buf;
    StrBuf temp;
    strbuf_init(&temp);
    bool copied = false;
    // Text taken from the target's own buffer could be overwritten when the tail moves, so it is
    // first copied to temp, which also points r there.
    if (r->buf == tb && r->length > 0) {
        if (!strbuf_copy_view(&temp, r)) {
            int st = strbuf_status(&temp);
            strbuf_release(&temp);
            return st ? st : STRBUF_NO_MEMORY;
        }
        copied = true;
    }
    const uint64_t old_len = strbuf_length(tb);
    const uint64_t t_end = target->offset + target->length;
    const uint64_t rn = r->length;
    // Growing comes before the tail moves and shrinking after it; cutting first would lose tail
    // bytes. Replacing "bc" in "abcdef" by "WXYZ" grows 6 to 8, moves "def" from 3 to 5 and yields
    // "aWXYZdef".
    if (rn > target->length) {
        if (!strbuf_resize(tb, old_len + (rn - target->length))) {
            strbuf_release(&temp);
            return strbuf_status(tb);
        }
    }
    // Fetched after the resize, which may have moved the block.
    char* d = strbuf_data(tb);
    if (old_len > t_end)
        std::memmove(d + target->offset + rn, d + t_end, old_len - t_end);
    if (rn)
        std::memcpy(d + target->offset, strbuf_data(r->buf) + r->offset, rn);
    if (rn < target->length) {
        if (!strbuf_resize(tb, old_len - (target->length - rn))) {
            strbuf_release(&temp);
            return strbuf_status(tb);
        }
    }
    target->length = rn;
    // temp is about to be released, so the caller's replacement is pointed at the text's new place
    // in the target buffer.
    if (copied)
        *r = StrView{target->offset, rn, tb};
    strbuf_release(&temp);
    return 0;
}

void strview_print(const StrView* v)
{
    if (view_valid(v) && v->length)
        std::fwrite(strbuf_data(v->buf) + v->offset, 1, v->length, stdout);
}

// ---------------------------------------------------------------------------

StrEdits* stredits_new()
{
    auto* b = static_cast<StrEdits*>(zaqmalloc(sizeof(StrEdits)));
    if (b)
        stredits_init(b);
    return b;
}

void stredits_init(StrEdits* b)
{
    if (!b)
        return;
    b->count = 0;
    b->edits = nullptr;
    strbuf_init(&b->text);
}

void stredits_release(StrEdits* b)
{
    if (!b)
        return;
    std::free(b->edits);
    b->edits = nullptr;
    b->count = 0;
    strbuf_release(&b->text);
}

void stredits_free(StrEdits** b)
{
    if (!b || !*b)
        return;
    stredits_release(*b);
    free_and_null(b);
}

uint64_t stredits_count(const StrEdits* b) { return b ? b->count : 0; }

void stredit_set(StrEdit* e, const StrView* target, const StrView* replacement, int32_t seq)
{
    if (!e)
        return;
    std::memset(e, 0, sizeof *e);
    e->seq = seq;
    if (target)
        e->target = *target;
    if (replacement)
        e->replacement = *replacement;
}

// Edits with the same target are ordered by seq, because qsort does not keep the order of equal
// elements.
int stredit_compare(const StrEdit* a, const StrEdit* b)
{
    int c = strview_compare(&a->target, &b->target);
    if (c)
        return c;
    return (a->seq > b->seq) - (a->seq < b->seq);
}

int stredits_add_view(StrEdits* b, const StrView* target, const StrView* text)
{
    if (!b)
        return STRBUF_NO_BUFFER;
    // No text means a deletion. The empty view already lies in the batch's text, so
    // strbuf_copy_view leaves it alone.
    StrView copy = text ? *text : StrView{strbuf_length(&b->text), 0, &b->text};
    if (!strbuf_copy_view(&b->text, &copy)) {
        int st = strbuf_status(&b->text);
        return st ? st : STRBUF_NO_MEMORY;
    }
    void* p = std::realloc(b->edits, sizeof(StrEdit) * (b->count + 1));
    if (!p)
        return 1;
    b->edits = static_cast<StrEdit*>(p);
    // The stored replacement refers to b->text by address, so the StrEdits must not be moved in
    // memory while edits are pending. The count serves as seq and records the order of adding.
    stredit_set(&b->edits[b->count], target, &copy, static_cast<int32_t>(b->count));
    ++b->count;
    return 0;
}

int stredits_add_buf(StrEdits* b, const StrView* target, const StrBuf* text)
{
    StrView v{0, strbuf_length(text), const_cast<StrBuf*>(text)};
    return stredits_add_view(b, target, text ? &v : nullptr);
}

int stredits_add_str(StrEdits* b, const StrView* target, const char* text)
{
    StrBuf borrowed;
    strbuf_init(&borrowed);
    borrowed.length = text ? std::strlen(text) : 0;
    // Borrows the caller's string without a copy, so this buffer must not be released;
    // stredits_add_view copies the bytes into the batch.
    borrowed.data = borrowed.length ? const_cast<char*>(text) : nullptr;
    return stredits_add_buf(b, target, &borrowed);
}

int stredits_apply(StrEdits* b)
{
    if (!b)
        return 0;
    int result = 0;
    if (b->count > 1)
        std::qsort(b->edits, b->count, sizeof(StrEdit), edit_compare);
    // Going from the last target to the first keeps the offsets still to come correct, provided
    // targets do not overlap: an edit at 10 does not shift one at 2. Insertions at one offset end
    // up in the order added: for "A" then "B", "B" goes in first and "A" before it.
    for (uint64_t i = b->count; i-- > 0;) {
        StrEdit& e = b->edits[i];
        result = strview_replace(&e.target, &e.replacement);
        if (result)
            break;
    }
    // The batch is emptied on failure too; edits applied before the failing one stay in the
    // buffer.
    stredits_release(b);
    return result;
}

namespace {

int ste_edit_compare(const void* a, const void* b) { return edit_compare(a, b); }

} // namespace

SteArray* stredits_info(void* record, uint64_t member, SteArray* view, int mode)
{
    auto* b = static_cast<StrEdits*>(record);
    if (!b || !view || member > 1)
        return nullptr;
    // Mode 1 stores the view's count and pointer into the batch. The old block is not freed here,
    // so the caller must already have dealt with it.
    if (mode == 1) {
        if (member == 0) {
            b->count = view->count;
            b->edits = static_cast<StrEdit*>(view->data);
        } else {
            b->text.length = view->count;
            b->text.data = static_cast<char*>(view->data);
        }
        return view;
    }
    if (mode != 0 && mode != 4)
        return nullptr;
    *view = SteArray{};
    // The view borrows the batch's block and does not own it. Member 0 gives the edits with their
    // sort order, member 1 the text as single bytes.
    if (member == 0) {
        view->count = b->count;
        view->data = b->edits;
        view->elemSize = sizeof(StrEdit);
        view->compare = ste_edit_compare;
    } else {
        view->count = b->text.length;
        view->data = b->text.data;
        view->elemSize = 1;
    }
    return view;
}
