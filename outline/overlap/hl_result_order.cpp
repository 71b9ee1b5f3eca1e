// Boxes, nesting and output order of the result contours of a combination,
// with the containment test they use: the angle that a contour's segments
// subtend from a point.
#include "outline/overlap/hl_contour_set_internal.h"
#include "outline/overlap/overlap_engine.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

namespace tov {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Distance within which a point counts as lying on an outline.
constexpr double kOnOutline = 0.05;

bool arc_kind(int kind) { return kind == 1 || kind == 11; }

// v as v.assign(n, 0) or v.assign(n, -1) leaves it (byte 0 or 0xFF in
// every byte of an integer), written at once.
template <class T>
void assign_bytes(std::vector<T> &v, std::size_t n, unsigned char byte) {
    static_assert(std::is_integral<T>::value, "integers only");
    v.resize(n);
    if (n != 0) std::memset(v.data(), byte, n * sizeof(T));
}

// One segment of a result contour as walked: from A to B, an arc about C with
// the signed radius r (sign of the walking sense) unless straight.
struct WalkSegment {
    float ax, ay, bx, by;
    bool arc;
    float r, cx, cy;
};

// Calls fn for every segment of traced result contour q in walking order,
// with joined set where the segment starts at the end of the one before
// (within a piece). Returns 1 when a piece of q cannot be walked (nothing is reported for it).
// The pieces come from pieces where given (read for this combination), else
// each is read as it is walked.
template <class Fn>
int walk_result_segments(const HlContourSet &cs, const HlCombination &cb,
                         const HlResultPieces *pieces, int q, Fn fn) {
    const int nt = cb.traced_count();
    if (q < 1 || q > nt) return 1;
    const int from = q == 1 ? 0 : cb.trace.contour_end[static_cast<std::size_t>(q - 2)];
    const int m = cb.trace.contour_end[static_cast<std::size_t>(q - 1)] - from;
    if (m < 1) return 1;
    // Kept from walk to walk (its point list keeps its room); fn never walks.
    static thread_local HlResultPiece own;
    // The set's arrays, taken once (what fn stores cannot move them).
    const float *const X = cs.x.data(), *const Y = cs.y.data(), *const R = cs.r.data();
    const float *const CX = cs.cx.data(), *const CY = cs.cy.data();
    const int *const KIND = cs.kind.data();
    for (int k = 1; k <= m; ++k) {
        const HlResultPiece *read = &own;
        if (pieces != nullptr) {
            const auto i = static_cast<std::size_t>(q - 1);
            if (i >= pieces->read.size() || k > pieces->read[i]) return 1;
            read = &pieces->piece[static_cast<std::size_t>(pieces->first[i] + k - 1)];
        } else {
            int st = 0;
            hl_result_piece(cs, cb, q, k, own, st);
            if (st != 0) return 1;
        }
        const HlResultPiece &piece = *read;
        const int c = piece.contour;
        const float dir = static_cast<float>(piece.dir);
        auto seg = [&](float ax, float ay, float bx, float by, int s, bool chord, bool joined) {
            const bool arc = !chord && arc_kind(KIND[s - 1]) && R[s - 1] != 0.f;
            fn(WalkSegment{ax, ay, bx, by, arc, arc ? R[s - 1] * dir : 0.f, CX[s - 1], CY[s - 1]},
               joined);
        };
        if (piece.direct) {
            seg(piece.ex, piece.ey, piece.fx, piece.fy, piece.from_seg, piece.chord, false);
            continue;
        }
        if (piece.points.empty()) return 1;
        const int *const pts = piece.points.data();
        const std::size_t np = piece.points.size();
        const int p0 = pts[0];
        seg(piece.ex, piece.ey, X[p0 - 1], Y[p0 - 1], piece.from_seg, false, false);
        // hl_walk_segment with the contour's ends taken once for the piece.
        const int cf = cs.contour_first(c), cl = cs.contour_last(c);
        const bool forward = piece.dir > 0;
        for (std::size_t i = 0; i + 1 < np; ++i) {
            const int p = pts[i], pn = pts[i + 1];
            seg(X[p - 1], Y[p - 1], X[pn - 1], Y[pn - 1], forward ? p : (p <= cf ? cl : p - 1),
                false, true);
        }
        const int pl = pts[np - 1];
        seg(X[pl - 1], Y[pl - 1], piece.fx, piece.fy, piece.to_seg, false, true);
    }
    return 0;
}

void extend_box(HlContourSet::Box &b, float x, float y) {
    b.xmax = std::max(b.xmax, x);
    b.xmin = std::min(b.xmin, x);
    b.ymax = std::max(b.ymax, y);
    b.ymin = std::min(b.ymin, y);
}

// Extends the box by the segment: its end points, and for an arc the
// extremes of its circle that it passes. Which extremes an arc passes
// follows from the sides of the centre its ends lie on; an arc of more than
// a half circle whose ends lie on one side of the centre passes both
// extremes across that side. A segment joined to the one before starts at
// the point that one ended at, which the box holds already.
inline void extend_box_by_segment(HlContourSet::Box &b, const WalkSegment &s, bool joined) {
    if (!joined) extend_box(b, s.ax, s.ay);
    extend_box(b, s.bx, s.by);
    if (!s.arc) return;
    const double ax = double(s.ax) - s.cx, ay = double(s.ay) - s.cy;
    const double bx = double(s.bx) - s.cx, by = double(s.by) - s.cy;
    const double R = std::fabs(double(s.r));
    const bool ccw = s.r > 0.f;
    const bool a_right = ax >= 0.0, b_right = bx >= 0.0;
    const bool a_above = ay >= 0.0, b_above = by >= 0.0;
    // A major arc turns against the sense of its chord seen from the centre;
    // nearly full circles of a tiny chord cannot be told from tiny arcs and
    // count as tiny arcs. Asked only of an arc whose ends lie on one side of
    // the centre on some axis (an arc that crosses both axes' lines through
    // the centre widens the box by its ends' sides alone).
    bool major = false;
    if (a_right == b_right || a_above == b_above) {
        const double turn = (ax * by - ay * bx) * (ccw ? 1.0 : -1.0);
        major = turn < -1e-6 * R * R;
    }
    const float top = static_cast<float>(s.cy + R), bottom = static_cast<float>(s.cy - R);
    const float right = static_cast<float>(s.cx + R), left = static_cast<float>(s.cx - R);
    if (a_right != b_right) {
        // Right to left counter-clockwise passes the top, clockwise the bottom.
        const bool passes_top = a_right == ccw;
        if (passes_top) b.ymax = std::max(b.ymax, top);
        else b.ymin = std::min(b.ymin, bottom);
    } else if (major) {
        b.ymax = std::max(b.ymax, top);
        b.ymin = std::min(b.ymin, bottom);
    }
    if (a_above != b_above) {
        // Above to below counter-clockwise passes the left extreme.
        const bool passes_left = a_above == ccw;
        if (passes_left) b.xmin = std::min(b.xmin, left);
        else b.xmax = std::max(b.xmax, right);
    } else if (major) {
        b.xmin = std::min(b.xmin, left);
        b.xmax = std::max(b.xmax, right);
    }
}

// Whether std::hypot(dx, dy) < lim. The sum of squares decides where it
// lies clearly on one side (its rounding moves the root by far less than
// the margin); only near the limit, or for values that are no finite
// numbers, is the root taken.
bool hypot_below(double dx, double dy, double lim) {
    const double q = dx * dx + dy * dy;
    const double l2 = lim * lim;
    if (q < l2 * (1.0 - 1e-9)) return true;
    if (q > l2 * (1.0 + 1e-9)) return false;
    return std::hypot(dx, dy) < lim;
}

// Whether |std::hypot(dx, dy) - R| >= kOnOutline (R >= 0): the point lies
// off the circle of radius R by at least that. Decided from the sum of
// squares away from the two limits as above.
bool off_circle(double dx, double dy, double R) {
    const double q = dx * dx + dy * dy;
    const double margin = 1e-9 * (R + 1.0);
    const double lo = R - kOnOutline - margin, hi = R + kOnOutline + margin;
    if (q > hi * hi) return true;
    if (lo > 0.0 && q < lo * lo) return true;
    const double in = R - kOnOutline + margin, out = R + kOnOutline - margin;
    if (out > 0.0 && q < out * out && (in < 0.0 || q > in * in)) return false;
    return std::fabs(std::hypot(dx, dy) - R) >= kOnOutline;
}

// Whether P lies within kOnOutline of the segment from A to B.
bool near_segment(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double l2 = dx * dx + dy * dy;
    double t = 0.0;
    if (l2 > 0.0) t = std::clamp(((px - ax) * dx + (py - ay) * dy) / l2, 0.0, 1.0);
    return hypot_below(px - (ax + t * dx), py - (ay + t * dy), kOnOutline);
}

// Distance (a sixteenth of a unit) beyond which a point lies clearly off a
// segment's end: above kOnOutline by more than the rounding of its test.
constexpr double kClearlyOff = 0.0625;

// Whether p lies more than kClearlyOff beyond both a and b (the differences
// as the end tests make them).
bool beyond_both(float p, float a, float b) {
    const double da = double(p) - a, db = double(p) - b;
    return (da < -kClearlyOff && db < -kClearlyOff) || (da > kClearlyOff && db > kClearlyOff);
}

// Whether P lies within kOnOutline of the walked segment. Inline: the point
// tests ask it of every segment they read.
inline bool on_segment(const WalkSegment &s, float px, float py) {
    // A straight segment's nearest point lies between its ends on both
    // axes: P clearly beyond both ends on one axis is near no point of it.
    if (!s.arc)
        return !beyond_both(px, s.ax, s.bx) && !beyond_both(py, s.ay, s.by) &&
               near_segment(px, py, s.ax, s.ay, s.bx, s.by);
    // Apart from both ends on one axis, P is near neither.
    if (!beyond_both(px, s.ax, s.bx) && !beyond_both(py, s.ay, s.by) &&
        (hypot_below(double(px) - s.ax, double(py) - s.ay, kOnOutline) ||
         hypot_below(double(px) - s.bx, double(py) - s.by, kOnOutline)))
        return true;
    const double R = std::fabs(double(s.r));
    if (off_circle(double(px) - s.cx, double(py) - s.cy, R)) return false;
    // The chord A -> B splits the circle: a counter-clockwise arc lies on its
    // right, a clockwise one on its left. Near the chord's ends the end
    // points decide (a point near a flat arc's circle beyond its ends lies
    // only just across the chord's line).
    const double dx = double(s.bx) - s.ax, dy = double(s.by) - s.ay;
    if (dx == 0.0 && dy == 0.0) return false;
    const double left = dx * (double(py) - s.ay) - dy * (double(px) - s.ax);
    return s.r > 0.f ? left <= 0.0 : left >= 0.0;
}

const HlContourSet::Box &box_of(const HlCombination &cb, int q) {
    return cb.result_box[static_cast<std::size_t>(q - 1)];
}

} // namespace

