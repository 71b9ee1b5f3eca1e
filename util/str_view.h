// Windows into a StrBuf (StrView) and batches of replacements of such
// windows by new text (StrEdits), collected first and applied in one pass.
#pragma once

#include "util/memory.h"

#include <cstdint>

struct SteArray;

// A window [offset, offset + length) into a buffer; owns nothing.
struct StrView {
    uint64_t offset;
    uint64_t length;
    StrBuf* buf;
};

// One pending replacement; the replacement is a window into the batch text.
struct StrEdit {
    int32_t seq;
    StrView target;
    StrView replacement;
};

// A batch: member array 0 (count, edits) and member array 1, the bytes of
// text (a StrBuf starts with its length and data).
struct StrEdits {
    uint64_t count;
    StrEdit* edits;
    StrBuf text;
};

// Flags of strview_seek and strview_open.
enum StrViewFlags : int {
    STRVIEW_FROM_START = 1, // seek: from position 0
    STRVIEW_FROM_END = 2,   // seek: from the buffer's end; open: empty at the end
    STRVIEW_EXTEND = 4,     // seek: move one edge only; open: the whole buffer
};

StrBuf* strbuf_append_view(StrBuf* sb, const StrView* view);
StrView* strbuf_copy_view(StrBuf* sb, StrView* view);
StrView* strbuf_append_str_view(StrBuf* sb, const char* s, StrView* view);

StrView* strview_new();
void strview_free(StrView** view);
void strview_init(StrView* view);
void strview_done(StrView* view);
uint64_t strview_offset(const StrView* view);
uint64_t strview_length(const StrView* view);
uint64_t strview_end(const StrView* view);
StrBuf* strview_buf(const StrView* view);
char* strview_data(const StrView* view);
int strview_char_at(const StrView* view, uint64_t index);
StrView* strview_seek(StrView* view, int32_t delta, int flags);
void strview_attach(StrView* view, StrBuf* buf);
void strview_open(StrView* view, StrBuf* buf, int flags);
// [start, end), limited to the buffer.
void strview_set_range(StrView* view, StrBuf* buf, uint64_t start, uint64_t end);
// Narrows to the text strictly between the first open and the last close
// character (-1: no character).
void strview_between(StrView* view, int open, int close);
void strview_expand_blanks(StrView* view);
void strview_expand_back(StrView* view);
int strview_contains(const StrView* outer, const StrView* inner);
StrView* strview_intersect(const StrView* a, const StrView* b, StrView* out);
int strview_compare(const StrView* a, const StrView* b);
// Replaces the target's bytes by the replacement's (null: nothing); 0, the
// buffer's status when it cannot be resized, or 3 for a target without a
// buffer or a view outside its buffer.
int strview_replace(StrView* target, StrView* replacement);
void strview_print(const StrView* view);

StrEdits* stredits_new();
void stredits_free(StrEdits** batch);
void stredits_init(StrEdits* batch);
void stredits_release(StrEdits* batch);
uint64_t stredits_count(const StrEdits* batch);
int stredits_add_view(StrEdits* batch, const StrView* target, const StrView* text);
int stredits_add_buf(StrEdits* batch, const StrView* target, const StrBuf* text);
int stredits_add_str(StrEdits* batch, const StrView* target, const char* text);
int stredits_apply(StrEdits* batch);
int stredit_compare(const StrEdit* a, const StrEdit* b);
void stredit_set(StrEdit* edit, const StrView* target, const StrView* replacement, int32_t seq);
// Member-array accessor of a batch (typed-array info callback).
SteArray* stredits_info(void* record, uint64_t member, SteArray* view, int mode);
