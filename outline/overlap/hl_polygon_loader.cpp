// Loading a digitised outline into the working contour set: lines stay
// lines, curve runs become biarcs (two circular arcs per piece, meeting where
// their tangent is parallel to the chord).
#include "outline/overlap/hl_contour_set_internal.h"
#include "outline/overlap/overlap_engine.h"

#include "outline/geometry/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tov {

namespace {

// Appends working points to the set; overflow records what ran out.
struct Appender {
    HlContourSet &s;
    int status = 0;
    int overflow = 0; // 2 points, 3 contours

    bool store_xy(float px, float py, int kind, int label, float cx, float cy, float r) {
        if (s.point_count >= HlContourSet::kMaxPoints) {
            status = 1;
            overflow = 2;
            return false;
        }
        const int p = s.point_count++;
        s.x[p] = px;
        s.y[p] = py;
        s.kind[p] = kind;
        s.label[p] = label;
        s.cx[p] = cx;
        s.cy[p] = cy;
        s.r[p] = r;
        return true;
    }

    // The two points of a biarc: its start (label l, the first arc's centre
    // and radius) and the junction of its arcs (label 0, the second arc's).
    bool store_arc(float px, float py, int l, float c1x, float c1y, float r1, float jx, float jy,
                   float c2x, float c2y, float r2) {
        return store_xy(px, py, 1, l, c1x, c1y, r1) && store_xy(jx, jy, 1, 0, c2x, c2y, r2);
    }
};

// The chords of a run's pieces as the tangent solve left them (the chord
// from point v at element v - 1, with its length), or none: then each chord
// is worked out from the points.
struct Chords {
    const float *ux = nullptr, *uy = nullptr, *len = nullptr;
};

// What piece_flag gives for the pieces of a run, in rows side by side
// (element k: the k-th piece), so that the vector unit takes four pieces at
// a time: each piece's chord length and direction, the sines and cosines of
// its tangents against the chord and its flag; and 0.7 times the difference
// of its sines (sa - sb), the term tangent_rotation_correction takes from
// each of two pieces. A piece of flag 0 is stored as a line and its sines,
// cosines and turn term are read by nothing: they may be other than
// piece_flag's. Each row holds four elements past the run's.
struct PieceRows {
    float *L, *ux, *uy, *sa, *sb, *ca, *cb, *turn;
    int *flag;
};

// The storage of the rows of a run and of the marks of its straight pieces
// (see straight_pieces), kept from run to run by its owner: it only grows,
// and the rows' elements are written before they are read.
struct RunRows {
    std::vector<float> values;
    std::vector<int> flags;
    std::vector<unsigned char> straight;
    PieceRows rows{};

    // Rows for a run of np pieces.
    const PieceRows &rows_for(int np) {
        const auto need = static_cast<std::size_t>(np) + 4;
        if (flags.size() < need) grow(need);
        return rows;
    }

    void grow(std::size_t need) {
        flags.resize(need);
        values.resize(8 * need);
        float *v = values.data();
        rows = {v,         v + need,     v + 2 * need, v + 3 * need, v + 4 * need,
                v + 5 * need, v + 6 * need, v + 7 * need, flags.data()};
    }
};

// The unit chord of the piece v -> v+1 (1-based) and its length, as
// unit_vector gives them: a chord shorter than a tenth of a unit has length
// 0 and direction (1, 0).
inline void piece_chord(const float *x, const float *y, const Chords &chords, int v, float &L,
                        float &cux, float &cuy) {
    if (!chords.len) {
        unit_vector(x[v - 1], y[v - 1], x[v], y[v], &L, &cux, &cuy);
        return;
    }
    const float l = chords.len[v - 1];
    if (l < 0.1f) {
        L = 0.f;
        cux = 1.f;
        cuy = 0.f;
    } else {
        L = l;
        cux = chords.ux[v - 1];
        cuy = chords.uy[v - 1];
    }
}

// Orientation flag and the sines/cosines of the tangents against the chord
// of the piece v -> v+1 (1-based).
inline int piece_flag(const float *x, const float *y, const Chords &chords, const float *tx,
                      const float *ty, int v, float &L, float &cux, float &cuy, float &sa,
                      float &sb, float &ca, float &cb) {
    piece_chord(x, y, chords, v, L, cux, cuy);
    int result = 0;
    sa = sb = 0.f;
    ca = cb = 0.f;
    direction_between(cux, cuy, tx[v - 1], ty[v - 1], tx[v], ty[v], &sa, &sb, &ca, &cb, &result);
    return result;
}

// The pieces of the run first..last (1-based) that are stored straight,
// whichever way the contour runs: a piece whose end tangents lie on one side
// of its chord, then, round by round, a piece whose tangents do so once each
// straight neighbour's chord stands for the tangent they share. Only the
// next piece lends its chord when the run is walked forwards, so a piece
// after a straight one would otherwise keep an arc that the same contour
// run the other way reads straight (a run that turns back at both ends reads
// its first piece straight and its last as a tight loop). For a run of at
// most 64 chords they are given in straight_bits (bit k: piece first + k),
// for a longer one in straight (straight[k]: piece first + k); false when no
// piece is straight (straight_bits is then 0, straight not to be read).
// Element k of rows receives what piece_flag gives for piece first + k
// with the tangents as they came (for a piece of flag 0, the sines and
// cosines as PieceRows allows).
bool straight_pieces(int first, int last, const float *x, const float *y, const Chords &chords,
                     const float *tx, const float *ty, std::vector<unsigned char> &straight,
                     const PieceRows &rows, std::uint64_t &straight_bits) {
    const int np = last - first;
    // A run of at most 64 chords finds its straight chords in a mask (bit
    // k: the k-th chord, from point first + k, is stored straight), a longer
    // run in straight itself.
    const bool in_mask = np <= 64;
    // The marks only grow (the first np elements are read): a shorter run
    // after a longer one leaves them, and a longer one sets only its new
    // elements before writing them all.
    const auto unp = static_cast<std::size_t>(np);
    if (!in_mask) {
        if (straight.size() < unp) straight.resize(unp);
        std::fill_n(straight.begin(), unp, static_cast<unsigned char>(0));
    }
    bool any = false;
    std::uint64_t mask = 0;
    straight_bits = 0;
    float L, cux, cuy, sa, sb, ca, cb;
    int k0 = 0;
#if defined(__SSE2__)
    // With the chords the tangent solve left, four pieces at a time: every
    // lane makes piece_chord's and direction_between's products, sums and
    // comparisons in their order and chooses as they do. The last group
    // reads up to three chords and tangents past the run's (the tangent work
    // arrays hold four elements more than the input's points) and stores
    // those lanes past the run's pieces in the rows, where nothing reads them.
    if (chords.len) {
        const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.f), tenth = _mm_set1_ps(0.1f);
        const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
        const __m128 cross_min = _mm_set1_ps(0.0015f);
        const __m128 seven_tenths = _mm_set1_ps(0.7f);
        for (; k0 < np; k0 += 4) {
            const int e = first + k0 - 1; // element of the first piece's start
            const __m128 len = _mm_loadu_ps(chords.len + e);
            // A chord under a tenth: length 0, direction (1, 0).
            const __m128 shorter = _mm_cmplt_ps(len, tenth);
            const __m128 vL = _mm_andnot_ps(shorter, len);
            const __m128 ax = _mm_or_ps(_mm_and_ps(shorter, one),
                                        _mm_andnot_ps(shorter, _mm_loadu_ps(chords.ux + e)));
            const __m128 ay = _mm_andnot_ps(shorter, _mm_loadu_ps(chords.uy + e));
            const __m128 bx = _mm_loadu_ps(tx + e), by = _mm_loadu_ps(ty + e);
            const __m128 cx = _mm_loadu_ps(tx + e + 1), cy = _mm_loadu_ps(ty + e + 1);
            const __m128 b = _mm_sub_ps(_mm_mul_ps(ax, by), _mm_mul_ps(bx, ay));
            const __m128 c = _mm_sub_ps(_mm_mul_ps(ax, cy), _mm_mul_ps(cx, ay));
            const __m128 same = _mm_cmpgt_ps(_mm_mul_ps(b, c), zero);
            const __m128 ab = _mm_and_ps(b, magnitude), ac = _mm_and_ps(c, magnitude);
            // A piece that does not turn (flag 0) is stored as a line
            // whatever its sines and cosines, and no test reads them: every
            // lane takes the magnitudes and dot products, which are
            // piece_flag's where the piece turns.
            const __m128 vsa = ab, vsb = ac;
            const __m128 db = _mm_add_ps(_mm_mul_ps(ax, bx), _mm_mul_ps(ay, by));
            const __m128 dc = _mm_add_ps(_mm_mul_ps(ax, cx), _mm_mul_ps(ay, cy));
            const __m128 vca = db, vcb = dc;
            const __m128 turns = _mm_andnot_ps(
                same, _mm_and_ps(_mm_and_ps(_mm_cmpge_ps(ab, cross_min), _mm_cmpge_ps(ac, cross_min)),
                                 _mm_and_ps(_mm_cmpge_ps(db, tenth), _mm_cmpge_ps(dc, tenth))));
            // 1, or -1 where the first cross product is positive; 0 unless it turns.
            const __m128i sense = _mm_add_epi32(
                _mm_set1_epi32(1), _mm_slli_epi32(_mm_castps_si128(_mm_cmpgt_ps(b, zero)), 1));
            __m128 vflag = _mm_castsi128_ps(_mm_and_si128(sense, _mm_castps_si128(turns)));
            _mm_storeu_ps(rows.L + k0, vL);
            _mm_storeu_ps(rows.ux + k0, ax);
            _mm_storeu_ps(rows.uy + k0, ay);
            _mm_storeu_ps(rows.sa + k0, vsa);
            _mm_storeu_ps(rows.sb + k0, vsb);
            _mm_storeu_ps(rows.ca + k0, vca);
            _mm_storeu_ps(rows.cb + k0, vcb);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(rows.flag + k0), _mm_castps_si128(vflag));
            _mm_storeu_ps(rows.turn + k0, _mm_mul_ps(seven_tenths, _mm_sub_ps(vsa, vsb)));
            int straight_lanes = _mm_movemask_ps(_mm_castsi128_ps(
                _mm_cmpeq_epi32(_mm_castps_si128(vflag), _mm_setzero_si128())));
            if (straight_lanes == 0) continue;
            if (in_mask) {
                // The lanes past the run are dropped after the loop.
                mask |= static_cast<std::uint64_t>(straight_lanes) << k0;
                continue;
            }
            if (np - k0 < 4) straight_lanes &= (1 << (np - k0)) - 1; // those of the run
            if (straight_lanes == 0) continue;
            any = true;
            for (int m = 0; m < 4; ++m)
                if (straight_lanes & (1 << m)) straight[static_cast<std::size_t>(k0 + m)] = 1;
        }
        if (in_mask) {
            mask &= np == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << np) - 1;
            any = mask != 0;
        }
    }
