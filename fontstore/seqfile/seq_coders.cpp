// Record coders of the sequential formats and their entry points.
#include "fontstore/seqfile/seqfile.h"

#include "util/util.h"
#include "outline/geometry/geometry.h"
#include "fontstore/seqfile/seq_record_coding.h"

#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

enum class Coder { Be, Conic, Param, Vx, Ro, Sb, None };

bool is_one_of(const char* cmd, int32_t len, std::initializer_list<const char*> words)
{
    for (const char* w : words)
        if (fstr_compare(cmd, w, len, static_cast<int>(std::strlen(w))) == 0)
            return true;
    return false;
}

using seqfile_detail::SeqCommand;

bool is_among(SeqCommand cmd, std::initializer_list<SeqCommand> commands)
{
    for (SeqCommand c : commands)
        if (c == cmd)
            return true;
    return false;
}

bool encodes(Coder c, SeqCommand cmd)
{
    switch (c) {
    case Coder::Be:
    case Coder::Conic:
    case Coder::Param:
    case Coder::Ro:
    case Coder::Sb:
        return is_among(cmd, {SeqCommand::Write, SeqCommand::New});
    case Coder::Vx:
        return is_among(cmd, {SeqCommand::Write, SeqCommand::New, SeqCommand::App,
                              SeqCommand::Check});
    case Coder::None:
        return false;
    }
    return false;
}

float anint(float v) { return static_cast<float>(anint_f32(&v)); }

// Whether v, of magnitude below 2^63, is a whole number: its conversion truncates, and the
// whole part is a float again.
bool is_whole(float v) { return v == static_cast<float>(static_cast<int64_t>(v)); }

void split(int64_t n, float* hi, float* lo)
{
    int16_t h, l;
    radix2048_split(n, &h, &l);
    *hi = h;
    *lo = l;
}

struct Args {
    int16_t* data;
    int32_t data_cap;
    float* head;
    int16_t* khead;
    int32_t khead_cap;
    int16_t* types;
    float* x;
    float* y;
    int32_t points_cap;
    float denominator;
};

// Stored magnitude of a coordinate: 1..32767, else the point cannot be coded.
// Rounded to the nearest with halves away from zero (nint_f32), a value
// gives 1..32767 exactly where it lies from 0.5 up to below 32767.5 (v + 0.5
// is exact in double); NaN and the infinities lie outside.
bool stored_value(float v, int32_t* out)
{
    if (!(v >= 0.5f && v < 32767.5f))
        return false;
    *out = static_cast<int32_t>(static_cast<double>(v) + 0.5);
    return true;
}

int16_t with_sign(int32_t v, bool negative) { return static_cast<int16_t>(negative ? -v : v); }

