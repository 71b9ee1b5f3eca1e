// UclCode: the value class of one character code of the code list: a
// number, a number with a variation selector, a name, or none. Exactly one
// UCLValue, copied bit for bit; the name is borrowed, never copied.
#pragma once

#include <cstdint>

#include "fontstore/codes/ucl.h"

class UclCode {
public:
    UclCode() { setKind(UCLNoType); }

    // An empty value of the kind: 0 number 0; 1 number and selector 0; 2 no
    // name; any other kind none.
    void setKind(uint32_t kind) { uclValueReset(&m_value, kind); }
    // A copy of the value; a null pointer gives none.
    void assign(const UCLValue* value) { uclValueCopy(&m_value, value); }
    void setNumber(uint32_t number) { uclValueSetNumber(&m_value, number); }
    void setNumberVariation(uint32_t number, uint32_t selector)
    {
        uclValueSetVar(&m_value, number, selector);
    }
    void setName(const char* name) { uclValueSetName(&m_value, name); }

    uint32_t kind() const { return uclValueType(&m_value); }
    uint32_t number() const { return uclValueNumber(&m_value); }
    uint32_t variation() const { return uclValueVariation(&m_value); }
    const char* name() const { return uclValueName(&m_value); }
    bool isValid() const { return kind() != UCLNoType; }
    // The record itself, for the code-list functions.
    UCLValue* value() { return &m_value; }
    const UCLValue* value() const { return &m_value; }

    // By kind, then number (unsigned) and selector, or name bytes.
    bool operator==(const UclCode& o) const { return uclValueCompareExact(value(), o.value()) == 0; }
    bool operator!=(const UclCode& o) const { return !(*this == o); }
    bool operator<(const UclCode& o) const { return uclValueCompareExact(value(), o.value()) < 0; }
    bool operator>(const UclCode& o) const { return uclValueCompareExact(value(), o.value()) > 0; }

private:
    UCLValue m_value;
};

static_assert(sizeof(UclCode) == sizeof(UCLValue), "a UclCode is one UCLValue");