namespace {

// hl_near_atan2, inline for the point tests.
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline double near_atan2(double y, double x) {
    // The angle is brought within 15 degrees of 0 or of 30 degrees, where
    // the series of the arc tangent up to its 11th power leaves out less
    // than 3e-9.
    constexpr double kTan15 = 0.2679491924311227, kSqrt3 = 1.7320508075688772;
    const double ax = std::fabs(x), ay = std::fabs(y);
    const bool steep = ay > ax;
    const double t = steep ? ax / ay : ay / ax;
    const bool far = t > kTan15;
    const double u = far ? (t * kSqrt3 - 1.0) / (kSqrt3 + t) : t;
    const double u2 = u * u;
    const double tail = 1.0 / 9.0 - u2 * (1.0 / 11.0);
    double a = u * (1.0 + u2 * (-1.0 / 3.0 + u2 * (1.0 / 5.0 + u2 * (-1.0 / 7.0 + u2 * tail))));
    if (far) a += kPi / 6;
    if (steep) a = kPi / 2 - a;
    if (x < 0.0) a = kPi - a;
    return std::signbit(y) ? -a : a;
}

} // namespace

double hl_near_atan2(double y, double x) { return near_atan2(y, x); }

namespace {

// How far hl_near_atan2 may lie from std::atan2 (radians), far above what it
// comes to.
constexpr double kNearAtan2 = 1e-7;

// The angle segment_subtended_angle gives, with the chord's angle from
// hl_near_atan2 where near is set: unsure is then set where the angle could lie
// a turn away from that one (a chord seen at an angle within kNearAtan2 of
// 0, whose sign turns the arc's angle).
// Inline: the point tests call it for every segment they read.
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline double subtended_angle(float ax, float ay, float bx, float by, float radius, float cx,
                              float cy, int kind, float px, float py, bool near, bool &unsure) {
    const double a_x = double(ax) - px, a_y = double(ay) - py;
    const double b_x = double(bx) - px, b_y = double(by) - py;
    const double cross = a_x * b_y - a_y * b_x, dot = a_x * b_x + a_y * b_y;
    double w;
    if (cross == 0.0 && dot == 0.0) {
        // P at an end of the segment: no direction to measure from.
        w = 0.0;
    } else if (std::fabs(dot) <= 1e-6 * std::fabs(cross)) {
        w = cross > 0.0 ? kPi / 2 : -kPi / 2;
    } else if (near && std::isfinite(cross) && std::isfinite(dot)) {
        w = near_atan2(cross, dot);
        if (arc_kind(kind) && std::fabs(w) <= kNearAtan2) unsure = true;
    } else {
        w = std::atan2(cross, dot);
    }
    if (arc_kind(kind)) w = hl_arc_subtended_angle(w, a_x, a_y, ax, ay, bx, by, radius, cx, cy, px, py);
    return w;
}

} // namespace

