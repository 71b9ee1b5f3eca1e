// The glyph repository: creation and freeing, font references and the plain
// accessors of the repository, its glyph entries and font references.
#include "truetype/ugl/ugl_internal.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace ugl_detail;

namespace ugl_detail {

// The one state object shared by the whole module. Being a local static, it is constructed on
// first use and so is ready whichever source file asks first.
Context& context()
{
    static Context c;
    return c;
}

uint32_t source_glyph_count(const UGLFontRef* ref)
{
    // The glyph counts of glyf, CFF and UFO sources come with their readers.
    (void)ref;
    return 0;
}

}  // namespace ugl_detail

void uglSetMessageSink(UglMessageFunc func, void* ctx)
{
    context().message = func;
    context().messageContext = ctx;
}

// Formats a message and hands it to the receiver, or drops it when none is set. The text lives on
// the stack and is cut to 1199 characters, so a receiver that keeps it must copy it before
// returning.
void uglMessage(const char* format, ...)
{
    Context& c = context();
    if (!c.message || !format)
        return;
    char text[1200];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    c.message(c.messageContext, text);
}

void uglContextReset()
{
    // Forgets the receiver, the current name table and the save copy together. They are only
    // pointers here, and nothing they point to is freed.
    context() = Context();
}

// ---- Lifecycle ----

UGL* uglNew()
{
    auto* pugl = static_cast<UGL*>(std::calloc(1, sizeof(UGL)));
    if (!pugl)
        return nullptr;
    // The zeroed memory would make these two index 0, which is a valid glyph, so "none" has to be
    // set as -1.
    pugl->notdefIndex = -1;
    pugl->currentGlyph = -1;
    uglEncodingInit(pugl->encoding);
    ocp_param_init(&pugl->ocp);
    return pugl;
}

// The kind decides how the untyped pointer is cast and released, so a reference whose kind does
// not match its object would be freed by the wrong routine.
static void free_font_object(UGLFontRef* ref)
{
    if (!ref->font)
        return;
    switch (ref->kind) {
    case UGL_KIND_RWS: {
        auto* font = static_cast<RwsFont*>(ref->font);
        rws_font_free(&font);
        break;
    }
    case UGL_KIND_BLOCK:
    case UGL_KIND_UFS: {
        auto* block = static_cast<UGLBlockSource*>(ref->font);
        uglBlockFree(&block);
        break;
    }
    case UGL_KIND_GLYF: {
        auto* glyf = static_cast<UGLGlyfSource*>(ref->font);
        uglGlyfSourceFree(&glyf);
        break;
    }
    case UGL_KIND_CFF:
    case UGL_KIND_CID:
    case UGL_KIND_CFF2:
    case UGL_KIND_UFO:
        // Their font objects come with the CFF and UFO readers, which also
        // free them; no reference of these kinds can be made before that.
        break;
    // An object of any other kind is taken to be a single block from malloc.
    default:
        std::free(ref->font);
        break;
    }
    ref->font = nullptr;
}

// Frees the repository with everything it owns, which includes the font objects given to
// uglAddFontRef. Contents go before the arrays that hold them, and the caller's pointer is
// cleared, so a second call does nothing.
void uglFree(UGL** ppugl)
{
    if (!ppugl || !*ppugl)
        return;
    UGL* pugl = *ppugl;
    for (uint32_t i = 0; i < pugl->fontCount; ++i)
        free_font_object(&pugl->fonts[i]);
    std::free(pugl->fonts);
    // With no glyphs the unsigned count - 1 would wrap to 0xFFFFFFFF.
    if (pugl->glyphCount > 0)
        uglGlyphsFree(pugl->glyphCount, pugl->glyphs, 0, pugl->glyphCount - 1);
    std::free(pugl->glyphs);
    std::free(pugl->outData);
    std::free(pugl);
    *ppugl = nullptr;
}

// Appends a reference and on success takes over the font object, which uglFree later releases; on
// failure it stays with the caller. The array moves with each addition, so a UGLFontRef pointer
// obtained earlier is valid no longer, except those in the glyph entries, which are re-pointed
// here.
int uglAddFontRef(UGL* pugl, void* font, uint32_t kind)
{
    if (!pugl)
        return 1;
    // A new array, so that the entries can be re-pointed by index before the
    // old array goes.
    auto* fonts = static_cast<UGLFontRef*>(std::malloc((pugl->fontCount + 1) * sizeof(UGLFontRef)));
    if (!fonts)
        return 1;
    if (pugl->fontCount > 0)
        std::memcpy(fonts, pugl->fonts, pugl->fontCount * sizeof(UGLFontRef));
    // Must run before the old array is freed and before the count is raised, since the count gives
    // the extent of the old array.
    uglUpdateFontRefs(pugl, pugl->fonts, fonts);
    std::free(pugl->fonts);
    pugl->fonts = fonts;
    fonts[pugl->fontCount].kind = kind;
    fonts[pugl->fontCount].font = font;
    ++pugl->fontCount;
    return 0;
}

