// ZAQGid: the value that identifies one glyph of a font: a glyph number, a
// glyph name or nothing. Exactly one UCLValue (the glyph half of a code-list
// entry), copied by value; the name is borrowed, never copied.
#pragma once

#include <cstdint>

#include "fontstore/codes/ucl.h"
#include "fontstore/codes/ucl_code.h"

class ZAQGid {
public:
    // No glyph.
    ZAQGid() { uclGlyphValueReset(&m_value, UCLNoType); }
    // An empty identifier of the kind: a number -1, a null name, else none.
    explicit ZAQGid(UCLType kind) { uclGlyphValueReset(&m_value, kind); }
    // A copy of a code-list glyph value; a null pointer gives none.
    explicit ZAQGid(const UCLValue* value);
    // The name pointer itself (also a null one).
    explicit ZAQGid(const char* name) { uclGlyphValueSetName(&m_value, name); }
    // A number code gives that number, a name code that name, others none.
    explicit ZAQGid(const UclCode& code);
    explicit ZAQGid(int number) { uclGlyphValueSetNumber(&m_value, static_cast<uint32_t>(number)); }

    uint32_t kind() const { return m_value.type; }
    // Any kind but none (an empty number or name is valid).
    bool isValid() const { return kind() != UCLNoType; }
    // The number of kind 0, else -1.
    int32_t number() const { return static_cast<int32_t>(uclGlyphValueNumber(&m_value)); }
    const char* name() const { return uclGlyphValueName(&m_value); }
    const UCLValue* value() const { return &m_value; }
    UCLValue* value() { return &m_value; }
    UclCode toCode() const;
    // "%5lu = 0x%08lx", the name, ".nogid." or "invalid type %d", cut to size.
    char* toText(char* buffer, uint32_t size) const;

    // Numbers (unsigned) before names before none.
    bool operator==(const ZAQGid& o) const { return uclGlyphValueCompare(value(), o.value()) == 0; }
    bool operator!=(const ZAQGid& o) const { return !(*this == o); }
    bool operator<(const ZAQGid& o) const { return uclGlyphValueCompare(value(), o.value()) < 0; }
    bool operator>(const ZAQGid& o) const { return uclGlyphValueCompare(value(), o.value()) > 0; }

private:
    UCLValue m_value;
};

static_assert(sizeof(ZAQGid) == sizeof(UCLValue), "a ZAQGid is one UCLValue");
