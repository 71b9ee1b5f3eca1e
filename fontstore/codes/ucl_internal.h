// Shared by the code-list sources: the typed-array accessors of the entries
// and of the code set values, and the adoption of owned names.
#pragma once

#include <cstdint>

#include "fontstore/codes/ucl.h"
#include "util/util.h"

// The entries of a UCL as member 0, ordered by entry comparison / by glyph
// first.
SteArray* ucl_entries_info(void* record, uint64_t member, SteArray* view, int mode);
SteArray* ucl_entries_by_glyph_info(void* record, uint64_t member, SteArray* view, int mode);
// The values of a UCLCodeList as member 0, ordered by the code comparison.
SteArray* ucl_code_list_info(void* record, uint64_t member, SteArray* view, int mode);

// When the names of entries [from, count) may belong to the string table of
// another list (owner), they are copied into list's own table. 0 or 1.
int ucl_adopt_names(UCL* list, uint32_t from, const StrSidTable* owner);