#endif
    for (int k = k0; k < np; ++k) {
        const int flag = piece_flag(x, y, chords, tx, ty, first + k, rows.L[k], rows.ux[k],
                                    rows.uy[k], rows.sa[k], rows.sb[k], rows.ca[k], rows.cb[k]);
        rows.flag[k] = flag;
        rows.turn[k] = 0.7f * (rows.sa[k] - rows.sb[k]);
        if (flag == 0) {
            any = true;
            if (in_mask)
                mask |= std::uint64_t{1} << k;
            else
                straight[static_cast<std::size_t>(k)] = 1;
        }
    }
    if (!any) return false;
    auto chord = [&](int k, float &ux, float &uy) {
        float len;
        piece_chord(x, y, chords, first + k, len, ux, uy);
    };
    // Whether the curved k-th chord reads straight with the chords of its
    // straight neighbours (before, after) for the tangents it shares with
    // them.
    auto reads_straight = [&](int k, bool before, bool after) {
        const int v = first + k; // 1-based start point of the chord
        float t[4] = {tx[v - 1], ty[v - 1], tx[v], ty[v]};
        if (before) chord(k - 1, t[0], t[1]);
        if (after) chord(k + 1, t[2], t[3]);
        piece_chord(x, y, chords, v, L, cux, cuy);
        int flag = 0;
        direction_between(cux, cuy, t[0], t[1], t[2], t[3], &sa, &sb, &ca, &cb, &flag);
        return flag == 0;
    };
    // Every curved piece is tested against the straight pieces of the round
    // before, so that the order of the tests does not matter.
    if (in_mask) {
        // A chord's test reads only which of its neighbours are straight,
        // so a round tests again only the curved neighbours of the chords
        // the round before made straight (the first round those of every
        // straight chord): any other curved chord would find what it found
        // before, that it stays curved.
        const std::uint64_t all = np == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << np) - 1;
        std::uint64_t fresh = mask;
        for (;;) {
            std::uint64_t found = 0;
            for (std::uint64_t test = ((fresh << 1) | (fresh >> 1)) & all & ~mask; test != 0;
                 test &= test - 1) {
                const int k = __builtin_ctzll(test);
                const bool before = k > 0 && ((mask >> (k - 1)) & 1) != 0;
                const bool after = k + 1 < np && ((mask >> (k + 1)) & 1) != 0;
                if (reads_straight(k, before, after)) found |= std::uint64_t{1} << k;
            }
            if (found == 0) break;
            mask |= found;
            fresh = found;
        }
        straight_bits = mask;
        return true;
    }
    auto is_straight = [&](int k) {
        return k >= 0 && k < np && straight[static_cast<std::size_t>(k)] != 0;
    };
    thread_local std::vector<int> found;
    for (;;) {
        found.clear();
        for (int k = 0; k < np; ++k) {
            if (is_straight(k)) continue;
            const bool before = is_straight(k - 1), after = is_straight(k + 1);
            if (!before && !after) continue;
            if (reads_straight(k, before, after)) found.push_back(k);
        }
        if (found.empty()) break;
        for (const int k : found) straight[static_cast<std::size_t>(k)] = 1;
    }
    return true;
}

// Appends to a set known to have room for every point a run can append:
// store_xy as Appender's, without the count check, through the arrays'
// storage read once.
struct RoomyAppender {
    static constexpr int status = 0;
    float *x, *y, *cx, *cy, *r;
    int *kind, *label;
    int p;

    explicit RoomyAppender(HlContourSet &s)
        : x(s.x.data()), y(s.y.data()), cx(s.cx.data()), cy(s.cy.data()), r(s.r.data()),
          kind(s.kind.data()), label(s.label.data()), p(s.point_count) {}

    bool store_xy(float px, float py, int k, int l, float pcx, float pcy, float pr) {
        const int q = p++;
        x[q] = px;
        y[q] = py;
        kind[q] = k;
        label[q] = l;
        cx[q] = pcx;
        cy[q] = pcy;
        r[q] = pr;
        return true;
    }

    // Appender's store_arc: both points stored at once, the count read and
    // written once.
    bool store_arc(float px, float py, int l, float c1x, float c1y, float r1, float jx, float jy,
                   float c2x, float c2y, float r2) {
        const int q = p;
        p = q + 2;
        x[q] = px;
        x[q + 1] = jx;
        y[q] = py;
        y[q + 1] = jy;
        kind[q] = 1;
        kind[q + 1] = 1;
        label[q] = l;
        label[q + 1] = 0;
        cx[q] = c1x;
        cx[q + 1] = c2x;
        cy[q] = c1y;
        cy[q + 1] = c2y;
        r[q] = r1;
        r[q + 1] = r2;
        return true;
    }
};

// Which pieces of a run are stored straight, by number from the run's first
// piece: a mask for a run of at most 64 pieces (see straight_pieces), marks
// for a longer one, neither where no piece is (an empty mask then, asked of
// pieces past its 64 too).
struct StraightMarks {
    const unsigned char *marks = nullptr;
    std::uint64_t bits = 0;
    bool operator[](int k) const {
        return marks ? marks[k] != 0 : k < 64 && ((bits >> k) & 1) != 0;
    }
};

// Settles the piece v (1-based) of the run first..last as it is stored: its
// row elements (k = v - first) take its flag and values as they stand then
// (flag 0 for a piece stored as a line), and the tangent it shares with the
// next piece is turned where the two call for it. A piece's flag as the
// first pass found it serves while both its tangents stand as they came:
// its end tangent is turned only while the piece itself is settled, its
// start tangent only by the piece before it (start_turned, carried from
// piece to piece). The next piece is read as the first pass left it.
inline void settle_piece(int v, int last, int first, const float *x, const float *y,
                         const Chords &chords, float *tx, float *ty, const PieceRows &rows,
                         const StraightMarks &marks, bool &start_turned) {
    const int k = v - first;
    int &flag = rows.flag[k];
    auto again = [&] {
        flag = piece_flag(x, y, chords, tx, ty, v, rows.L[k], rows.ux[k], rows.uy[k], rows.sa[k],
                          rows.sb[k], rows.ca[k], rows.cb[k]);
    };
    if (marks[k]) {
        // A straight piece (a curved piece before it took its chord for the
        // tangent they share).
        start_turned = false;
        flag = 0;
        return;
    }
    if (start_turned) again();
    start_turned = false;
    if (flag == 0 || v + 1 >= last) return;
    int next = rows.flag[k + 1];
    if (marks[k + 1]) next = 0; // it is stored straight, whatever its tangents say
    if (next == flag) {
        // Both pieces turn the same way: the shared tangent is turned so
        // that their turns become more equal.
        int rotated = 0;
        tangent_rotation_correction(flag, rows.sa[k], rows.sb[k], rows.sa[k + 1], rows.sb[k + 1],
                                    &tx[v], &ty[v], &rotated);
        if (rotated) {
            again();
            start_turned = true;
        }
    } else if (next == 0) {
        // The next piece is straight: the shared tangent follows its chord,
        // and this piece is tested again.
        tx[v] = rows.ux[k + 1];
        ty[v] = rows.uy[k + 1];
        again();
        start_turned = true;
    }
}

// Stores the settled piece v (1-based) of the run from first from its
// start point: a biarc where its flag and values give two arcs of a radius
// from 10 to 100000 units about its start tangent, else a line.
template <class Sink>
inline bool store_piece(Sink &ap, const PieceRows &rows, int v, int first, const int16_t *labels,
                        const float *x, const float *y, const float *tx, const float *ty) {
    const int k = v - first;
    const int label = labels[v - 1];
    const float xv = x[v - 1], yv = y[v - 1];
    const int flag = rows.flag[k];
    const float ca = rows.ca[k];
    if (flag != 0 && 1.f - ca > 0.f) {
        const float rr = (1.f - rows.cb[k]) / (1.f - ca);
        const float den = rows.sb[k] + rr * rows.sa[k];
        float L2 = den > 0.f ? rows.L[k] / den : 0.f;
        float L1 = L2 * rr;
        if (L1 >= 10.f && L1 <= 100000.f && L2 >= 10.f && L2 <= 100000.f) {
            if (flag < 0) {
                L1 = -L1;
                L2 = -L2;
            }
            const float ux = rows.ux[k], uy = rows.uy[k];
            const float c1x = xv - L1 * ty[v - 1], c1y = yv + L1 * tx[v - 1];
            const float jx = c1x + L1 * uy, jy = c1y - L1 * ux;
            const float c2x = jx - L2 * uy, c2y = jy + L2 * ux;
            return ap.store_arc(xv, yv, label, c1x, c1y, L1, jx, jy, c2x, c2y, L2);
        }
    }
    return ap.store_xy(xv, yv, 0, label, 0.f, 0.f, 0.f);
}

#if defined(__SSE2__)
// Stores four pieces from element e one by one, as store_four_arcs made
// them in its lanes: a biarc where bit m of arcs is set, else a line.
__attribute__((noinline)) void store_lanes(RoomyAppender &ap, int arcs, int e,
                                           const int16_t *labels, const float *x, const float *y,
                                           const __m128 (&made)[8]) {
    float a[8][4];
    for (int i = 0; i < 8; ++i) _mm_storeu_ps(a[i], made[i]);
    for (int m = 0; m < 4; ++m) {
        const int v = e + m;
        if ((arcs >> m) & 1)
            ap.store_arc(x[v], y[v], labels[v], a[0][m], a[1][m], a[6][m], a[2][m], a[3][m],
                         a[4][m], a[5][m], a[7][m]);
        else
            ap.store_xy(x[v], y[v], 0, labels[v], 0.f, 0.f, 0.f);
    }
}
#endif

