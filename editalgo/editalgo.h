// Plain routines of the glyph editing functions.
#pragma once

#include "editalgo/cn_param.h"
#include "editalgo/composite_table.h"
#include "editalgo/glyph_gen_param.h"
