// The final check of a union against its input: the boundary of the region
// the input means (the nonzero-winding region of its contours, curve runs
// read as biarcs) and the outline of the result must lie within a tolerance
// of each other. A union that lost a stroke tip or a lobe leaves a stretch of
// the input's boundary far from every result contour; one that kept an inner
// edge or gained a piece has result contours far from that boundary.
#include "outline/overlap/overlap_engine.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tov {

namespace {

// The width below which a sliver of a region or of the outside may be
// dropped or kept (the rounding of the result's points to whole units, on
// either side): a point this far to either side of a sliver lies beyond it.
constexpr double kThin = 3.0;

// Straight pieces with an index by bands of y, for winding numbers and for
// distance questions.
class SegmentIndex {
  public:
    void clear() {
        ax_.clear();
        ay_.clear();
        bx_.clear();
        by_.clear();
        contour_.clear();
    }
    void add(double ax, double ay, double bx, double by, int contour = 0) {
        ax_.push_back(ax);
        ay_.push_back(ay);
        bx_.push_back(bx);
        by_.push_back(by);
        contour_.push_back(contour);
    }
    std::size_t size() const { return ax_.size(); }
    double ax(std::size_t e) const { return ax_[e]; }
    double ay(std::size_t e) const { return ay_[e]; }
    double bx(std::size_t e) const { return bx_[e]; }
    double by(std::size_t e) const { return by_[e]; }
    int contour(std::size_t e) const { return contour_[e]; }

    // Squared distance of (px, py) from piece e, its nearest point in (nx, ny).
    double distance2(double px, double py, std::size_t e, double &nx, double &ny) const {
        const double ax = ax_[e], ay = ay_[e];
        const double dx = bx_[e] - ax, dy = by_[e] - ay, len2 = dx * dx + dy * dy;
        double u = len2 > 0.0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0.0;
        u = u < 0.0 ? 0.0 : (u > 1.0 ? 1.0 : u);
        nx = ax + u * dx;
        ny = ay + u * dy;
        const double ex = nx - px, ey = ny - py;
        return ex * ex + ey * ey;
    }

    // Files the pieces in bands; pad widens each piece's band range (the
    // largest distance asked for).
    void finish(double pad) {
        const std::size_t m = size();
        first_.assign(2, 0);
        bands_ = 1;
        if (m == 0) return;
        ymin_ = 1e300;
        double ymax = -1e300;
        for (std::size_t e = 0; e < m; ++e) {
            ymin_ = std::min({ymin_, ay_[e], by_[e]});
            ymax = std::max({ymax, ay_[e], by_[e]});
        }
        ymin_ -= pad;
        ymax += pad;
        bands_ = std::max<std::size_t>(1, std::min<std::size_t>(m / 2, 4096));
        height_ = std::max(1e-9, (ymax - ymin_) / static_cast<double>(bands_));
        first_.assign(bands_ + 1, 0);
        for (std::size_t e = 0; e < m; ++e) {
            const std::size_t b0 = band(std::min(ay_[e], by_[e]) - pad);
            const std::size_t b1 = band(std::max(ay_[e], by_[e]) + pad);
            for (std::size_t b = b0; b <= b1; ++b) ++first_[b + 1];
        }
        for (std::size_t b = 0; b < bands_; ++b) first_[b + 1] += first_[b];
        std::vector<uint32_t> fill(first_.begin(), first_.end() - 1);
        edges_.resize(first_[bands_]);
        for (std::size_t e = 0; e < m; ++e) {
            const std::size_t b0 = band(std::min(ay_[e], by_[e]) - pad);
            const std::size_t b1 = band(std::max(ay_[e], by_[e]) + pad);
            for (std::size_t b = b0; b <= b1; ++b) edges_[fill[b]++] = static_cast<uint32_t>(e);
        }
    }

    // Whether (px, py) lies inside an odd number of the contours (w is
    // scratch).
    bool parity(double px, double py, std::vector<int> &w) const {
        windings(px, py, w);
        int odd = 0;
        for (int v : w) odd ^= v != 0 ? 1 : 0;
        return odd != 0;
    }