// Stores the settled pieces k .. k + 3 of the run from first (1-based) as
// store_piece does, four at a time: every lane makes store_piece's
// products, sums, quotients and comparisons in their order. Where all four
// are biarcs they are stored side by side, else one by one from their
// lanes. false (nothing stored) where the vector unit is not there.
inline bool store_four_arcs(RoomyAppender &ap, const PieceRows &rows, int k, int first,
                            const int16_t *labels, const float *x, const float *y,
                            const float *tx, const float *ty) {
#if defined(__SSE2__)
    const __m128 vL = _mm_loadu_ps(rows.L + k), vux = _mm_loadu_ps(rows.ux + k);
    const __m128 vuy = _mm_loadu_ps(rows.uy + k), vsa = _mm_loadu_ps(rows.sa + k);
    const __m128 vsb = _mm_loadu_ps(rows.sb + k), vca = _mm_loadu_ps(rows.ca + k);
    const __m128 vcb = _mm_loadu_ps(rows.cb + k);
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.f);
    const __m128 least = _mm_set1_ps(10.f), most = _mm_set1_ps(100000.f);
    const __m128i flag = _mm_loadu_si128(reinterpret_cast<const __m128i *>(rows.flag + k));
    const __m128 omca = _mm_sub_ps(one, vca);
    const __m128 turns = _mm_andnot_ps(
        _mm_castsi128_ps(_mm_cmpeq_epi32(flag, _mm_setzero_si128())), _mm_cmpgt_ps(omca, zero));
    const __m128 rr = _mm_div_ps(_mm_sub_ps(one, vcb), omca);
    const __m128 den = _mm_add_ps(vsb, _mm_mul_ps(rr, vsa));
    __m128 L2 = _mm_and_ps(_mm_cmpgt_ps(den, zero), _mm_div_ps(vL, den));
    __m128 L1 = _mm_mul_ps(L2, rr);
    const __m128 ok = _mm_and_ps(
        _mm_and_ps(turns, _mm_and_ps(_mm_cmpge_ps(L1, least), _mm_cmple_ps(L1, most))),
        _mm_and_ps(_mm_cmpge_ps(L2, least), _mm_cmple_ps(L2, most)));
    const int arcs = _mm_movemask_ps(ok);
    // A flag below 0 turns the radii's signs.
    const __m128 sign = _mm_and_ps(_mm_castsi128_ps(_mm_cmplt_epi32(flag, _mm_setzero_si128())),
                                   _mm_set1_ps(-0.f));
    L1 = _mm_xor_ps(L1, sign);
    L2 = _mm_xor_ps(L2, sign);
    const int e = first + k - 1; // element of the first piece's start point
    const __m128 xv = _mm_loadu_ps(x + e), yv = _mm_loadu_ps(y + e);
    const __m128 t0x = _mm_loadu_ps(tx + e), t0y = _mm_loadu_ps(ty + e);
    const __m128 c1x = _mm_sub_ps(xv, _mm_mul_ps(L1, t0y));
    const __m128 c1y = _mm_add_ps(yv, _mm_mul_ps(L1, t0x));
    const __m128 jx = _mm_add_ps(c1x, _mm_mul_ps(L1, vuy));
    const __m128 jy = _mm_sub_ps(c1y, _mm_mul_ps(L1, vux));
    const __m128 c2x = _mm_sub_ps(jx, _mm_mul_ps(L2, vuy));
    const __m128 c2y = _mm_add_ps(jy, _mm_mul_ps(L2, vux));
    if (__builtin_expect(arcs != 0xf, 0)) {
        const __m128 made[8] = {c1x, c1y, jx, jy, c2x, c2y, L1, L2};
        store_lanes(ap, arcs, e, labels, x, y, made);
        return true;
    }
    // Each piece gives its start point and the junction of its arcs.
    const int q = ap.p;
    ap.p = q + 8;
    auto pairs = [q](float *out, __m128 a, __m128 b) {
        _mm_storeu_ps(out + q, _mm_unpacklo_ps(a, b));
        _mm_storeu_ps(out + q + 4, _mm_unpackhi_ps(a, b));
    };
    pairs(ap.x, xv, jx);
    pairs(ap.y, yv, jy);
    pairs(ap.cx, c1x, c2x);
    pairs(ap.cy, c1y, c2y);
    pairs(ap.r, L1, L2);
    const __m128i kind = _mm_set1_epi32(1);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(ap.kind + q), kind);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(ap.kind + q + 4), kind);
    // The labels widened with their signs, each followed by the junction's 0.
    const __m128i l16 = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(labels + e));
    const __m128i l32 = _mm_srai_epi32(_mm_unpacklo_epi16(l16, l16), 16);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(ap.label + q),
                     _mm_unpacklo_epi32(l32, _mm_setzero_si128()));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(ap.label + q + 4),
                     _mm_unpackhi_epi32(l32, _mm_setzero_si128()));
    return true;
#else
    return false;
#endif
}

// The pieces of a run of np pieces (at most 64) that settle_piece changes
// when it reaches them as the first pass left them (bit k: the k-th piece),
// from their rows and the mask of the pieces stored straight: a straight
// piece whose flag is not 0 yet, and a curved piece whose next piece is
// stored straight or turns the same way with a turn term past the dead band
// in which tangent_rotation_correction turns nothing (the same sum and test).
// Every other piece stays as it is unless the piece before it turned their
// shared tangent. The rows hold four elements past the run's (of any value):
// the pieces are tested four at a time, the lanes past the run dropped.
std::uint64_t pieces_to_settle(const PieceRows &rows, int np, std::uint64_t straight) {
    std::uint64_t turns = 0, flat = 0; // bit k: k and k + 1 turn alike past the band; flag 0
#if defined(__SSE2__)
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    const __m128 band = _mm_set1_ps(kTurnDeadBand);
    for (int k = 0; k < np; k += 4) {
        const __m128i f0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(rows.flag + k));
        const __m128i f1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(rows.flag + k + 1));
        const __m128 sum = _mm_add_ps(_mm_loadu_ps(rows.turn + k), _mm_loadu_ps(rows.turn + k + 1));
        const __m128 quiet = _mm_cmplt_ps(_mm_and_ps(sum, magnitude), band);
        const int alike = _mm_movemask_ps(
            _mm_andnot_ps(quiet, _mm_castsi128_ps(_mm_cmpeq_epi32(f0, f1))));
        const int zero = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(f0, _mm_setzero_si128())));
        turns |= static_cast<std::uint64_t>(alike) << k;
        flat |= static_cast<std::uint64_t>(zero) << k;
    }
    const std::uint64_t run = np == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << np) - 1;
    turns &= run >> 1; // the last piece has no next one
    flat &= run;
#else
    for (int k = 0; k < np; ++k) {
        if (rows.flag[k] == 0) flat |= std::uint64_t{1} << k;
        if (k + 1 < np && rows.flag[k] == rows.flag[k + 1] &&
            !(std::fabs(rows.turn[k] + rows.turn[k + 1]) < kTurnDeadBand))
            turns |= std::uint64_t{1} << k;
    }
#endif
    return (straight & ~flat) | (~straight & ((straight >> 1) | turns));
}

template <class Sink>
void curve_to_arcs_into(Sink &ap, int first, int last, const int16_t *labels, const float *x,
                        const float *y, float *tx, float *ty, const Chords &chords,
                        RunRows &store) {
    if (last == first + 1) {
        ap.store_xy(x[first - 1], y[first - 1], 0, labels[first - 1], 0.f, 0.f, 0.f);
        return;
    }
    std::vector<unsigned char> &straight = store.straight;
    const int np = last - first;
    const PieceRows &rows = store.rows_for(np);
    std::uint64_t straight_bits = 0;
    const bool some_straight =
        straight_pieces(first, last, x, y, chords, tx, ty, straight, rows, straight_bits);
    // The straight pieces.
    StraightMarks marks;
    if (some_straight && np > 64)
        marks.marks = straight.data();
    else
        marks.bits = straight_bits;
    bool start_turned = false;
    if constexpr (std::is_same<Sink, RoomyAppender>::value) {
        // With room for the whole run, every piece is settled first (a
        // piece's arcs read only its own settled values and its start
        // tangent, which no later piece turns), then stored, four at a time
        // where the vector unit allows (see store_four_arcs). A run of at
        // most 64 pieces settles only the pieces that settling changes, each
        // with the pieces after it whose start tangent it turns.
        if (np <= 64) {
            for (std::uint64_t todo = pieces_to_settle(rows, np, straight_bits); todo != 0;) {
                int m = __builtin_ctzll(todo);
                do {
                    settle_piece(first + m, last, first, x, y, chords, tx, ty, rows, marks,
                                 start_turned);
                    ++m;
                } while (start_turned && m < np);
                start_turned = false;
                todo = m >= 64 ? 0 : todo & ~((std::uint64_t{1} << m) - 1);
            }
        } else {
            for (int v = first; v < last; ++v)
                settle_piece(v, last, first, x, y, chords, tx, ty, rows, marks, start_turned);
        }
        int k = 0;
        for (; k + 4 <= np; k += 4) {
            if (store_four_arcs(ap, rows, k, first, labels, x, y, tx, ty)) continue;
            for (int m = k; m < k + 4; ++m)
                store_piece(ap, rows, first + m, first, labels, x, y, tx, ty);
        }
        for (; k < np; ++k) store_piece(ap, rows, first + k, first, labels, x, y, tx, ty);
    } else {
        // Each piece stored as soon as it is settled: the tangents stand as
        // the last stored piece left them where the set runs out of room.
        for (int v = first; v < last && ap.status == 0; ++v) {
            settle_piece(v, last, first, x, y, chords, tx, ty, rows, marks, start_turned);
            if (!store_piece(ap, rows, v, first, labels, x, y, tx, ty)) return;
        }
    }
}

// The pieces of the curve run first..last (1-based) appended as arcs or
// lines: two points at most for each piece. store keeps the run's rows.
void curve_to_arcs(Appender &ap, int first, int last, const int16_t *labels, const float *x,
                   const float *y, float *tx, float *ty, const Chords &chords,
                   RunRows &store) {
    if (last <= first) return;
    HlContourSet &s = ap.s;
    if (ap.status == 0 && HlContourSet::kMaxPoints - s.point_count >= 2 * (last - first)) {
        RoomyAppender roomy(s);
        curve_to_arcs_into(roomy, first, last, labels, x, y, tx, ty, chords, store);
        s.point_count = roomy.p;
        return;
    }
    curve_to_arcs_into(ap, first, last, labels, x, y, tx, ty, chords, store);
}

enum class Tangents { Sections, Runs };

// The tangent work arrays of a load and the rows of its runs, kept by the
// thread between loads so that their storage is not allocated again each
// time.
struct TangentWork {
    std::vector<float> tx, ty, w, ux, uy, len;
    RunRows rows;
};