#if defined(__SSE2__)
// The data words of the points from..from+3 of the vx coder (kBe false) or of the be and
// conic coders, four at a time: the same float steps as the plain loop ((x - x0) / s + 1,
// or x / s + 1 - xmin for the be form; y / s + 1 - y0), the same test of the stored range
// and the same rounding (the value made double, plus 0.5, truncated: the sum lies in
// 1..32768, so truncating is what the plain conversion does). False, with nothing
// written, when a point of the four lies outside the range: the plain loop then takes
// them and fails at the first. The be form reads the kind before the first point
// (after_curve: that one is 14) for the sign of a kind 15.
template <bool kBe>
bool coded_words4(const int16_t* t, const float* x, const float* y, float x0, float s, float y0,
                  bool after_curve, int16_t* out)
{
    const __m128 xs = _mm_loadu_ps(x), ys = _mm_loadu_ps(y);
    const __m128 sv = _mm_set1_ps(s), one = _mm_set1_ps(1.0f);
    const __m128 xv =
        kBe ? _mm_sub_ps(_mm_add_ps(_mm_div_ps(xs, sv), one), _mm_set1_ps(x0))
            : _mm_add_ps(_mm_div_ps(_mm_sub_ps(xs, _mm_set1_ps(x0)), sv), one);
    const __m128 yv = _mm_sub_ps(_mm_add_ps(_mm_div_ps(ys, sv), one), _mm_set1_ps(y0));
    const __m128 lo = _mm_set1_ps(0.5f), hi = _mm_set1_ps(32767.5f);
    const __m128 ok = _mm_and_ps(_mm_and_ps(_mm_cmpge_ps(xv, lo), _mm_cmplt_ps(xv, hi)),
                                 _mm_and_ps(_mm_cmpge_ps(yv, lo), _mm_cmplt_ps(yv, hi)));
    if (_mm_movemask_ps(ok) != 0xF)
        return false;
    const __m128d half = _mm_set1_pd(0.5);
    auto rounded = [&](__m128 v) {
        const __m128i a = _mm_cvttpd_epi32(_mm_add_pd(_mm_cvtps_pd(v), half));
        const __m128i b =
            _mm_cvttpd_epi32(_mm_add_pd(_mm_cvtps_pd(_mm_movehl_ps(v, v)), half));
        return _mm_unpacklo_epi64(a, b);
    };
    __m128i X = rounded(xv), Y = rounded(yv);
    // Kinds 12 and 13 store x negative, 13 and 15 y; the be form stores x negative for a
    // kind 15 too, unless it follows a kind 14.
    const __m128i k16 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(t));
    const __m128i k = _mm_srai_epi32(_mm_unpacklo_epi16(k16, k16), 16);
    const __m128i is13 = _mm_cmpeq_epi32(k, _mm_set1_epi32(13));
    const __m128i is15 = _mm_cmpeq_epi32(k, _mm_set1_epi32(15));
    __m128i nx = _mm_or_si128(_mm_cmpeq_epi32(k, _mm_set1_epi32(12)), is13);
    const __m128i ny = _mm_or_si128(is15, is13);
    if (kBe) {
        // The kinds before the four: the first from after_curve, the others from t.
        const __m128i before = _mm_insert_epi16(_mm_slli_si128(k, 4), after_curve ? 14 : 0, 0);
        nx = _mm_or_si128(nx, _mm_andnot_si128(_mm_cmpeq_epi32(before, _mm_set1_epi32(14)),
                                               is15));
    }
    X = _mm_sub_epi32(_mm_xor_si128(X, nx), nx);
    Y = _mm_sub_epi32(_mm_xor_si128(Y, ny), ny);
    const __m128i words =
        _mm_packs_epi32(_mm_unpacklo_epi32(X, Y), _mm_unpackhi_epi32(X, Y));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), words);
    return true;
}

// The points of four data word pairs, as the plain decoding loop gives them for the
// coders without value points: the kind from the signs of the two words (12 for x
// negative, 13 for both, 15 for y, else 14), the magnitudes less 1, the be coder's x
// less its offset, y plus the offset, each times the scale, in the same float steps.
template <bool kOffsetX>
void decoded_points4(const int16_t* words, float off_x, float off_y, float s, int16_t* types,
                     float* x, float* y)
{
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words));
    const __m128 lo = _mm_castsi128_ps(_mm_srai_epi32(_mm_unpacklo_epi16(w, w), 16));
    const __m128 hi = _mm_castsi128_ps(_mm_srai_epi32(_mm_unpackhi_epi16(w, w), 16));
    const __m128i X = _mm_castps_si128(_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0)));
    const __m128i Y = _mm_castps_si128(_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1)));
    const __m128i nx = _mm_srai_epi32(X, 31), ny = _mm_srai_epi32(Y, 31);
    const __m128i ax = _mm_sub_epi32(_mm_xor_si128(X, nx), nx);
    const __m128i ay = _mm_sub_epi32(_mm_xor_si128(Y, ny), ny);
    const __m128 one = _mm_set1_ps(1.0f), sv = _mm_set1_ps(s);
    __m128 xv = _mm_sub_ps(_mm_cvtepi32_ps(ax), one);
    if (kOffsetX)
        xv = _mm_sub_ps(xv, _mm_set1_ps(off_x));
    xv = _mm_mul_ps(xv, sv);
    const __m128 yv =
        _mm_mul_ps(_mm_add_ps(_mm_sub_ps(_mm_cvtepi32_ps(ay), one), _mm_set1_ps(off_y)), sv);
    const __m128i kind = _mm_add_epi32(_mm_sub_epi32(_mm_set1_epi32(14), ny), _mm_add_epi32(nx, nx));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(types), _mm_packs_epi32(kind, kind));
    _mm_storeu_ps(x, xv);
    _mm_storeu_ps(y, yv);
}
#endif

// ---------------------------------------------------------------------------
// Encoding

