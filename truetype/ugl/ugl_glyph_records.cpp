// The character records of the repository's glyphs: reading a glyph from its
// source in the form of the repository's source font, replacing its outline,
// finding changed glyphs, reverting to the source and saving one glyph.
#include "truetype/ugl/ugl_internal.h"

#include <cstdlib>
#include <cstring>

using namespace ugl_detail;

RwsChar* uglIndexRwb(const UGL* pugl, int32_t index)
{
    UGLGlyph* g = glyph_at(pugl, index);
    return g ? g->rwb : nullptr;
}

// The reader is chosen by the kind of the glyph's own font reference, not by that of reference 0,
// so a glyph taken from another font is read from there. Zero is returned only when the reader
// succeeds and the record's own status is clear too.
int uglIndexRwbLoad(UGL* pugl, int32_t index, RwsChar* record)
{
    UGLGlyph* g = glyph_at(pugl, index);
    if (!g || !record)
        return 1;
    int st;
    switch (uglGlyphKind(g)) {
    case UGL_KIND_RWS:
        st = uglRwsFontReadGlyph(pugl, index, record);
        break;
    case UGL_KIND_BLOCK:
        st = uglRwbBlockRead(pugl, index, record);
        break;
    case UGL_KIND_UFS:
        st = uglUfsReadGlyph(pugl, index, record);
        break;
    default:
        // Glyphs of glyf, CFF and UFO sources are drawn by their readers.
        return 1;
    }
    return st ? st : rws_char_status(record);
}

// Brings a record read from the glyph's source to the repository's form.
static int convert_to_source_form(UGL* pugl, RwsChar* rec)
{
    const int32_t format = uglSrcFormat(pugl);
    if (format == 0)
        return 0;  // a block or an empty repository keeps each record's form
    const int32_t body = uglSrcBodySize(pugl);
    const int32_t scan = uglSrcScanType(pugl);
    // The scan type matters only for the scan format. For other formats a differing scan type must
    // not cause a conversion, since format and body size already settle the match.
    if (rws_char_outline_format(rec) == format && rec->body == body &&
        (format != RWS_FORMAT_SCAN || rws_char_scan_type(rec) == scan))
        return 0;
    return rwb_convert(rec, body, format, scan, &pugl->ocp);
}

// Gives either the entry's cached record itself or a new one read from the glyph's source, so the
// result must go back through uglIndexRwbDataFree. The flags for preparing the outline have no
// effect on a cached record, which is returned as it stands. Null means that no record could be
// allocated. Any later failure gives an empty record that carries the error as its status, so
// callers must look at the status as well as the pointer.
RwsChar* uglIndexRwbData(UGL* pugl, int32_t index, uint32_t flags)
{
    UGLGlyph* g = glyph_at(pugl, index);
    if (g && g->rwb && !(flags & UGL_RWB_FROM_SOURCE))
        return g->rwb;
    RwsChar* rec = rws_char_new();
    if (!rec)
        return nullptr;
    int st = uglIndexRwbLoad(pugl, index, rec);
    if (!st)
        st = convert_to_source_form(pugl, rec);
    if (!st && g)
        st = uglRwbSetEntryMetrics(rec, g);
    if (!st && (flags & UGL_RWB_PREPARE)) {
        // The implied points go in first, so that the tangent step that follows works on the
        // completed point list.
        st = rwb_qq_insert_implied_points(rec);
        if (!st)
            st = rwb_set_tangent_points(rec);
    }
    if (st) {
        // The half-read record is turned into an empty one first and the status is set last, so
        // that what the caller finds is the code of the step that failed.
        uglRwbInitEmpty(pugl, index, rec);
        rws_char_set_status(rec, st);
    }
    return rec;
}