// One for the load of a whole input, one for the load of a single contour
// without its doubled points, which runs inside it.
enum class WorkUse { Input = 0, Contour = 1 };

TangentWork &tangent_work(WorkUse use) {
    thread_local TangentWork work[2];
    return work[static_cast<int>(use)];
}

// The first element from `from` on that starts a contour, or n.
int next_contour_start(const int16_t *labels, int from, int n) {
    return hl_next_contour_start(labels, from, n);
}

// The first element from `from` on (array elements) whose label is not 14,
// or to: the end of a run of curve points. Eight labels at a time where the
// vector unit allows.
int end_of_curve_points(const int16_t *labels, int from, int to) {
    int k = from;
#if defined(__SSE2__)
    const __m128i curve = _mm_set1_epi16(14);
    for (; k + 8 <= to; k += 8) {
        const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i *>(labels + k));
        const int other = ~_mm_movemask_epi8(_mm_cmpeq_epi16(l, curve)) & 0xffff;
        if (other != 0) return k + __builtin_ctz(static_cast<unsigned>(other)) / 2;
    }
#endif
    while (k < to && labels[k] == 14) ++k;
    return k;
}

// The first element from `from` on (array elements) whose label is 14, a
// curve point, or to.
int first_curve_point(const int16_t *labels, int from, int to) {
    return hl_first_with_label(labels, from, to, 14);
}

// A hash of the points from..to-1 (array elements) that picks the set a
// cache looks in: the count and at most four points spread over the range,
// to the bit. The caches compare what they find in full, so that points the
// hash passes over only make two loads share a set.
std::uint64_t sampled_hash(const int16_t *labels, const float *x, const float *y, int from,
                           int to) {
    const int m = to - from;
    std::uint64_t h = 0x243F6A8885A308D3ull ^ static_cast<std::uint64_t>(m);
    auto take = [&](int k) {
        // Hashed by their bits (the caches compare them so).
        std::uint32_t a, b;
        std::memcpy(&a, &x[k], sizeof a);
        std::memcpy(&b, &y[k], sizeof b);
        const std::uint64_t v = (static_cast<std::uint64_t>(a) << 32 | b) ^
                                static_cast<std::uint64_t>(static_cast<std::uint16_t>(labels[k]));
        h = ((h << 5 | h >> 59) ^ v) * 0x9E3779B97F4A7C15ull;
    };
    if (m > 4) {
        // Four points a third of the range apart, the last at most at to - 1.
        const int step = (m - 1) / 3;
        take(from);
        take(from + step);
        take(from + 2 * step);
        take(from + 3 * step);
    } else {
        for (int k = from; k < to; ++k) take(k);
    }
    return h ^ (h >> 29);
}

// The curve runs loaded lately, with what their load appended to the set.
// A contour that differs from every contour loaded before may still share
// curve runs with them (a merged result keeps the runs that no crossing
// cut), and a run's tangents and arcs depend only on its own points and
// labels and on the few the run reads beside them (see RunKey): a run found
// here with the same to the bit is appended as it was loaded before. The
// runs are kept with the contours they were loaded in (see LoadedRun), those
// of contours read as they stand.
//
// What the run reads beside its own points: the point before a tangent
// point it starts on (the contour's last two points when that is the
// contour's start), the point after a tangent point it ends on (the
// contour's second point when it ends the contour), and the label after its
// end.
struct RunKey {
    float bx[3] = {0.f, 0.f, 0.f}, by[3] = {0.f, 0.f, 0.f};
    // 1 the contour's start, 2 its end, the label after << 8; 0 where the
    // load reads none of them (see run_key).
    std::uint32_t flags = 0;
};

// Storage a cache slot keeps from entry to entry: grown, never shrunk, to
// hold what it is given. Growing it neither sets its elements nor keeps
// them (every user writes the elements it reads), and it grows to twice
// what it held at least (to kSlotRoom elements at first, more than most
// contours need), so that a slot seldom grows again.
constexpr std::size_t kSlotRoom = 128;

template <class T> struct SlotRoom {
    std::unique_ptr<T[]> p;
    std::size_t size = 0;
    T *data() { return p.get(); }
    const T *data() const { return p.get(); }
};

// The contours loaded lately, with what their load appended to the set: a
// merge loads the same contours again and again (each part for its
// self-crossing search and again as a slot, each result for its checks and
// again as the next step's first slot), and a contour's arcs depend on its
// own points and labels only. A contour found here with the same labels and
// the same coordinates to the bit is appended as it was loaded before.
// The slot's hash is kept beside the others of its set (LoadCache::hashes).
struct LoadedContour {
    bool filled = false;
    int n = 0, m = 0;                // the contour's points, the points its load appended
    SlotRoom<int16_t> labels;        // n
    // The points as they came (x, then y), then, where the load set some
    // closing point to another place (moved), as the load left them: 4 n.
    SlotRoom<float> xy;
    bool moved = false;
    int16_t closing_label = 0;       // the label the contour's start takes
    // What the load appended to the set, array by array (m points each): x,
    // y, cx, cy, r and kind, label.
    SlotRoom<float> out;
    SlotRoom<int> out_kl;
    // Counts the contours the slot has taken: the curve runs kept with a
    // contour (see LoadedRun) are found only while it holds that contour.
    std::uint64_t generation = 0;
};

// The contours kept, in sets of a few: a contour can only be kept in the set
// its hash picks, so that a look-up compares the hashes of that set alone.
struct LoadCache {
    static constexpr std::size_t kSets = 32, kWays = 4;
    LoadedContour slots[kSets][kWays];
    // The hash of each filled slot, side by side for the look-up (0 for an
    // empty slot; a contour whose hash is 0 is compared in full anyway).
    std::uint64_t hashes[kSets][kWays] = {};
    std::size_t next[kSets] = {}; // the way of each set filled next
    static std::size_t set_of(std::uint64_t h) { return static_cast<std::size_t>(h >> 59); }
};
static_assert(LoadCache::kSets == 32, "set_of takes the hash's top five bits");

LoadCache &load_cache() {
    thread_local LoadCache cache;
    return cache;
}

// A curve run kept with the contour it was loaded in: its points and labels
// and what its load appended are read where the contour's cache slot keeps
// them, while the slot holds that contour (the generation it had then).
// The slot's hash is kept beside the others of its set (RunCache::hashes).
struct LoadedRun {
    bool filled = false;
    RunKey key;
    int n = 0, m = 0;           // the run's points, the points its load appended
    float t0x = 0.f, t0y = 0.f; // the tangent at the run's start as the load left it
    const LoadedContour *contour = nullptr;
    std::uint64_t generation = 0;
    // The run's first point among the contour's, and the first point its
    // load appended among the contour's.
    int in_from = 0, out_from = 0;
};

// Grows v to hold n elements, and at least one so that its storage is never
// null; what it held before is not kept.
template <class T> T *room(SlotRoom<T> &v, std::size_t n) {
    if (v.size < n || !v.p) {
        const std::size_t size = std::max(std::max(n, kSlotRoom), 2 * v.size);
        v.p.reset(new T[size]);
        v.size = size;
    }
    return v.data();
}

// Copies m four-byte words (floats or ints, by their bits) between storage
// that does not overlap. A run or a contour appends a few dozen points at
// most, fewer than a library call's set-up is worth: those are copied
// sixteen bytes at a time in line, the last sixteen overlapping the ones
// before.
inline void copy_words(void *dst, const void *src, std::size_t m) {
#if defined(__SSE2__)
    if (m >= 4 && m <= 32) {
        char *d = static_cast<char *>(dst);
        const char *s = static_cast<const char *>(src);
        for (std::size_t k = 0; k + 4 < m; k += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i *>(d + 4 * k),
                             _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + 4 * k)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d + 4 * (m - 4)),
                         _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + 4 * (m - 4))));
        return;
    }
#endif
    if (m < 4) {
        for (std::size_t k = 0; k < m; ++k)
            std::memcpy(static_cast<char *>(dst) + 4 * k, static_cast<const char *>(src) + 4 * k, 4);
        return;
    }
    std::memcpy(dst, src, m * 4);
}

// Copies m labels between storage that does not overlap: in line for the
// few dozen of a contour, eight or four at a time, the last ones
// overlapping the ones before; by a library call for more.
inline void copy_labels(int16_t *dst, const int16_t *src, std::size_t m) {
#if defined(__SSE2__)
    if (m >= 8 && m <= 64) {
        for (std::size_t k = 0; k + 8 < m; k += 8)
            _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + k),
                             _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + k)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + m - 8),
                         _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + m - 8)));
        return;
    }
    if (m >= 4 && m < 8) {
        const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(src));
        const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(src + m - 4));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(dst), a);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(dst + m - 4), b);
        return;
    }
#endif
    std::memcpy(dst, src, m * sizeof(int16_t));
}

// The m labels widened to words with their signs, as the set holds them:
// eight or four at a time where the vector unit allows, the last ones
// overlapping the ones before.
inline void widen_labels(int *dst, const int16_t *src, std::size_t m) {
#if defined(__SSE2__)
    auto eight = [&](std::size_t k) {
        const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + k));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + k),
                         _mm_srai_epi32(_mm_unpacklo_epi16(l, l), 16));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + k + 4),
                         _mm_srai_epi32(_mm_unpackhi_epi16(l, l), 16));
    };
    auto four = [&](std::size_t k) {
        const __m128i l = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(src + k));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + k),
                         _mm_srai_epi32(_mm_unpacklo_epi16(l, l), 16));
    };
    if (m >= 8) {
        for (std::size_t k = 0; k + 8 < m; k += 8) eight(k);
        eight(m - 8);
        return;
    }
    if (m >= 4) {
        four(0);
        four(m - 4);
        return;
    }
#endif
    for (std::size_t k = 0; k < m; ++k) dst[k] = src[k];
}

// Clears m four-byte words (floats or ints), sixteen bytes at a time in
// line for the few dozen a contour holds, the last sixteen overlapping the
// ones before.
inline void zero_words(void *dst, std::size_t m) {
#if defined(__SSE2__)
    if (m >= 4 && m <= 32) {
        char *d = static_cast<char *>(dst);
        const __m128i zero = _mm_setzero_si128();
        for (std::size_t k = 0; k + 4 < m; k += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i *>(d + 4 * k), zero);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d + 4 * (m - 4)), zero);
        return;
    }
#endif
    std::memset(dst, 0, m * 4);
}

