// Item information of the repository's glyphs (identity, advance and box) and
// the adjustment of a repository to a character set.
#include "truetype/ugl/ugl_internal.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

using namespace ugl_detail;

namespace {

// A whole value in the range of int32_t (0 for NaN): records read from
// outside may carry any coordinate.
int32_t to_int(double v)
{
    // Only NaN differs from itself. It has to be caught first, because it would fail both range
    // tests below and reach the cast, which is undefined for it.
    if (!(v == v))
        return 0;
    if (v <= -2147483648.0)
        return INT32_MIN;
    if (v >= 2147483647.0)
        return INT32_MAX;
    return static_cast<int32_t>(v);
}

}  // namespace

// Every output is optional and gets its default first, so an index out of range still leaves
// defined values. The glyph's record is read only when a requested value cannot be had from the
// entry or a block header. The returned name is not the caller's to free.
void uglItemInfo(UGL* pugl, uint32_t index, int32_t* srcIndex, UGLFontRef** ref, char** name, int32_t* cid,
                 int32_t* fd, int32_t* advance, int32_t* xMin, int32_t* yMin, int32_t* xMax, int32_t* yMax)
{
    // Shared by all calls: a generated name lasts only until the next one is made, so a caller
    // that keeps it must copy it.
    static char nameBuffer[64];
    if (srcIndex) *srcIndex = -1;
    if (ref) *ref = nullptr;
    if (name) *name = nullptr;
    if (cid) *cid = -1;
    if (fd) *fd = -1;
    if (advance) *advance = 0;
    if (xMin) *xMin = 0;
    if (yMin) *yMin = 0;
    if (xMax) *xMax = 0;
    if (yMax) *yMax = 0;
    UGLGlyph* g = uglIndexGlyph(pugl, index);
    if (!g)
        return;
    uglSetCurrentSids(pugl->sids);
    if (srcIndex) *srcIndex = g->srcIndex;
    if (ref) *ref = g->src;
    const char* own = uglGlyphSrcName(g);
    int32_t c = -1;
    if (own) {
        int v = 0;
        char tail = 0;
        // The extra %c detects trailing text. "CID12" converts one item and gives 12, while
        // "CID12a" converts two and leaves the cid at -1.
        if (std::sscanf(own, "CID%d%c", &v, &tail) == 1)
            c = v;
    }
    if (name) *name = const_cast<char*>(own);
    if (cid) *cid = c;
    if (fd) *fd = g->fdIndex;
    const bool wantName = name && !own;
    const bool wantMetrics = advance || xMin || yMin || xMax || yMax;
    const bool wantFd = fd && g->fdIndex == -1;
    if (!wantName && !wantMetrics && !wantFd)
        return;
    const bool wantBox = xMin || yMin || xMax || yMax;
    const uint32_t kind = uglGlyphKind(g);
    bool read = false;
    double adv = 0;
    bool haveAdvance = false;
    if (kind == UGL_KIND_GLYF && wantName) {
        std::snprintf(nameBuffer, sizeof nameBuffer, "GID%u", index);
        *name = nameBuffer;
    }
    if ((kind == UGL_KIND_RWS || kind == UGL_KIND_BLOCK) && wantName)
        read = true;
    const uint32_t S = uglSrcFontType(pugl);
    if (wantMetrics && S >= UGL_KIND_RWS && S <= UGL_KIND_CFF2) {
        if (kind == UGL_KIND_BLOCK && !wantBox) {
            int32_t body = 0;
            double a = 0;
            if (uglRwbBlockHeader(pugl, static_cast<int32_t>(index), nullptr, nullptr, nullptr, &body, &a, nullptr,
                                  nullptr, nullptr) == 0 &&
                body != 0) {
                // Scales the advance from the record's body to that of the source: 500 in a body
                // of 1000 becomes 7500 in one of 15000. The test for a zero body guards the
                // division.
                adv = a * uglSrcBodySize(pugl) / body;
                haveAdvance = true;
            } else {
                read = true;
            }
        } else if (kind == UGL_KIND_GLYF) {
            adv = g->advance;
            haveAdvance = true;
            if (wantBox)
                read = true;
        } else {
            // Outline font files; CFF glyphs until their own metrics can be read.
            read = true;
        }
    }
    RwsChar* rec = nullptr;
    if (read)
        rec = uglIndexRwbData(pugl, static_cast<int32_t>(index), 0);
    double box[4] = {0, 0, 0, 0};
    if (rec) {
        if (wantName && !*name) {
            std::snprintf(nameBuffer, sizeof nameBuffer, "%s", rws_char_name(rec));
            *name = nameBuffer;
        }
        adv = rws_char_advance(rec);
        haveAdvance = true;
        if (rws_char_npoints(rec) > 0) {
            box[0] = rws_char_lsb(rec);
            box[1] = rws_char_ymin(rec);
            // The box is shifted so that its left edge is the left side bearing. With xmin 50,
            // xmax 450 and a bearing of 30 it runs from 30 to 430.
            box[2] = static_cast<double>(rws_char_xmax(rec)) - rws_char_xmin(rec) + rws_char_lsb(rec);
            box[3] = rws_char_ymax(rec);
        }
        // The record may be the entry's cached one, so it must not be freed directly.
        uglIndexRwbDataFree(pugl, static_cast<int32_t>(index), &rec);
    }
    if (fd && *fd == -1)
        *fd = 0;
    // Rounds to the nearest whole number with halves going up: 499.5 gives 500 and -0.5 gives 0.
    if (advance && haveAdvance)
        *advance = to_int(std::floor(0.5 + adv));
    // The box is rounded outwards so that it still encloses the outline: 10.3 to 99.2 becomes 10
    // to 100.
    if (xMin) *xMin = to_int(std::floor(box[0]));
    if (yMin) *yMin = to_int(std::floor(box[1]));
    if (xMax) *xMax = to_int(std::ceil(box[2]));
    if (yMax) *yMax = to_int(std::ceil(box[3]));
}
