#include "outline/geometry/section_tangent_smoothing.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "outline/geometry/angle_tangent_conic.h"
#include "outline/geometry/groups_of_four.h"
#include "outline/geometry/line_primitives.h"

namespace {

// What direction_between finds for each chord of a section against the
// tangents of its end points as they came, for both walks: chord p (from
// point p to p + 1, at element p - 1) with b the cross product of the chord
// and the tangent at p, c that with the tangent at p + 1. The backward walk
// reads chord and tangents negated, which leaves the cross products and dot
// products as they are (a zero's sign aside, which no test and no result of
// direction_between shows), with b and c swapped.
//
// Where the test is not 0, b and c have opposite signs (both are at least
// 0.0015 in magnitude and their product is not positive), so the backward
// walk's test is the forward one negated; and its share in the dead band,
// 0.7 (|c| - |b|), is the forward one negated but for a zero's sign, which
// the band's magnitude test does not see. Both walks' tests come from the
// forward ones.
struct ChordTests {
    // The magnitudes of b and c: what direction_between gives for them
    // where the test is not 0, and the walks read them only there (a step
    // turns a tangent only between two chords whose tests are not 0).
    std::vector<float> b, c;
    // The forward walk's test, and its share in the dead band of
    // tangent_rotation_correction: 0.7 (|b| - |c|), where the test is not 0.
    std::vector<int> test_f;
    std::vector<float> turn_f;
    // Whether the step of each walk across the chord changes nothing when
    // the walk comes to it as the tests find it (see Walk::quiet), for the
    // forward walk from the chord before (never where it ends on a corner
    // whose tangent comes from aux, see quiet_steps), for the backward walk
    // from the one after (non-zero where quiet). Each has kRoom elements of
    // room past the section's chords, quiet_b as many before them too, so
    // that the walks' scans read four steps at a time to the walk's end
    // (what they find past it is dropped).
    static constexpr int kRoom = 4;
    std::vector<int> quiet_f, quiet_b;
    // Element i of the backward walk's quiet steps.
    int* back_quiet() { return quiet_b.data() + kRoom; }
    const int* back_quiet() const { return quiet_b.data() + kRoom; }
    // Whether every step of the forward (backward) walk is quiet.
    bool all_quiet_f = false, all_quiet_b = false;
};

// Whether a step of a walk changes nothing, from the tests of its chord (t1,
// e1) and of the chord before it in the walk (t0, e0): the test before is 0,
// or this one is not 0 and either has the other sign or both turn alike
// within the dead band of tangent_rotation_correction.
inline bool quiet_step(int t0, int t1, float e0, float e1)
{
    return t0 == 0 || (t1 != 0 && (t1 != t0 || std::fabs(e0 + e1) < kTurnDeadBand));
}

// quiet_step for the steps of both walks across chords from..to (elements,
// from >= 1): the forward step across chord i comes from chord i - 1 and is
// not quiet where point i + 2 is a corner (label 13 at corners[i]: the
// forward walk makes every step that ends on one); the backward step across
// chord i - 1 comes from chord i. The backward tests are the forward ones
// negated (see ChordTests), which leaves equality, zeros and the dead band's
// magnitude test as they are. With last_free the forward step across chord
// to is judged as any other though it ends on a corner (the corner's tangent
// in aux is the one that came, see Walk::is_corner). Returns 1 where every
// forward step is quiet, plus 2 where every backward step is.
int quiet_steps(int from, int to, const int* test, const float* turn, int* quiet_f, int* quiet_b,
                const int16_t* corners, bool last_free)
{
    int i = from;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    const __m128 band = _mm_set1_ps(kTurnDeadBand);
    const __m128i corner = _mm_set1_epi16(13);
    __m128i all_f = _mm_set1_epi32(-1), all_b = all_f;
    // The lane of chord to in the last four, where its step is judged as any
    // other.
    const __m128i free_lane = last_free ? _mm_set_epi32(-1, 0, 0, 0) : zero;
    auto four = [&](int k) {
        const __m128i t0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(test + k - 1));
        const __m128i t1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(test + k));
        const __m128 e = _mm_add_ps(_mm_loadu_ps(turn + k - 1), _mm_loadu_ps(turn + k));
        const __m128i within = _mm_castps_si128(_mm_cmplt_ps(_mm_and_ps(e, magnitude), band));
        const __m128i other = _mm_andnot_si128(_mm_cmpeq_epi32(t1, t0), _mm_set1_epi32(-1));
        const __m128i turning = _mm_or_si128(other, within);
        const __m128i z0 = _mm_cmpeq_epi32(t0, zero), z1 = _mm_cmpeq_epi32(t1, zero);
        const __m128i c16 = _mm_cmpeq_epi16(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(corners + k)), corner);
        __m128i at_corner = _mm_unpacklo_epi16(c16, c16);
        if (k == to - 3)
            at_corner = _mm_andnot_si128(free_lane, at_corner);
        const __m128i qf =
            _mm_andnot_si128(at_corner, _mm_or_si128(z0, _mm_andnot_si128(z1, turning)));
        const __m128i qb = _mm_or_si128(z1, _mm_andnot_si128(z0, turning));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(quiet_f + k), qf);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(quiet_b + k - 1), qb);
        all_f = _mm_and_si128(all_f, qf);
        all_b = _mm_and_si128(all_b, qb);
    };
    if (to - from >= 3) {
        // The steps left over are made again with the three before them (the
        // tests they read stay as they are), in the same loop.
        for (;; i += 4) {
            if (i > to - 3)
                i = to - 3;
            four(i);
            if (i == to - 3)
                break;
        }
        return (_mm_movemask_ps(_mm_castsi128_ps(all_f)) == 15 ? 1 : 0) |
               (_mm_movemask_ps(_mm_castsi128_ps(all_b)) == 15 ? 2 : 0);
    }