// Each coder has its own copy of the routine, so that the per-point loop carries none of
// the others' tests.
template <Coder kCoder>
int encode_as(Args& a)
{
    constexpr Coder c = kCoder;
    float* h = a.head;
    if (!a.data || !h || !a.khead || a.data_cap < 2 || a.khead_cap < 2)
        return SEQ_BAD_ARGUMENT;
    float s1f = h[2];
    if (!(s1f >= 1 && s1f <= 90) || !is_whole(s1f))
        return SEQ_BAD_ARGUMENT;
    int s1 = static_cast<int>(s1f);
    float s2f = h[2 + s1];
    if (!(s2f >= 1) || 2 + s1 + s2f > kSeqHeadEntries || !is_whole(s2f))
        return SEQ_BAD_ARGUMENT;
    int s2 = static_cast<int>(s2f);
    float nf = h[7];
    if (!(nf >= 0) || nf > static_cast<float>(a.points_cap) || !is_whole(nf))
        return SEQ_BAD_ARGUMENT;
    const int32_t N = static_cast<int32_t>(nf);
    if (N > 0 && (!a.types || !a.x || !a.y))
        return SEQ_BAD_ARGUMENT;
    const int16_t* t = a.types;

    // Conic apexes become cubic control points first (the caller's arrays
    // change, as the converter expects).
    if (c == Coder::Conic) {
        for (int32_t i = 0; i < N; ++i) {
            if (t[i] != 13)
                continue;
            if (i < 1 || i + 2 >= N)
                return SEQ_BAD_ARGUMENT;
            float f = (4.0f / 3.0f) * a.x[i + 1];
            float ax = a.x[i], ay = a.y[i];
            a.x[i] = a.x[i - 1] + f * (ax - a.x[i - 1]);
            a.y[i] = a.y[i - 1] + f * (ay - a.y[i - 1]);
            a.x[i + 1] = a.x[i + 2] + f * (ax - a.x[i + 2]);
            a.y[i + 1] = a.y[i + 2] + f * (ay - a.y[i + 2]);
            a.types[i] = 14;
        }
    }

    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    const bool vx_family = c == Coder::Vx || c == Coder::Ro || c == Coder::Sb;
    if (c == Coder::Param) {
        // Value points and points of negative kind do not count; the extremes
        // start from the first point when it counts, else from 0.
        if (N > 0 && t[0] >= 0 && t[0] != 14) {
            xmin = xmax = a.x[0];
            ymin = ymax = a.y[0];
        }
        for (int32_t i = 0; i < N; ++i) {
            if (t[i] < 0 || t[i] == 14)
                continue;
            xmin = std::fmin(xmin, a.x[i]);
            xmax = std::fmax(xmax, a.x[i]);
            ymin = std::fmin(ymin, a.y[i]);
            ymax = std::fmax(ymax, a.y[i]);
        }
    } else if (N > 0) {
        coord_minmax(t, a.x, N, &xmin, &xmax);
        coord_minmax(t, a.y, N, &ymin, &ymax);
    }
    // The points' extremes as the contour header of the vx and ro coders
    // takes them (the points stay as they are until it is built).
    const float box[4] = {xmin, xmax, ymin, ymax};

    float x0 = 0; // subtracted from x before scaling (vx family)
    if (vx_family) {
        // The header's XMin and YMin are the offsets; a point below them (a
        // stale header) lowers them, so every stored value stays positive.
        x0 = std::fmin(h[12], xmin);
        h[13] -= x0;
        h[12] = 0;
        h[14] = std::fmin(h[14], ymin);
        h[15] = std::fmax(h[15], ymax);
        h[13] = std::fmax(h[13], xmax - x0);
    } else {
        h[12] = c == Coder::Conic ? -xmin : 0;
        h[13] = anint(xmax - xmin);
        h[14] = anint(ymin);
        h[15] = anint(ymax);
    }
    for (int i = 8; i <= 16; ++i)
        if (!std::isfinite(h[i]))
            return SEQ_BAD_ARGUMENT;

    float m = 32767;
    for (int i = 8; i <= 15; ++i)
        m = std::fmax(m, std::fabs(h[i]));
    m = std::fmax(m, h[13] - h[12] + 1);
    m = std::fmax(m, h[15] - h[14] + 1);
    float s = m <= 32767 ? 1.0f : std::trunc(m / 32767.0f) + 1.0f;
    if (s > 32767)
        return SEQ_BAD_ARGUMENT;
    if (vx_family || s != 1) {
        // Widths that add up (advance = lsb + box width + rsb) still add up
        // in the file: each is rounded on its own at a scale above 1, so the
        // right side bearing is what the other three leave.
        const bool widths_add_up = h[11] == h[8] - h[9] - h[10];
        for (int i = 8; i <= 15; ++i)
            h[i] = anint(h[i] / s);
        if (widths_add_up && s != 1)
            h[11] = h[8] - h[9] - h[10];
        if (!vx_family) {
            xmin = anint(xmin / s);
            ymin = anint(ymin / s);
        }
    }
    h[16] = s;

    // Contour header.
    if (c == Coder::Vx || c == Coder::Ro) {
        int st = 0;
        fkhvdx_in_box(t, a.x, a.y, N, a.khead, a.khead_cap, &st, box);
        if (st)
            return st == KHEAD_TOO_SMALL ? SEQ_NO_ROOM : SEQ_BAD_ARGUMENT;
    } else if (c == Coder::Sb) {
        a.khead[0] = 0;
        a.khead[1] = 2;
    }
    int64_t K = radix2048_join(a.khead[0], a.khead[1]);
    if (K < 2 || K > a.khead_cap || (K - 2) % 6 != 0)
        return SEQ_BAD_ARGUMENT;
    const int32_t ncont = static_cast<int32_t>((K - 2) / 6);

    const int64_t P = 2 * static_cast<int64_t>(N) + 2;
    const int64_t R = 2 + s1 + s2 + K + P;
    if (P > a.data_cap)
        return SEQ_NO_ROOM;
    split(R, &h[0], &h[1]);
    int16_t p_hi, p_lo;
    radix2048_split(P, &p_hi, &p_lo);
    a.data[0] = p_hi;
    a.data[1] = p_lo;

    const float y0 = vx_family ? h[14] : ymin;
    int32_t k = 0;     // contour number
    int64_t first = 3; // data word of the contour's first point
    // The be family files each contour in the contour header at its last point i.
    auto file_contour_end = [&](int32_t i) -> int {
        if (!(i + 1 == N || t[i + 1] == 12))
            return 0;
        const int64_t w = 2 * (static_cast<int64_t>(i) + 1) + 1;
        ++k;
        int64_t count = (w - first) / 2 + 1;
        int st = 0;
        khead_set_entry(ncont, k, static_cast<int>(first), static_cast<int>(count), a.khead,
                        a.khead_cap, &st);
        if (st)
            return st == 17 ? SEQ_NO_ROOM : SEQ_BAD_ARGUMENT;
        first = w + 2;
        return 0;
    };
    int32_t i = 0;
#if defined(__SSE2__)
    if (c == Coder::Vx) {
        while (i + 4 <= N &&
               coded_words4<false>(t + i, a.x + i, a.y + i, x0, s, y0, false, a.data + 2 + 2 * i))
            i += 4;
    } else if (c == Coder::Be || c == Coder::Conic) {
        while (i + 4 <= N && coded_words4<true>(t + i, a.x + i, a.y + i, xmin, s, y0,
                                                i > 0 && t[i - 1] == 14, a.data + 2 + 2 * i)) {
            // Most groups hold no contour end: no kind 12 follows any of the four.
            const bool inside =
                i + 4 < N &&
                _mm_movemask_epi8(_mm_cmpeq_epi16(
                    _mm_loadl_epi64(reinterpret_cast<const __m128i*>(t + i + 1)),
                    _mm_set1_epi16(12))) == 0;
            for (int32_t j = i; !inside && j < i + 4; ++j)
                if (int st = file_contour_end(j))
                    return st;
            i += 4;
        }
    }
#endif
    for (; i < N; ++i) {
        const int64_t w = 2 * (static_cast<int64_t>(i) + 1) + 1; // data word, from 1
        int16_t kind = t[i];
        int16_t* out = a.data + (w - 1);
        if (c == Coder::Param && kind == 14) {
            float d = a.denominator;
            float vx = -d * a.x[i];
            int32_t X = nint_f32(vx);
            if (!std::isfinite(vx) || X < -32767 || X > 32767)
                return SEQ_BAD_ARGUMENT;
            out[0] = static_cast<int16_t>(X);
            out[1] = static_cast<int16_t>(-static_cast<int32_t>(d));
            continue; // no contour ends at a value point
        }
        if (c == Coder::Ro && kind < 0) {
            int32_t Y = nint_f32(a.y[i]);
            if (!std::isfinite(a.y[i]) || Y < -32767 || Y > 32767)
                return SEQ_BAD_ARGUMENT;
            out[0] = 0;
            out[1] = static_cast<int16_t>(Y);
        } else {
            float xv = vx_family ? (a.x[i] - x0) / s + 1.0f : a.x[i] / s + 1.0f - xmin;
            float yv = a.y[i] / s + 1.0f - y0;
            int32_t X, Y;
            if (!stored_value(xv, &X) || !stored_value(yv, &Y))
                return SEQ_BAD_ARGUMENT;
            bool nx = false, ny = false;
            switch (kind) {
            case 12:
                nx = true;
                break;
            case 13:
                if (c != Coder::Param)
                    nx = ny = true;
                break;
            case 15:
                if (vx_family || c == Coder::Param || (i > 0 && t[i - 1] == 14))
                    ny = true;
                else
                    nx = ny = true;
                break;
            default:
                break;
            }
            out[0] = with_sign(X, nx);
            out[1] = with_sign(Y, ny);
        }
        if (c == Coder::Be || c == Coder::Conic || c == Coder::Param) {
            if (int st = file_contour_end(i))
                return st;
        }
    }
    if (c != Coder::Sb && c != Coder::Ro) {
        if (N > 32767)
            h[7] = -static_cast<float>(ncont);
        else if (c == Coder::Vx)
            h[7] = static_cast<float>(N);
    }
    return 0;
}

