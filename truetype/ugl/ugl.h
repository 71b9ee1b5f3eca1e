// The glyph repository UGL: an ordered list of glyphs taken from source fonts.
//
// Each glyph entry names the font reference it comes from and its index in
// that source; it is read from the source until it changes, and then holds
// its own character record (RwsChar). The repository's source font is font
// reference 0: its kind, units per em, outline format and scan type are the
// repository's own, and glyphs of other references are converted to them
// when their outlines are needed.
//
// Source kinds: 1 an outline font file of the maker's seven formats
// (RwsFont), 2 a block of character records keyed by character number,
// 3 TrueType glyf and loca data, 4 to 6 a CFF font (name-keyed, CID-keyed,
// CFF2), 7 a UFO folder, 8 a block of character records keyed by the SIDs of
// glyph names in the repository's name table. Kinds 1, 2 and 8 are served
// here; the objects of kinds 3 to 7 are declared only, and the operations that
// need their contents answer as for a source without that glyph.
//
// Plain functions over plain records: an int status (0 success), results
// through out-parameters, and every function accepts a null repository with
// a neutral result. Indices are 0-based glyph positions. Not re-entrant: the
// module keeps a current name table for the name comparisons (ugl_context).
#pragma once

#include <cstdint>

#include "fontstore/fontstore.h"
#include "util/util.h"

struct CffRwFont;     // CFF font object (kinds 4 to 6)
struct UfoReader;     // UFO folder reader (kind 7)
struct SfntPostNames; // glyph names of a post table
struct SfntLocaTable; // decoded loca table
struct CffGlyphInfo;  // the CFF writer's glyph-information record

// Source kinds.
enum UglKind : uint32_t {
    UGL_KIND_NONE = 0,
    UGL_KIND_RWS = 1,
    UGL_KIND_BLOCK = 2,
    UGL_KIND_GLYF = 3,
    UGL_KIND_CFF = 4,
    UGL_KIND_CID = 5,
    UGL_KIND_CFF2 = 6,
    UGL_KIND_UFO = 7,
    UGL_KIND_UFS = 8,
};

// Order bits of UGL::state.
enum UglState : uint32_t { UGL_STATE_SORTED = 0x1, UGL_STATE_UNIQUE = 0x2 };

// Flags of a write in progress (UGL::writeFlags).
enum UglWriteFlags : uint32_t {
    UGL_WRITE_NO_HINTS = 0x01,
    UGL_WRITE_FILE_HINTS = 0x02,
    UGL_WRITE_AUTOHINT = 0x04,
    UGL_WRITE_NO_COMPOSITES = 0x08,
    UGL_WRITE_NAME_KEYED = 0x10,
    UGL_WRITE_CID_KEYED = 0x20,
    UGL_WRITE_LONG_LOCA = 0x40,
    UGL_WRITE_SUBRIZE = 0x80,
};

// Flags of uglIndexRwbData.
enum UglRwbFlags : uint32_t { UGL_RWB_PREPARE = 0x1, UGL_RWB_FROM_SOURCE = 0x2 };

// Flag of the block writers: leave the hint code out.
constexpr uint32_t UGL_BLOCK_NO_HINTS = 0x1;

struct UGLFontRef {
    uint32_t kind;
    void* font;
};

struct UGLGlyph {
    char* name;         // own glyph name, owned; null: the name comes from the source
    int32_t number;     // number given to the entry (or a name SID while blocks are named); -1 none
    RwsChar* rwb;       // changed outline, owned; null while unchanged
    int32_t srcIndex;   // glyph in the source: character number (kinds 1, 2), SID (8), index; -1 none
    UGLFontRef* src;    // points into UGL::fonts
    int32_t fdIndex;    // font dictionary for CID-keyed output; -1 from the source
    uint16_t advance;
    int16_t lsb;
    uint16_t vadvance;
    int16_t tsb;
    CffGlyphInfo* info; // prepared when a CFF write begins
};

struct UGLEncodingNode {
    UGLEncodingNode* next;
    int32_t code;
};