void segment_subtended_angle(float ax, float ay, float bx, float by, float radius, float cx,
                             float cy, int kind, float px, float py, float &angle) {
    bool unsure = false;
    angle = static_cast<float>(
        subtended_angle(ax, ay, bx, by, radius, cx, cy, kind, px, py, false, unsure));
}

namespace {

// The test of a traced contour by its walked segments: within kOnOutline of
// one, or the subtended angles (summed in walking order up to the first
// segment P lies on) beyond a half turn.
struct PointTest {
    float x, y;
    double sum = 0.0;
    bool on = false;
    // With near: the angles from hl_near_atan2, their count, and whether one
    // of them may lie a turn away.
    bool near = false, unsure = false;
    int terms = 0;
#if defined(__GNUC__)
    __attribute__((always_inline))
#endif
    void add(const WalkSegment &s) {
        if (on) return;
        if (on_segment(s, x, y)) {
            on = true;
            return;
        }
        const float w = static_cast<float>(subtended_angle(s.ax, s.ay, s.bx, s.by, s.r, s.cx, s.cy,
                                                           s.arc ? 1 : 0, x, y, near, unsure));
        sum += w;
        ++terms;
    }
    int verdict() const { return on || std::fabs(sum) > kPi ? -1 : 1; }
    // Whether the verdict of the near angles is the one the library's give:
    // each lies within kNearAtan2 of its angle before the rounding to float,
    // and within that and one float step at up to three half turns after it.
    bool settled() const {
        if (on) return true;
        if (unsure) return false;
        const double margin = terms * (kNearAtan2 + 1e-6) + 1e-9;
        const double a = std::fabs(sum);
        return a > kPi + margin || a < kPi - margin;
    }
};

// verdict of a whole contour (q > nt) of the result.
void point_in_whole_contour(const HlContourSet &cs, const HlCombination &cb, float x, float y,
                            int q, int &verdict) {
    verdict = 1;
    const int c = cb.whole[static_cast<std::size_t>(q - cb.traced_count() - 1)];
    if (c < 1 || c > cs.contour_count) return;
    int location = 1;
    locate_point_in_contour(cs, x, y, c, location);
    verdict = location == 1 ? 1 : -1;
}

} // namespace