#endif
    int all = 3;
    for (; i <= to; ++i) {
        quiet_f[i] = quiet_step(test[i - 1], test[i], turn[i - 1], turn[i]) &&
                             (corners[i] != 13 || (last_free && i == to))
                         ? -1
                         : 0;
        quiet_b[i - 1] = quiet_step(test[i], test[i - 1], turn[i], turn[i - 1]) ? -1 : 0;
        all &= (quiet_f[i] != 0 ? 1 : 0) | (quiet_b[i - 1] != 0 ? 2 : 0);
    }
    return all;
}

// Four chords at a time where the vector unit allows: every lane does the
// scalar operations in their order (products, differences and sums rounded
// as the scalar ones) and chooses as the scalar branches do. The tangents
// first..last as they came are copied to copy_x, copy_y on the way.
// last_free: the forward step onto the last point is judged as any other
// (see quiet_steps).
void chord_tests(int first, int last, const int16_t* labels, const float* tx, const float* ty,
                 const float* chord_x, const float* chord_y, const float* chord_len,
                 ChordTests& t, float* copy_x, float* copy_y, bool last_free)
{
    const auto n = static_cast<std::size_t>(last);
    if (t.b.size() < n) {
        for (std::vector<float>* v : {&t.b, &t.c, &t.turn_f})
            v->resize(n);
        t.test_f.resize(n);
        t.quiet_f.resize(n + ChordTests::kRoom);
        t.quiet_b.resize(n + 2 * ChordTests::kRoom);
    }
    float* tb = t.b.data();
    float* tc = t.c.data();
    int* test_f = t.test_f.data();
    float* turn_f = t.turn_f.data();
    int i = first - 1;  // element of the chord
#if defined(__SSE2__)
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    const __m128 cross_min = _mm_set1_ps(0.0015f), dot_min = _mm_set1_ps(0.1f);
    const __m128i unit = _mm_set1_epi32(1);
    const __m128 share = _mm_set1_ps(0.7f);
    auto four = [&](int i) {
        const __m128 some = _mm_cmpgt_ps(_mm_loadu_ps(chord_len + i), zero);
        const __m128 ax =
            _mm_or_ps(_mm_and_ps(some, _mm_loadu_ps(chord_x + i)), _mm_andnot_ps(some, one));
        const __m128 ay = _mm_and_ps(some, _mm_loadu_ps(chord_y + i));
        const __m128 bx = _mm_loadu_ps(tx + i), by = _mm_loadu_ps(ty + i);
        _mm_storeu_ps(copy_x + i, bx);
        _mm_storeu_ps(copy_y + i, by);
        const __m128 qx = _mm_loadu_ps(tx + i + 1), qy = _mm_loadu_ps(ty + i + 1);
        const __m128 b = _mm_sub_ps(_mm_mul_ps(ax, by), _mm_mul_ps(bx, ay));
        const __m128 c = _mm_sub_ps(_mm_mul_ps(ax, qy), _mm_mul_ps(qx, ay));
        const __m128 same = _mm_cmpgt_ps(_mm_mul_ps(b, c), zero);
        const __m128 ab = _mm_and_ps(b, magnitude), ac = _mm_and_ps(c, magnitude);
        const __m128 crossing =
            _mm_and_ps(_mm_cmpge_ps(ab, cross_min), _mm_cmpge_ps(ac, cross_min));
        const __m128 db = _mm_add_ps(_mm_mul_ps(ax, bx), _mm_mul_ps(ay, by));
        const __m128 dc = _mm_add_ps(_mm_mul_ps(ax, qx), _mm_mul_ps(ay, qy));
        const __m128 ahead = _mm_and_ps(_mm_cmpge_ps(db, dot_min), _mm_cmpge_ps(dc, dot_min));
        const __m128 ok = _mm_andnot_ps(same, _mm_and_ps(crossing, ahead));
        _mm_storeu_ps(tb + i, ab);
        _mm_storeu_ps(tc + i, ac);
        // 1, or -1 where the forward walk's first cross product is positive;
        // 0 unless ok.
        const __m128i ok_i = _mm_castps_si128(ok);
        const __m128i sense_f = _mm_or_si128(unit, _mm_castps_si128(_mm_cmpgt_ps(b, zero)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(test_f + i), _mm_and_si128(sense_f, ok_i));
        _mm_storeu_ps(turn_f + i, _mm_mul_ps(share, _mm_sub_ps(ab, ac)));
    };
    // Where the section has four chords: the chords left over are made with
    // the three before them (made again as they were) in the same loop.
    if (last - first >= 4) {
        for (int k = i;; k += 4) {
            if (k > last - 5)
                k = last - 5;
            four(k);
            if (k == last - 5)
                break;
        }
        i = last - 1;
    }
#endif
    for (; i <= last - 2; ++i) {
        const bool some = chord_len[i] > 0;
        const float ax = some ? chord_x[i] : 1.0f, ay = some ? chord_y[i] : 0.0f;
        const float b = ax * ty[i] - tx[i] * ay;
        const float c = ax * ty[i + 1] - tx[i + 1] * ay;
        const bool same = b * c > 0;
        const bool crossing = std::fabs(b) >= 0.0015f && std::fabs(c) >= 0.0015f;
        const float db = ax * tx[i] + ay * ty[i];
        const float dc = ax * tx[i + 1] + ay * ty[i + 1];
        const bool ok = !same && crossing && db >= 0.1f && dc >= 0.1f;
        tb[i] = std::fabs(b);
        copy_x[i] = tx[i];
        copy_y[i] = ty[i];
        tc[i] = std::fabs(c);
        test_f[i] = ok ? (b > 0 ? -1 : 1) : 0;
        turn_f[i] = 0.7f * (std::fabs(b) - std::fabs(c));
    }
    const int all =
        quiet_steps(first, last - 2, test_f, turn_f, t.quiet_f.data(), t.back_quiet(), labels + 1,
                    last_free);
    t.all_quiet_f = (all & 1) != 0;
    t.all_quiet_b = (all & 2) != 0;
}

// One walk over a section; Forward gives its direction, Stored whether it
// reads the section's chords from chord_x, chord_y and chord_len.
template <bool Forward, bool Stored>
struct Walk {
    int first, last;
    const int16_t* labels;
    const float* x;
    const float* y;
    const float* aux;
    const float* in_x;  // tangents read
    const float* in_y;
    float* out_x;       // tangents written
    float* out_y;
    // Unit chords and lengths of the section as chord_vectors leaves them
    // (chord from point p to p + 1 at element p - 1).
    const float* chord_x;
    const float* chord_y;
    const float* chord_len;
    // Whether a corner at the last point holds in aux the tangent that came
    // for it (to the bit): the forward walk then reads there what any other
    // point gives, and its last step needs no test of its own.
    bool last_as_came = false;

    static constexpr float kSign = Forward ? 1.0f : -1.0f;

    // Point number of step k of the walk.
    int pos(int k) const { return Forward ? first + k : last - k; }

    // Tangent of point p in the walk's orientation. In the forward walk a
    // corner takes the tangent arriving at it, kept in its two aux slots.
    void tangent(int p, float* vx, float* vy) const
    {
        if (Forward && labels[p - 1] == 13 && p - 2 >= first) {
            *vx = aux[p - 3];
            *vy = aux[p - 2];
        } else {
            *vx = kSign * in_x[p - 1];
            *vy = kSign * in_y[p - 1];
        }
    }
    void write(int p, float vx, float vy) const
    {
        out_x[p - 1] = kSign * vx;
        out_y[p - 1] = kSign * vy;
    }
    // Unit chord from point a to point b in the walk's orientation. A zero
    // chord counts as direction (1, 0) of the outline, whichever way the walk
    // runs, so that both walks agree on it.
    //
    // Read from the stored forward chords, the backward chord is the forward
    // one negated (a walk's steps join neighbouring points); a zero component
    // is made again from its coordinates so that the sign of the zero is the
    // one the division gives.
    void chord(int a, int b, float* cx, float* cy) const
    {
        if (Stored) {
            const int i = (Forward ? a : b) - 1;
            const float l = chord_len[i];
            if (!(l > 0)) {
                *cx = kSign;
                *cy = 0;
            } else if (Forward) {
                *cx = chord_x[i];
                *cy = chord_y[i];
            } else {
                *cx = chord_x[i] != 0 ? -chord_x[i] : (x[b - 1] - x[a - 1]) / l;
                *cy = chord_y[i] != 0 ? -chord_y[i] : (y[b - 1] - y[a - 1]) / l;
            }
            return;
        }
        float dx = x[b - 1] - x[a - 1];
        float dy = y[b - 1] - y[a - 1];
        float l = std::sqrt(dx * dx + dy * dy);
        if (l > 0) {
            *cx = dx / l;
            *cy = dy / l;
        } else {
            *cx = kSign;
            *cy = 0;
        }
    }

    // direction_between(chord, t(p), t(q)) for the step from p to q of the
    // walk, taken from the tests made before the walks: the tangent at p as
    // it came, the one at q as tangent() reads it unless q is a corner whose
    // tangent comes from aux.
    void tested(const ChordTests& t, int p, int q, float* cb, float* cc, int* test) const
    {
        const int i = (Forward ? p : q) - 1;
        // The walk's test and cross products as chord_tests stored them (the
        // products as direction_between gives them where the test is not 0,
        // the only steps that read them).
        *cb = Forward ? t.b[i] : t.c[i];
        *cc = Forward ? t.c[i] : t.b[i];
        *test = Forward ? t.test_f[i] : -t.test_f[i];
    }

    // Whether step k of the walk (from pos(k - 1) to pos(k)) changes nothing
    // when the walk comes to it with the tests made before (see quiet_step).
    // A step ending on a corner whose tangent comes from aux is made (the
    // forward walk's tests count it as not quiet), unless that tangent is
    // the one the corner came with (last_as_came).
    bool quiet(const ChordTests& t, int k) const
    {
        // The element of the step's chord.
        return Forward ? t.quiet_f[first + k - 2] != 0 : t.back_quiet()[last - k - 1] != 0;
    }

    // The first step from k to m that is not quiet, or a step past m where
    // there is none; four steps at a time where the vector unit allows,
    // reading up to three steps past m in the room of the quiet steps.
    int first_made(const ChordTests& t, int k, int m) const
    {
        int j = k;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        for (; j <= m; j += 4) {
            // The steps' elements: rising from first + j - 2 forwards,
            // falling from last - j - 1 backwards. A lane past m stands for
            // a step after every step to m, so the steps to m come first
            // (from the lowest lane forwards, the highest backwards).
            const int* q = Forward ? t.quiet_f.data() + (first + j - 2)
                                   : t.back_quiet() + (last - j - 4);
            const int stopped = _mm_movemask_ps(_mm_castsi128_ps(
                _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q)), zero)));
            if (stopped != 0) {
                const int lane = Forward ? __builtin_ctz(static_cast<unsigned>(stopped))
                                         : 3 - (31 - __builtin_clz(static_cast<unsigned>(stopped)));
                return j + lane;
            }
        }
