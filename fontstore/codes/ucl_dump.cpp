// Text dumps of code lists and code sets to standard output.
#include <cstdio>
#include <string>

#include "fontstore/codes/ucl.h"

namespace {

// Indexed by the results of uclCodeTypeIndex and uclGlyphTypeIndex, not by a raw type value, so
// the order of the strings must match the indexes those functions return.
const char* const kTypeNames[4] = {"UCLNumType", "UCLVarType", "UCLNamType", "UCLNoType"};

// Formats one code for a dump column. The type is read first and decides which member of v->u is
// used, since number and name share storage. Number 65 gives "0x00000041 =    65".
std::string code_text(const UCLValue* v)
{
    char buf[64];
    const uint32_t type = uclValueType(v);
    switch (type) {
    case UCLNumType:
        std::snprintf(buf, sizeof buf, "0x%08lx = %5lu", static_cast<unsigned long>(v->u.num.number),
                      static_cast<unsigned long>(v->u.num.number));
        return buf;
    case UCLVarType:
        std::snprintf(buf, sizeof buf, "0x%08lx, 0x%08lx",
                      static_cast<unsigned long>(v->u.num.number),
                      static_cast<unsigned long>(v->u.num.variation));
        return buf;
    case UCLNamType:
        // Building a std::string from a null pointer is undefined, hence the substitute text. A
        // name bypasses buf, so its length is not limited to 64 bytes.
        return v->u.name ? v->u.name : "(null)";
    default:
        std::snprintf(buf, sizeof buf, "type %d unencoded", static_cast<int>(type));
        return buf;
    }
}

// The glyph counterpart puts the decimal form first: 65 gives "   65 = 0x00000041". It handles
// numbers and names only; other types, a variation type included, print as invalid.
std::string glyph_text(const UCLValue* v)
{
    char buf[64];
    const uint32_t type = uclGlyphValueType(v);
    if (type == UCLNumType) {
        std::snprintf(buf, sizeof buf, "%5lu = 0x%08lx", static_cast<unsigned long>(v->u.num.number),
                      static_cast<unsigned long>(v->u.num.number));
        return buf;
    }
    if (type == UCLNamType)
        return v->u.name ? v->u.name : "(null)";
    std::snprintf(buf, sizeof buf, "invalid type %d", static_cast<int>(type));
    return buf;
}

}  // namespace

// Reads the list without touching its cursor, so a dump may be placed in the middle of a uclNext
// loop. A null list prints just the begin and end lines.
void uclDump(const UCL* list)
{
    std::printf("begin uclDump(pucl=%p)\n", static_cast<const void*>(list));
    if (list) {
        std::printf("pucl->flags = 0x%08x\n", list->flags);
        std::printf("pucl->ctype = %s\n", kTypeNames[uclCodeTypeIndex(list->ctype)]);
        std::printf("pucl->gtype = %s\n", kTypeNames[uclGlyphTypeIndex(list->gtype)]);
        // The casts make the argument match %lu whatever the width of the field type, which printf
        // cannot check for itself.
        std::printf("pucl->csize = %lu\n", static_cast<unsigned long>(list->csize));
        std::printf("pucl->vsize = %lu\n", static_cast<unsigned long>(list->vsize));
        std::printf("pucl->gsize = %lu\n", static_cast<unsigned long>(list->gsize));
        std::printf("pucl->count = %lu\n", static_cast<unsigned long>(list->count));
        std::printf("\n     # |  Code Type   |       Code Value       |   Gid Type   |     Gid Value\n");
        std::printf("%s\n", std::string(85, '-').c_str());
        for (uint32_t i = 0; i < uclCount(list); ++i) {
            const UCLValue* c = uclCodeAt(list, i);
            const UCLValue* g = uclGlyphAt(list, i);
            // The strings returned by code_text and glyph_text are temporaries that live until the
            // end of this statement, so their c_str() pointers hold for the whole printf call. The
            // widths are minimums: a long name pushes the row out and is not cut.
            std::printf("%6u | %12s | %22s | %12s | %20s\n", i,
                        kTypeNames[uclCodeTypeIndex(uclValueType(c))], code_text(c).c_str(),
                        kTypeNames[uclGlyphTypeIndex(uclGlyphValueType(g))],
                        glyph_text(g).c_str());
        }
    }
    std::printf("end uclDump(pucl=%p)\n\n", static_cast<const void*>(list));
}

void uclCodeListDump(const UCLCodeList* set)
{
    std::printf("begin uclCodeListDump(pcl=%p)\n", static_cast<const void*>(set));
    if (set) {
        std::printf("pcl->count = %lu\n", static_cast<unsigned long>(set->count));
        std::printf("\n     # |  Code Type   |       Code Value\n");
        std::printf("%s\n", std::string(42, '-').c_str());
        for (uint64_t i = 0; i < uclCodeListCount(set); ++i) {
            const UCLValue* c = uclCodeListAt(set, i);
            // i has 64 bits while %6u expects an unsigned int, hence the narrowing; it affects the
            // printed row number only, not which value is read.
            std::printf("%6u | %12s | %22s \n", static_cast<unsigned>(i),
                        kTypeNames[uclCodeTypeIndex(uclValueType(c))], code_text(c).c_str());
        }
    }
    std::printf("end uclCodeListDump(pcl=%p)\n\n", static_cast<const void*>(set));
}