// Moves the source pointers of the glyph entries from one reference array to the other, keeping
// the position: an entry that pointed to element 2 of the old array then points to element 2 of
// the new one. Pointers outside the old array, null included, stay as they are.
void uglUpdateFontRefs(UGL* pugl, const UGLFontRef* oldArray, UGLFontRef* newArray)
{
    if (!pugl || !oldArray || !newArray)
        return;
    // The addresses are compared as integers because an entry's pointer need not lie in this
    // array, and ordering pointers into different arrays has no defined result.
    const auto lo = reinterpret_cast<uintptr_t>(oldArray);
    const auto hi = lo + pugl->fontCount * sizeof(UGLFontRef);
    for (uint32_t i = 0; i < pugl->glyphCount; ++i) {
        const auto p = reinterpret_cast<uintptr_t>(pugl->glyphs[i].src);
        if (p >= lo && p < hi)
            pugl->glyphs[i].src = newArray + (p - lo) / sizeof(UGLFontRef);
    }
}

// Frees the names and cached records of the entries first to last, both included, and clears the
// pointers; the array itself stays with the caller. A last index beyond the end is cut back: with
// 10 glyphs, 8 to 50 frees entries 8 and 9.
void uglGlyphsFree(uint32_t glyphCount, UGLGlyph* glyphs, uint32_t first, uint32_t last)
{
    if (!glyphs || glyphCount == 0 || first >= glyphCount || last < first)
        return;
    if (last > glyphCount - 1)
        last = glyphCount - 1;
    for (uint32_t i = first; i <= last; ++i) {
        std::free(glyphs[i].name);
        glyphs[i].name = nullptr;
        rws_char_free(&glyphs[i].rwb);
    }
}

// ---- Accessors ----

uint32_t uglNumGlyphs(const UGL* pugl)
{
    return pugl ? pugl->glyphCount : 0;
}

UGLGlyph* uglIndexGlyph(const UGL* pugl, uint32_t index)
{
    // 0xFFFFFFFF is what a signed -1 becomes as uint32_t, so "no glyph" is refused whatever the
    // count.
    if (!pugl || index == 0xFFFFFFFFu || index >= pugl->glyphCount)
        return nullptr;
    return &pugl->glyphs[index];
}

UGLFontRef* uglFontRef(const UGL* pugl, uint32_t i)
{
    if (!pugl || i == 0xFFFFFFFFu || i >= pugl->fontCount)
        return nullptr;
    return &pugl->fonts[i];
}

// Hands out the font object only when the reference's kind lies within the given bounds, both
// included. The typed accessors below rely on this for their casts, so their bounds must cover
// only kinds that share one object type.
static void* ref_object(const UGL* pugl, uint32_t i, uint32_t kindLo, uint32_t kindHi)
{
    const UGLFontRef* ref = uglFontRef(pugl, i);
    return ref && ref->kind >= kindLo && ref->kind <= kindHi ? ref->font : nullptr;
}

RwsFont* uglRefRwsFont(const UGL* pugl, uint32_t i)
{
    return static_cast<RwsFont*>(ref_object(pugl, i, UGL_KIND_RWS, UGL_KIND_RWS));
}

UGLBlockSource* uglRefBlock(const UGL* pugl, uint32_t i)
{
    return static_cast<UGLBlockSource*>(ref_object(pugl, i, UGL_KIND_BLOCK, UGL_KIND_BLOCK));
}

UGLGlyfSource* uglRefGlyfSource(const UGL* pugl, uint32_t i)
{
    return static_cast<UGLGlyfSource*>(ref_object(pugl, i, UGL_KIND_GLYF, UGL_KIND_GLYF));
}

CffRwFont* uglRefCff(const UGL* pugl, uint32_t i)
{
    // The CFF kinds share one object type, hence a range here where the other accessors name a
    // single kind.
    return static_cast<CffRwFont*>(ref_object(pugl, i, UGL_KIND_CFF, UGL_KIND_CFF2));
}