void point_in_result_contour(const HlContourSet &cs, const HlCombination &cb, float x, float y,
                             int q, int &verdict) {
    verdict = 1;
    const int nt = cb.traced_count();
    if (q < 1 || q > cb.result_count()) return;
    if (q > nt) {
        point_in_whole_contour(cs, cb, x, y, q, verdict);
        return;
    }
    PointTest test{x, y};
    const int st =
        walk_result_segments(cs, cb, nullptr, q, [&](const WalkSegment &s, bool) { test.add(s); });
    if (st != 0) return;
    verdict = test.verdict();
}

namespace {

// The walked segments of the traced contours, kept for their point tests:
// contour p's run starts at from[p - 1] (none: -1) and ends at to[p - 1].
struct WalkedSegments {
    std::vector<WalkSegment> seg;
    std::vector<long> from, to;
    void clear(int nt) {
        seg.clear();
        assign_bytes(from, static_cast<std::size_t>(nt), 0xFF);
        assign_bytes(to, static_cast<std::size_t>(nt), 0xFF);
    }
};

WalkedSegments &walked_segments() {
    static thread_local WalkedSegments w;
    return w;
}

// Returns whether every traced contour walked. With keep, the segments of
// every contour that walked are kept in walked_segments().
bool contour_boxes(const HlContourSet &cs, HlCombination &cb, const HlResultPieces *pieces,
                   bool keep = false) {
    const int nt = cb.traced_count(), n = cb.result_count();
    cb.result_box.assign(static_cast<std::size_t>(n), HlContourSet::Box{});
    bool walked = true;
    WalkedSegments &w = walked_segments();
    if (keep) w.clear(nt);
    for (int q = 1; q <= nt; ++q) {
        HlContourSet::Box &b = cb.result_box[static_cast<std::size_t>(q - 1)];
        if (keep) {
            const std::size_t k = static_cast<std::size_t>(q - 1);
            const long from = static_cast<long>(w.seg.size());
            if (walk_result_segments(cs, cb, pieces, q, [&](const WalkSegment &s, bool joined) {
                    extend_box_by_segment(b, s, joined);
                    w.seg.push_back(s);
                }) != 0) {
                walked = false;
                w.seg.resize(static_cast<std::size_t>(from));
            } else {
                w.from[k] = from;
                w.to[k] = static_cast<long>(w.seg.size());
            }
            continue;
        }
        if (walk_result_segments(cs, cb, pieces, q,
                                 [&](const WalkSegment &s, bool joined) {
                                     extend_box_by_segment(b, s, joined);
                                 }) != 0)
            walked = false;
    }
    for (int q = nt + 1; q <= n; ++q) {
        const int c = cb.whole[static_cast<std::size_t>(q - nt - 1)];
        if (c >= 1 && c <= cs.contour_count && static_cast<std::size_t>(c) <= cs.box.size())
            cb.result_box[static_cast<std::size_t>(q - 1)] = cs.box[static_cast<std::size_t>(c - 1)];
    }
    return walked;
}

// walks: the traced contours are known to walk (their boxes were just made
// from the same pieces), so they are not walked again to see that they do.
void order_contours(const HlContourSet &cs, HlCombination &cb, const HlResultPieces *pieces,
                    bool walks, int &status);

} // namespace