    // Winding number of every contour (numbered from 0) about (px, py).
    void windings(double px, double py, std::vector<int> &w) const {
        std::fill(w.begin(), w.end(), 0);
        if (size() == 0 || py < ymin_ || py > ymin_ + height_ * static_cast<double>(bands_))
            return;
        const std::size_t b = band(py);
        for (uint32_t k = first_[b]; k < first_[b + 1]; ++k) {
            const std::size_t e = edges_[k];
            const double ay = ay_[e], by = by_[e];
            if ((ay <= py) == (by <= py)) continue;
            const double cross = (bx_[e] - ax_[e]) * (py - ay) - (px - ax_[e]) * (by - ay);
            if (by > ay && cross > 0) ++w[static_cast<std::size_t>(contour_[e])];
            if (by < ay && cross < 0) --w[static_cast<std::size_t>(contour_[e])];
        }
    }

    // Whether some piece of contour c passes within
    // dist (at most the pad) of (px, py).
    bool near_contour(double px, double py, double dist, int c) const {
        if (size() == 0) return false;
        const double top = ymin_ + height_ * static_cast<double>(bands_);
        if (py < ymin_ || py > top) return false;
        const std::size_t b = band(py);
        const double d2 = dist * dist;
        for (uint32_t k = first_[b]; k < first_[b + 1]; ++k) {
            const std::size_t e = edges_[k];
            if (c >= 0 && contour_[e] != c) continue;
            const double ax = ax_[e], ay = ay_[e], bx = bx_[e], by = by_[e];
            if (px < std::min(ax, bx) - dist || px > std::max(ax, bx) + dist ||
                py < std::min(ay, by) - dist || py > std::max(ay, by) + dist)
                continue;
            double nx, ny;
            if (distance2(px, py, e, nx, ny) <= d2) return true;
        }
        return false;
    }


  private:
    std::size_t band(double y) const {
        const double t = std::floor((y - ymin_) / height_);
        if (t <= 0.0) return 0;
        return std::min(bands_ - 1, static_cast<std::size_t>(t));
    }
    std::vector<double> ax_, ay_, bx_, by_;
    std::vector<int> contour_;
    std::vector<uint32_t> first_, edges_;
    std::size_t bands_ = 1;
    double ymin_ = 0.0, height_ = 1.0;
};

// Reads a digitised outline as the engine does (curve runs as biarcs) and
// adds its contours as straight pieces, arcs flattened to within a unit.
// false when the outline cannot be read.
bool flatten_outline(HlContourSet &set, int n, const int16_t *labels, const float *x,
                     const float *y, SegmentIndex &out, int &contours) {
    out.clear();
    set.reset();
    contours = 0;
    if (n <= 0) return true;
    std::vector<int16_t> lab(labels, labels + n);
    std::vector<float> px(x, x + n), py(y, y + n);
    int st = 0;
    hl_build_polygon(set, n, lab.data(), px.data(), py.data(), st);
    if (st != 0) return false;
    std::vector<double> inner_x, inner_y;
    for (int c = 1; c <= set.contour_count; ++c) {
        const int f = set.contour_first(c) - 1, l = set.contour_last(c) - 1;
        for (int i = f; i <= l; ++i) {
            const int j = i == l ? f : i + 1;
            double qx = set.x[i], qy = set.y[i];
            const double ex = set.x[j], ey = set.y[j];
            inner_x.clear();
            inner_y.clear();
            hl_arc_inner_points(set, i, j, 1.0, inner_x, inner_y);
            for (std::size_t q = 0; q < inner_x.size(); ++q) {
                out.add(qx, qy, inner_x[q], inner_y[q], c - 1);
                qx = inner_x[q];
                qy = inner_y[q];
            }
            out.add(qx, qy, ex, ey, c - 1);
        }
    }
    contours = set.contour_count;
    return true;
}

// The region of the input as the merge reads it: each contour bounds the
// points about which it winds; the contours form chains, a contour joining
// the chain before it where it lies inside the chain's head, clear of its
// outline and of the chain's other members (a hole, or an island in a hole);
// within a chain the region is that of an odd number of its contours, and the
// input's region is the union of its chains'.
class InputRegion {
  public:
    void build(const SegmentIndex &pieces, int contours) {
        pieces_ = &pieces;
        const auto m = static_cast<std::size_t>(contours);
        w_.assign(m, 0);
        chain_.assign(m, 0);
        std::vector<std::vector<std::size_t>> own(m);
        std::vector<HlContourSet::Box> box(m);
        for (std::size_t e = 0; e < pieces.size(); ++e) {
            const auto c = static_cast<std::size_t>(pieces.contour(e));
            own[c].push_back(e);
            HlContourSet::Box &b = box[c];
            b.xmin = std::min(b.xmin, static_cast<float>(pieces.ax(e)));
            b.xmax = std::max(b.xmax, static_cast<float>(pieces.ax(e)));
            b.ymin = std::min(b.ymin, static_cast<float>(pieces.ay(e)));
            b.ymax = std::max(b.ymax, static_cast<float>(pieces.ay(e)));
        }
        // Whether every point of contour c lies inside (or outside) contour
        // d, more than the contact band from its outline.
        auto all_points = [&](std::size_t c, std::size_t d, bool inside) {
            const HlContourSet::Box &bc = box[c], &bd = box[d];
            if (inside && (bc.xmin <= bd.xmin || bc.xmax >= bd.xmax || bc.ymin <= bd.ymin ||
                           bc.ymax >= bd.ymax))
                return false;
            if (!inside && (bc.xmin > bd.xmax || bc.xmax < bd.xmin || bc.ymin > bd.ymax ||
                            bc.ymax < bd.ymin))
                return !own[c].empty();
            for (std::size_t e : own[c]) {
                const double px = pieces.ax(e), py = pieces.ay(e);
                pieces.windings(px, py, w_);
                if ((w_[d] != 0) != inside || pieces.near_contour(px, py, 0.1, static_cast<int>(d)))
                    return false;
            }
            return !own[c].empty();
        };
        std::size_t head = 0;
        int chains = 0;
        for (std::size_t c = 0; c < m; ++c) {
            bool joins = c > 0 && all_points(c, head, true);
            for (std::size_t k = head + 1; joins && k < c; ++k)
                joins = all_points(c, k, false) && all_points(k, c, false);
            if (!joins) {
                head = c;
                ++chains;
            }
            chain_[c] = chains - 1;
        }
        parity_.assign(static_cast<std::size_t>(chains), 0);
    }