struct AutohintParams {
    uint32_t flags;
    float stemTolerance;
    float stemLength;
    float bodySize;
    float guidelines[11];
};

struct UGL {
    int32_t notdefIndex;
    int32_t currentGlyph;
    uint32_t writeFlags;
    uint32_t state;
    int32_t encoding[256];
    uint32_t fontCount;
    UGLFontRef* fonts;
    uint32_t glyphCount;
    UGLGlyph* glyphs;
    uint8_t* outData;
    uint64_t outLength;
    UGLEncodingNode encodingPool[256];
    CffGlyphInfo* notdefInfo;
    SfntPostNames* postNames; // null: empty
    AutohintParams autohint;
    ocp_param ocp;
    StrSidTable* sids;        // not owned
};

// A block of serialised character records (kinds 2 and 8). The offset index
// is built on the first look-up and speeds up finding a record by number.
struct UGLBlockSource {
    uint64_t size;
    uint8_t* data;
    uint64_t* index;       // record offsets sorted by number, then position; null until built
    int32_t* indexNumbers; // the numbers of those records
    uint32_t indexCount;   // records in the index (those before the first bad one)
    int32_t indexBuilt;
};

// TrueType glyf and loca data (kind 3).
struct UGLGlyfSource {
    uint16_t unitsPerEm;
    SfntLocaTable* loca;
    uint8_t* glyf;
    uint32_t glyfLength;
};

// ---- Lifecycle and references ----
UGL* uglNew();
void uglFree(UGL** pugl);
int uglAddFontRef(UGL* pugl, void* font, uint32_t kind);
void uglGlyphsFree(uint32_t glyphCount, UGLGlyph* glyphs, uint32_t first, uint32_t last);

// ---- Accessors ----
uint32_t uglNumGlyphs(const UGL* pugl);
UGLGlyph* uglIndexGlyph(const UGL* pugl, uint32_t index);
UGLFontRef* uglFontRef(const UGL* pugl, uint32_t i);
RwsFont* uglRefRwsFont(const UGL* pugl, uint32_t i);
UGLBlockSource* uglRefBlock(const UGL* pugl, uint32_t i);
UGLGlyfSource* uglRefGlyfSource(const UGL* pugl, uint32_t i);
CffRwFont* uglRefCff(const UGL* pugl, uint32_t i);
UfoReader* uglRefUfoReader(const UGL* pugl, uint32_t i);
UGLBlockSource* uglRefUfsBlock(const UGL* pugl, uint32_t i);
CffRwFont* uglSrcCff(const UGL* pugl);
int uglIsSrcFont(const UGL* pugl, const UGLFontRef* ref);
int uglKindIsCff(uint32_t kind);
uint32_t uglGlyphSize();
void uglStateClear(UGL* pugl, uint32_t bits);
void uglEncodingInit(int32_t encoding[256]);
void uglEncodingClear(int32_t encoding[256]);

// Glyph entry accessors (entry may be null).
const char* uglGlyphName(const UGLGlyph* g);
int32_t uglGlyphNumber(const UGLGlyph* g);
RwsChar* uglGlyphRwb(const UGLGlyph* g);
int32_t uglGlyphSrcIndex(const UGLGlyph* g);
UGLFontRef* uglGlyphFontRef(const UGLGlyph* g);
void* uglGlyphFont(const UGLGlyph* g);
uint32_t uglGlyphKind(const UGLGlyph* g);
RwsFont* uglGlyphRwsFont(const UGLGlyph* g);
UGLBlockSource* uglGlyphBlock(const UGLGlyph* g);
UGLGlyfSource* uglGlyphGlyfSource(const UGLGlyph* g);
CffRwFont* uglGlyphCff(const UGLGlyph* g);
UGLBlockSource* uglGlyphUfsBlock(const UGLGlyph* g);
int uglGlyphIsComposite(const UGLGlyph* g);