int encode(Coder c, Args& a)
{
    switch (c) {
    case Coder::Be:
        return encode_as<Coder::Be>(a);
    case Coder::Conic:
        return encode_as<Coder::Conic>(a);
    case Coder::Param:
        return encode_as<Coder::Param>(a);
    case Coder::Vx:
        return encode_as<Coder::Vx>(a);
    case Coder::Ro:
        return encode_as<Coder::Ro>(a);
    case Coder::Sb:
        return encode_as<Coder::Sb>(a);
    case Coder::None:
        break;
    }
    return encode_as<Coder::None>(a);
}

// ---------------------------------------------------------------------------
// Decoding

template <Coder kCoder>
int decode_as(Args& a)
{
    constexpr Coder c = kCoder;
    float* h = a.head;
    if (!a.data || !h || !a.khead)
        return SEQ_BAD_ARGUMENT;
    float s = h[16];
    if (!(s >= 1 && s <= 32767) || !is_whole(s))
        return SEQ_READ_ERROR;
    const float off_x = h[12], off_y = h[14];
    for (int i = 8; i <= 15; ++i)
        h[i] *= s;

    int64_t N = 0;
    if (c == Coder::Sb) {
        if (!(h[7] >= 0) || h[7] != std::trunc(h[7]))
            return SEQ_READ_ERROR;
        N = static_cast<int64_t>(h[7]);
    } else {
        int64_t K = radix2048_join(a.khead[0], a.khead[1]);
        if (K < 2 || K > a.khead_cap || (K - 2) % 6 != 0)
            return SEQ_READ_ERROR;
        for (int64_t e = 2; e + 6 <= K; e += 6) {
            int16_t count = a.khead[e + 5];
            if (count < 0)
                return SEQ_READ_ERROR;
            N += count;
        }
    }
    if (N > a.points_cap)
        return SEQ_NO_ROOM;
    int64_t P = a.data_cap >= 2 ? radix2048_join(a.data[0], a.data[1]) : -1;
    if (P < 2 || P > a.data_cap || 2 * N + 2 > P)
        return SEQ_READ_ERROR;
    if (N > 0 && (!a.types || !a.x || !a.y))
        return SEQ_BAD_ARGUMENT;
    h[7] = static_cast<float>(N);

    int64_t i = 0;
#if defined(__SSE2__)
    if (c != Coder::Ro && c != Coder::Param) {
        for (; i + 4 <= N; i += 4)
            decoded_points4<c == Coder::Be>(a.data + 2 + 2 * i, off_x, off_y, s, a.types + i,
                                            a.x + i, a.y + i);
    }
#endif
    for (; i < N; ++i) {
        int32_t X = a.data[2 + 2 * i], Y = a.data[3 + 2 * i];
        int16_t kind;
        if (c == Coder::Ro && X == 0) {
            a.types[i] = -1;
            a.x[i] = 0;
            a.y[i] = static_cast<float>(Y);
            continue;
        }
        if (c == Coder::Param && X <= 0 && Y < 0) {
            // A value point: x = X / Y, y left as it was.
            a.types[i] = 14;
            a.x[i] = static_cast<float>(X) / static_cast<float>(Y);
            continue;
        }
        if (X < 0)
            kind = Y < 0 ? 13 : 12;
        else
            kind = Y < 0 ? 15 : 14;
        if (c == Coder::Param && kind == 14)
            kind = 13;
        int32_t ax = X < 0 ? -X : X, ay = Y < 0 ? -Y : Y;
        float xv = c == Coder::Be ? (static_cast<float>(ax) - 1.0f - off_x) * s
                                  : (static_cast<float>(ax) - 1.0f) * s;
        a.types[i] = kind;
        a.x[i] = xv;
        a.y[i] = (static_cast<float>(ay) - 1.0f + off_y) * s;
    }
    if (c != Coder::Ro && c != Coder::Sb)
        h[16] = 1;
    return 0;
}