    bool inside(double px, double py) {
        pieces_->windings(px, py, w_);
        std::fill(parity_.begin(), parity_.end(), 0);
        for (std::size_t c = 0; c < w_.size(); ++c)
            if (w_[c] != 0) parity_[static_cast<std::size_t>(chain_[c])] ^= 1;
        return std::find(parity_.begin(), parity_.end(), 1) != parity_.end();
    }

  private:
    const SegmentIndex *pieces_ = nullptr;
    std::vector<int> w_, chain_, parity_;
};

// Pieces filed in square cells, for the question whether some piece passes
// within a distance of a point (at most the cell's side).
class NearGrid {
  public:
    void build(const SegmentIndex &pieces, double cell) {
        pieces_ = &pieces;
        const std::size_t m = pieces.size();
        if (m == 0) return;
        x0_ = y0_ = 1e300;
        double x1 = -1e300, y1 = -1e300;
        for (std::size_t e = 0; e < m; ++e) {
            x0_ = std::min({x0_, pieces.ax(e), pieces.bx(e)});
            y0_ = std::min({y0_, pieces.ay(e), pieces.by(e)});
            x1 = std::max({x1, pieces.ax(e), pieces.bx(e)});
            y1 = std::max({y1, pieces.ay(e), pieces.by(e)});
        }
        cell_ = std::max({cell, (x1 - x0_) / 64.0, (y1 - y0_) / 64.0, 1e-6});
        nx_ = static_cast<std::size_t>((x1 - x0_) / cell_) + 1;
        ny_ = static_cast<std::size_t>((y1 - y0_) / cell_) + 1;
        first_.assign(nx_ * ny_ + 1, 0);
        auto cells = [&](std::size_t e, std::size_t &i0, std::size_t &i1, std::size_t &j0,
                         std::size_t &j1) {
            i0 = col(std::min(pieces.ax(e), pieces.bx(e)));
            i1 = col(std::max(pieces.ax(e), pieces.bx(e)));
            j0 = row(std::min(pieces.ay(e), pieces.by(e)));
            j1 = row(std::max(pieces.ay(e), pieces.by(e)));
        };
        std::size_t i0, i1, j0, j1;
        for (std::size_t e = 0; e < m; ++e) {
            cells(e, i0, i1, j0, j1);
            for (std::size_t j = j0; j <= j1; ++j)
                for (std::size_t i = i0; i <= i1; ++i) ++first_[j * nx_ + i + 1];
        }
        for (std::size_t c = 0; c + 1 < first_.size(); ++c) first_[c + 1] += first_[c];
        fill_.assign(first_.begin(), first_.end() - 1);
        items_.resize(first_.back());
        for (std::size_t e = 0; e < m; ++e) {
            cells(e, i0, i1, j0, j1);
            for (std::size_t j = j0; j <= j1; ++j)
                for (std::size_t i = i0; i <= i1; ++i)
                    items_[fill_[j * nx_ + i]++] = static_cast<uint32_t>(e);
        }
    }

