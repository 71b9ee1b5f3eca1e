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
#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

#ifdef __SSE2__
// Two arguments side by side in one vector; each lane is computed with the scalar routine's
// operations in the same order.
typedef double Pair __attribute__((vector_size(16)));
typedef int64_t PairBits __attribute__((vector_size(16)));

// The constants of the pair routines, each in both lanes. Filled at start-up so that they are
// read from memory where used rather than widened from a scalar every time.
struct PairConstants {
    Pair sign, zero, tiny, huge, big, eighth, half_pi, pi, range;
    Pair sc_scale, sc_shift, sc_hi, sc_lo, s3, s5, s7, one, half, c4, c6, c8;
    Pair a3, a5, a7, a9, a11;
    __m128i low_edge, low_mask, low_span;  // for pair_rounds_surely
    __m128i low_edge4, low_mask4, low_span4;  // the same for four low halves side by side
    __m128i table_mask;                     // the index into kSinCos
    __m128 eight_f, half_f;                 // the node's index in float
    PairConstants()
    {
        auto both = [](double v) { return Pair{v, v}; };
        sign = both(-0.0);
        zero = both(0.0);
        tiny = both(0x1p-100);
        huge = both(0x1p101);
        big = both(1e30);
        eighth = both(0.125);
        half_pi = both(1.57079632679489661923);
        pi = both(3.14159265358979323846);
        range = both(64.0);
        sc_scale = both(10.185916357881302);
        sc_shift = both(0x1.8p52);
        sc_hi = both(0.0981747704208828508853912353516);
        sc_lo = both(3.798187816566370375921965e-12);
        s3 = both(-1.0 / 6.0);
        s5 = both(1.0 / 120.0);
        s7 = both(1.0 / 5040.0);
        one = both(1.0);
        half = both(0.5);
        c4 = both(1.0 / 24.0);
        c6 = both(1.0 / 720.0);
        c8 = both(1.0 / 40320.0);
        a3 = both(-1.0 / 3.0);
        a5 = both(1.0 / 5.0);
        a7 = both(-1.0 / 7.0);
        a9 = both(1.0 / 9.0);
        a11 = both(1.0 / 11.0);
        low_edge = _mm_set1_epi64x(0x10000000 - 4096);
        low_mask = _mm_set1_epi64x(0x1fffffff);
        low_span = _mm_set1_epi64x(8192);
        low_edge4 = _mm_set1_epi32(0x10000000 - 4096);
        low_mask4 = _mm_set1_epi32(0x1fffffff);
        low_span4 = _mm_set1_epi32(8192);
        table_mask = _mm_set1_epi64x(63);
        eight_f = _mm_set1_ps(8.0f);
        half_f = _mm_set1_ps(0.5f);
    }
};
inline const PairConstants kPair;

inline Pair pair_abs(Pair v)
{
    return _mm_andnot_pd(kPair.sign, v);
}

// rounds_surely for both lanes of v: bit 0 for the first, bit 1 for the second. The
// exponent's range is tested as the magnitude's, which infinities and NaN fail as they fail
// it there; the low bits lie in the low 32 bits of each lane.
inline int pair_rounds_surely(Pair v)
{
    const Pair a = pair_abs(v);
    const __m128d in_range = _mm_and_pd(_mm_cmpge_pd(a, kPair.tiny), _mm_cmplt_pd(a, kPair.huge));
    // (low - (2^28 - 4096)) modulo 2^29 exceeds 8192 where the low part lies more than 4096
    // from half.
    const __m128i u = _mm_and_si128(_mm_sub_epi32(reinterpret_cast<__m128i>(v), kPair.low_edge),
                                    kPair.low_mask);
    const __m128i far = _mm_shuffle_epi32(_mm_cmpgt_epi32(u, kPair.low_span),
                                          _MM_SHUFFLE(2, 2, 0, 0));
    return _mm_movemask_pd(_mm_and_pd(in_range, _mm_castsi128_pd(far)));
}

// Whether all four lanes of v and w round surely, for values that are finite and below 2^101
// in magnitude (as sines, cosines and arc tangents are), so that only the lower bound of the
// exponent's range needs testing: the two pairs' magnitudes by their lesser one, their low
// halves side by side in one vector.
inline bool pairs_round_surely(Pair v, Pair w)
{
    const Pair least = _mm_min_pd(pair_abs(v), pair_abs(w));
    const __m128i low = _mm_castps_si128(
        _mm_shuffle_ps(_mm_castpd_ps(v), _mm_castpd_ps(w), _MM_SHUFFLE(2, 0, 2, 0)));
    const __m128i u = _mm_and_si128(_mm_sub_epi32(low, kPair.low_edge4), kPair.low_mask4);
    const int far = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(u, kPair.low_span4)));
    return (_mm_movemask_pd(_mm_cmpge_pd(least, kPair.tiny)) == 3) & (far == 15);
}
#endif