// Ends the use of a record from uglIndexRwbData. The cached record is known by its address and
// only the caller's pointer is cleared; any other record is freed. uglIndexSetRwb overwrites a
// cached record in place, so the address test still holds after it. A revert frees the cached
// record, so a borrowed pointer must be given back before one.
void uglIndexRwbDataFree(const UGL* pugl, int32_t index, RwsChar** record)
{
    if (!record || !*record)
        return;
    UGLGlyph* g = glyph_at(pugl, index);
    if (g && g->rwb == *record) {
        *record = nullptr;
        return;
    }
    rws_char_free(record);
}

// Makes the record an empty glyph in the form of the repository's source. Without a source font
// there is no form to follow, and the record is left untouched with result 0.
int uglRwbInitEmpty(UGL* pugl, int32_t index, RwsChar* record)
{
    if (!pugl || !record)
        return 1;
    const uint32_t kind = uglSrcFontType(pugl);
    if (kind == UGL_KIND_NONE)
        return 0;
    if (kind == UGL_KIND_RWS)
        return rws_char_init_for_font(uglRwsFont(pugl), record, uglIndexNumber(pugl, index));
    int st = rws_char_alloc(record);
    if (st)
        return st;
    int32_t format = uglSrcFormat(pugl);
    int32_t body = uglSrcBodySize(pugl);
    // The number stays -1 for every kind but a block, the RWS kind having returned above.
    int32_t number = -1;
    if (kind == UGL_KIND_BLOCK) {
        // A block keeps the form of the glyph's own record.
        if (uglIndexKind(pugl, index) == UGL_KIND_BLOCK) {
            format = uglIndexFormat(pugl, index);
            body = uglIndexUnitsPerEm(pugl, index);
        }
        number = uglIndexNumber(pugl, index);
    }
    // An empty outline is not given the scan format, and a format of 0 names no form at all, so
    // both become the digitised format.
    if (format == RWS_FORMAT_SCAN || format == 0)
        format = RWS_FORMAT_DIGITISED;
    rws_char_set_selection(record, nullptr, 0);
    InstrCodeFree(&record->instr);
    if ((st = rws_char_set_flags(record, static_cast<uint32_t>(format))))
        return st;
    if ((st = rws_char_set_points(record, 0, nullptr, nullptr, nullptr)))
        return st;
    record->body = body;
    // Half the body size is passed after the body itself: a body of 1000 gives 500, one of 15000
    // gives 7500.
    return rws_char_set_metrics(record, number, body, body / 2, 0, 0);
}

// Stores a copy of the record in the glyph entry; the caller keeps its own. The result is 0 when
// something was stored or renumbered, -1 when the cached record already matched and nothing but
// spare room changed, and positive for a bad argument or lack of memory; a failing record call
// passes on its status.
int uglIndexSetRwb(UGL* pugl, int32_t index, const RwsChar* record, int32_t keepNumber)
{
    UGLGlyph* g = glyph_at(pugl, index);
    if (!g) {
        uglMessage("Internal error pglyph == 0");
        return 1;
    }
    if (!record)
        return 1;
    // The character number before the change. It is needed for renumbering the copy, and again at
    // the end to see whether the change altered the number the entry answers to.
    const int32_t k = uglGlyphCharNum(g);
    int result = 0;
    if (!g->rwb) {
        RwsChar* copy = rws_char_dup(record);
        if (!copy)
            return 2;
        int st = rws_char_update_header(copy, 0, 1);
        // Unless keepNumber is set, the stored copy takes the entry's number: with entry number 7
        // and record number 12 the copy becomes 7. An entry without a number (-1) leaves the
        // record's number alone.
        if (!st && !keepNumber && k != -1 && rws_char_number(copy) != k)
            st = rws_char_set_number(copy, k);
        if (st) {
            rws_char_free(&copy);
            return st;
        }
        g->rwb = copy;
    } else if (rws_char_compare(g->rwb, record, keepNumber ? 1 : 0) != 0) {
        // Into a copy first, so that a failure leaves the cached record whole.
        RwsChar* copy = rws_char_dup(record);
        if (!copy)
            return 2;
        int st = rws_char_update_header(copy, 0, 1);
        if (!st && !keepNumber && k != -1 && rws_char_number(copy) != k)
            st = rws_char_set_number(copy, k);
        if (!st)
            st = rws_char_copy(g->rwb, copy);
        rws_char_free(&copy);
        if (st)
            return st;
    } else {
        RwsChar* cached = g->rwb;
        // The records compare equal, so only spare room can differ. The cached one shrinks to the
        // incoming capacity if its points still fit: with 40 points and room for 200, an incoming
        // capacity of 64 shrinks it to 64.
        if (record->points_cap < cached->points_cap && record->points_cap >= cached->npoints)
            rws_char_resize_points(cached, RWS_RESIZE_SHRINK, record->points_cap);
        const int contours = rws_char_contour_count(record);
        if (contours < rws_char_contour_slots(cached) && contours >= rws_char_contour_count(cached))
            rws_char_resize_contours(cached, RWS_RESIZE_SHRINK, contours);
        // Reports "no change" unless the number still has to be corrected, in which case the
        // result of the renumbering replaces it.
        result = -1;
        if (!keepNumber && k != -1 && rws_char_number(cached) != k)
            result = rws_char_set_number(cached, k);
    }
    if (uglGlyphCharNum(g) != k)
        uglUpdateState(pugl);
    return result;
}