    bool near(double px, double py, double dist) const {
        return any_near(px, py, dist, [](std::size_t, double, double) { return true; });
    }

    // Whether some piece e passes within dist of (px, py) with accept(e, x, y)
    // true for its point (x, y) nearest to it.
    template <class F> bool any_near(double px, double py, double dist, F accept) const {
        if (pieces_ == nullptr || pieces_->size() == 0) return false;
        const double fi = std::floor((px - x0_) / cell_), fj = std::floor((py - y0_) / cell_);
        if (fi < -1.0 || fj < -1.0 || fi > static_cast<double>(nx_) ||
            fj > static_cast<double>(ny_))
            return false;
        const double d2 = dist * dist;
        // The cells the square of side 2 dist about the point reaches (at
        // most two each way: dist is at most a cell), the point's own first.
        auto first_cell = [](double v) { return static_cast<long>(std::floor(v)); };
        const long i0 = std::max(0L, first_cell((px - dist - x0_) / cell_));
        const long i1 = std::min(static_cast<long>(nx_) - 1, first_cell((px + dist - x0_) / cell_));
        const long j0 = std::max(0L, first_cell((py - dist - y0_) / cell_));
        const long j1 = std::min(static_cast<long>(ny_) - 1, first_cell((py + dist - y0_) / cell_));
        const long ci = static_cast<long>(fi), cj = static_cast<long>(fj);
        long cells[9];
        int count = 0;
        if (ci >= i0 && ci <= i1 && cj >= j0 && cj <= j1)
            cells[count++] = cj * static_cast<long>(nx_) + ci;
        for (long j = j0; j <= j1; ++j)
            for (long i = i0; i <= i1 && count < 9; ++i)
                if (i != ci || j != cj) cells[count++] = j * static_cast<long>(nx_) + i;
        for (int q = 0; q < count; ++q) {
            const auto c = static_cast<std::size_t>(cells[q]);
            for (uint32_t k = first_[c]; k < first_[c + 1]; ++k) {
                const std::size_t e = items_[k];
                double nx, ny;
                if (pieces_->distance2(px, py, e, nx, ny) <= d2 && accept(e, nx, ny))
                    return true;
            }
        }
        return false;
    }

  private:
    std::size_t col(double x) const {
        return std::min(nx_ - 1, static_cast<std::size_t>(std::max(0.0, (x - x0_) / cell_)));
    }
    std::size_t row(double y) const {
        return std::min(ny_ - 1, static_cast<std::size_t>(std::max(0.0, (y - y0_) / cell_)));
    }
    const SegmentIndex *pieces_ = nullptr;
    double x0_ = 0.0, y0_ = 0.0, cell_ = 1.0;
    std::size_t nx_ = 1, ny_ = 1;
    std::vector<uint32_t> first_, fill_, items_;
};

// Calls f(x, y, ux, uy, start) at points along every contour of the pieces,
// spacing apart, or an eighth of the contour's length on a shorter contour
// (the first half that from its start), with the unit direction of the piece
// there; start is true at a contour's first point.
template <class F> void walk_contours(const SegmentIndex &pieces, double spacing, F f) {
    std::size_t e = 0;
    const std::size_t m = pieces.size();
    while (e < m) {
        std::size_t end = e;
        double total = 0.0;
        while (end < m && pieces.contour(end) == pieces.contour(e)) {
            const double dx = pieces.bx(end) - pieces.ax(end), dy = pieces.by(end) - pieces.ay(end);
            total += std::sqrt(dx * dx + dy * dy);
            ++end;
        }
        const double step = std::min(spacing, total / 8.0);
        double next = 0.5 * step;
        bool first = true;
        for (; e < end && step > 1e-9; ++e) {
            const double ax = pieces.ax(e), ay = pieces.ay(e);
            const double dx = pieces.bx(e) - ax, dy = pieces.by(e) - ay;
            const double len = std::sqrt(dx * dx + dy * dy);
            if (len < 1e-9) continue;
            while (next <= len) {
                const double t = next / len;
                f(ax + t * dx, ay + t * dy, dx / len, dy / len, first);
                first = false;
                next += step;
            }
            next -= len;
        }
        e = end;
    }
}

struct CheckSets {
    HlContourSet set;
    SegmentIndex input, result, boundary;
    NearGrid result_grid, boundary_grid, input_grid;
    InputRegion region;
};

CheckSets &check_sets() {
    static thread_local std::unique_ptr<CheckSets> sets;
    if (!sets) sets = std::make_unique<CheckSets>();
    return *sets;
}

} // namespace

