/*
 * Converts tags and two-character codes to and from text, and doubles to the fixed-point forms of
 * the tables. The functions share no state, but SfntDoubleToF2Dot14 works on the result of
 * SfntDoubleToFixed and therefore rounds twice.
 */
#include "sfnt/sfnt_values.h"

#include <cmath>

char* SfntTagToString(uint32_t tag, char* buf)
{
    buf[0] = static_cast<char>((tag >> 24) & 0xff);
    buf[1] = static_cast<char>((tag >> 16) & 0xff);
    buf[2] = static_cast<char>((tag >> 8) & 0xff);
    buf[3] = static_cast<char>(tag & 0xff);
    buf[4] = '\0';
    return buf;
}

char* SfntTag2ToString(uint16_t code, char* buf)
{
    buf[0] = static_cast<char>((code >> 8) & 0xff);
    buf[1] = static_cast<char>(code & 0xff);
    buf[2] = '\0';
    return buf;
}

uint32_t SfntStringToTag(const char* text)
{
    uint32_t tag = 0;
    // Once the NUL has been met no later character is read, so a short text is not overrun.
    bool ended = text == nullptr;
    for (int i = 0; i < 4; ++i) {
        unsigned char c = ' ';
        if (!ended) {
            if (text[i] == '\0')
                ended = true;
            else
                c = static_cast<unsigned char>(text[i]);
        }
        tag = (tag << 8) | c;
    }
    return tag;
}

uint16_t SfntStringToTag2(const char* text)
{
    uint32_t code = 0;
    bool ended = text == nullptr;
    for (int i = 0; i < 2; ++i) {
        unsigned char c = ' ';
        if (!ended) {
            if (text[i] == '\0')
                ended = true;
            else
                c = static_cast<unsigned char>(text[i]);
        }
        code = (code << 8) | c;
    }
    return static_cast<uint16_t>(code);
}

int32_t SfntDoubleToFixed(double x)
{
    const double lo = -32768.0, hi = 32767.0 + 65535.0 / 65536.0;
    // NaN fails both comparisons below and would reach the integer cast, so it becomes 0 first.
    if (std::isnan(x))
        x = 0.0;
    if (x < lo)
        x = lo;
    if (x > hi)
        x = hi;
    const double scaled = x * 65536.0;
    const double r = scaled < 0 ? -std::floor(-scaled + 0.5) : std::floor(scaled + 0.5);
    return static_cast<int32_t>(r);
}

uint16_t SfntDoubleToF2Dot14(double x)
{
    const double lo = -2.0, hi = 32767.0 / 16384.0;
    if (std::isnan(x))
        x = 0.0;
    if (x < lo)
        x = lo;
    if (x > hi)
        x = hi;
    const int32_t f = SfntDoubleToFixed(x);
    // (F + 2) shifted right by 2 with sign: floor((F + 2) / 4).
    const int64_t v = static_cast<int64_t>(f) + 2;
    // Integer division truncates towards zero, so negative values need their own formula: v = -3
    // gives -((3 + 3) / 4) = -1, the floor of -0.75, stored as 0xFFFF.
    const int64_t q = v >= 0 ? v / 4 : -((-v + 3) / 4);
    return static_cast<uint16_t>(static_cast<uint32_t>(q) & 0xffffu);
}