int decode(Coder c, Args& a)
{
    switch (c) {
    case Coder::Be:
        return decode_as<Coder::Be>(a);
    case Coder::Conic:
        return decode_as<Coder::Conic>(a);
    case Coder::Param:
        return decode_as<Coder::Param>(a);
    case Coder::Vx:
        return decode_as<Coder::Vx>(a);
    case Coder::Ro:
        return decode_as<Coder::Ro>(a);
    case Coder::Sb:
        return decode_as<Coder::Sb>(a);
    case Coder::None:
        break;
    }
    return decode_as<Coder::None>(a);
}

void run_coder(Coder c, SeqCommand cmd, float denominator, int16_t* data,
               const int32_t* data_cap, float* head, int16_t* khead, const int32_t* khead_cap,
               int16_t* types, float* x, float* y, const int32_t* points_cap, int32_t* status)
{
    if (!status)
        return;
    if (!data_cap || !khead_cap || !points_cap) {
        *status = SEQ_BAD_ARGUMENT;
        return;
    }
    Args a{data, *data_cap, head, khead, *khead_cap, types, x, y, *points_cap, denominator};
    if (encodes(c, cmd)) {
        if (c == Coder::Param && !(denominator >= 1 && denominator <= 32767)) {
            *status = SEQ_BAD_ARGUMENT;
            return;
        }
        *status = encode(c, a);
    } else {
        *status = decode(c, a);
    }
}

