// Sine, cosine and arc tangent for float results, as fast as a short polynomial and equal to
// the float rounding of the C library's double result.
//
// Each routine evaluates its function in double to within a few units in the last place and
// keeps the float rounding of that value only when it lies far (thousands of units in the last
// place of the double) from a rounding boundary of float, where neither its own error nor the
// library's can move it across; otherwise, and for zero, tiny, huge or non-finite arguments,
// it asks the library. The result is therefore the same float as
// static_cast<float>(std::sin(double(q))) and so on, bit for bit, only cheaper. They are
// inline so that a caller's loop keeps its values in registers across them.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace float_trig_detail {

// Whether v rounds to float surely, whichever double within 4096 units in its last place it
// stands for: its lowest 29 bits, the part float drops, lie that far from half. The float is
// then stored in *f. Values outside float's normal range are left to the library.
inline bool rounds_surely(double v, float* f)
{
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const int exponent = static_cast<int>((bits >> 52) & 0x7ff) - 1023;
    const int64_t low = static_cast<int64_t>(bits & 0x1fffffffu) - 0x10000000;
    *f = static_cast<float>(v);
    return (exponent >= -100) & (exponent <= 100) & ((low > 4096) | (low < -4096));
}

// sin and cos of the multiples j pi / 32: the first quadrant from the library, the others
// from it by exact symmetry, so that the quarter turns are exact.
struct SinCosTable {
    double s[64], c[64];
    SinCosTable()
    {
        for (int j = 0; j <= 16; ++j)
            s[j] = j == 0 ? 0.0 : j == 16 ? 1.0 : std::sin(j * 0.098174770424681038702);
        for (int j = 0; j <= 16; ++j)
            c[j] = s[16 - j];
        for (int j = 17; j < 64; ++j) {
            s[j] = c[j - 16];
            c[j] = -s[j - 16];
        }
    }
};
inline const SinCosTable kSinCos;

// atan(k / 8).
struct AtanTable {
    double at[9];
    AtanTable()
    {
        for (int k = 0; k <= 8; ++k)
            at[k] = std::atan(k / 8.0);
    }
};
inline const AtanTable kAtan;

float library_atan2(float y, float x);
void library_sin_cos(float q, float* s, float* c);

} // namespace float_trig_detail

// *s = float(sin(double(q))), *c = float(cos(double(q))).
inline void float_sin_cos(float q, float* s, float* c)
{
    using namespace float_trig_detail;
    const double d = q;
    if (std::fabs(d) <= 64.0) {
        // q = k pi / 32 + r with |r| <= pi / 64 (a little more from rounding); pi / 32 in two
        // parts, the first of 33 significant bits, so that k times it is exact.
        constexpr double kShift = 0x1.8p52;  // adding and subtracting it rounds to a whole number
        const double k = (d * 10.185916357881302 + kShift) - kShift;
        const double r = (d - k * 0.0981747704208828508853912353516) - k * 3.798187816566370375921965e-12;
        // The series leave out terms under 5e-18.
        const double r2 = r * r, r4 = r2 * r2;
        const double sr = r + r * r2 * ((-1.0 / 6.0 + r2 * (1.0 / 120.0)) - r4 * (1.0 / 5040.0));
        const double cr = 1.0 - r2 * ((0.5 - r2 * (1.0 / 24.0)) +
                                      r4 * (1.0 / 720.0 - r2 * (1.0 / 40320.0)));
        const unsigned j = static_cast<unsigned>(static_cast<int>(k)) & 63u;
        const double sv = kSinCos.s[j] * cr + kSinCos.c[j] * sr;
        const double cv = kSinCos.c[j] * cr - kSinCos.s[j] * sr;
        float fs, fc;
        if (rounds_surely(sv, &fs) & rounds_surely(cv, &fc)) {
            *s = fs;
            *c = fc;
            return;
        }
    }
    library_sin_cos(q, s, c);
}

// float(atan2(double(y), double(x))).
inline float float_atan2(float y, float x)
{
    using namespace float_trig_detail;
    const double dy = y, dx = x;
    const double ax = std::fabs(dx), ay = std::fabs(dy);
    if (ax > 0.0 && ay > 0.0 && ax <= 1e30 && ay <= 1e30) {
        const bool steep = ay > ax;
        const double lo = ay > ax ? ax : ay, hi = ay > ax ? ay : ax;  // lo / hi in (0, 1]
        // The node k / 8 nearest to lo / hi, from a quotient in float: where that is a hair
        // off, |t| below exceeds 1/16 by as little, which the series does not notice.
        const int k = static_cast<int>(static_cast<float>(lo) / static_cast<float>(hi) * 8.0f + 0.5f);
        const double ck = k * 0.125;
        // atan(lo / hi) = atan(ck) + atan(t) with t = (lo / hi - ck) / (1 + ck lo / hi); both
        // products with ck are exact. |t| <= 1/16: the series leaves out terms under 2e-17.
        const double t = (lo - ck * hi) / (hi + ck * lo);
        const double t2 = t * t, t4 = t2 * t2;
        const double at = t + t * t2 * ((-1.0 / 3.0 + t2 * (1.0 / 5.0)) +
                                         t4 * ((-1.0 / 7.0 + t2 * (1.0 / 9.0)) -
                                               t4 * (1.0 / 11.0)));
        double a = kAtan.at[k] + at;
        if (steep)
            a = 1.57079632679489661923 - a;
        if (dx < 0.0)
            a = 3.14159265358979323846 - a;
        if (dy < 0.0)
            a = -a;
        float f;
        if (rounds_surely(a, &f))
            return f;
    }
    return library_atan2(y, x);
}