void result_contour_boxes(const HlContourSet &cs, HlCombination &cb) {
    contour_boxes(cs, cb, nullptr);
}

void result_contour_boxes(const HlContourSet &cs, HlCombination &cb,
                          const HlResultPieces &pieces) {
    contour_boxes(cs, cb, &pieces);
}

void order_result_contours(const HlContourSet &cs, HlCombination &cb, int &status) {
    order_contours(cs, cb, nullptr, false, status);
}

void order_result_contours(const HlContourSet &cs, HlCombination &cb,
                           const HlResultPieces &pieces, int &status) {
    order_contours(cs, cb, &pieces, false, status);
}

void result_boxes_and_order(const HlContourSet &cs, HlCombination &cb,
                            const HlResultPieces &pieces, int &status) {
    // The boxes serve only to pair contours: a result of one contour has no
    // pair, and the order's checks walk it only to see that it walks.
    if (cb.result_count() <= 1) {
        cb.result_box.assign(static_cast<std::size_t>(cb.result_count()), HlContourSet::Box{});
        order_contours(cs, cb, &pieces, false, status);
        return;
    }
    // A contour that does not walk is walked again by the order's checks,
    // which report it.
    const bool walks = contour_boxes(cs, cb, &pieces, true);
    order_contours(cs, cb, &pieces, walks, status);
}