// Keeps the m points a load appended to s from point p on, array by array
// (x, y, cx, cy, r, then kind, label), in out and out_kl.
void keep_appended(const HlContourSet &s, std::size_t p, std::size_t m, SlotRoom<float> &out,
                   SlotRoom<int> &out_kl) {
    float *o = room(out, 5 * m);
    int *kl = room(out_kl, 2 * m);
    copy_words(o, s.x.data() + p, m);
    copy_words(o + m, s.y.data() + p, m);
    copy_words(o + 2 * m, s.cx.data() + p, m);
    copy_words(o + 3 * m, s.cy.data() + p, m);
    copy_words(o + 4 * m, s.r.data() + p, m);
    copy_words(kl, s.kind.data() + p, m);
    copy_words(kl + m, s.label.data() + p, m);
}

// Appends m points kept by keep_appended to s (which has room for them),
// from o and kl on in rows of stride points (the caller counts them in): a
// whole contour, or a run of one.
void put_appended(HlContourSet &s, std::size_t m, const float *o, const int *kl,
                  std::size_t stride) {
    const auto p = static_cast<std::size_t>(s.point_count);
    copy_words(s.x.data() + p, o, m);
    copy_words(s.y.data() + p, o + stride, m);
    copy_words(s.cx.data() + p, o + 2 * stride, m);
    copy_words(s.cy.data() + p, o + 3 * stride, m);
    copy_words(s.r.data() + p, o + 4 * stride, m);
    copy_words(s.kind.data() + p, kl, m);
    copy_words(s.label.data() + p, kl + stride, m);
}

struct RunCache {
    static constexpr std::size_t kSets = 64, kWays = 4;
    LoadedRun slots[kSets][kWays];
    std::uint64_t hashes[kSets][kWays] = {};
    std::size_t next[kSets] = {};
    static std::size_t set_of(std::uint64_t h) { return static_cast<std::size_t>(h >> 58); }
};
static_assert(RunCache::kSets == 64, "set_of takes the hash's top six bits");

RunCache &run_cache() {
    thread_local RunCache cache;
    return cache;
}

// The key of the curve run start..end (1-based) of the contour first..last,
// or false where the run's load reads more than the key holds: a run that
// starts or ends on a curve point whose tangent a caller sets, a closed run
// without corners (the whole contour, which the contour cache keeps), and a
// run closing on its own start away from the contour's start, whose end
// tangent is the contour's first.
bool run_key(int start, int end, int first, int last, const int16_t *labels, const float *x,
             const float *y, RunKey &key) {
    auto L = [&](int i) { return labels[i - 1]; };
    const bool at_last = end >= last;
    const int after = at_last ? 0 : L(end + 1);
    const bool closes = x[end - 1] == x[start - 1] && y[end - 1] == y[start - 1];
    if (L(start) == 14) return false;
    if (L(start) == 12 && L(end) == 14 && closes) return false;
    if (L(end) == 14 && !at_last && after > 12) return false;
    if (L(end) == 13 && (at_last || after <= 12) && closes && start != first) return false;
    // Where the run lies in its contour, and the label after it, are read
    // only at a tangent point it starts or ends on and where it ends on a
    // corner at its own start; elsewhere the run is kept as one, wherever it
    // lies.
    if (L(start) == 15 || L(end) == 15 || (L(end) == 13 && closes))
        key.flags = (start == first ? 1u : 0u) | (at_last ? 2u : 0u) |
                    static_cast<std::uint32_t>(static_cast<std::uint16_t>(after)) << 8;
    if (L(start) == 15) {
        if (start != first) {
            key.bx[0] = x[start - 2];
            key.by[0] = y[start - 2];
        } else {
            key.bx[0] = x[last - 2];
            key.by[0] = y[last - 2];
            key.bx[1] = x[last - 1];
            key.by[1] = y[last - 1];
        }
    }
    if (L(end) == 15 && end - start > 1) {
        const int q = at_last || after <= 12 ? first + 1 : end + 1;
        key.bx[2] = x[q - 1];
        key.by[2] = y[q - 1];
    }
    return true;
}

// The hash picks the set to look in; the points beside the run are compared
// with the rest of the key.
std::uint64_t run_hash(const int16_t *labels, const float *x, const float *y, int start, int end,
                       const RunKey &key) {
    const std::uint64_t h = sampled_hash(labels, x, y, start - 1, end);
    return (h ^ key.flags) * 0x9E3779B97F4A7C15ull;
}

// Whether the slot r, whose hash the caller found to be the run's, is
// filled with the run start..end (1-based) and its key.
bool same_run(const LoadedRun &r, const int16_t *labels, const float *x, const float *y,
              int start, int end, const RunKey &key) {
    const int n = end - start + 1;
    if (!r.filled || r.n != n) return false;
    const LoadedContour &c = *r.contour;
    if (!c.filled || c.generation != r.generation || std::memcmp(&r.key, &key, sizeof key) != 0)
        return false;
    const auto m = static_cast<std::size_t>(n);
    const std::size_t from = static_cast<std::size_t>(start - 1);
    // The run's points as the contour's load left them: each run's points
    // stand so from its own load on.
    const auto cn = static_cast<std::size_t>(c.n), f = static_cast<std::size_t>(r.in_from);
    const float *cx = c.xy.data() + (c.moved ? 2 * cn : 0) + f, *cy = cx + cn;
    return std::memcmp(c.labels.data() + f, labels + from, m * sizeof(int16_t)) == 0 &&
           std::memcmp(cx, x + from, m * sizeof(float)) == 0 &&
           std::memcmp(cy, y + from, m * sizeof(float)) == 0;
}

// Files in the run cache a curve run loaded afresh while its contour is
// loaded to be kept, with the cache slot that takes the contour: the slot
// has the contour's generation already, and the run is found once the slot
// is filled (never where the contour's load fails). hash is the run's (see
// run_hash), set the one it picks; n the run's points, m the points its
// load appended, in_from and out_from where they start among the
// contour's; t0x, t0y the tangent at its start as the load left it.
void keep_run(const LoadedContour &slot, std::size_t set, std::uint64_t hash, const RunKey &key,
              int n, int m, int in_from, int out_from, float t0x, float t0y) {
    RunCache &cache = run_cache();
    const std::size_t way = cache.next[set];
    LoadedRun &r = cache.slots[set][way];
    r.key = key;
    r.n = n;
    r.m = m;
    r.t0x = t0x;
    r.t0y = t0y;
    r.contour = &slot;
    r.generation = slot.generation;
    r.in_from = in_from;
    r.out_from = out_from;
    r.filled = true;
    cache.hashes[set][way] = hash;
    cache.next[set] = (way + 1) % RunCache::kWays;
}

// A stretch of a curve run that its contour runs twice in a row: the
// contour comes to the stretch's end, jumps straight back to its start and
// runs it once more, through the same points to the bit. In the contour
// without the second pass (see without_repeated_stretches), the stretch's
// points are first..first + k.
struct RepeatedStretch {
    int first, k;
};

// Whether two floats have the same bits.
inline bool same_bits(float a, float b) {
    std::uint32_t u, v;
    std::memcpy(&u, &a, sizeof u);
    std::memcpy(&v, &b, sizeof v);
    return u == v;
}

// A contour read apart from its input points: without its doubled points
// (see without_doubled_points) and the second passes of its repeated
// stretches (see without_repeated_stretches). The storage is kept by the
// thread from load to load; a load fills all it reads of it for each
// contour it reads apart.
struct ContourApart {
    std::vector<int16_t> cl;
    std::vector<float> cx, cy;
    std::vector<int> src;
    std::vector<RepeatedStretch> stretches;
};

ContourApart &contour_apart() {
    thread_local ContourApart apart;
    return apart;
}

struct Loader {
    Appender ap;
    const int16_t *labels;
    float *x, *y;
    int n;
    TangentWork &tw;
    bool tangents_made = false;
    // Whether contour_sections set a closing point to another place (to the
    // bit) since this was last cleared.
    bool moved = false;
    // The cache slot that takes the contour being loaded, where it is to
    // be kept, and the set index of its first point: the curve runs it
    // loads afresh are then kept with it.
    const LoadedContour *keep_with = nullptr;
    int contour_start = 0;

    Loader(HlContourSet &set, const int16_t *l, float *px, float *py, int count, WorkUse use)
        : ap{set}, labels(l), x(px), y(py), n(count), tw(tangent_work(use)) {}

    // The tangent work arrays, zeroed when a curve run of this load first
    // needs them: a load that finds all its contours loaded before needs
    // none. They hold four elements past the input's points, which the
    // piece tests of a run read in groups of four (see straight_pieces).
    void tangent_arrays() {
        if (tangents_made || n <= 0) return;
        tangents_made = true;
        const auto m = static_cast<std::size_t>(n) + 4;
        tw.tx.assign(m, 0.f);
        tw.ty.assign(m, 0.f);
        tw.w.assign(m, 0.f);
        tw.ux.assign(m, 0.f);
        tw.uy.assign(m, 0.f);
        tw.len.assign(m, 0.f);
    }

    // The tangent work arrays for the contour from input point ifirst
    // (1-based), made ready when its first curve run needs them. The tangent
    // solve and the smoothing of a run read and write only the elements of
    // its own contour, which no other contour of the load touches, and each
    // contour finds its elements as a load that zeroed them all would leave
    // them. A run writes the elements of its tangents, factors and chords
    // before it reads them (the piece tests read a few past the run's last
    // chord, and drop what they find there), but for the tangents a caller
    // sets: at the contour's first point, which a run starting there may keep
    // and a run closing on it copies, and at a curve point ending a run short
    // of the closing point (see contour_sections). Those alone are zeroed.
    void contour_tangent_arrays(int ifirst, bool &made) {
        if (made || n <= 0) return;
        made = true;
        const auto m = static_cast<std::size_t>(n) + 4; // see tangent_arrays
        if (tw.tx.size() < m) {
            tw.tx.resize(m);
            tw.ty.resize(m);
            tw.w.resize(m);
            tw.ux.resize(m);
            tw.uy.resize(m);
            tw.len.resize(m);
        }
        zero_tangent(ifirst);
    }

    // The tangent of input point v (1-based) zeroed.
    void zero_tangent(int v) {
        tw.tx[static_cast<std::size_t>(v - 1)] = 0.f;
        tw.ty[static_cast<std::size_t>(v - 1)] = 0.f;
    }