// Font reference queries (reference may be null: kind 0).
uint32_t uglFontRefKind(const UGLFontRef* ref);
int32_t uglFontRefUnitsPerEm(const UGLFontRef* ref, int32_t fd);
int32_t uglFontRefIndex(const UGLFontRef* ref, int32_t n);
int uglFontRefHasGlyph(const UGLFontRef* ref, int32_t n);
int32_t uglFontRefFormat(const UGLFontRef* ref);
int32_t uglFontRefScanType(const UGLFontRef* ref);
void uglFontRefSetUnitsPerEm(UGLFontRef* ref, int32_t fd, float upem);

// Kind 3 sources: only the record, its glyph count and its release are here.
void uglGlyfSourceFree(UGLGlyfSource** source);
uint32_t uglGlyfSourceNumGlyphs(const UGLGlyfSource* source);

// ---- Source font queries and settings ----
UGLFontRef* uglSrcFont(const UGL* pugl);
uint32_t uglSrcFontType(const UGL* pugl);
int32_t uglSrcBodySize(const UGL* pugl);
int32_t uglSrcFormat(const UGL* pugl);
int32_t uglSrcScanType(const UGL* pugl);
RwsFont* uglRwsFont(const UGL* pugl);
UfoReader* uglUfoReader(const UGL* pugl);
double uglSourceScale(const UGL* pugl, const UGLFontRef* ref);
int uglTestFlags(const UGL* pugl, uint32_t bits, int32_t mode);
void uglSetOcpParams(UGL* pugl, const ocp_param* params);
ocp_param* uglOcpParams(UGL* pugl);
void uglSetSids(UGL* pugl, StrSidTable* table);
StrSidTable* uglSids(const UGL* pugl);
void uglSetAutohintParams(UGL* pugl, double bodySize, int32_t flags, double stemTolerance,
                          double stemLength, double units);
void uglSetCffUnits(UGL* pugl, int32_t unitsPerEm);
void uglSetOutData(UGL* pugl, uint8_t* bytes, uint64_t length, int32_t freeOld);
uint8_t* uglOutData(const UGL* pugl);

// ---- Glyph list: order, search, names and metrics ----
int uglSort(UGL* pugl, int32_t dropDuplicates);
int uglNumberSort(UGL* pugl, int32_t* flag);
int uglNameSort(UGL* pugl, int32_t* flag);
int uglNumberOrder(UGL* pugl, int32_t* ordered, int32_t* unique);
int uglNameOrder(UGL* pugl, int32_t* ordered, int32_t* unique);
void uglUpdateState(UGL* pugl);
void uglStateSet(UGL* pugl, uint32_t bits);
int32_t uglIndexOfNumber(UGL* pugl, uint32_t start, int32_t backwards, int32_t number);
int32_t uglIndexOfName(UGL* pugl, const char* name);
// A name that no glyph has; interned in the name table, else a static buffer.
const char* uglUniqueName(UGL* pugl, const char* wish);
int32_t uglNumberOfName(const char* name, int32_t def);
int uglNumberList(UGL* pugl, int32_t sort, int32_t** numbers, int32_t* count);
int32_t uglFreeNumber(UGL* pugl, int32_t wish, int32_t rangeFlags);
int uglResizeGlyphs(UGL* pugl, uint32_t position, int32_t n);
int uglRangeRemove(UGL* pugl, int32_t first, int32_t last);
// Clamps first..last to a list of count entries; the number of indices.
uint32_t uglClampRange(uint32_t count, uint32_t* first, uint32_t* last);
void uglUpdateFontRefs(UGL* pugl, const UGLFontRef* oldArray, UGLFontRef* newArray);
void uglUpdateGlyph(UGL* pugl, uint32_t index, const char* name, int32_t fd);
void uglReadHmtx(UGL* pugl, uint32_t start, const uint32_t words[], uint32_t n);
void uglReadVmtx(UGL* pugl, uint32_t start, const uint32_t words[], uint32_t n);
int uglHmtxArray(UGL* pugl, uint32_t** words, uint32_t* count);
int uglVmtxArray(UGL* pugl, uint32_t** words, uint32_t* count);
void uglDefaultMetrics(UGL* pugl, uint32_t which);