#endif
        while (j <= m && quiet(t, j))
            ++j;
        return j;
    }

    // run() with the direction tests of the chords made before (see
    // ChordTests): a step takes its chord's test from there while the
    // tangents it tests are those that came, and makes it again where the
    // step before gave its point the chord, or where it starts from a corner
    // whose tangent comes from aux or ends on one. While the walk stands as
    // the tests made before find it, the steps that change nothing are
    // passed over (each would write a tangent as it came).
    void run_tested(const ChordTests& t) const
    {
        int m = last - first;
        if (m < 1)
            return;
        // A corner whose tangent from aux is the one that came counts as
        // any other point.
        auto is_corner = [&](int p) {
            return Forward && labels[p - 1] == 13 && p - 2 >= first && !(p == last && last_as_came);
        };
        float cur_x, cur_y, next_x, next_y;
        float cb0, cc0;
        int test_prev;
        tangent(pos(1), &cur_x, &cur_y);
        if (m == 1) {
            write(pos(1), cur_x, cur_y);
            return;
        }
        if (Forward ? t.all_quiet_f : t.all_quiet_b) {
            // No step changes anything: the walk ends with the last point's
            // tangent as tangent() reads it (the backward walk's is the one
            // that came).
            if (Forward) {
                tangent(pos(m), &cur_x, &cur_y);
                write(pos(m), cur_x, cur_y);
            }
            return;
        }
        // The first step's end is no corner (a corner of the forward walk
        // lies two points beyond its start).
        tested(t, pos(0), pos(1), &cb0, &cc0, &test_prev);
        bool came = true;    // cur is the tangent of its point as it came
        bool as_tested = true;  // and cb0, cc0, test_prev are the tests made before
        for (int k = 2; k <= m; ++k) {
            if (as_tested) {
                const int j = first_made(t, k, m);
                if (j > m) {
                    tangent(pos(m), &cur_x, &cur_y);
                    break;
                }
                if (j > k) {
                    k = j;
                    tangent(pos(k - 1), &cur_x, &cur_y);
                    tested(t, pos(k - 2), pos(k - 1), &cb0, &cc0, &test_prev);
                }
            }
            const int p = pos(k - 1), q = pos(k);
            float cb1, cc1;
            int test;
            const bool corner = is_corner(q);
            tangent(q, &next_x, &next_y);
            as_tested = came && !corner;
            if (as_tested) {
                tested(t, p, q, &cb1, &cc1, &test);
            } else {
                float cx, cy, db, dc;
                chord(p, q, &cx, &cy);
                direction_between(cx, cy, cur_x, cur_y, next_x, next_y, &cb1, &cc1, &db, &dc,
                                  &test);
            }
            came = !corner;
            if (test_prev != 0 && test == 0) {
                // The chord no longer lies between the tangents: it becomes
                // the tangent of both its end points.
                float cx, cy;
                chord(p, q, &cx, &cy);
                cur_x = next_x = cx;
                cur_y = next_y = cy;
                write(p, cur_x, cur_y);
                write(q, next_x, next_y);
                came = as_tested = false;
            } else if (test_prev != 0 && test == test_prev) {
                int rotated = 0;
                tangent_rotation_correction(test, cb0, cc0, cb1, cc1, &cur_x, &cur_y, &rotated);
                if (rotated) {
                    float cx, cy, db, dc;
                    chord(p, q, &cx, &cy);
                    direction_between(cx, cy, cur_x, cur_y, next_x, next_y, &cb1, &cc1, &db, &dc,
                                      &test);
                    as_tested = false;
                }
                write(p, cur_x, cur_y);
            }
            cur_x = next_x;
            cur_y = next_y;
            test_prev = test;
            cb0 = cb1;
            cc0 = cc1;
        }
        write(pos(m), cur_x, cur_y);
    }

    void run() const
    {
        int m = last - first;
        if (m < 1)
            return;
        float prev_x, prev_y, cur_x, cur_y;
        tangent(pos(0), &prev_x, &prev_y);
        tangent(pos(1), &cur_x, &cur_y);
        float cx, cy, cb0, cc0, db, dc;
        int test_prev;
        chord(pos(0), pos(1), &cx, &cy);
        direction_between(cx, cy, prev_x, prev_y, cur_x, cur_y, &cb0, &cc0, &db, &dc, &test_prev);
        for (int k = 2; k <= m; ++k) {
            int p = pos(k - 1), q = pos(k);
            float next_x, next_y, cb1, cc1;
            int test;
            tangent(q, &next_x, &next_y);
            chord(p, q, &cx, &cy);
            direction_between(cx, cy, cur_x, cur_y, next_x, next_y, &cb1, &cc1, &db, &dc, &test);
            if (test_prev != 0 && test == 0) {
                // The chord no longer lies between the tangents: it becomes
                // the tangent of both its end points.
                cur_x = next_x = cx;
                cur_y = next_y = cy;
                write(p, cur_x, cur_y);
                write(q, next_x, next_y);
            } else if (test_prev != 0 && test == test_prev) {
                int rotated = 0;
                tangent_rotation_correction(test, cb0, cc0, cb1, cc1, &cur_x, &cur_y, &rotated);
                if (rotated)
                    direction_between(cx, cy, cur_x, cur_y, next_x, next_y, &cb1, &cc1, &db, &dc,
                                      &test);
                write(p, cur_x, cur_y);
            }
            prev_x = cur_x;
            prev_y = cur_y;
            cur_x = next_x;
            cur_y = next_y;
            test_prev = test;
            cb0 = cb1;
            cc0 = cc1;
        }
        write(pos(m), cur_x, cur_y);
        (void)prev_x;
        (void)prev_y;
    }
};

}  // namespace

