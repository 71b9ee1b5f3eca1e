// The pieces of a traced result contour: the stretches of working contours
// between the crossings where the result changes from one set to the other.
#include "outline/overlap/overlap_engine.h"

#include <algorithm>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tov {

namespace {

// End (1 begin, 2 end) of a line that a chosen or traced kind stands for.
int end_of_kind(int kind) {
    int k = std::abs(kind);
    if (k >= 30) k -= 10;
    return (k == 22 || k == 24) ? 2 : 1;
}

// Position class of an entry: 2 for the end entries of traced lines.
int position_class(int kind) { return std::abs(kind) > 32 ? 2 : 1; }

// Writes the count points p, p + step, p + 2 step, ... to out, four at a
// time where the vector unit allows.
void write_run(int *out, int p, int count, int step) {
    int k = 0;
#if defined(__SSE2__)
    __m128i v = _mm_setr_epi32(p, p + step, p + 2 * step, p + 3 * step);
    const __m128i four_steps = _mm_set1_epi32(4 * step);
    for (; k + 4 <= count; k += 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + k), v);
        v = _mm_add_epi32(v, four_steps);
    }
#endif
    for (; k < count; ++k) out[k] = p + k * step;
}

} // namespace

void hl_result_piece(const HlContourSet &cs, const HlCombination &cb, int q, int k,
                     HlResultPiece &piece, int &status) {
    status = 0;
    const HlEventTables &t = cb.tables;
    const HlTraceResult &res = cb.trace;
    piece.points.clear();
    piece.direct = piece.chord = false;
    const int nt = cb.traced_count();
    if (q < 1 || q > nt) {
        status = 1;
        return;
    }
    const int from = q == 1 ? 0 : res.contour_end[static_cast<std::size_t>(q - 2)];
    const int m = res.contour_end[static_cast<std::size_t>(q - 1)] - from;
    if (from < 0 || k < 1 || k > m || from + m > static_cast<int>(res.events.size())) {
        status = 1;
        return;
    }
    // Entries alternate between the sets, starting on set 1; the piece runs on
    // the other set, from the crossing's entry there to the next list entry.
    const int s = (k % 2 == 1) ? 1 : 2, o = 3 - s;
    const int ek = res.events[static_cast<std::size_t>(from + k - 1)];
    const int F = res.events[static_cast<std::size_t>(from + (k == m ? 0 : k))];
    if (ek < 1 || ek > t.count || F < 1 || F > t.count) {
        status = 1;
        return;
    }
    const int line = t.event(s, ek);
    const int endE = end_of_kind(t.kind(s, ek));
    if (line < 1 || line > HlEventTables::kMaxEvents) {
        status = 1;
        return;
    }
    const int posE = t.event_pos(o, endE, line);
    if (posE < 1 || posE > t.count) {
        status = 1;
        return;
    }
    const int E = t.order(o, posE);
    if (E < 1 || E > t.count) {
        status = 1;
        return;
    }
    const int c = t.contour(o, E);
    if (c < 1 || c > cs.contour_count || t.contour(o, F) != c) {
        status = 1;
        return;
    }
    piece.side = o;
    piece.contour = c;
    piece.from = E;
    piece.to = F;
    piece.dir = t.kind(o, E) < 0 ? -1 : 1;
    piece.from_seg = t.seg_point(o, E);
    piece.to_seg = t.seg_point(o, F);
    piece.ex = t.side[o - 1].x[E - 1];
    piece.ey = t.side[o - 1].y[E - 1];
    piece.fx = t.side[o - 1].x[F - 1];
    piece.fy = t.side[o - 1].y[F - 1];
    const int first = cs.contour_first(c), last = cs.contour_last(c);
    if (piece.from_seg < first || piece.from_seg > last || piece.to_seg < first ||
        piece.to_seg > last) {
        status = 1;
        return;
    }
    const bool nested = cb.runs.nested_runs[o - 1] > 0;
    int passes = 1;
    if (piece.from_seg == piece.to_seg) {
        bool ahead = false;
        if (!nested) {
            const int lineF = t.event(o, F);
            if (lineF < 1 || lineF > HlEventTables::kMaxEvents) {
                status = 1;
                return;
            }
            const int posF = t.event_pos(o, position_class(t.kind(o, F)), lineF);
            const int d = posF - posE;
            ahead = d == 0 || (d > 0) == (piece.dir > 0);
        } else {
            int r = 0;
            contour_point_relation(t, cb.runs, E, F, o, 0, r);
            ahead = r != 2;
            piece.chord = r == 1;
        }
        if (ahead) {
            piece.direct = true;
            return;
        }
        piece.chord = false;
    } else if (nested) {
        int r = 0;
        contour_point_relation(t, cb.runs, E, F, o, 1, r);
        if (r == 1) {
            piece.direct = piece.chord = true;
            return;
        }
        if (r == 2) passes = 2;
    }
    // Whole segments from E's segment to F's: the walk stops at the point
    // from which F's segment leads on (the first time, or the second time).
    const int stop = piece.dir > 0 ? piece.to_seg : hl_walk_next(cs, c, piece.to_seg, 1);
    int p = piece.dir > 0 ? hl_walk_next(cs, c, piece.from_seg, 1) : piece.from_seg;
    const int bound = 2 * (last - first + 1) + 2;
    // On the contour the walk meets stop again every round: the points up to
    // the meeting that ends it are counted first and written in one go.
    if (p >= first && p <= last && stop >= first && stop <= last) {
        const int len = last - first + 1;
        const int d = piece.dir > 0 ? (stop >= p ? stop - p : stop - p + len)
                                    : (p >= stop ? p - stop : p - stop + len);
        const int steps = d + (passes - 1) * len;
        if (steps <= bound) {
            piece.points.resize(static_cast<std::size_t>(steps) + 1);
            int *out = piece.points.data();
            // Runs of successive points up to the contour's end (its start,
            // walking back), the walk going on from the other end.
            for (int i = 0; i <= steps;) {
                const int left = steps + 1 - i;
                const int run = std::min(left, piece.dir > 0 ? last - p + 1 : p - first + 1);
                write_run(out + i, p, run, piece.dir > 0 ? 1 : -1);
                i += run;
                p = piece.dir > 0 ? first : last;
            }
            return;
        }
    }
    int met = 0;
    for (int step = 0; step <= bound; ++step) {
        piece.points.push_back(p);
        if (p == stop && ++met == passes) return;
        if (piece.dir > 0)
            p = p >= last ? first : p + 1;
        else
            p = p <= first ? last : p - 1;
    }
    status = 1;
}

void hl_read_result_pieces(const HlContourSet &cs, const HlCombination &cb,
                           HlResultPieces &pieces) {
    const int nt = cb.traced_count();
    const auto contours = static_cast<std::size_t>(nt);
    pieces.count = 0;
    pieces.first.assign(contours, 0);
    pieces.read.assign(contours, 0);
    pieces.failed.assign(contours, 0);
    for (int q = 1; q <= nt; ++q) {
        const auto i = static_cast<std::size_t>(q - 1);
        const int from = q == 1 ? 0 : cb.trace.contour_end[i - 1];
        const int m = cb.trace.contour_end[i] - from;
        pieces.first[i] = pieces.count;
        for (int k = 1; k <= m; ++k) {
            // The pieces' storage is kept: only grown, never cut back.
            if (static_cast<std::size_t>(pieces.count) >= pieces.piece.size())
                pieces.piece.resize(pieces.piece.size() + 16);
            int st = 0;
            hl_result_piece(cs, cb, q, k, pieces.piece[static_cast<std::size_t>(pieces.count)], st);
            if (st != 0) {
                pieces.failed[i] = 1;
                break;
            }
            ++pieces.count;
            ++pieces.read[i];
        }
    }
}

} // namespace tov