// ---- Glyph names, numbering and key comparisons ----
typedef int32_t (*UglCompare)(const UGLGlyph* a, const UGLGlyph* b);
const char* uglGlyphSrcName(const UGLGlyph* g);
const char* uglIndexName(UGL* pugl, int32_t index);
int uglIndexSetName(UGL* pugl, int32_t index, const char* name);
int uglAddNamesToSids(UGL* pugl, StrSidTable* table);
void uglNumberGlyphs(UGL* pugl);
void uglClearNumbers(UGL* pugl);
int32_t uglNameCompare(const UGLGlyph* a, const UGLGlyph* b);
int32_t uglGlyphCharNum(const UGLGlyph* g);
int32_t uglNumberCompare(const UGLGlyph* a, const UGLGlyph* b);
int32_t uglNumberSortCompare(const UGLGlyph* a, const UGLGlyph* b);
int32_t uglCheckOrder(UGL* pugl, UglCompare compare, int32_t* ordered, int32_t* unique);
int uglSortBy(UGL* pugl, UglCompare compare, int32_t* flag);
// The module's current name table (through which kind 8 names are read) and
// a reset for tests.
void uglSetCurrentSids(StrSidTable* table);
void uglContextReset();

// ---- Glyph outlines, changes, revert and save ----
RwsChar* uglIndexRwb(const UGL* pugl, int32_t index);
RwsChar* uglIndexRwbData(UGL* pugl, int32_t index, uint32_t flags);
void uglIndexRwbDataFree(const UGL* pugl, int32_t index, RwsChar** record);
int uglRwbInitEmpty(UGL* pugl, int32_t index, RwsChar* record);
int uglIndexRwbLoad(UGL* pugl, int32_t index, RwsChar* record);
int uglIndexSetRwb(UGL* pugl, int32_t index, const RwsChar* record, int32_t keepNumber);
int uglIndexRevertGlyph(UGL* pugl, int32_t index);
int uglIndexRevertRws(UGL* pugl, int32_t index);
int32_t uglIndexNextChanged(UGL* pugl, int32_t index, int32_t direction);
int uglIndexChanged(UGL* pugl, int32_t index);
int uglIndexRwsChanged(UGL* pugl, int32_t index);
int uglIndexUfoChanged(UGL* pugl, int32_t index);
int uglIndexRwsGlyphSave(UGL* pugl, int32_t index);
UGLFontRef* uglIndexFontRef(const UGL* pugl, int32_t index);
uint32_t uglIndexKind(const UGL* pugl, int32_t index);
int32_t uglIndexSrcIndex(const UGL* pugl, int32_t index);
int32_t uglIndexUnitsPerEm(const UGL* pugl, int32_t index);
int32_t uglIndexFormat(const UGL* pugl, int32_t index);
int32_t uglIndexNumber(const UGL* pugl, int32_t index);
int uglIndexInSrc(const UGL* pugl, int32_t index);
int uglIndexInSrcAny(const UGL* pugl, int32_t index);
int uglIndexInSrcEx(const UGL* pugl, int32_t index, uint32_t flags);

// ---- Outline font files as sources ----
int uglRwsFontOpen(const char* path, int32_t mode, UGL** out);
int uglRwsFontSave(UGL* pugl, const char* path);
int uglRwsFontWriteGlyphs(UGL* pugl, uint32_t count, const int32_t* indices, RwsFont* target);
int uglRwsGlyphRecord(UGL* pugl, RwsFont* target, int32_t index, RwsChar** record,
                      int32_t* status);
void uglRwsGlyphRecordFree(UGL* pugl, int32_t index, RwsChar** record);
int uglRwsFontDeleteObsolete(UGL* pugl, RwsFont* target);
int uglRwsFontReadGlyph(UGL* pugl, int32_t index, RwsChar* record);
int uglRwsCharSetAdjust(UGL* pugl, uint32_t count, const uint32_t* numbers, double width);
int uglRwbToBlocks(RwsChar* templ, int32_t count, const int32_t* numbers, uint8_t* output,
                   uint64_t* size);