    // The curve runs and corners of the contour of input points
    // ifirst..clast (1-based; each contour but the first starts with label
    // 12), appended to the set with section tangents; not closed.
    void contour_sections(int ifirst, int clast) {
        bool made = false; // the contour's tangent work arrays are ready
        int i = ifirst + 1;
        while (i <= clast && ap.status == 0) {
            if (labels[i - 1] == 14) {
                // A curve run from point i-1 to the first point of kind
                // 13..15, or to the closing point when the contour ends first.
                // j is the first point from i on that is not a curve point
                // (clast + 1 when there is none).
                const int j = end_of_curve_points(labels, i - 1, clast) + 1;
                int end;
                if (j <= clast && labels[j - 1] >= 13 && labels[j - 1] <= 15) {
                    end = j;
                } else {
                    end = j - 1;
                    moved = moved || !same_bits(x[end - 1], x[ifirst - 1]) ||
                            !same_bits(y[end - 1], y[ifirst - 1]);
                    x[end - 1] = x[ifirst - 1];
                    y[end - 1] = y[ifirst - 1];
                }
                contour_tangent_arrays(ifirst, made);
                // A run ending on a curve point before the closing point
                // reads the tangent there as a caller's; no run of the
                // contour has written it yet.
                if (end < clast && labels[end - 1] == 14) zero_tangent(end);
                run_sections(i - 1, end, ifirst, clast);
                i = end + 1;
                continue;
            }
            // A corner or tangent point: its predecessor is stored now.
            if (!store(i - 1)) break;
            ++i;
        }
    }

    // The curve run start..end of the contour ifirst..clast, appended with
    // section tangents, or as it was appended before (see RunCache).
    void run_sections(int start, int end, int ifirst, int clast) {
        HlContourSet &s = ap.s;
        RunKey key;
        const bool keyed = run_key(start, end, ifirst, clast, labels, x, y, key);
        RunCache &cache = run_cache();
        std::uint64_t h = 0;
        std::size_t set = 0;
        if (keyed) {
            h = run_hash(labels, x, y, start, end, key);
            set = RunCache::set_of(h);
            for (std::size_t k = 0; k < RunCache::kWays; ++k) {
                const LoadedRun &r = cache.slots[set][k];
                if (cache.hashes[set][k] != h || !same_run(r, labels, x, y, start, end, key))
                    continue;
                if (r.m > HlContourSet::kMaxPoints - s.point_count) break;
                const auto f = static_cast<std::size_t>(r.out_from);
                put_appended(s, static_cast<std::size_t>(r.m), r.contour->out.data() + f,
                             r.contour->out_kl.data() + f, static_cast<std::size_t>(r.contour->m));
                s.point_count += r.m;
                // A later run closing on the contour's start reads its tangent.
                tw.tx[static_cast<std::size_t>(start - 1)] = r.t0x;
                tw.ty[static_cast<std::size_t>(start - 1)] = r.t0y;
                return;
            }
        }
        const int pstart = s.point_count;
        section_tangents(start, end, ifirst, clast, labels, x, y, tw.tx.data(), tw.ty.data(),
                         tw.w.data(), tw.ux.data(), tw.uy.data(), tw.len.data());
        curve_to_arcs(ap, start, end, labels, x, y, tw.tx.data(), tw.ty.data(),
                      Chords{tw.ux.data(), tw.uy.data(), tw.len.data()}, tw.rows);
        if (!keyed || ap.status != 0 || !keep_with) return;
        const auto from = static_cast<std::size_t>(start - 1);
        keep_run(*keep_with, set, h, key, end - start + 1, s.point_count - pstart, start - ifirst,
                 pstart - contour_start, tw.tx[from], tw.ty[from]);
    }

    bool store(int v) {
        return ap.store_xy(x[v - 1], y[v - 1], 0, labels[v - 1], 0.f, 0.f, 0.f);
    }

    void close_contour(int cstart, int closing_label) {
        HlContourSet &s = ap.s;
        const int stored = s.point_count - cstart;
        if (stored > 1) {
            if (s.contour_count >= HlContourSet::kMaxContours) {
                ap.status = 1;
                ap.overflow = 3;
                return;
            }
            s.label[cstart] = closing_label;
            s.last_point[s.contour_count++] = s.point_count;
        } else {
            s.point_count = cstart;
        }
    }

    void walk(int closing, Tangents which) {
        HlContourSet &s = ap.s;
        int cstart = s.point_count; // set index of the running contour's first point
        int ifirst = 1;             // its first input point
        auto contour_last_input = [&](int from) {
            int j = from;
            while (j < n && labels[j] != 12) ++j; // labels[j] is point j + 1
            return j;
        };
        int i = 2;
        while (i <= n && ap.status == 0) {
            const int lab = labels[i - 1];
            if (lab == 12) {
                close_contour(cstart, labels[i - 2]);
                if (ap.status != 0) break;
                cstart = s.point_count;
                ifirst = i;
                ++i;
                continue;
            }
            if (lab == 14) {
                // A curve run from point i-1 to the first point of kind
                // 13..15, or to the closing point when a contour start or
                // the input's end comes first.
                int j = i;
                while (j <= n && labels[j - 1] == 14) ++j;
                int end;
                const int clast = contour_last_input(ifirst);
                if (j <= n && labels[j - 1] >= 13 && labels[j - 1] <= 15) {
                    end = j;
                } else {
                    end = j - 1;
                    x[end - 1] = x[ifirst - 1];
                    y[end - 1] = y[ifirst - 1];
                }
                tangent_arrays();
                if (which == Tangents::Sections)
                    section_tangents(i - 1, end, ifirst, clast, labels, x, y, tw.tx.data(),
                                     tw.ty.data(), tw.w.data(), tw.ux.data(), tw.uy.data(),
                                     tw.len.data());
                else
                    run_tangents(i - 1, end, labels, x, y, tw.tx.data(), tw.ty.data(),
                                 tw.w.data(), 12, 14, 15, ifirst, n);
                // The section solve leaves the chords of the run's pieces.
                const Chords chords = which == Tangents::Sections
                                          ? Chords{tw.ux.data(), tw.uy.data(), tw.len.data()}
                                          : Chords{};
                curve_to_arcs(ap, i - 1, end, labels, x, y, tw.tx.data(), tw.ty.data(), chords,
                              tw.rows);
                i = end + 1;
                continue;
            }
            // A corner or tangent point: its predecessor is stored now.
            if (!store(i - 1)) break;
            ++i;
        }
        if (ap.status == 0 && closing) close_contour(cstart, labels[n - 1]);
    }
};

// A curve point closer than this to the point before it, or a point this
// close to a curve point before it, is read as that point: a curve point a
// ten-thousandth of a unit beside a corner
// would otherwise bend its whole run (its spline tangent comes from a chord
// of no length). In the written results, in whole units, such a pair is a
// curve point rounded onto the point beside it.
constexpr float kSamePoint = 0.05f;

inline bool near_previous(const int16_t *labels, const float *x, const float *y, int k,
                          int prev) {
    return (labels[k] == 14 || labels[prev] == 14) && std::fabs(x[k] - x[prev]) <= kSamePoint &&
           std::fabs(y[k] - y[prev]) <= kSamePoint;
}

// Whether near_previous(k, k - 1) holds for some k of from..to-1, four at
// a time where the vector unit allows (the same comparisons, lane by lane).
bool some_near_previous(const int16_t *labels, const float *x, const float *y, int from, int to) {
    int k = from;
#if defined(__SSE2__)
    const __m128i curve = _mm_set1_epi16(14);
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    const __m128 same = _mm_set1_ps(kSamePoint);
    for (; k + 4 <= to; k += 4) {
        const __m128i lk = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(labels + k));
        const __m128i lp = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(labels + k - 1));
        const __m128i c16 = _mm_or_si128(_mm_cmpeq_epi16(lk, curve), _mm_cmpeq_epi16(lp, curve));
        const __m128 c = _mm_castsi128_ps(_mm_unpacklo_epi16(c16, c16));
        const __m128 dx = _mm_and_ps(_mm_sub_ps(_mm_loadu_ps(x + k), _mm_loadu_ps(x + k - 1)),
                                     magnitude);
        const __m128 dy = _mm_and_ps(_mm_sub_ps(_mm_loadu_ps(y + k), _mm_loadu_ps(y + k - 1)),
                                     magnitude);
        const __m128 hit =
            _mm_and_ps(c, _mm_and_ps(_mm_cmple_ps(dx, same), _mm_cmple_ps(dy, same)));
        if (_mm_movemask_ps(hit) != 0) return true;
    }
#endif
    for (; k < to; ++k)
        if (near_previous(labels, x, y, k, k - 1)) return true;
    return false;
}

// The stronger of two labels of one place: a corner, then a tangent point,
// then a curve point.
int16_t stronger_label(int16_t a, int16_t b) {
    auto rank = [](int16_t l) { return l == 13 ? 3 : l == 15 ? 2 : l == 14 ? 1 : 0; };
    return rank(b) > rank(a) ? b : a;
}

// The points of the contour from..to-1 (array elements) without those that
// repeat the point kept before them; src holds the element each kept point
// came from. The place keeps the stronger label of the points read as one;
// the start keeps label 12 and its kind goes to the closing point, which
// takes the place of a point just before it. Returns false (nothing filled)
// when no point repeats its predecessor.
bool without_doubled_points(const int16_t *labels, const float *x, const float *y, int from,
                            int to, std::vector<int16_t> &cl, std::vector<float> &cx,
                            std::vector<float> &cy, std::vector<int> &src) {
    if (!some_near_previous(labels, x, y, from + 1, to)) return false;
    cl.clear();
    cx.clear();
    cy.clear();
    src.clear();
    int16_t start_kind = 0; // the strongest label read into the start
    for (int k = from; k < to; ++k) {
        const bool closing = k == to - 1 && k > from;
        if (k > from && near_previous(labels, x, y, k, src.back())) {
            if (cl.size() == 1) {
                // Read into the start: the closing point carries its kind.
                start_kind = stronger_label(start_kind, labels[k]);
                if (!closing) continue;
            } else if (closing) {
                // The closing point replaces the point just before it.
                const int16_t l = stronger_label(labels[k], cl.back());
                cl.back() = l;
                cx.back() = x[k];
                cy.back() = y[k];
                src.back() = k;
                continue;
            } else {
                cl.back() = stronger_label(cl.back(), labels[k]);
                continue;
            }
        }
        cl.push_back(labels[k]);
        cx.push_back(x[k]);
        cy.push_back(y[k]);
        src.push_back(k);
    }
    if (cl.size() > 1 && start_kind != 0)
        cl.back() = stronger_label(cl.back(), start_kind);
    return true;
}