// The cases the pair routines leave to the single ones.
void sin_cos_each(float q0, float q1, float* s, float* c);
void atan2_each(float y0, float x0, float y1, float x1, float* a);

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

#ifdef __SSE2__
// float_sin_cos of q0 and q1 at once: s[0], c[0] for q0 and s[1], c[1] for q1.
__attribute__((always_inline)) inline void float_sin_cos_pair(float q0, float q1, float* s, float* c)
{
    using namespace float_trig_detail;
    const PairConstants& K = kPair;
    const Pair d = {q0, q1};
    // Both lanes within 64 of zero (NaN is not).
    if (_mm_movemask_pd(_mm_cmple_pd(pair_abs(d), K.range)) == 3) {
        // The whole number k also stands in the low bits of the shifted sum, in two's
        // complement.
        const Pair shifted = d * K.sc_scale + K.sc_shift;
        const Pair k = shifted - K.sc_shift;
        const Pair r = (d - k * K.sc_hi) - k * K.sc_lo;
        const Pair r2 = r * r, r4 = r2 * r2;
        const Pair sr = r + r * r2 * ((K.s3 + r2 * K.s5) - r4 * K.s7);
        const Pair cr = K.one - r2 * ((K.half - r2 * K.c4) + r4 * (K.c6 - r2 * K.c8));
        const PairBits j =
            reinterpret_cast<PairBits>(_mm_and_si128(_mm_castpd_si128(shifted), K.table_mask));
        const Pair ts = {kSinCos.s[j[0]], kSinCos.s[j[1]]};
        const Pair tc = {kSinCos.c[j[0]], kSinCos.c[j[1]]};
        const Pair sv = ts * cr + tc * sr;
        const Pair cv = tc * cr - ts * sr;
        if (pairs_round_surely(sv, cv)) {
            _mm_storel_pi(reinterpret_cast<__m64*>(s), _mm_cvtpd_ps(sv));
            _mm_storel_pi(reinterpret_cast<__m64*>(c), _mm_cvtpd_ps(cv));
            return;
        }
    }
    sin_cos_each(q0, q1, s, c);
}

// float_atan2(y0, x0) and float_atan2(y1, x1) at once, into a[0] and a[1].
inline void float_atan2_pair(float y0, float x0, float y1, float x1, float* a)
{
    using namespace float_trig_detail;
    const Pair dy = {y0, y1}, dx = {x0, x1};
    const Pair ax = pair_abs(dx), ay = pair_abs(dy);
    // lo = ay > ax ? ax : ay and hi = ay > ax ? ay : ax, lane by lane, NaN included; both
    // lanes in range when lo > 0 and hi <= 1e30.
    const PairConstants& K = kPair;
    const Pair lo = _mm_min_pd(ax, ay), hi = _mm_max_pd(ay, ax);
    if (_mm_movemask_pd(_mm_and_pd(_mm_cmpgt_pd(lo, K.zero), _mm_cmple_pd(hi, K.big))) == 3) {
        const __m128i kk = _mm_cvttps_epi32(
            _mm_add_ps(_mm_mul_ps(_mm_div_ps(_mm_cvtpd_ps(lo), _mm_cvtpd_ps(hi)), K.eight_f),
                       K.half_f));
        const int k0 = _mm_cvtsi128_si32(kk), k1 = _mm_cvtsi128_si32(_mm_srli_si128(kk, 4));
        const Pair ck = reinterpret_cast<Pair>(_mm_cvtepi32_pd(kk)) * K.eighth;
        const Pair t = (lo - ck * hi) / (hi + ck * lo);
        const Pair t2 = t * t, t4 = t2 * t2;
        const Pair at = t + t * t2 * ((K.a3 + t2 * K.a5) + t4 * ((K.a7 + t2 * K.a9) - t4 * K.a11));
        Pair v = Pair{kAtan.at[k0], kAtan.at[k1]} + at;
        const __m128d steep = _mm_cmpgt_pd(ay, ax), left = _mm_cmplt_pd(dx, K.zero);
        v = _mm_or_pd(_mm_and_pd(steep, K.half_pi - v), _mm_andnot_pd(steep, v));
        v = _mm_or_pd(_mm_and_pd(left, K.pi - v), _mm_andnot_pd(left, v));
        // Negated where dy < 0: dy is not zero here, so its sign bit says so.
        v = _mm_xor_pd(v, _mm_and_pd(dy, K.sign));
        if (pair_rounds_surely(v) == 3) {
            _mm_storel_pi(reinterpret_cast<__m64*>(a), _mm_cvtpd_ps(v));
            return;
        }
    }
    atan2_each(y0, x0, y1, x1, a);
}
#else
// Without the vector unit the pairs are the single routines one after the other.
inline void float_sin_cos_pair(float q0, float q1, float* s, float* c)
{
    float_trig_detail::sin_cos_each(q0, q1, s, c);
}

inline void float_atan2_pair(float y0, float x0, float y1, float x1, float* a)
{
    float_trig_detail::atan2_each(y0, x0, y1, x1, a);
}
#endif
