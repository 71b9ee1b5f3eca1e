// Byte-stream values and rounding.
#include "outline/geometry/byte_streams.h"

#include <cstring>

uint16_t bs_peek_u16(const uint8_t* p)
{
    uint16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

int32_t bs_peek_i32(const uint8_t* p)
{
    int32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

const uint8_t* bs_get_i16(int16_t* value, const uint8_t* p)
{
    std::memcpy(value, p, sizeof *value);
    return p + 2;
}

const uint8_t* bs_get_i32(int32_t* value, const uint8_t* p)
{
    std::memcpy(value, p, sizeof *value);
    return p + 4;
}

uint8_t* bs_put_i16(int32_t value, uint8_t* p)
{
    const auto v = static_cast<uint16_t>(static_cast<uint32_t>(value));
    std::memcpy(p, &v, sizeof v);
    return p + 2;
}

uint8_t* bs_put_i32(int32_t value, uint8_t* p)
{
    std::memcpy(p, &value, sizeof value);
    return p + 4;
}

uint8_t* bs_put_f32(float value, uint8_t* p)
{
    std::memcpy(p, &value, sizeof value);
    return p + 4;
}

uint8_t* bs_scale_i16(const uint8_t* source, float factor, uint8_t* destination)
{
    int16_t v;
    bs_get_i16(&v, source);
    return bs_put_i16(round_to_u16(static_cast<float>(v) * factor), destination);
}

uint16_t round_to_u16(float x)
{
    // The half is added in single precision, as the hint streams were made.
    const float r = x < 0.0f ? x - 0.5f : x + 0.5f;
    int32_t v = 0;
    if (r >= 2147483648.0f)
        v = INT32_MAX;
    else if (r <= -2147483648.0f)
        v = INT32_MIN;
    else if (r == r)
        v = static_cast<int32_t>(r);
    return static_cast<uint16_t>(static_cast<uint32_t>(v));
}

uint8_t flag_byte(int16_t word)
{
    const auto low = static_cast<uint8_t>(static_cast<uint16_t>(word) & 0xff);
    return word < 0 ? static_cast<uint8_t>(low | 0x80) : low;
}

int16_t sort_chars_with_partner(char* a, char* b, int16_t n)
{
    if (n < 2 || !a || !b)
        return n;
    for (int i = 0; i + 1 < n; ++i) {
        const char c = a[i + 1];
        if (static_cast<signed char>(c) >= static_cast<signed char>(a[i]))
            continue;
        const char partner = b[i + 1];
        int j = i;
        while (j >= 0 && static_cast<signed char>(c) < static_cast<signed char>(a[j])) {
            a[j + 1] = a[j];
            b[j + 1] = b[j];
            --j;
        }
        a[j + 1] = c;
        b[j + 1] = partner;
    }
    return static_cast<int16_t>(n - 1);
}