// Whether the points of the contour from..to-1 (array elements, the last
// closing it) hold a stretch of at least two curve points that comes again
// right after itself. Such a contour would read each pass by the points
// beside it: the tangent solve reads the jump back into the end of the first
// pass and the start of the second, so the two passes of one stretch come
// out as different arcs, one of them even straight, and the contour runs
// round a lens between them that its points do not hold. Kept out of line:
// inlined into the load, its loop over the points would share the load's
// registers.
__attribute__((noinline)) bool has_repeated_stretch(const int16_t *labels, const float *x,
                                                    const float *y, int from, int to) {
    if (to - from < 6) return false;
    // The curve points by place, in a table of twice their number or more
    // (open addressing): a repeated stretch puts two of them on one place.
    // A slot holds the call's stamp above the element it keeps, so that the
    // table is never cleared: a slot of an earlier call reads as empty.
    std::size_t size = 16;
    while (size < 2 * static_cast<std::size_t>(to - from)) size *= 2;
    thread_local std::vector<std::uint64_t> table;
    thread_local std::uint32_t stamp = 0;
    if (table.size() < size) {
        table.assign(size, 0);
        stamp = 0;
    }
    if (++stamp == 0) {
        // Wrapped round: slots of old calls could match the new stamp.
        std::fill(table.begin(), table.end(), 0);
        stamp = 1;
    }
    const std::uint64_t mark = static_cast<std::uint64_t>(stamp) << 32;
    std::uint64_t *slots = table.data();
    for (int k = from + 1; k < to - 1; ++k) {
        if (labels[k] != 14) continue;
        // Filed by the bits of the place, 0 and -0 as one (adding +0 makes
        // -0 +0 and leaves every other value as it is): the places are
        // compared by value.
        const float px = x[k] + 0.0f, py = y[k] + 0.0f;
        std::uint32_t a, b;
        std::memcpy(&a, &px, sizeof a);
        std::memcpy(&b, &py, sizeof b);
        const std::uint64_t h = (static_cast<std::uint64_t>(a) << 32 | b) * 0x9E3779B97F4A7C15ull;
        for (std::size_t slot = static_cast<std::size_t>(h >> 40) & (size - 1);;
             slot = (slot + 1) & (size - 1)) {
            const std::uint64_t e = slots[slot];
            if ((e & ~0xffffffffull) != mark) {
                slots[slot] = mark | static_cast<std::uint32_t>(k);
                break;
            }
            const int q = static_cast<int>(static_cast<std::uint32_t>(e));
            if (x[q] == x[k] && y[q] == y[k]) return true;
        }
    }
    return false;
}

// Whether the points a..b-1 (at least five) run strictly one way in x or
// in y: then no two of them stand on one place. Four steps at a time where
// the vector unit allows, the last four steps overlapping the ones before.
bool strictly_monotone(const float *x, const float *y, int a, int b) {
#if defined(__SSE2__)
    const __m128 all = _mm_castsi128_ps(_mm_set1_epi32(-1));
    __m128 xi = all, xd = all, yi = all, yd = all;
    auto four = [&](int p) {
        const __m128 x0 = _mm_loadu_ps(x + p), x1 = _mm_loadu_ps(x + p + 1);
        const __m128 y0 = _mm_loadu_ps(y + p), y1 = _mm_loadu_ps(y + p + 1);
        xi = _mm_and_ps(xi, _mm_cmplt_ps(x0, x1));
        xd = _mm_and_ps(xd, _mm_cmpgt_ps(x0, x1));
        yi = _mm_and_ps(yi, _mm_cmplt_ps(y0, y1));
        yd = _mm_and_ps(yd, _mm_cmpgt_ps(y0, y1));
    };
    for (int p = a; p + 5 < b; p += 4) four(p);
    four(b - 5);
    auto every = [](__m128 m) { return _mm_movemask_ps(m) == 0xf; };
    return every(xi) || every(xd) || every(yi) || every(yd);
#else
    bool xi = true, xd = true, yi = true, yd = true;
    for (int p = a; p + 1 < b; ++p) {
        xi = xi && x[p] < x[p + 1];
        xd = xd && x[p] > x[p + 1];
        yi = yi && y[p] < y[p + 1];
        yd = yd && y[p] > y[p + 1];
    }
    return xi || xd || yi || yd;
#endif
}

// A row of at least this many curve points is first tested for running
// strictly one way (see has_repeated_stretch_in_rows).
constexpr int kMonotoneRow = 5;
static_assert(kMonotoneRow >= 5, "strictly_monotone reads five points or more");

// has_repeated_stretch for a contour read as it stands (no doubled
// points), row by row. Both passes of a stretch of k + 1 points that comes
// again right after itself lie in one row of curve points between the
// contour's second point and the one before its closing point, and each of
// the k + 1 points of the first pass stands where the point d = k + 1 after
// it stands. Of any d points in a row, one lies a whole number of d steps
// from the row's first point, so for each d only such points are compared
// with the points d after them: about n log n comparisons for a row of n
// points, and no table. true wherever without_repeated_stretches finds a
// stretch in the contour.
__attribute__((noinline)) bool has_repeated_stretch_in_rows(const int16_t *labels,
                                                            const float *x, const float *y,
                                                            int from, int to) {
    if (to - from < 6) return false;
    const int end = to - 1; // the rows lie in from + 1..to - 2
    for (int k = first_curve_point(labels, from + 1, end); k < end;
         k = first_curve_point(labels, k, end)) {
        const int a = k; // the row a..b - 1
        const int b = end_of_curve_points(labels, k, end);
        k = b;
        // A row whose points run strictly one way in x or in y holds no two
        // on one place (most rows of a letter's curves do).
        if (b - a >= kMonotoneRow && strictly_monotone(x, y, a, b)) continue;
        for (int d = 2; 2 * d <= b - a; ++d)
            for (int p = a; p + d < b; p += d)
                if (x[p] == x[p + d] && y[p] == y[p + d]) return true;
    }
    return false;
}

// The contour of cl, cx, cy (src the element each point came from) without
// the second pass of each stretch it runs twice in a row (see
// has_repeated_stretch), the stretches kept in stretches in their order.
// false, nothing changed, when there is none.
bool without_repeated_stretches(std::vector<int16_t> &cl, std::vector<float> &cx,
                                std::vector<float> &cy, std::vector<int> &src,
                                std::vector<RepeatedStretch> &stretches) {
    stretches.clear();
    const int m = static_cast<int>(cl.size());
    auto curve = [&](int e) { return cl[static_cast<std::size_t>(e)] == 14; };
    auto same = [&](int a, int b) {
        return cx[static_cast<std::size_t>(a)] == cx[static_cast<std::size_t>(b)] &&
               cy[static_cast<std::size_t>(a)] == cy[static_cast<std::size_t>(b)];
    };
    std::vector<int> keep; // the elements kept, in their order
    keep.reserve(static_cast<std::size_t>(m));
    int e = 0;
    while (e < m) {
        // The shortest stretch from e on that comes again right after
        // itself, both passes curve points short of the closing point.
        int found = 0;
        for (int k = 1; curve(e) && e > 0 && e + 2 * k + 1 < m - 1 && found == 0; ++k) {
            bool repeats = true;
            for (int t = 0; t <= k && repeats; ++t)
                repeats = curve(e + t) && curve(e + k + 1 + t) && same(e + t, e + k + 1 + t);
            if (repeats) found = k;
        }
        if (found == 0) {
            keep.push_back(e++);
            continue;
        }
        stretches.push_back({static_cast<int>(keep.size()), found});
        for (int t = 0; t <= found; ++t) keep.push_back(e + t);
        e += 2 * (found + 1);
    }
    if (stretches.empty()) return false;
    std::vector<int16_t> l;
    std::vector<float> px, py;
    std::vector<int> ps;
    for (const int k : keep) {
        const auto u = static_cast<std::size_t>(k);
        l.push_back(cl[u]);
        px.push_back(cx[u]);
        py.push_back(cy[u]);
        ps.push_back(src[u]);
    }
    cl.swap(l);
    cx.swap(px);
    cy.swap(py);
    src.swap(ps);
    return true;
}

// Puts the second passes of the repeated stretches back into the reading of
// a contour loaded without them (the points from cstart on, one point of a
// digitised label for each point of the contour but the closing one): the
// jump back from a stretch's end as a line, then the stretch's pieces as the
// first pass read them. Both passes read alike, as the stretch between the
// points beside it. false (the set as the load left it) when the set has no
// room for them.
bool put_back_repeated_stretches(HlContourSet &s, int cstart,
                                 const std::vector<RepeatedStretch> &stretches) {
    std::vector<int> at; // the set index of each point of the contour
    for (int p = cstart; p < s.point_count; ++p)
        if (s.label[static_cast<std::size_t>(p)] != 0) at.push_back(p);
    for (auto it = stretches.rbegin(); it != stretches.rend(); ++it) {
        if (it->first + it->k >= static_cast<int>(at.size())) return false;
        const int a = at[static_cast<std::size_t>(it->first)];
        const int b = at[static_cast<std::size_t>(it->first + it->k)];
        const int len = b - a + 1; // the jump, then the stretch's pieces
        if (len > HlContourSet::kMaxPoints - s.point_count) return false;
        for (std::vector<float> *v : {&s.x, &s.y, &s.cx, &s.cy, &s.r}) {
            std::copy_backward(v->begin() + b, v->begin() + s.point_count,
                               v->begin() + s.point_count + len);
            std::copy(v->begin() + a, v->begin() + b, v->begin() + b + 1);
        }
        for (std::vector<int> *v : {&s.kind, &s.label}) {
            std::copy_backward(v->begin() + b, v->begin() + s.point_count,
                               v->begin() + s.point_count + len);
            std::copy(v->begin() + a, v->begin() + b, v->begin() + b + 1);
        }
        // The jump: a line from the stretch's end (its place and label
        // stand) back to its start.
        const auto j = static_cast<std::size_t>(b);
        s.kind[j] = 0;
        s.cx[j] = s.cy[j] = s.r[j] = 0.f;
        s.point_count += len;
    }
    return true;
}