// An entry counts as unchanged only when it has no cached record, points to font reference 0, has
// a source index equal to its character number, and that character exists in the source. An entry
// without a number is reported as unchanged before any of this is looked at.
int uglIndexRwsChanged(UGL* pugl, int32_t index)
{
    UGLGlyph* g = glyph_at(pugl, index);
    if (!g)
        return 0;
    const int32_t n = uglGlyphCharNum(g);
    if (n == -1)
        return 0;
    return g->rwb || !is_src(pugl, g->src) || g->srcIndex != n ||
                   !uglFontRefHasGlyph(uglSrcFont(pugl), n)
               ? 1
               : 0;
}

int uglIndexUfoChanged(UGL* pugl, int32_t index)
{
    UGLGlyph* g = glyph_at(pugl, index);
    if (!g)
        return 0;
    // A name held by the entry itself counts as a change, even when the outline still comes from
    // reference 0.
    return g->rwb || !is_src(pugl, g->src) || g->name ? 1 : 0;
}

int uglIndexChanged(UGL* pugl, int32_t index)
{
    UGLGlyph* g = glyph_at(pugl, index);
    if (!g)
        return 0;
    switch (uglSrcFontType(pugl)) {
    case UGL_KIND_RWS:
    case UGL_KIND_BLOCK:
        return uglIndexRwsChanged(pugl, index);
    case UGL_KIND_GLYF:
    case UGL_KIND_CFF:
    case UGL_KIND_CID:
    case UGL_KIND_CFF2:
        // In these fonts a glyph is addressed by its position. One taken from another reference
        // therefore counts as changed only if the source has a glyph at this index to go back to;
        // a cached record counts in either case.
        return g->rwb || (!is_src(pugl, g->src) && uglFontRefHasGlyph(uglSrcFont(pugl), index)) ? 1 : 0;
    case UGL_KIND_UFO:
    case UGL_KIND_UFS:
        return uglIndexUfoChanged(pugl, index);
    default:
        return g->rwb ? 1 : 0;
    }
}

// Finds the nearest changed glyph, or -1. Direction 0 tests the index itself, a positive one
// searches from index + 1 and a negative one from index - 1 downwards. A negative index starts a
// forward search at 0; -1 or an index beyond the count starts a backward search at the last glyph.
// With 10 glyphs, index 3 forward tests 4 to 9.
int32_t uglIndexNextChanged(UGL* pugl, int32_t index, int32_t direction)
{
    if (!pugl || pugl->glyphCount == 0)
        return -1;
    const int64_t count = pugl->glyphCount;
    if (direction == 0)
        return index >= 0 && index < count && uglIndexChanged(pugl, index) ? index : -1;
    if (direction > 0) {
        // The loop counts in 64 bits, so that adding 1 to the largest int32_t index does not
        // overflow.
        for (int64_t i = index < 0 ? 0 : static_cast<int64_t>(index) + 1; i < count; ++i)
            if (uglIndexChanged(pugl, static_cast<int32_t>(i)))
                return static_cast<int32_t>(i);
        return -1;
    }
    for (int64_t i = index == -1 || index > count ? count - 1 : static_cast<int64_t>(index) - 1; i >= 0; --i)
        if (uglIndexChanged(pugl, static_cast<int32_t>(i)))
            return static_cast<int32_t>(i);
    return -1;
}