UfoReader* uglRefUfoReader(const UGL* pugl, uint32_t i)
{
    return static_cast<UfoReader*>(ref_object(pugl, i, UGL_KIND_UFO, UGL_KIND_UFO));
}

UGLBlockSource* uglRefUfsBlock(const UGL* pugl, uint32_t i)
{
    return static_cast<UGLBlockSource*>(ref_object(pugl, i, UGL_KIND_UFS, UGL_KIND_UFS));
}

CffRwFont* uglSrcCff(const UGL* pugl)
{
    return uglRefCff(pugl, 0);
}

int uglIsSrcFont(const UGL* pugl, const UGLFontRef* ref)
{
    return is_src(pugl, ref) ? 1 : 0;
}

int uglKindIsCff(uint32_t kind)
{
    return kind >= UGL_KIND_CFF && kind <= UGL_KIND_CFF2 ? 1 : 0;
}

uint32_t uglGlyphSize()
{
    return static_cast<uint32_t>(sizeof(UGLGlyph));
}

void uglStateClear(UGL* pugl, uint32_t bits)
{
    if (pugl)
        pugl->state &= ~bits;
}

void uglEncodingInit(int32_t encoding[256])
{
    // A null table fails the loop condition at once, so nothing is written.
    for (int i = 0; encoding && i < 256; ++i)
        encoding[i] = -1;
}

void uglEncodingClear(int32_t encoding[256])
{
    uglEncodingInit(encoding);
}

// ---- Glyph entry accessors ----

const char* uglGlyphName(const UGLGlyph* g) { return g ? g->name : nullptr; }
int32_t uglGlyphNumber(const UGLGlyph* g) { return g ? g->number : -1; }
RwsChar* uglGlyphRwb(const UGLGlyph* g) { return g ? g->rwb : nullptr; }
int32_t uglGlyphSrcIndex(const UGLGlyph* g) { return g ? g->srcIndex : -1; }
UGLFontRef* uglGlyphFontRef(const UGLGlyph* g) { return g ? g->src : nullptr; }
void* uglGlyphFont(const UGLGlyph* g) { return g && g->src ? g->src->font : nullptr; }
// Gives 0 for a missing entry and for an entry without a source, so callers can switch on the kind
// without checking either pointer.
uint32_t uglGlyphKind(const UGLGlyph* g) { return g && g->src ? g->src->kind : 0; }

static void* glyph_object(const UGLGlyph* g, uint32_t kindLo, uint32_t kindHi)
{
    const uint32_t k = uglGlyphKind(g);
    // A null entry or source has kind 0, so the dereference is reached only with both present, as
    // long as kindLo is above 0.
    return k >= kindLo && k <= kindHi ? g->src->font : nullptr;
}

RwsFont* uglGlyphRwsFont(const UGLGlyph* g)
{
    return static_cast<RwsFont*>(glyph_object(g, UGL_KIND_RWS, UGL_KIND_RWS));
}

UGLBlockSource* uglGlyphBlock(const UGLGlyph* g)
{
    return static_cast<UGLBlockSource*>(glyph_object(g, UGL_KIND_BLOCK, UGL_KIND_BLOCK));
}

UGLGlyfSource* uglGlyphGlyfSource(const UGLGlyph* g)
{
    return static_cast<UGLGlyfSource*>(glyph_object(g, UGL_KIND_GLYF, UGL_KIND_GLYF));
}

CffRwFont* uglGlyphCff(const UGLGlyph* g)
{
    return static_cast<CffRwFont*>(glyph_object(g, UGL_KIND_CFF, UGL_KIND_CFF2));
}

UGLBlockSource* uglGlyphUfsBlock(const UGLGlyph* g)
{
    return static_cast<UGLBlockSource*>(glyph_object(g, UGL_KIND_UFS, UGL_KIND_UFS));
}

int uglGlyphIsComposite(const UGLGlyph* g)
{
    // A composite is known by its glyf bytes, which the loca decoder gives;
    // until it comes no kind 3 source holds glyphs.
    (void)g;
    return 0;
}

// ---- Font references ----

uint32_t uglFontRefKind(const UGLFontRef* ref)
{
    return ref ? ref->kind : 0;
}