namespace {

// Every tangent of elements a..b (0-based) becomes the normalised sum of
// both walks' tangents ((0, 1) when that sum is zero). Four at a time where
// the vector unit allows: every lane does the scalar operations in their
// order, and its square root and divisions are rounded as the scalar ones.
void normalise_sums(int a, int b, const float* fx, const float* fy, float* tx, float* ty)
{
    int i = a;
#if defined(__SSE2__)
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
    auto four = [&](int k, __m128& qx, __m128& qy) {
        const __m128 sx = _mm_add_ps(_mm_loadu_ps(fx + k), _mm_loadu_ps(tx + k));
        const __m128 sy = _mm_add_ps(_mm_loadu_ps(fy + k), _mm_loadu_ps(ty + k));
        const __m128 l = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(sx, sx), _mm_mul_ps(sy, sy)));
        const __m128 ok = _mm_cmpgt_ps(l, zero);
        qx = _mm_and_ps(ok, _mm_div_ps(sx, l));
        qy = _mm_or_ps(_mm_and_ps(ok, _mm_div_ps(sy, l)), _mm_andnot_ps(ok, one));
    };
    if (b - a >= 3) {
        store_in_groups_of_four(a, b, tx, ty, four);
        return;
    }
#endif
    for (; i <= b; ++i) {
        float sx = fx[i] + tx[i];
        float sy = fy[i] + ty[i];
        float l = std::sqrt(sx * sx + sy * sy);
        if (l > 0) {
            tx[i] = sx / l;
            ty[i] = sy / l;
        } else {
            tx[i] = 0;
            ty[i] = 1;
        }
    }
}