int uglIndexRevertRws(UGL* pugl, int32_t index)
{
    UGLGlyph* g = glyph_at(pugl, index);
    if (!g || !uglIndexRwsChanged(pugl, index))
        return -1;
    // Read while the cached record still exists, because it becomes the source index once that
    // record has been freed.
    const int32_t n = uglGlyphCharNum(g);
    rws_char_free(&g->rwb);
    g->srcIndex = n;
    g->src = uglSrcFont(pugl);
    uglUpdateState(pugl);
    return 0;
}

// Makes the entry refer to font reference 0 again and drops its cached record. The result is 0
// when reverted, -1 when there was nothing to revert, -2 when the source has no glyph at the
// index, and 1 when the arguments or the source kind do not allow it.
int uglIndexRevertGlyph(UGL* pugl, int32_t index)
{
    if (!pugl || index == -1)
        return 1;
    UGLGlyph* g = glyph_at(pugl, index);
    switch (uglSrcFontType(pugl)) {
    case UGL_KIND_RWS:
    case UGL_KIND_BLOCK:
        return uglIndexRevertRws(pugl, index);
    case UGL_KIND_GLYF:
    case UGL_KIND_CFF:
    case UGL_KIND_CID:
    case UGL_KIND_CFF2:
        if (!g || !uglIndexChanged(pugl, index))
            return -1;
        if (!uglFontRefHasGlyph(uglSrcFont(pugl), index))
            return -2;
        rws_char_free(&g->rwb);
        g->srcIndex = index;
        g->src = uglSrcFont(pugl);
        return 0;
    case UGL_KIND_UFS: {
        if (!g)
            return 1;
        if (!uglIndexUfoChanged(pugl, index))
            return -1;
        // A source index from another reference means nothing in this block, so the glyph is
        // looked up by name: the name gives a string id, and the id must be found in the block.
        if (!is_src(pugl, g->src)) {
            // The glyph's name among the block's records.
            uglSetCurrentSids(pugl->sids);
            const char* name = uglGlyphSrcName(g);
            const uint32_t sid = name && pugl->sids ? StrSidFind(pugl->sids, name) : kStrSidNone;
            UGLBlockSource* block = uglRefUfsBlock(pugl, 0);
            // The id is stored in a signed field, so one above 0x7fffffff is refused before the
            // cast could make it negative.
            if (sid != kStrSidNone && sid <= 0x7fffffffu &&
                uglUfsIndexOf(block, static_cast<int32_t>(sid)) != -1) {
                // The id now identifies the glyph, so the entry no longer needs a name of its own.
                g->srcIndex = static_cast<int32_t>(sid);
                std::free(g->name);
                g->name = nullptr;
            } else {
                // No record matches. The name may have come from the old source, which the entry
                // is about to leave, so it is copied into the entry first. Failing here leaves the
                // source and the cached record as they were.
                if (!g->name && name) {
                    char* copy = strdup(name);
                    if (!copy)
                        return 1;
                    g->name = copy;
                }
                g->srcIndex = -1;
            }
        }
        rws_char_free(&g->rwb);
        g->src = uglSrcFont(pugl);
        uglUpdateState(pugl);
        return 0;
    }
    default:
        // UFO folders revert through their reader.
        return 1;
    }
}

