// The repository's source font (font reference 0) and its settings:
// conversion and autohinting parameters, name table, handed-out data.
#include "truetype/ugl/ugl_internal.h"

#include <cstdlib>

using namespace ugl_detail;

UGLFontRef* uglSrcFont(const UGL* pugl)
{
    return uglFontRef(pugl, 0);
}

uint32_t uglSrcFontType(const UGL* pugl)
{
    return uglFontRefKind(uglSrcFont(pugl));
}

int32_t uglSrcBodySize(const UGL* pugl)
{
    return uglFontRefUnitsPerEm(uglSrcFont(pugl), 0);
}

int32_t uglSrcFormat(const UGL* pugl)
{
    return uglFontRefFormat(uglSrcFont(pugl));
}

int32_t uglSrcScanType(const UGL* pugl)
{
    return uglFontRefScanType(uglSrcFont(pugl));
}

RwsFont* uglRwsFont(const UGL* pugl)
{
    return uglRefRwsFont(pugl, 0);
}

UfoReader* uglUfoReader(const UGL* pugl)
{
    return uglRefUfoReader(pugl, 0);
}

double uglSourceScale(const UGL* pugl, const UGLFontRef* ref)
{
    if (!pugl || is_src(pugl, ref))
        return 1.0;
    const int32_t units = uglFontRefUnitsPerEm(ref, 0);
    return units != 0 ? static_cast<double>(uglSrcBodySize(pugl)) / units : 1.0;
}

int uglTestFlags(const UGL* pugl, uint32_t bits, int32_t mode)
{
    if (!pugl || bits == 0)
        return 0;
    if (mode == 0)
        return (pugl->state & bits) != 0 ? 1 : 0;
    if (mode == 1)
        return (pugl->state & bits) == bits ? 1 : 0;
    return 0;
}

void uglSetOcpParams(UGL* pugl, const ocp_param* params)
{
    if (!pugl)
        return;
    if (params)
        pugl->ocp = *params;
    else
        ocp_param_init(&pugl->ocp);
}

ocp_param* uglOcpParams(UGL* pugl)
{
    return pugl ? &pugl->ocp : nullptr;
}

void uglSetSids(UGL* pugl, StrSidTable* table)
{
    if (pugl)
        pugl->sids = table;
}

StrSidTable* uglSids(const UGL* pugl)
{
    return pugl ? pugl->sids : nullptr;
}

void uglSetAutohintParams(UGL* pugl, double bodySize, int32_t flags, double stemTolerance,
                          double stemLength, double units)
{
    if (!pugl)
        return;
    const double scale = units < 1.0 ? 1.0 : bodySize / units;
    pugl->autohint.flags = static_cast<uint32_t>(flags);
    pugl->autohint.stemTolerance = static_cast<float>(stemTolerance * scale);
    pugl->autohint.stemLength = static_cast<float>(stemLength * scale);
    pugl->autohint.bodySize = static_cast<float>(bodySize);
}

void uglSetCffUnits(UGL* pugl, int32_t unitsPerEm)
{
    if (!pugl || pugl->fontCount == 0)
        return;
    uglFontRefSetUnitsPerEm(uglSrcFont(pugl), 0, static_cast<float>(unitsPerEm));
}

void uglSetOutData(UGL* pugl, uint8_t* bytes, uint64_t length, int32_t freeOld)
{
    if (!pugl) {
        if (freeOld)
            std::free(bytes);
        return;
    }
    if (freeOld && pugl->outData != bytes)
        std::free(pugl->outData);
    pugl->outData = bytes;
    pugl->outLength = bytes ? length : 0;
}

uint8_t* uglOutData(const UGL* pugl)
{
    return pugl ? pugl->outData : nullptr;
}