// Whether the slot c, whose hash the caller found to be the contour's, is
// filled with the contour from..to-1 (array elements).
bool same_contour(const LoadedContour &c, const int16_t *labels, const float *x, const float *y,
                  int from, int to) {
    const int n = to - from;
    const auto m = static_cast<std::size_t>(n);
    return c.filled && c.n == n &&
           std::memcmp(c.labels.data(), labels + from, m * sizeof(int16_t)) == 0 &&
           std::memcmp(c.xy.data(), x + from, m * sizeof(float)) == 0 &&
           std::memcmp(c.xy.data() + m, y + from, m * sizeof(float)) == 0;
}

// Whether some label of from..to-1 (array elements) is 14, a curve point:
// the start of a curve run.
bool some_curve_point(const int16_t *labels, int from, int to) {
    return first_curve_point(labels, from, to) < to;
}

// The most points of a contour without curve points that is loaded without
// the contour cache: storing them costs less than the look-up.
constexpr int kFewCorners = 24;

} // namespace

std::uint64_t hl_points_hash(const int16_t *labels, const float *x, const float *y, int from,
                             int to) {
    // The memories that file by this hash compare what they find in full:
    // the count and a few points spread over the range tell most contours
    // apart for a fraction of hashing every point.
    return sampled_hash(labels, x, y, from, to);
}

void hl_forget_loaded_contours() {
    hl_forget_crossing_answers();
    hl_forget_arcsines();
    hl_forget_union_checks();
    LoadCache &cache = load_cache();
    for (std::size_t g = 0; g < LoadCache::kSets; ++g) {
        for (std::size_t k = 0; k < LoadCache::kWays; ++k) {
            cache.slots[g][k].filled = false;
            cache.hashes[g][k] = 0;
        }
        cache.next[g] = 0;
    }
    RunCache &runs = run_cache();
    for (std::size_t g = 0; g < RunCache::kSets; ++g) {
        for (std::size_t k = 0; k < RunCache::kWays; ++k) {
            runs.slots[g][k].filled = false;
            runs.hashes[g][k] = 0;
        }
        runs.next[g] = 0;
    }
}

void hl_curve_to_arcs(HlContourSet &s, int first, int last, const int16_t *labels, const float *x,
                      const float *y, float *tx, float *ty, int &status) {
    Appender ap{s};
    thread_local RunRows rows;
    curve_to_arcs(ap, first, last, labels, x, y, tx, ty, Chords{}, rows);
    status = ap.status;
}

void hl_build_polygon(HlContourSet &s, int n, const int16_t *labels, float *x, float *y,
                      int &status, int closing) {
    status = 0;
    if (n < 1) return;
    Loader ld(s, labels, x, y, n, WorkUse::Input);
    LoadCache &cache = load_cache();
    int ifirst = 1;
    while (ifirst <= n && ld.ap.status == 0) {
        // labels[clast] is point clast + 1
        const int clast = next_contour_start(labels, ifirst, n);
        const int cstart = s.point_count; // set index of the contour's first point
        if (clast == n && !closing) {
            // The open last contour: loaded as it stands, never kept.
            ld.contour_sections(ifirst, clast);
            break;
        }
        const int from = ifirst - 1, to = clast; // array elements
        if (to - from <= kFewCorners && !some_curve_point(labels, from + 1, to)) {
            // A few corners: stored point by point for less than a look-up
            // in the cache would take (the load reads nothing else and moves
            // no point). Each point but the closing one is stored as a line,
            // in one pass where the set has room for them all.
            const int m = to - from - 1;
            if (m >= 0 && m <= HlContourSet::kMaxPoints - s.point_count) {
                const int p = s.point_count;
                float *sx = s.x.data() + p, *sy = s.y.data() + p, *scx = s.cx.data() + p,
                      *scy = s.cy.data() + p, *sr = s.r.data() + p;
                int *sk = s.kind.data() + p, *sl = s.label.data() + p;
                const auto um = static_cast<std::size_t>(m);
                copy_words(sx, x + from, um);
                copy_words(sy, y + from, um);
                zero_words(sk, um);
                zero_words(scx, um);
                zero_words(scy, um);
                zero_words(sr, um);
                widen_labels(sl, labels + from, um);
                s.point_count += m;
            } else {
                ld.contour_sections(ifirst, clast);
                if (ld.ap.status != 0) break;
            }
            ld.close_contour(cstart, labels[clast - 1]);
            ifirst = clast + 1;
            continue;
        }
        const std::uint64_t h = sampled_hash(labels, x, y, from, to);
        const std::size_t set = LoadCache::set_of(h);
        const LoadedContour *found = nullptr;
        for (std::size_t k = 0; k < LoadCache::kWays; ++k)
            if (cache.hashes[set][k] == h &&
                same_contour(cache.slots[set][k], labels, x, y, from, to)) {
                found = &cache.slots[set][k];
                break;
            }
        if (found && found->m <= HlContourSet::kMaxPoints - s.point_count) {
            const auto un = static_cast<std::size_t>(found->n);
            const auto um = static_cast<std::size_t>(found->m);
            put_appended(s, um, found->out.data(), found->out_kl.data(), um);
            s.point_count += found->m;
            // The points as the load left them (where it left them as they
            // came, they stand so).
            if (found->moved) {
                copy_words(x + from, found->xy.data() + 2 * un, un);
                copy_words(y + from, found->xy.data() + 3 * un, un);
            }
            ld.close_contour(cstart, found->closing_label);
            ifirst = clast + 1;
            continue;
        }
        const std::size_t way = cache.next[set];
        LoadedContour &slot = cache.slots[set][way];
        slot.filled = false;
        ++slot.generation; // the runs kept with the contour it held go with it
        cache.hashes[set][way] = 0;
        const auto un = static_cast<std::size_t>(to - from);
        copy_labels(room(slot.labels, un), labels + from, un);
        float *sxy = room(slot.xy, 4 * un);
        copy_words(sxy, x + from, un);
        copy_words(sxy + un, y + from, un);
        int16_t closing_label = labels[clast - 1];
        ContourApart &rd = contour_apart();
        const bool doubled =
            without_doubled_points(labels, x, y, from, to, rd.cl, rd.cx, rd.cy, rd.src);
        // A contour without doubled points is searched as it is read.
        const bool twice = doubled ? has_repeated_stretch(labels, x, y, from, to)
                                   : has_repeated_stretch_in_rows(labels, x, y, from, to);
        if (!doubled && twice) {
            rd.cl.assign(labels + from, labels + to);
            rd.cx.assign(x + from, x + to);
            rd.cy.assign(y + from, y + to);
            rd.src.resize(un);
            for (std::size_t k = 0; k < un; ++k) rd.src[k] = from + static_cast<int>(k);
        }
        const bool repeated =
            twice && without_repeated_stretches(rd.cl, rd.cx, rd.cy, rd.src, rd.stretches);
        const bool apart = doubled || repeated;
        ld.moved = false;
        if (apart) {
            // The contour read without its doubled points and without the
            // second passes of its repeated stretches (put back after the
            // load); the closing point a curve run ends on is set where the
            // run put it.
            const int m = static_cast<int>(rd.cl.size());
            Loader sub(s, rd.cl.data(), rd.cx.data(), rd.cy.data(), m, WorkUse::Contour);
            sub.contour_sections(1, m);
            ld.ap.status = sub.ap.status;
            ld.ap.overflow = sub.ap.overflow;
            if (repeated && ld.ap.status == 0 &&
                !put_back_repeated_stretches(s, cstart, rd.stretches)) {
                ld.ap.status = 1;
                ld.ap.overflow = 2;
            }
            for (int k = 0; k < m; ++k) {
                x[rd.src[static_cast<std::size_t>(k)]] = rd.cx[static_cast<std::size_t>(k)];
                y[rd.src[static_cast<std::size_t>(k)]] = rd.cy[static_cast<std::size_t>(k)];
            }
            closing_label = rd.cl.back();
        } else {
            // Read as it stands: the runs it loads afresh are kept with it.
            ld.keep_with = &slot;
            ld.contour_start = cstart;
            ld.contour_sections(ifirst, clast);
            ld.keep_with = nullptr;
        }
        if (ld.ap.status != 0) break;
        // What the contour appended, before close_contour labels its first
        // point (the cached entries are closed the same way on reuse).
        keep_appended(s, static_cast<std::size_t>(cstart),
                      static_cast<std::size_t>(s.point_count - cstart), slot.out, slot.out_kl);
        slot.m = s.point_count - cstart;
        ld.close_contour(cstart, closing_label);
        if (ld.ap.status != 0) break;
        // The points put back from a reading apart are taken as moved.
        slot.moved = apart || ld.moved;
        if (slot.moved) {
            copy_words(sxy + 2 * un, x + from, un);
            copy_words(sxy + 3 * un, y + from, un);
        }
        slot.n = to - from;
        slot.closing_label = closing_label;
        slot.filled = true;
        cache.hashes[set][way] = h;
        cache.next[set] = (way + 1) % LoadCache::kWays;
        ifirst = clast + 1;
    }
    status = ld.ap.status;
}

void hl_build_polygon_all(HlContourSet &s, int n, const int16_t *labels, float *x, float *y,
                          int closing, HlLoadStatus &st) {
    st.status = 0;
    if (n < 1) return;
    Loader ld(s, labels, x, y, n, WorkUse::Input);
    ld.walk(closing, Tangents::Runs);
    st.status = ld.ap.status;
    if (ld.ap.overflow != 0) {
        st.error[0] = ld.ap.overflow;
        st.error[1] = 163;
    }
}

bool hl_has_doubled_points(int n, const int16_t *labels, const float *x, const float *y) {
    for (int k = 1; k < n; ++k)
        if (labels[k] != 12 && near_previous(labels, x, y, k, k - 1)) return true;
    return false;
}

bool hl_drop_doubled_points(int &n, int16_t *labels, float *x, float *y) {
    if (!hl_has_doubled_points(n, labels, x, y)) return false;
    static thread_local std::vector<int16_t> cl;
    static thread_local std::vector<float> cx, cy;
    static thread_local std::vector<int> src;
    bool dropped = false;
    int out = 0;
    for (int from = 0; from < n;) {
        const int to = next_contour_start(labels, from + 1, n); // array elements from..to-1
        if (without_doubled_points(labels, x, y, from, to, cl, cx, cy, src)) {
            dropped = true;
            for (std::size_t k = 0; k < cl.size(); ++k, ++out) {
                labels[out] = cl[k];
                x[out] = cx[k];
                y[out] = cy[k];
            }
        } else {
            for (int k = from; k < to; ++k, ++out) {
                labels[out] = labels[k];
                x[out] = x[k];
                y[out] = y[k];
            }
        }
        from = to;
    }
    n = out;
    return dropped;
}

} // namespace tov
