// Records of glyphs drawn from TrueType and CFF sources: the entry's metrics
// copied into the record.
#include "truetype/ugl/ugl_internal.h"

int uglRwbSetEntryMetrics(RwsChar* record, const UGLGlyph* entry)
{
    if (!record || !entry)
        return 0;
    switch (uglGlyphKind(entry)) {
    case UGL_KIND_RWS:
    case UGL_KIND_BLOCK:
    case UGL_KIND_UFO:
    case UGL_KIND_UFS:
    case UGL_KIND_NONE:
        // Their records carry their own metrics.
        return 0;
    default:
        return rws_char_set_metrics(record, rws_char_number(record), entry->advance, entry->lsb,
                                    entry->vadvance, entry->tsb);
    }
}
