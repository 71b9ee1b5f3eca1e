#include "sfnt/sfnt_values.h"

#include <cmath>
#include <cstring>

#include "sfnt/sfnt_status.h"

// ---- Readers ----

const uint8_t* SfntGetBE16(uint16_t* value, const uint8_t* src)
{
    *value = static_cast<uint16_t>((src[0] << 8) | src[1]);
    return src + 2;
}

const uint8_t* SfntGetBE16(int16_t* value, const uint8_t* src)
{
    uint16_t u;
    src = SfntGetBE16(&u, src);
    *value = static_cast<int16_t>(u);
    return src;
}

const uint8_t* SfntGetBE24(uint32_t* value, const uint8_t* src)
{
    *value = (uint32_t(src[0]) << 16) | (uint32_t(src[1]) << 8) | src[2];
    return src + 3;
}

const uint8_t* SfntGetBE32(uint32_t* value, const uint8_t* src)
{
    *value = (uint32_t(src[0]) << 24) | (uint32_t(src[1]) << 16) | (uint32_t(src[2]) << 8) | src[3];
    return src + 4;
}

const uint8_t* SfntGetBE32(int32_t* value, const uint8_t* src)
{
    uint32_t u;
    src = SfntGetBE32(&u, src);
    *value = static_cast<int32_t>(u);
    return src;
}

namespace {

// True when n bytes lie between *src and end.
bool fits(const uint8_t* const* src, const uint8_t* end, uint32_t n)
{
    return src && *src && end && *src <= end && static_cast<uint64_t>(end - *src) >= n;
}

template <class T, class Read>
int bounded(T* value, const uint8_t** src, const uint8_t* end, uint32_t n, Read read)
{
    if (!fits(src, end, n)) {
        *value = 0;
        return TT_SYNTAX_ERR;
    }
    *src = read(value, *src);
    return 0;
}

}  // namespace

int SfntGetByte(uint8_t* value, const uint8_t** src, const uint8_t* end)
{
    return bounded(value, src, end, 1, [](uint8_t* v, const uint8_t* s) {
        *v = s[0];
        return s + 1;
    });
}

int SfntGetBE16(uint16_t* value, const uint8_t** src, const uint8_t* end)
{
    return bounded(value, src, end, 2,
                   [](uint16_t* v, const uint8_t* s) { return SfntGetBE16(v, s); });
}

int SfntGetBE16(int16_t* value, const uint8_t** src, const uint8_t* end)
{
    return bounded(value, src, end, 2,
                   [](int16_t* v, const uint8_t* s) { return SfntGetBE16(v, s); });
}

int SfntGetBE24(uint32_t* value, const uint8_t** src, const uint8_t* end)
{
    return bounded(value, src, end, 3,
                   [](uint32_t* v, const uint8_t* s) { return SfntGetBE24(v, s); });
}

int SfntGetBE32(uint32_t* value, const uint8_t** src, const uint8_t* end)
{
    return bounded(value, src, end, 4,
                   [](uint32_t* v, const uint8_t* s) { return SfntGetBE32(v, s); });
}

int SfntGetBE32(int32_t* value, const uint8_t** src, const uint8_t* end)
{
    return bounded(value, src, end, 4,
                   [](int32_t* v, const uint8_t* s) { return SfntGetBE32(v, s); });
}

int SfntSkipBytes(uint32_t n, const uint8_t** src, const uint8_t* end)
{
    if (!fits(src, end, n))
        return TT_SYNTAX_ERR;
    *src += n;
    return 0;
}

const uint8_t* SfntGetHost16(uint16_t* value, const uint8_t* src)
{
    std::memcpy(value, src, 2);
    return src + 2;
}

const uint8_t* SfntGetHost24(uint32_t* value, const uint8_t* src)
{
    unsigned char bytes[4] = {0, src[0], src[1], src[2]};
    std::memcpy(value, bytes, 4);
    return src + 3;
}

const uint8_t* SfntGetHost32(uint32_t* value, const uint8_t* src)
{
    std::memcpy(value, src, 4);
    return src + 4;
}

// ---- Writers ----

uint8_t* SfntPutBE16(uint32_t value, uint8_t* dst)
{
    dst[0] = static_cast<uint8_t>(value >> 8);
    dst[1] = static_cast<uint8_t>(value);
    return dst + 2;
}