// ---- Character blocks ----
int uglBlockNew(UGLBlockSource** out, const void* bytes, uint64_t size, int32_t copy);
void uglBlockFree(UGLBlockSource** source);
const uint8_t* uglBlockData(const UGLBlockSource* source);
uint64_t uglBlockSize(const UGLBlockSource* source);
uint32_t uglBlockCount(const UGLBlockSource* source);
int32_t uglBlockNumberAt(const UGLBlockSource* source, int32_t index);
int32_t uglBlockIndexOf(UGLBlockSource* source, int32_t number);
void uglUfsFree(UGLBlockSource** source);
const uint8_t* uglUfsData(const UGLBlockSource* source);
uint64_t uglUfsSize(const UGLBlockSource* source);
uint32_t uglUfsCount(const UGLBlockSource* source);
int32_t uglUfsSidAt(const UGLBlockSource* source, int32_t index);
int32_t uglUfsIndexOf(UGLBlockSource* source, int32_t sid);
int uglRwbBlockWrite(UGL* pugl, uint32_t count, const uint32_t* indices, uint32_t flags,
                     uint8_t* output, uint64_t* size);
int uglRwbBlockAlloc(UGL* pugl, uint32_t count, const uint32_t* indices, uint32_t flags,
                     UGLBlockSource** out);
int uglUfsAlloc(UGL* pugl, uint32_t count, const uint32_t* indices, uint32_t flags,
                UGLBlockSource** out);
int uglRangeToBlock(UGL* pugl, int32_t first, int32_t last, uint32_t flags, UGLBlockSource** out);
int uglRangeToNamedBlock(UGL* pugl, int32_t first, int32_t last, uint32_t flags,
                         UGLBlockSource** out);
int uglRwbBlockInsert(UGL* pugl, uint32_t position, void* bytes, uint64_t size, int32_t copy);
int uglUfsFontInsert(UGL* pugl, uint32_t position, void* bytes, uint64_t size, int32_t copy);
int uglRwbBlockRead(UGL* pugl, int32_t index, RwsChar* record);
int uglUfsReadGlyph(UGL* pugl, int32_t index, RwsChar* record);
int uglRwbBlockHeader(UGL* pugl, int32_t index, int32_t* points, int32_t* flags, int32_t* number,
                      int32_t* body, double* advance, double* lsb, double* vadvance, double* tsb);
const uint8_t* uglRwbEmptyBlock(UGL* pugl, uint64_t* size);
const uint8_t* uglUfsEmptyBlock(UGL* pugl, uint64_t* size);
int uglRwbToUfs(uint8_t* block, uint64_t size, const ChaTable* codes, StrSidTable* names);
int uglUfsToRwb(uint8_t* block, uint64_t size, const ChaTable* codes, StrSidTable* names);
void uglRangeFreeNames(UGL* pugl, int32_t first, int32_t last);
void uglRangeNamesToNumbers(UGL* pugl, int32_t first, int32_t last);
void uglRangeClearNumbers(UGL* pugl, int32_t first, int32_t last);

// ---- Item information and character sets (the sources served here) ----
void uglItemInfo(UGL* pugl, uint32_t index, int32_t* srcIndex, UGLFontRef** ref, char** name,
                 int32_t* cid, int32_t* fd, int32_t* advance, int32_t* xMin, int32_t* yMin,
                 int32_t* xMax, int32_t* yMax);
int uglCharSetAdjust(UGL* pugl, int32_t count, const uint32_t* numbers, double value);

// ---- Entry metrics of drawn source glyphs ----
int uglRwbSetEntryMetrics(RwsChar* record, const UGLGlyph* entry);

// ---- Messages ----
// The repository's notes and errors go to this receiver (text without a
// final newline); without one they are dropped.
typedef void (*UglMessageFunc)(void* context, const char* text);
void uglSetMessageSink(UglMessageFunc func, void* context);
void uglMessage(const char* format, ...);
