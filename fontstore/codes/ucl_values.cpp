// Code-list values: accessors, setters, text and the orders.
#include <cstdio>
#include <cstring>

#include "fontstore/codes/ucl.h"

namespace {

const UCLValue kNone = {UCLNoType, 0, {{0, 0}}};

const UCLValue* or_none(const UCLValue* v)
{
    return v ? v : &kNone;
}

int sign_u32(uint32_t a, uint32_t b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

// Name order: no name first, then byte order.
int compare_names(const char* a, const char* b)
{
    if (!a || !b)
        return (a ? 1 : 0) - (b ? 1 : 0);
    int c = std::strcmp(a, b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

void set(UCLValue* v, uint32_t type, uint32_t number, uint32_t variation)
{
    v->type = type;
    v->spare = 0;
    v->u.name = nullptr;
    v->u.num.number = number;
    v->u.num.variation = variation;
}

void set_name(UCLValue* v, const char* name)
{
    v->type = UCLNamType;
    v->spare = 0;
    v->u.num.number = 0;
    v->u.num.variation = 0;
    v->u.name = name;
}

}  // namespace

uint32_t uclValueType(const UCLValue* value)
{
    return value ? value->type : UCLNoType;
}

uint32_t uclGlyphValueType(const UCLValue* value)
{
    return value ? value->type : UCLNoType;
}

uint32_t uclValueNumber(const UCLValue* value)
{
    return value && (value->type == UCLNumType || value->type == UCLVarType) ? value->u.num.number
                                                                             : 0;
}

uint32_t uclValueVariation(const UCLValue* value)
{
    return value && value->type == UCLVarType ? value->u.num.variation : 0;
}

const char* uclValueName(const UCLValue* value)
{
    return value && value->type == UCLNamType ? value->u.name : nullptr;
}

uint32_t uclGlyphValueNumber(const UCLValue* value)
{
    return value && value->type == UCLNumType ? value->u.num.number : kUclNoGlyph;
}

const char* uclGlyphValueName(const UCLValue* value)
{
    return value && value->type == UCLNamType ? value->u.name : nullptr;
}

int uclTypeIsNumeric(uint32_t type)
{
    return type == UCLNumType || type == UCLVarType;
}

void uclValueCopy(UCLValue* target, const UCLValue* source)
{
    if (!target)
        return;
    if (source)
        *target = *source;
    else
        *target = kNone;
}

void uclValueSetNumber(UCLValue* value, uint32_t n)
{
    if (value)
        set(value, UCLNumType, n, 0);
}

void uclValueSetVar(UCLValue* value, uint32_t n, uint32_t selector)
{
    if (value)
        set(value, UCLVarType, n, selector);
}

void uclValueSetName(UCLValue* value, const char* name)
{
    if (value)
        set_name(value, name);
}

void uclValueReset(UCLValue* value, uint32_t type)
{
    if (!value)
        return;
    if (type == UCLNamType)
        set_name(value, nullptr);
    else
        set(value, type == UCLNumType || type == UCLVarType ? type : UCLNoType, 0, 0);
}

void uclGlyphValueSetNumber(UCLValue* value, uint32_t n)
{
    if (value)
        set(value, UCLNumType, n, 0);
}

void uclGlyphValueSetName(UCLValue* value, const char* name)
{
    if (value)
        set_name(value, name);
}

void uclGlyphValueReset(UCLValue* value, uint32_t type)
{
    if (!value)
        return;
    if (type == UCLNamType)
        set_name(value, nullptr);
    else
        set(value, type == UCLNumType ? UCLNumType : UCLNoType, kUclNoGlyph, 0);
}

char* uclGlyphValueToText(char* buffer, uint32_t size, const UCLValue* value)
{
    if (!buffer || size == 0)
        return buffer;
    const uint32_t type = uclGlyphValueType(value);
    if (type == UCLNumType) {
        unsigned long n = value->u.num.number;
        std::snprintf(buffer, size, "%5lu = 0x%08lx", n, n);
    } else if (type == UCLNamType) {
        std::snprintf(buffer, size, "%s", value->u.name ? value->u.name : "(null)");
    } else if (type == UCLNoType) {
        std::snprintf(buffer, size, ".nogid.");
    } else {
        std::snprintf(buffer, size, "invalid type %d", static_cast<int>(type));
    }
    return buffer;
}

int uclValueCompare(const UCLValue* a, const UCLValue* b)
{
    a = or_none(a);
    b = or_none(b);
    if (a->type != b->type)
        return sign_u32(a->type, b->type);
    switch (a->type) {
    case UCLNumType:
    case UCLVarType:
        return sign_u32(a->u.num.number, b->u.num.number);
    case UCLNamType:
        return compare_names(a->u.name, b->u.name);
    default:
        return 0;
    }
}

int uclValueCompareExact(const UCLValue* a, const UCLValue* b)
{
    int c = uclValueCompare(a, b);
    if (c != 0 || !a || !b || a->type != UCLVarType)
        return c;
    return sign_u32(a->u.num.variation, b->u.num.variation);
}

int uclValueCompareVariation(const UCLValue* a, const UCLValue* b)
{
    a = or_none(a);
    b = or_none(b);
    if (a->type != b->type)
        return sign_u32(a->type, b->type);
    return a->type == UCLVarType ? sign_u32(a->u.num.variation, b->u.num.variation) : 0;
}

int uclGlyphValueCompare(const UCLValue* a, const UCLValue* b)
{
    a = or_none(a);
    b = or_none(b);
    if (a->type != b->type)
        return sign_u32(a->type, b->type);
    if (a->type == UCLNumType)
        return sign_u32(a->u.num.number, b->u.num.number);
    if (a->type == UCLNamType)
        return compare_names(a->u.name, b->u.name);
    return 0;
}

int uclEntryCompare(const UCLEntry* a, const UCLEntry* b)
{
    int c = uclValueCompareExact(a ? &a->code : nullptr, b ? &b->code : nullptr);
    return c ? c : uclGlyphValueCompare(a ? &a->glyph : nullptr, b ? &b->glyph : nullptr);
}

int uclEntryCompareByGlyph(const UCLEntry* a, const UCLEntry* b)
{
    int c = uclGlyphValueCompare(a ? &a->glyph : nullptr, b ? &b->glyph : nullptr);
    return c ? c : uclValueCompareExact(a ? &a->code : nullptr, b ? &b->code : nullptr);
}

uint32_t uclCodeTypeIndex(uint32_t type)
{
    return type <= UCLNoType ? type : UCLNoType;
}

uint32_t uclGlyphTypeIndex(uint32_t type)
{
    return type == UCLNumType || type == UCLNamType ? type : UCLNoType;
}