void run_coder(Coder c, const char* command, int32_t command_len, float denominator,
               int16_t* data, const int32_t* data_cap, float* head, int16_t* khead,
               const int32_t* khead_cap, int16_t* types, float* x, float* y,
               const int32_t* points_cap, int32_t* status)
{
    run_coder(c, seqfile_detail::parse_command(command, command_len), denominator, data,
              data_cap, head, khead, khead_cap, types, x, y, points_cap, status);
}

// The common frame of the entry points: encode into a copy of the header,
// do the record operation, decode a record that was read.
struct EntryCoder {
    Coder coder;
    float denominator;
    std::initializer_list<SeqCommand> no_precode;
    std::initializer_list<SeqCommand> no_decode;
};

void entry(const EntryCoder& ec, const char* command, int32_t command_len, const int32_t* unit,
           int32_t* number, char* kind, int16_t* image, const int32_t* size, float* head,
           int16_t* khead, const int32_t* khead_cap, int16_t* data, const int32_t* data_cap,
           int16_t* types, float* x, float* y, const int32_t* points_cap, int32_t* status)
{
    if (!status)
        return;
    *status = 0;
    if (!unit || !number || !kind || !image || !size || !head || !khead || !khead_cap || !data ||
        !data_cap || !points_cap) {
        *status = SEQ_BAD_ARGUMENT;
        return;
    }
    const SeqCommand cmd = seqfile_detail::parse_command(command, command_len);
    // A read changes the header only where it reads a record, which then goes to the
    // caller whole: it works on the caller's header. The other commands work on a copy.
    const bool reads =
        cmd == SeqCommand::Read || cmd == SeqCommand::Next || cmd == SeqCommand::Prev;
    float copy[kSeqHeadEntries];
    float* work = head;
    if (!reads) {
        std::memcpy(copy, head, sizeof copy);
        work = copy;
    }
    if (!is_among(cmd, ec.no_precode) && encodes(ec.coder, cmd)) {
        run_coder(ec.coder, cmd, ec.denominator, data, data_cap, work, khead, khead_cap, types,
                  x, y, points_cap, status);
        if (*status)
            return;
    }
    bool did_read = false;
    seqfile_detail::seq_char_io(cmd, *unit, number, kind, image, *size, work, khead, *khead_cap,
                                data, *data_cap, status, &did_read);
    if (did_read && work != head)
        std::memcpy(head, work, sizeof copy);
    else if (*status == 0 && cmd == SeqCommand::App)
        head[3] = static_cast<float>(*number);
    if (*status || !did_read || ec.coder == Coder::None || is_among(cmd, ec.no_decode))
        return;
    Args a{data, *data_cap, head, khead, *khead_cap, types, x, y, *points_cap, ec.denominator};
    *status = decode(ec.coder, a);
}

} // namespace