bool union_covers_input(int in_n, const int16_t *in_labels, const float *in_x, const float *in_y,
                        int n, const int16_t *labels, const float *x, const float *y,
                        double tolerance) {
    CheckSets &cs = check_sets();
    int in_contours = 0, contours = 0;
    if (!flatten_outline(cs.set, in_n, in_labels, in_x, in_y, cs.input, in_contours)) return true;
    if (!flatten_outline(cs.set, n, labels, x, y, cs.result, contours)) return false;
    cs.input.finish(0.1);
    cs.region.build(cs.input, in_contours);
    cs.result.finish(kThin);
    cs.result_grid.build(cs.result, tolerance);
    std::vector<int> w(static_cast<std::size_t>(contours), 0);
    // Probes a little to either side of the input's outline tell where it
    // bounds the region (inside on one side only).
    const double side = 0.05;
    cs.boundary.clear();
    // The input's outline, sampled twice the tolerance apart: every sample
    // on the region's boundary lies within the tolerance of the result's
    // outline, unless the region is thinner there than the rounding of the
    // result (a sliver, or a slit either side of it, that the result may
    // drop). The boundary's samples, joined where they follow each other,
    // give the boundary for the second test.
    const double spacing = 2.0 * tolerance;
    bool ok = true, have_last = false;
    double lx = 0.0, ly = 0.0;
    walk_contours(cs.input, spacing, [&](double px, double py, double ux, double uy, bool start) {
        if (!ok) return;
        if (start) have_last = false;
        if (cs.region.inside(px - uy * side, py + ux * side) ==
            cs.region.inside(px + uy * side, py - ux * side)) {
            have_last = false;
            return;
        }
        if (!cs.result_grid.near(px, py, tolerance)) {
            const bool in = cs.result.parity(px, py, w);
            const double tx = -uy * kThin, ty = ux * kThin;
            ok = cs.region.inside(px + tx, py + ty) == in && cs.region.inside(px - tx, py - ty) == in;
        }
        cs.boundary.add(have_last ? lx : px, have_last ? ly : py, px, py);
        lx = px;
        ly = py;
        have_last = true;
    });
    if (!ok) return false;
    // Every sample of the result's outline lies within the tolerance of that
    // boundary (which its samples may miss by half their spacing), or the
    // result is thinner there than the rounding (a slit or a sliver of its
    // region or of the outside).
    const double reach = tolerance + 0.5 * spacing;
    cs.boundary_grid.build(cs.boundary, reach);
    // Where the samples miss it, the input's pieces near the point tell.
    bool have_input_grid = false;
    auto near_boundary = [&](double px, double py) {
        if (!have_input_grid) {
            cs.input_grid.build(cs.input, tolerance);
            have_input_grid = true;
        }
        return cs.input_grid.any_near(px, py, tolerance, [&](std::size_t e, double qx, double qy) {
            const double dx = cs.input.bx(e) - cs.input.ax(e), dy = cs.input.by(e) - cs.input.ay(e);
            const double len = std::sqrt(dx * dx + dy * dy);
            if (len < 1e-9) return false;
            const double nx = -dy / len * side, ny = dx / len * side;
            return cs.region.inside(qx + nx, qy + ny) != cs.region.inside(qx - nx, qy - ny);
        });
    };
    walk_contours(cs.result, spacing, [&](double px, double py, double ux, double uy, bool) {
        if (!ok || cs.boundary_grid.near(px, py, reach) || near_boundary(px, py)) return;
        const bool in = cs.region.inside(px, py);
        const double tx = -uy * kThin, ty = ux * kThin;
        ok = cs.result.parity(px + tx, py + ty, w) == in && cs.result.parity(px - tx, py - ty, w) == in;
    });
    return ok;
}

bool input_region_at(int in_n, const int16_t *in_labels, const float *in_x, const float *in_y,
                     int count, const double *px, const double *py, char *inside) {
    CheckSets &cs = check_sets();
    int in_contours = 0;
    if (!flatten_outline(cs.set, in_n, in_labels, in_x, in_y, cs.input, in_contours)) return false;
    cs.input.finish(0.1);
    cs.region.build(cs.input, in_contours);
    for (int k = 0; k < count; ++k) inside[k] = cs.region.inside(px[k], py[k]) ? 1 : 0;
    return true;
}

} // namespace tov
