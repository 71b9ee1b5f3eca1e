// Widths of the values of a cmap subtable per format.
#include "fontstore/codes/cmap_code_list.h"

uint32_t SfntCmapFormatKind(int format)
{
    switch (format) {
    case 0:
        return 1;
    case 2:
    case 4:
    case 6:
        return 2;
    case 14:
        return 3;
    default:
        return 4;
    }
}

uint32_t SfntCmapUvsKind(int format)
{
    return format == 14 ? 3 : 0;
}

uint32_t SfntCmapGlyphKind(int format)
{
    return format == 0 ? 1 : 2;
}