void rws_be_coder(const char* command, int16_t* data, const int32_t* data_cap, float* head,
                  int16_t* khead, const int32_t* khead_cap, int16_t* types, float* x, float* y,
                  const int32_t* points_cap, int32_t* status, int32_t command_len)
{
    run_coder(Coder::Be, command, command_len, 0, data, data_cap, head, khead, khead_cap, types,
              x, y, points_cap, status);
}

void rws_be_conic_coder(const char* command, int16_t* data, const int32_t* data_cap,
                        float* head, int16_t* khead, const int32_t* khead_cap, int16_t* types,
                        float* x, float* y, const int32_t* points_cap, int32_t* status,
                        int32_t command_len)
{
    run_coder(Coder::Conic, command, command_len, 0, data, data_cap, head, khead, khead_cap,
              types, x, y, points_cap, status);
}

void rws_be_param_coder(const char* command, const float* denominator, int16_t* data,
                        const int32_t* data_cap, float* head, int16_t* khead,
                        const int32_t* khead_cap, int16_t* types, float* x, float* y,
                        const int32_t* points_cap, int32_t* status, int32_t command_len)
{
    run_coder(Coder::Param, command, command_len, denominator ? *denominator : 0, data, data_cap,
              head, khead, khead_cap, types, x, y, points_cap, status);
}

void rws_vx_coder(const char* command, int16_t* data, const int32_t* data_cap, float* head,
                  int16_t* khead, const int32_t* khead_cap, int16_t* types, float* x, float* y,
                  const int32_t* points_cap, int32_t* status, int32_t command_len)
{
    run_coder(Coder::Vx, command, command_len, 0, data, data_cap, head, khead, khead_cap, types,
              x, y, points_cap, status);
}

void rws_ro_coder(const char* command, int16_t* data, const int32_t* data_cap, float* head,
                  int16_t* khead, const int32_t* khead_cap, int16_t* types, float* x, float* y,
                  const int32_t* points_cap, int32_t* status, int32_t command_len)
{
    run_coder(Coder::Ro, command, command_len, 0, data, data_cap, head, khead, khead_cap, types,
              x, y, points_cap, status);
}

void rws_sb_coder(const char* command, int16_t* data, const int32_t* data_cap, float* head,
                  int16_t* khead, const int32_t* khead_cap, int16_t* types, float* x, float* y,
                  const int32_t* points_cap, int32_t* status, int32_t command_len)
{
    run_coder(Coder::Sb, command, command_len, 0, data, data_cap, head, khead, khead_cap, types,
              x, y, points_cap, status);
}

void rws_be_qq_record_io(const char* command, const int32_t* unit, int32_t* number, char* kind,
                         const char* tag, const void* spare, int16_t* image, const int32_t* size,
                         float* head, int16_t* khead, const int32_t* khead_cap, int16_t* data,
                         const int32_t* data_cap, int16_t* types, float* x, float* y,
                         const int32_t* points_cap, int32_t* status, int32_t command_len,
                         int32_t kind_len, int32_t tag_len)
{
    EntryCoder ec{Coder::Be, 0,
                  {SeqCommand::Read, SeqCommand::Next, SeqCommand::Del, SeqCommand::Prev},
                  {SeqCommand::Write, SeqCommand::New, SeqCommand::Del}};
    entry(ec, command, command_len, unit, number, kind, image, size, head, khead, khead_cap, data,
          data_cap, types, x, y, points_cap, status);
}