namespace {

void order_contours(const HlContourSet &cs, HlCombination &cb, const HlResultPieces *pieces,
                    bool walks, int &status) {
    status = 0;
    const int nt = cb.traced_count(), n = cb.result_count();
    constexpr int K = HlCombination::kMaxContainers;
    assign_bytes(cb.containers, static_cast<std::size_t>(n) * K, 0);
    assign_bytes(cb.depth, static_cast<std::size_t>(n), 0);
    assign_bytes(cb.parent, static_cast<std::size_t>(n), 0);
    cb.output_order.clear();
    if (cb.result_box.size() != static_cast<std::size_t>(n)) {
        status = 1;
        return;
    }
    // Every listed contour must exist and every traced one must walk.
    for (int q = nt + 1; q <= n; ++q) {
        const int c = cb.whole[static_cast<std::size_t>(q - nt - 1)];
        if (c < 1 || c > cs.contour_count) {
            status = 1;
            return;
        }
    }
    for (int q = 1; q <= nt && !walks; ++q) {
        if (walk_result_segments(cs, cb, pieces, q, [](const WalkSegment &, bool) {}) != 0) {
            status = 1;
            return;
        }
    }
    // The walked segments of a traced contour, kept from its first point
    // test for the others (where the traced contours are known to walk, the
    // boxes kept them all): contour p's run starts at walked_from[p - 1]
    // (none yet: -1) and ends at walked_to[p - 1].
    WalkedSegments &ws = walked_segments();
    if (!walks) ws.clear(nt);
    std::vector<WalkSegment> &walked = ws.seg;
    std::vector<long> &walked_from = ws.from, &walked_to = ws.to;
    auto point_in = [&](float x, float y, int p, int &verdict) {
        if (p > nt) {
            point_in_whole_contour(cs, cb, x, y, p, verdict);
            return;
        }
        const std::size_t k = static_cast<std::size_t>(p - 1);
        if (walked_from[k] < 0) {
            std::vector<WalkSegment> &w = walked;
            walked_from[k] = static_cast<long>(w.size());
            walk_result_segments(cs, cb, pieces, p, [&w](const WalkSegment &s, bool) { w.push_back(s); });
            walked_to[k] = static_cast<long>(w.size());
        }
        // The near angles decide where their sum lies clearly off a half
        // turn; elsewhere the library's do.
        PointTest test{x, y};
        test.near = true;
        for (long i = walked_from[k]; i < walked_to[k]; ++i)
            test.add(walked[static_cast<std::size_t>(i)]);
        if (!test.settled()) {
            test = PointTest{x, y};
            for (long i = walked_from[k]; i < walked_to[k]; ++i)
                test.add(walked[static_cast<std::size_t>(i)]);
        }
        verdict = test.verdict();
    };
    auto container = [&](int q, int i) -> int & {
        return cb.containers[static_cast<std::size_t>(q - 1) * K + static_cast<std::size_t>(i)];
    };
    auto depth = [&](int q) -> int & { return cb.depth[static_cast<std::size_t>(q - 1)]; };
    auto add_container = [&](int q, int p) {
        for (int i = 0; i < depth(q); ++i)
            if (container(q, i) == p) return true;
        if (depth(q) >= K) return false;
        container(q, depth(q)) = p;
        ++depth(q);
        return true;
    };

    // 1. Containers found by a test point of q inside the other contours
    // whose box holds q's box shrunk by 1.
    // (A result of one contour has no other to lie in.)
    for (int q = 1; q <= n && n > 1; ++q) {
        const HlContourSet::Box &qb = box_of(cb, q);
        // q's test point, made for the first contour whose box may hold q
        // (most contours have none: a whole contour among whole ones, a
        // contour that no other's box holds).
        float tx = 0.f, ty = 0.f;
        bool have_point = false;
        for (int p = 1; p <= n; ++p) {
            if (p == q || (p > nt && q > nt)) continue;
            const HlContourSet::Box &pb = box_of(cb, p);
            if (pb.xmax < qb.xmax - 1.f || pb.xmin > qb.xmin + 1.f || pb.ymax < qb.ymax - 1.f ||
                pb.ymin > qb.ymin + 1.f)
                continue;
            if (!have_point) {
                hl_piece_test_point(cs, cb.tables, cb.runs, cb.trace, cb.whole, q, tx, ty);
                have_point = true;
            }
            int verdict = 1;
            point_in(tx, ty, p, verdict);
            if (verdict == 1) continue;
            if (!add_container(q, p)) {
                status = 1;
                return;
            }
        }
    }

    // 2. Whole contours inside whole contours, known from the input nesting:
    // the parent chain of the working contour in its own set, and the chain
    // from its partner in the other set outwards.
    // Work arrays kept from call to call.
    static thread_local std::vector<int> result_of, group;
    static thread_local std::vector<char> seen;
    // (Read only for the contours taken over whole.)
    if (n > nt) assign_bytes(result_of, static_cast<std::size_t>(cs.contour_count), 0);
    for (int q = nt + 1; q <= n; ++q)
        result_of[static_cast<std::size_t>(cb.whole[static_cast<std::size_t>(q - nt - 1)] - 1)] = q;
    auto parent_of = [&](int c) {
        return static_cast<std::size_t>(c) <= cs.parent.size() ? cs.parent[static_cast<std::size_t>(c - 1)]
                                                               : 0;
    };
    for (int q = nt + 1; q <= n; ++q) {
        const int c = cb.whole[static_cast<std::size_t>(q - nt - 1)];
        const int partner = static_cast<std::size_t>(c) <= cb.tables.partner.size()
                                ? cb.tables.partner[static_cast<std::size_t>(c - 1)]
                                : 0;
        for (int m0 : {parent_of(c), partner}) {
            // A chain longer than the contour count has a loop: stop there.
            int m = m0;
            for (int step = 0; step < cs.contour_count && m >= 1 && m <= cs.contour_count; ++step) {
                const int p = result_of[static_cast<std::size_t>(m - 1)];
                if (p != 0 && p != q && !add_container(q, p)) {
                    status = 1;
                    return;
                }
                m = parent_of(m);
            }
        }
    }

    // 3. The direct container: the first container at most one level out.
    for (int q = 1; q <= n; ++q)
        for (int i = 0; i < depth(q); ++i) {
            const int p = container(q, i);
            if (depth(p) >= depth(q) - 1) {
                cb.parent[static_cast<std::size_t>(q - 1)] = p;
                break;
            }
        }

    // 4. Output order: each outermost contour with the contours inside it;
    // within a group every contour of even depth followed by the contours
    // directly inside it, the deepest first and the outermost last.
    auto contains = [&](int q, int r) {
        for (int i = 0; i < depth(q); ++i)
            if (container(q, i) == r) return true;
        return false;
    };
    std::vector<int> &order = cb.output_order;
    for (int r = 1; r <= n; ++r) {
        if (depth(r) != 0) continue;
        group.assign(1, r);
        int deepest = 0;
        for (int q = 1; q <= n; ++q)
            if (contains(q, r)) {
                group.push_back(q);
                deepest = std::max(deepest, depth(q));
            }
        if (deepest <= 1) {
            order.insert(order.end(), group.begin(), group.end());
            continue;
        }
        for (int level = deepest - deepest % 2; level >= 0; level -= 2)
            for (int g : group) {
                if (depth(g) != level) continue;
                order.push_back(g);
                for (int h : group)
                    if (cb.parent[static_cast<std::size_t>(h - 1)] == g) order.push_back(h);
            }
    }
    // Contours that contain each other (coinciding outlines) or lie in two
    // groups would be lost or written twice: every contour appears once, the
    // ones left out after the others in index order.
    assign_bytes(seen, static_cast<std::size_t>(n) + 1, 0);
    std::size_t kept = 0;
    for (int q : order)
        if (!seen[static_cast<std::size_t>(q)]) {
            seen[static_cast<std::size_t>(q)] = 1;
            order[kept++] = q;
        }
    order.resize(kept);
    for (int q = 1; q <= n; ++q)
        if (!seen[static_cast<std::size_t>(q)]) order.push_back(q);
}

} // namespace

} // namespace tov
