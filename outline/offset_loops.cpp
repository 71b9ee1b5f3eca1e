// Self-crossings of an offset contour: the contour is cut at every crossing of two of its
// segments into pieces, and the pieces that do not belong to the result are dropped.
#include "outline/contouring.h"

#include "outline/contouring_settings.h"
#include "outline/curve_measures.h"

#include <cmath>
#include <vector>

namespace {

struct Piece {
    std::vector<int16_t> l;
    std::vector<float> x, y;
    int size() const { return static_cast<int>(l.size()); }
};

// Cuts the loops of piece p (closed, last point = first point) at crossings of non-touching
// segments; the loops cut off are appended to out.
void cut_piece_loops(Piece p, std::vector<Piece>* out, float* prev_x, float* prev_y,
                     int limit)
{
    // Every cut removes at least one point from p, so the scan ends.
    bool cut = true;
    while (cut && p.size() - 1 >= 4 && static_cast<int>(out->size()) < limit) {
        cut = false;
        const int last = p.size() - 1;  // index of the closing point (0-based)
        for (int a = 2; a < last && !cut; ++a) {
            // Segment A = (a, a+1) against every earlier segment B = (b, b+1) that does not
            // touch it; when A closes the contour, B starts at 1.
            const int bstart = (a + 1 == last) ? 1 : 0;
            for (int b = bstart; b + 1 < a && !cut; ++b) {
                float qx = 0, qy = 0;
                int code = 0;
                segments_intersect_ends(p.x[b], p.y[b], p.x[b + 1], p.y[b + 1], p.x[a],
                                        p.y[a], p.x[a + 1], p.y[a + 1], &qx, &qy, &code);
                if (code < 2 || code > 11 || code == 6)
                    continue;
                // Touching neighbours through a short segment are no loop.
                if (b + 1 == a - 1 && std::fabs(p.x[b + 1] - p.x[a]) <= 1.5f &&
                    std::fabs(p.y[b + 1] - p.y[a]) <= 1.5f)
                    continue;
                if (a + 1 == last && b == 1 && std::fabs(p.x[0] - p.x[1]) <= 1.5f &&
                    std::fabs(p.y[0] - p.y[1]) <= 1.5f)
                    continue;
                if (std::fabs(qx - *prev_x) <= 1.0f && std::fabs(qy - *prev_y) <= 1.0f)
                    continue;
                *prev_x = qx;
                *prev_y = qy;
                // The loop: X, b+1 .. a, X.
                Piece loop;
                loop.l.push_back(12);
                loop.x.push_back(qx);
                loop.y.push_back(qy);
                for (int k = b + 1; k <= a; ++k) {
                    loop.l.push_back(p.l[k] == 12 ? 13 : p.l[k]);
                    loop.x.push_back(p.x[k]);
                    loop.y.push_back(p.y[k]);
                }
                loop.l.push_back(13);
                loop.x.push_back(qx);
                loop.y.push_back(qy);
                // The main piece: 0 .. b, X, a+1 .. last.
                Piece main;
                for (int k = 0; k <= b; ++k) {
                    main.l.push_back(p.l[k]);
                    main.x.push_back(p.x[k]);
                    main.y.push_back(p.y[k]);
                }
                main.l.push_back(13);
                main.x.push_back(qx);
                main.y.push_back(qy);
                for (int k = a + 1; k <= last; ++k) {
                    main.l.push_back(p.l[k]);
                    main.x.push_back(p.x[k]);
                    main.y.push_back(p.y[k]);
                }
                if (loop.size() >= 4)
                    out->push_back(loop);
                p = main;
                cut = true;
            }
        }
    }
    out->push_back(p);
}

float piece_rotation(const Piece& p)
{
    float r = 0.0f;
    int st = 0;
    contour_rotation(p.l.data(), p.x.data(), p.y.data(), 1, p.size(), &r, &st);
    return st == 0 ? r : 0.0f;
}

} // namespace

void cut_offset_contour(int capacity, int* count, int16_t* labels, float* x, float* y, int first,
                        int* last, float sense, float side, int limit, int* pieces, int* status)
{
    *status = 0;
    *pieces = (*last >= first) ? 1 : 0;
    if (*last - first < 4)
        return;
    Piece whole;
    for (int k = first; k <= *last; ++k) {
        whole.l.push_back(labels[k - 1]);
        whole.x.push_back(x[k - 1]);
        whole.y.push_back(y[k - 1]);
    }
    // Cut the contour, then every loop cut off, until no piece crosses itself.
    std::vector<Piece> todo{whole}, done;
    float prev_x = 0.0f, prev_y = 0.0f;
    while (!todo.empty()) {
        Piece p = todo.back();
        todo.pop_back();
        std::vector<Piece> out;
        cut_piece_loops(p, &out, &prev_x, &prev_y, limit);
        done.push_back(out.back());
        out.pop_back();
        for (auto& q : out)
            todo.push_back(q);
        if (static_cast<int>(done.size() + todo.size()) > limit) {
            *status = 2;
            return;
        }
    }
    if (done.size() == 1)
        return;  // no crossing: the contour stays as it is

    // Which pieces belong to the result.
    std::vector<bool> keep(done.size(), true);
    if (contour_common.offset_sign * side > 0.0f) {
        // Grown: of the pieces with the contour's own sense only the widest stays.
        float widest = -1.0f;
        std::vector<float> width(done.size(), -1.0f);
        for (size_t k = 0; k < done.size(); ++k) {
            const float r = piece_rotation(done[k]);
            if (r == sense || r == 0.0f) {
                float lo = done[k].x[0], hi = done[k].x[0];
                for (float v : done[k].x) {
                    lo = std::fmin(lo, v);
                    hi = std::fmax(hi, v);
                }
                width[k] = hi - lo;
                widest = std::fmax(widest, width[k]);
            }
        }
        for (size_t k = 0; k < done.size(); ++k)
            if (width[k] >= 0.0f && width[k] < widest)
                keep[k] = false;
    } else {
        // Shrunk: pieces turned the other way, or tiny ones, go.
        for (size_t k = 0; k < done.size(); ++k) {
            float area = 0.0f;
            int open = 0;
            contour_area(done[k].x.data(), done[k].y.data(), 1, done[k].size(), &area, &open);
            if (piece_rotation(done[k]) != sense || area < 100.0f)
                keep[k] = false;
        }
    }
    int total = 0, kept = 0;
    for (size_t k = 0; k < done.size(); ++k)
        if (keep[k]) {
            total += done[k].size();
            ++kept;
        }
    const int old = *last - first + 1;
    if (*count - old + total >= capacity) {
        *status = 1;
        return;
    }
    // Replace the contour by the pieces kept, in the order they were found.
    delete_points_xy(first - 1, old, x, y, labels, count);
    int at = first - 1;
    for (size_t k = 0; k < done.size(); ++k) {
        if (!keep[k])
            continue;
        const Piece& p = done[k];
        for (int j = *count - 1; j >= at; --j) {
            x[j + p.size()] = x[j];
            y[j + p.size()] = y[j];
            labels[j + p.size()] = labels[j];
        }
        for (int j = 0; j < p.size(); ++j) {
            x[at + j] = p.x[j];
            y[at + j] = p.y[j];
            labels[at + j] = p.l[j];
        }
        labels[at] = 12;
        *count += p.size();
        at += p.size();
    }
    *last = at;  // the last point of the last piece
    *pieces = kept;
}