uint8_t* SfntPutBE24(uint32_t value, uint8_t* dst)
{
    dst[0] = static_cast<uint8_t>(value >> 16);
    dst[1] = static_cast<uint8_t>(value >> 8);
    dst[2] = static_cast<uint8_t>(value);
    return dst + 3;
}

uint8_t* SfntPutBE32(uint32_t value, uint8_t* dst)
{
    dst[0] = static_cast<uint8_t>(value >> 24);
    dst[1] = static_cast<uint8_t>(value >> 16);
    dst[2] = static_cast<uint8_t>(value >> 8);
    dst[3] = static_cast<uint8_t>(value);
    return dst + 4;
}

uint8_t* SfntPutLE16(uint32_t value, uint8_t* dst)
{
    dst[0] = static_cast<uint8_t>(value);
    dst[1] = static_cast<uint8_t>(value >> 8);
    return dst + 2;
}

uint8_t* SfntPutLE24(uint32_t value, uint8_t* dst)
{
    dst[0] = static_cast<uint8_t>(value);
    dst[1] = static_cast<uint8_t>(value >> 8);
    dst[2] = static_cast<uint8_t>(value >> 16);
    return dst + 3;
}

uint8_t* SfntPutLE32(uint32_t value, uint8_t* dst)
{
    dst[0] = static_cast<uint8_t>(value);
    dst[1] = static_cast<uint8_t>(value >> 8);
    dst[2] = static_cast<uint8_t>(value >> 16);
    dst[3] = static_cast<uint8_t>(value >> 24);
    return dst + 4;
}

// ---- Tags and 2-character codes ----

uint8_t* SfntTagToBytes(uint32_t tag, uint8_t* dst)
{
    return SfntPutBE32(tag, dst);
}

uint8_t* SfntTag2ToBytes(uint16_t code, uint8_t* dst)
{
    return SfntPutBE16(code, dst);
}

uint32_t SfntBytesToTag(const uint8_t* src)
{
    uint32_t tag;
    SfntGetBE32(&tag, src);
    return tag;
}

uint16_t SfntBytesToTag2(const uint8_t* src)
{
    uint16_t code;
    SfntGetBE16(&code, src);
    return code;
}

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

uint32_t SfntTagToLower(uint32_t tag)
{
    uint32_t out = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
        uint32_t c = (tag >> shift) & 0xff;
        if (c >= 'A' && c <= 'Z')
            c += 'a' - 'A';
        out |= c << shift;
    }
    return out;
}

int SfntCompareTags(uint32_t a, uint32_t b)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        int ca = static_cast<int>((a >> shift) & 0xff), cb = static_cast<int>((b >> shift) & 0xff);
        if (ca != cb)
            return ca - cb;
    }
    return 0;
}

int SfntIsPrintChar(uint8_t c)
{
    return c >= 0x20 && c <= 0x7e ? 1 : 0;
}

int SfntIsPrintTag2(uint16_t code)
{
    return SfntIsPrintChar(static_cast<uint8_t>(code >> 8)) & SfntIsPrintChar(static_cast<uint8_t>(code));
}

int SfntIsPrintTag(uint32_t tag)
{
    return SfntIsPrintTag2(static_cast<uint16_t>(tag >> 16)) & SfntIsPrintTag2(static_cast<uint16_t>(tag));
}

// ---- Fixed-point numbers ----

double SfntFixedToDouble(int32_t value)
{
    return value / 65536.0;
}

double* SfntFixedToDoubleOut(int32_t value, double* out)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    const int32_t high = static_cast<int16_t>(static_cast<uint16_t>(bits >> 16));
    *out = (bits & 0xffffu) / 65536.0 + high;
    return out;
}

double SfntFixedToDoubleOut(int32_t value)
{
    double d;
    return *SfntFixedToDoubleOut(value, &d);
}

double SfntF2Dot14ToDouble(int32_t value)
{
    return static_cast<int16_t>(static_cast<uint16_t>(value)) / 16384.0;
}

int32_t SfntDoubleToFixed(double x)
{
    const double lo = -32768.0, hi = 32767.0 + 65535.0 / 65536.0;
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
    const int64_t q = v >= 0 ? v / 4 : -((-v + 3) / 4);
    return static_cast<uint16_t>(static_cast<uint32_t>(q) & 0xffffu);
}

void SfntRoundUp4(uint32_t* v)
{
    if (*v != 0)
        *v = ((*v - 1) & ~3u) + 4;
}