void rwbvdx(const char* command, const int32_t* unit, int32_t* number, char* kind,
            const char* subformat, int16_t* image, const int32_t* size, float* head,
            int16_t* khead, const int32_t* khead_cap, int16_t* data, const int32_t* data_cap,
            int16_t* types, float* x, float* y, const int32_t* points_cap, int32_t* status,
            int32_t command_len, int32_t kind_len, int32_t subformat_len)
{
    Coder c = Coder::None;
    if (is_one_of(subformat, subformat_len, {"VX", "vx"}))
        c = Coder::Vx;
    else if (is_one_of(subformat, subformat_len, {"RO", "ro"}))
        c = Coder::Ro;
    else if (is_one_of(subformat, subformat_len, {"SB", "sb"}))
        c = Coder::Sb;
    EntryCoder ec{c, 0, {SeqCommand::Read, SeqCommand::Next, SeqCommand::Del, SeqCommand::Prev},
                  {SeqCommand::Write, SeqCommand::New, SeqCommand::Del, SeqCommand::App}};
    entry(ec, command, command_len, unit, number, kind, image, size, head, khead, khead_cap, data,
          data_cap, types, x, y, points_cap, status);
}

void rws_be_param_record_io(const char* command, const int32_t* unit, int32_t* number,
                            char* kind, const char* subformat, const float* denominator,
                            int16_t* image, const int32_t* size, float* head, int16_t* khead,
                            const int32_t* khead_cap, int16_t* data, const int32_t* data_cap,
                            int16_t* types, float* x, float* y, const int32_t* points_cap,
                            int32_t* status, int32_t command_len, int32_t kind_len,
                            int32_t subformat_len)
{
    Coder c = is_one_of(subformat, subformat_len, {"cn", "CN"}) ? Coder::Conic : Coder::Param;
    EntryCoder ec{c, denominator ? *denominator : 0, {SeqCommand::Read, SeqCommand::Next},
                  {SeqCommand::Write, SeqCommand::New}};
    entry(ec, command, command_len, unit, number, kind, image, size, head, khead, khead_cap, data,
          data_cap, types, x, y, points_cap, status);
}

void rws_sc_char_io(char* command, const int32_t* unit, int32_t* number, char* kind,
                    int16_t* image, const int32_t* size, float* head, int16_t* khead,
                    const int32_t* khead_cap, int16_t* data, const int32_t* data_cap,
                    int16_t* runs, const int32_t* runs_cap, int32_t* lines, int32_t* status,
                    int32_t command_len, int32_t kind_len)
{
    if (!status)
        return;
    *status = 0;
    if (!command || !unit || !number || !kind || !image || !size || !head || !khead ||
        !khead_cap || !data || !data_cap || !runs || !runs_cap || !lines || *khead_cap < 2) {
        *status = SEQ_BAD_ARGUMENT;
        return;
    }
    const int32_t lines_cap = kScanLineTableCap;
    float work[kSeqHeadEntries];
    std::memcpy(work, head, sizeof work);
    // Only the commands that pack are coded before the record operation.
    if (is_one_of(command, command_len,
                  {"WRITE", "write", "NEW", "new", "WWRF", "wwrf", "APP", "app"})) {
        rws_sc_codec(command, command_len, data, data_cap, work, khead, runs, runs_cap, lines,
                     &lines_cap, status);
        if (*status)
            return;
        if (is_one_of(command, command_len, {"WWRF", "wwrf"}))
            fstr_copy(command, "write", command_len, 5);
    }
    bool did_read = false;
    seqfile_detail::seq_char_io(command, command_len, *unit, number, kind, image, *size, work,
                                khead, *khead_cap, data, *data_cap, status, &did_read);
    if (did_read)
        std::memcpy(head, work, sizeof work);
    else if (*status == 0 && seqfile_detail::parse_command(command, command_len) ==
                                 seqfile_detail::SeqCommand::App)
        head[3] = static_cast<float>(*number);
    if (*status || !did_read ||
        is_one_of(command, command_len, {"WRITE", "NEW", "DEL", "write", "new", "del", "APP", "app"}))
        return;
    rws_sc_codec("read", 4, data, data_cap, head, khead, runs, runs_cap, lines, &lines_cap, status);
}