void smooth(int first, int last, const int16_t* labels, const float* x, const float* y, float* tx,
            float* ty, float* aux, float* work_x, float* work_y, const float* chord_x,
            const float* chord_y, const float* chord_len)
{
    if (last - first < 1)
        return;
    // Forward over the copies, then backward over the tangents themselves
    // (the backward walk reads tangents negated and in reverse order).
    if (chord_x) {
        static thread_local ChordTests tests;
        // A corner at the last point whose tangent in aux is the one that
        // came (as section_tangents leaves it): the forward walk reads the
        // same bits there as from the copies.
        bool last_as_came = false;
        if (labels[last - 1] == 13 && last - 2 >= first) {
            std::uint32_t a[2], t[2];
            std::memcpy(&a[0], &aux[last - 3], sizeof a[0]);
            std::memcpy(&a[1], &aux[last - 2], sizeof a[1]);
            std::memcpy(&t[0], &tx[last - 1], sizeof t[0]);
            std::memcpy(&t[1], &ty[last - 1], sizeof t[1]);
            last_as_came = a[0] == t[0] && a[1] == t[1];
        }
        if (last - first > 1)
            chord_tests(first, last, labels, tx, ty, chord_x, chord_y, chord_len, tests, work_x,
                        work_y, last_as_came);
        else {
            work_x[first - 1] = tx[first - 1];
            work_y[first - 1] = ty[first - 1];
        }
        work_x[last - 1] = tx[last - 1];
        work_y[last - 1] = ty[last - 1];
        Walk<true, true>{first, last, labels, x, y, aux, work_x, work_y, work_x, work_y,
                         chord_x, chord_y, chord_len, last_as_came}.run_tested(tests);
        Walk<false, true>{first, last, labels, x, y, aux, tx, ty, tx, ty,
                          chord_x, chord_y, chord_len}.run_tested(tests);
    } else {
        const auto count = static_cast<std::size_t>(last - first + 1);
        std::memmove(work_x + first - 1, tx + first - 1, count * sizeof(float));
        std::memmove(work_y + first - 1, ty + first - 1, count * sizeof(float));
        Walk<true, false>{first, last, labels, x, y, aux, work_x, work_y, work_x, work_y,
                          nullptr, nullptr, nullptr}.run();
        Walk<false, false>{first, last, labels, x, y, aux, tx, ty, tx, ty,
                           nullptr, nullptr, nullptr}.run();
    }
    normalise_sums(first - 1, last - 1, work_x, work_y, tx, ty);
    if (labels[last - 1] != 14 && last - 2 >= first) {
        aux[last - 3] = tx[last - 1];
        aux[last - 2] = ty[last - 1];
    }
}

}  // namespace