// The units per em of the reference, with a fallback where the font gives no usable value: 15000
// for an RWS body size that is not positive, and 2048 for a glyf source that is missing or states
// 0.
int32_t uglFontRefUnitsPerEm(const UGLFontRef* ref, int32_t fd)
{
    (void)fd;
    switch (uglFontRefKind(ref)) {
    case UGL_KIND_RWS: {
        const int body = rws_font_body_size(static_cast<RwsFont*>(ref->font));
        return body > 0 ? body : 15000;
    }
    case UGL_KIND_GLYF: {
        const auto* glyf = static_cast<const UGLGlyfSource*>(ref->font);
        return glyf && glyf->unitsPerEm != 0 ? glyf->unitsPerEm : 2048;
    }
    case UGL_KIND_UFO:
        // The UFO's unitsPerEm comes with the UFO reader.
        return 15000;
    default:
        // Blocks; CFF fonts until their font dictionaries can be read.
        return 1000;
    }
}

// Turns the number by which a source knows a glyph into its position there, or -1. RWS fonts and
// blocks have to look the number up; in the other kinds the number is already the position and is
// only checked against the glyph count.
int32_t uglFontRefIndex(const UGLFontRef* ref, int32_t n)
{
    if (n == -1 || !ref)
        return -1;
    switch (ref->kind) {
    case UGL_KIND_RWS:
        return rws_font_index_of_charnum(static_cast<RwsFont*>(ref->font), n);
    case UGL_KIND_BLOCK:
    case UGL_KIND_UFS:
        return uglBlockIndexOf(static_cast<UGLBlockSource*>(ref->font), n);
    case UGL_KIND_GLYF:
    case UGL_KIND_CFF:
    case UGL_KIND_CID:
    case UGL_KIND_CFF2:
    case UGL_KIND_UFO:
        // The sign is tested before the cast, which would turn a negative number into a large
        // unsigned one.
        return n >= 0 && static_cast<uint32_t>(n) < source_glyph_count(ref) ? n : -1;
    default:
        return -1;
    }
}

int uglFontRefHasGlyph(const UGLFontRef* ref, int32_t n)
{
    if (n == -1 || !ref)
        return 0;
    if (ref->kind == UGL_KIND_RWS)
        return rws_font_has_char(static_cast<RwsFont*>(ref->font), n) ? 1 : 0;
    // A block is asked for the record itself; the offset found is not needed here.
    if (ref->kind == UGL_KIND_BLOCK || ref->kind == UGL_KIND_UFS) {
        uint64_t offset = 0;
        return block_find(static_cast<UGLBlockSource*>(ref->font), n, &offset) ? 1 : 0;
    }
    if (ref->kind >= UGL_KIND_GLYF && ref->kind <= UGL_KIND_UFO)
        return uglFontRefIndex(ref, n) != -1 ? 1 : 0;
    return 0;
}

// The outline format shared by the whole source, or 0 when there is none. convert_to_source_form
// takes 0 as the sign to leave a record in its own form.
int32_t uglFontRefFormat(const UGLFontRef* ref)
{
    switch (uglFontRefKind(ref)) {
    case UGL_KIND_RWS:
        return rws_font_outline_format(static_cast<RwsFont*>(ref->font));
    case UGL_KIND_GLYF:
        return RWS_FORMAT_QUADRATIC;
    case UGL_KIND_CFF:
    case UGL_KIND_CID:
    case UGL_KIND_CFF2:
        return RWS_FORMAT_CUBIC;
    default:
        // Blocks carry the form in each record; the UFO's comes with its reader.
        return 0;
    }
}

int32_t uglFontRefScanType(const UGLFontRef* ref)
{
    if (uglFontRefKind(ref) != UGL_KIND_RWS)
        return 0;
    auto* font = static_cast<RwsFont*>(ref->font);
    // The scan type is asked for only when the font is in scan format; any other format reports 0.
    return rws_font_outline_format(font) == RWS_FORMAT_SCAN ? rws_font_scan_type(font) : 0;
}

void uglFontRefSetUnitsPerEm(UGLFontRef* ref, int32_t fd, float upem)
{
    // Sets the FontMatrix of a CFF font dictionary, which comes with the CFF
    // font object; other kinds have nothing to set.
    (void)ref;
    (void)fd;
    (void)upem;
}

// ---- Kind 3 sources ----

void uglGlyfSourceFree(UGLGlyfSource** source)
{
    // Both levels are checked, so a null or already cleared pointer is accepted and a repeated
    // call does nothing.
    if (!source || !*source)
        return;
    // The decoded loca table is made and freed by the loca decoder, which
    // comes with the glyf sources; until then no source holds one.
    std::free((*source)->glyf);
    std::free(*source);
    *source = nullptr;
}

uint32_t uglGlyfSourceNumGlyphs(const UGLGlyfSource* source)
{
    (void)source;
    return 0;
}