int uglIndexRwsGlyphSave(UGL* pugl, int32_t index)
{
    RwsFont* font = uglRwsFont(pugl);
    if (!font)
        return 1;
    if (!glyph_at(pugl, index))
        return 1;
    // The font file is written beside and renamed when complete (the save
    // of the whole list restricted to this glyph).
    int st = save_font(pugl, nullptr, 1, &index, false);
    if (st)
        return st;
    // Once the font file holds the glyph, the entry is pointed back to it. A negative result only
    // says that there was nothing to revert to or from, which does not make the save fail.
    const int r = uglIndexRevertGlyph(pugl, index);
    return r > 0 ? r : 0;
}

UGLFontRef* uglIndexFontRef(const UGL* pugl, int32_t index)
{
    return uglGlyphFontRef(glyph_at(pugl, index));
}

uint32_t uglIndexKind(const UGL* pugl, int32_t index)
{
    return uglGlyphKind(glyph_at(pugl, index));
}

int32_t uglIndexSrcIndex(const UGL* pugl, int32_t index)
{
    return uglGlyphSrcIndex(glyph_at(pugl, index));
}

// Records in a block can differ in body size, so the glyph's own header is asked first. The value
// of the font reference serves for other kinds and for a header that cannot be read.
int32_t uglIndexUnitsPerEm(const UGL* pugl, int32_t index)
{
    UGLGlyph* g = glyph_at(pugl, index);
    if (uglGlyphKind(g) == UGL_KIND_BLOCK) {
        int32_t body = 0;
        if (uglRwbBlockHeader(const_cast<UGL*>(pugl), index, nullptr, nullptr, nullptr, &body, nullptr,
                              nullptr, nullptr, nullptr) == 0)
            return body;
    }
    return uglFontRefUnitsPerEm(uglGlyphFontRef(g), 0);
}

int32_t uglIndexFormat(const UGL* pugl, int32_t index)
{
    UGLGlyph* g = glyph_at(pugl, index);
    if (uglGlyphKind(g) == UGL_KIND_BLOCK) {
        int32_t flags = 0;
        if (uglRwbBlockHeader(const_cast<UGL*>(pugl), index, nullptr, &flags, nullptr, nullptr, nullptr,
                              nullptr, nullptr, nullptr) == 0)
            return flags & RWS_FLAG_FORMAT_MASK;
    }
    return uglFontRefFormat(uglGlyphFontRef(g));
}

// The number by which the repository's source font knows the glyph; the kind of reference 0
// decides, not that of the glyph's own source. That is the character number for RWS fonts and
// blocks, the position for glyf and CFF kinds, the stored source index for UFO, and -1 for any
// other kind.
int32_t uglIndexNumber(const UGL* pugl, int32_t index)
{
    UGLGlyph* g = glyph_at(pugl, index);
    if (!g)
        return -1;
    switch (uglSrcFontType(pugl)) {
    case UGL_KIND_RWS:
    case UGL_KIND_BLOCK:
        uglSetCurrentSids(pugl->sids);
        return uglGlyphCharNum(g);
    case UGL_KIND_GLYF:
    case UGL_KIND_CFF:
    case UGL_KIND_CID:
    case UGL_KIND_CFF2:
        return index;
    case UGL_KIND_UFO:
        return g->srcIndex;
    default:
        return -1;
    }
}

// Tells whether the glyph is taken from reference 0 and exists there. A cached record normally
// makes the answer 0, as it stands in for the source outline; flag 2 ignores it. A number of -1
// also ends in 0, through uglFontRefHasGlyph.
int uglIndexInSrcEx(const UGL* pugl, int32_t index, uint32_t flags)
{
    UGLGlyph* g = glyph_at(pugl, index);
    if (!g || (!(flags & 2) && g->rwb) || !is_src(pugl, g->src))
        return 0;
    const int32_t n = uglIndexNumber(pugl, index);
    return uglFontRefHasGlyph(g->src, n) ? 1 : 0;
}

int uglIndexInSrc(const UGL* pugl, int32_t index)
{
    return uglIndexInSrcEx(pugl, index, 0);
}

int uglIndexInSrcAny(const UGL* pugl, int32_t index)
{
    return uglIndexInSrcEx(pugl, index, 2);
}
