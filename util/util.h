// Utilities of the procedural core: the layer below everything else.
//
// Holds: the zero-filling allocator and the growable byte buffer (memory.h),
// windows into byte buffers (str_view.h), blank-padded fixed-length text
// fields (fixed_string.h, core_strings.h), table text files (text_table.h),
// string lists and dictionaries (string_lists.h), the current date
// (date_util.h), the typed growable array SteArray (typed_array.h), the
// string-to-SID table (str_sid.h), the rules of PostScript font and file
// names (psname.h) and the exclusive creation of a file beside its target
// for safe saves (write_beside.h), the message receiver of the core's small
// file routines (core_message.h) and directory trees: copy, removal and
// listing (dir_utils.h).
// May use: the C and C++ standard libraries only.
// Entry points: zaqmalloc / free_and_null, StrBuf, fstr_*, fstr_to_cstr,
// text_table_*, StrList / StrPairList / StrDict, get_date_dmy, ste_*,
// StrSidAdd / StrSidIntern, psname_*, create_beside / fopen_beside,
// core_set_message_sink, duDirCopy / duRemoveTree / duListDir.
#pragma once

#include "util/core_message.h"
#include "util/core_strings.h"
#include "util/date_util.h"
#include "util/dir_utils.h"
#include "util/fixed_string.h"
#include "util/memory.h"
#include "util/psname.h"
#include "util/str_sid.h"
#include "util/str_view.h"
#include "util/string_lists.h"
#include "util/text_table.h"
#include "util/typed_array.h"
#include "util/write_beside.h"
