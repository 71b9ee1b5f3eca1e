// The glyph identifier.
#include "fontstore/codes/zaq_gid.h"

ZAQGid::ZAQGid(const UCLValue* value)
{
    if (value)
        m_value = *value;
    else
        uclGlyphValueReset(&m_value, UCLNoType);
}

ZAQGid::ZAQGid(const UclCode& code)
{
    if (code.kind() == UCLNumType)
        uclGlyphValueSetNumber(&m_value, code.number());
    else if (code.kind() == UCLNamType)
        uclGlyphValueSetName(&m_value, code.name());
    else
        uclGlyphValueReset(&m_value, UCLNoType);
}

UclCode ZAQGid::toCode() const
{
    UclCode code;
    if (kind() == UCLNumType)
        code.setNumber(m_value.u.num.number);
    else if (kind() == UCLNamType)
        code.setName(m_value.u.name);
    return code;
}

char* ZAQGid::toText(char* buffer, uint32_t size) const
{
    return uclGlyphValueToText(buffer, size, &m_value);
}