void smooth_section_tangents(int first, int last, const int16_t* labels, const float* x,
                             const float* y, float* tx, float* ty, float* aux, float* work_x,
                             float* work_y, const float* unused)
{
    (void)unused;
    smooth(first, last, labels, x, y, tx, ty, aux, work_x, work_y, nullptr, nullptr, nullptr);
}

void smooth_section_tangents_on_chords(int first, int last, const int16_t* labels,
                                       const float* x, const float* y, float* tx, float* ty,
                                       float* aux, float* work_x, float* work_y,
                                       const float* chord_x, const float* chord_y,
                                       const float* chord_len)
{
    smooth(first, last, labels, x, y, tx, ty, aux, work_x, work_y, chord_x, chord_y, chord_len);
}

void tangent_extremum_point(const int16_t* labels, const float* x, const float* y,
                            const float* tx, const float* ty, const float* tx2, const float* ty2,
                            const float* unused, int i, float* ex, float* ey, int* kind)
{
    (void)labels;
    (void)unused;
    const int a = i - 1, b = i;  // array elements of points i and i + 1
    int k = 0;
    if (tx[a] * tx[b] < 0.0f)
        k += 1;
    if (ty[a] * ty[b] < 0.0f)
        k += 2;
    *kind = k;
    if (k == 0)
        return;
    float hx, hy, r1, m1x, m1y, r2, m2x, m2y;
    int status = 0;
    tangent_intersection(x[a], y[a], tx[a], ty[a], x[b], y[b], tx[b], ty[b], &hx, &hy, &r1, &m1x,
                         &m1y, &r2, &m2x, &m2y, &status);
    if (status != 0) {
        *kind = 0;
        return;
    }
    if (k == 1) {
        if (tx[a] * tx2[a] <= 0.0f) {
            float s = ty[a] < 0.0f ? -1.0f : 1.0f;
            *ex = m1x + s * r1;
            *ey = m1y;
        } else {
            float s = ty2[a] < 0.0f ? -1.0f : 1.0f;
            *ex = m2x + s * r2;
            *ey = m2y;
        }
    } else {
        if (ty[a] * ty2[a] <= 0.0f) {
            float s = tx[a] < 0.0f ? -1.0f : 1.0f;
            *ex = m1x;
            *ey = m1y - s * r1;
        } else {
            float s = tx2[a] < 0.0f ? -1.0f : 1.0f;
            *ex = m2x;
            *ey = m2y - s * r2;
        }
    }
}
