// Fillets in place of corners of a digitised outline.
#include "outline/geometry/corner_fillets.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "outline/geometry/line_primitives.h"
#include "outline/geometry/outline_math.h"

namespace {

// Rounded constants: angles built from them are off by a few millionths of a radian, which matters
// only to exact comparisons.
constexpr float kHalfPi = 1.5708f;
constexpr float kTwoPi = 6.28318f;

float distance_between(const float* x, const float* y, int i, int j)
{
    float len = 0.0f, ux = 0.0f, uy = 0.0f;
    unit_vector(x[i - 1], y[i - 1], x[j - 1], y[j - 1], &len, &ux, &uy);
    return len;
}

float cross(float ax, float ay, float bx, float by) { return ax * by - ay * bx; }

// Cosine and sine of half the angle between two unit directions whose dot
// product is d: c = sqrt((1 - d) / 2), s = sqrt(1 - c^2).
void half_turn(float d, float* c, float* s)
{
    *c = std::sqrt(std::max(0.0f, (1.0f - d) / 2.0f));
    *s = std::sqrt(std::max(0.0f, 1.0f - *c * *c));
}

// The closing point stands for the contour's start, so the step after last goes to first + 1, not
// first: in a contour 1..5, point 5 is followed by 2.
int next_in_contour(int j, int first, int last) { return j >= last ? first + 1 : j + 1; }

}  // namespace

void add_point_limited(FilletOutput* out, int label, float x, float y)
{
    if (out->capacity < 1)
        return;
    // At capacity the count stops growing and the last slot is overwritten: with capacity 10 and
    // 10 points stored, the new point replaces point 10.
    out->count = std::min(out->count + 1, out->capacity);
    out->labels[out->count - 1] = static_cast<int16_t>(label);
    out->x[out->count - 1] = x;
    out->y[out->count - 1] = y;
}

// Moves a fillet's tangent point along its leg, away from the corner for a positive length. t is
// the distance already used on the leg and limit the distance available. The unmoved point goes to
// ox, oy; *len reports the length, negative when the leg is overrun.
void shift_tangent_point(const int16_t* labels, int j, int last, float limit, float t,
                         float* tx, float* ty, float dx, float dy, float r, float* ox, float* oy,
                         float* len, int* big)
{
    *ox = *tx;
    *oy = *ty;
    // The start label 12 says nothing about the kind of point, so the closing point's label is
    // used instead.
    const int lab = labels[j - 1] == 12 ? labels[last - 1] : labels[j - 1];
    float l = 2.0f * r / 3.0f;
    // A label above 100 leaves only half the leg to this fillet. With r = 90, t = 100 and limit =
    // 200, a plain label has room 100 and gives l = 60; a label above 100 has room 0.
    const float room = lab > 100 ? limit / 2.0f - t : limit - t;
    l = std::min(l, room);
    *big = 0;
    // An overrun is taken back in full, while free length is used only by a third: l = -10 moves
    // the point 10 towards the corner, l = 60 moves it 20 outwards.
    if (l <= 0.0f) {
        *tx += l * dx;
        *ty += l * dy;
    } else {
        *tx += l / 3.0f * dx;
        *ty += l / 3.0f * dy;
        *big = l / 3.0f > 200.0f ? 1 : 0;
    }
    *len = l;
}

// Decides whether the tangent point before a fillet is appended, by comparing it with the last
// output point that is not absorbed. With an empty output it adds nothing.
void accept_incoming_tangent_point(FilletOutput* out, float tx, float ty, float len,
                                   float min_dist, int* label, int* add)
{
    *label = 15;
    *add = 0;
    int j = out->count;
    // Labels up to 10 mark absorbed points, which no longer count as neighbours; the scan stops at
    // point 1 whatever its label.
    while (j > 1 && out->labels[j - 1] <= 10)
        --j;
    if (j < 1)
        return;
    const int lj = out->labels[j - 1];
    // A curve point before it, plain or raised by 100 (14 or 114), makes the new point part of the
    // curve, so it is labelled 14 and not 15.
    if (lj % 100 == 14)
        *label = 14;
    const float dx = tx - out->x[j - 1], dy = ty - out->y[j - 1];
    if (len >= 0.0f && (lj == 12 || dx * dx + dy * dy > min_dist * min_dist)) {
        *add = 1;
        return;
    }
    // The refused point is replaced by the stored one. If a curve runs into that tangent point, it
    // now has curve on both sides and becomes a curve point.
    if (lj == 15) {
        int p = j - 1;
        while (p > 1 && out->labels[p - 1] <= 10)
            --p;
        if (p >= 1 && out->labels[p - 1] % 100 == 14)
            out->labels[j - 1] = 14;
    }
}

// Counterpart for the point after a fillet. The neighbour to compare with lies ahead in the input,
// or, once the walk has wrapped past the closing point, among the points already written for this
// contour.
void accept_outgoing_tangent_point(int16_t* labels, const float* x, const float* y, int first,
                                   int k, int knext, int last, FilletOutput* out, int out_base,
                                   float tx, float ty, float len, float min_dist, int* label,
                                   int* add)
{
    *label = 15;
    *add = 0;
    int16_t* lab = nullptr;
    float px = 0.0f, py = 0.0f;
    int next_kind = 0;
    int j = knext;
    // The guard ends the walk after one trip round, so a contour whose points are all absorbed
    // cannot loop for ever.
    for (int guard = 0; guard < last - first && labels[j - 1] <= 10; ++guard)
        j = next_in_contour(j, first, last);
    if (j > k) {
        lab = &labels[j - 1];
        px = x[j - 1];
        py = y[j - 1];
        int q = next_in_contour(j, first, last);
        for (int guard = 0; guard < last - first && labels[q - 1] <= 10; ++guard)
            q = next_in_contour(q, first, last);
        next_kind = labels[q - 1] % 100;
    } else {
        // The walk wrapped back to the corner: the contour's start is in the output already.
        int o = out_base + 1;
        // out_base is the 1-based output number of the contour's start, so the search begins at
        // its second point, the counterpart of first + 1.
        while (o <= out->count && out->labels[o - 1] <= 10)
            ++o;
        if (o > out->count)
            return;
        lab = &out->labels[o - 1];
        px = out->x[o - 1];
        py = out->y[o - 1];
        int q = o + 1;
        while (q <= out->count && out->labels[q - 1] <= 10)
            ++q;
        next_kind = q <= out->count ? out->labels[q - 1] % 100 : 0;
    }
    if (*lab % 100 == 14)
        *label = 14;
    const float dx = tx - px, dy = ty - py;
    if (len >= 0.0f && dx * dx + dy * dy >= min_dist * min_dist) {
        *add = 1;
        return;
    }
    // lab points into the input for a neighbour ahead and into the output for a wrapped one, so
    // the relabelling reaches whichever array supplied the neighbour.
    if (*lab == 15 && next_kind == 14)
        *lab = 14;
}

// Replaces the curve between points i and j by two arcs that meet where both run parallel to the
// chord. On failure *ok is 0 and the other outputs keep their values.
void curve_section_biarc(const float* x, const float* y, int i, int j, float* jx, float* jy,
                         float* r1, float* c1x, float* c1y, float* r2, float* c2x, float* c2y,
                         int* ok, const float* tx, const float* ty)
{
    *ok = 0;
    float len = 0.0f, ux = 0.0f, uy = 0.0f;
    unit_vector(x[i - 1], y[i - 1], x[j - 1], y[j - 1], &len, &ux, &uy);
    const float t1x = tx[i - 1], t1y = ty[i - 1], t2x = tx[j - 1], t2y = ty[j - 1];
    float a1 = 0.0f, a2 = 0.0f, c1 = 0.0f, c2 = 0.0f;
    int o = 0;
    direction_between(ux, uy, t1x, t1y, t2x, t2y, &a1, &a2, &c1, &c2, &o);
    if (o == 0)
        return;
    // f is the part of the chord that belongs to the second arc. With equal angles and cosines at
    // both ends, g / h is len / 2, so a chord of 100 splits 50 to 50.
    const float g = (1.0f - c1) * len * a2;
    const float h = a2 + a1 - a1 * c2 - a2 * c1;
    if (h == 0.0f)
        return;
    const float f = g / h;
    // Both parts must reach 10, so a chord shorter than 20 fails. A zero a1 gives f = len and a
    // zero a2 gives f = 0; both are refused here, which keeps the divisions below away from zero.
    if (f < 10.0f || len - f < 10.0f)
        return;
    *r1 = static_cast<float>(o) * (len - f) / a1;
    *r2 = static_cast<float>(o) * f / a2;
    *c1x = x[i - 1] - *r1 * t1y;
    *c1y = y[i - 1] + *r1 * t1x;
    *c2x = x[j - 1] - *r2 * t2y;
    *c2y = y[j - 1] + *r2 * t2x;
    *jx = *c1x + *r1 * uy;
    *jy = *c1y - *r1 * ux;
    *ok = 1;
}

// Marks a curve or tangent point as swallowed by a fillet by taking 10 off its label (14 to 4, 15
// to 5). Other labels, those above 100 included, stay and *count does not move, which is how the
// caller notices a refusal.
void absorb_neighbour_point(int mode, int first, int k, int last, int j, int16_t* labels,
                            int out_base, int out_index, int16_t* out_labels, int* count)
{
    (void)last;
    if (labels[j - 1] != 14 && labels[j - 1] != 15)
        return;
    ++*count;
    labels[j - 1] = static_cast<int16_t>(labels[j - 1] - 10);
    // The point behind the corner has been copied to the output already, so its copy needs the
    // same mark.
    if (mode == 11) {
        if (out_index >= 1)
            out_labels[out_index - 1] = static_cast<int16_t>(out_labels[out_index - 1] - 10);
    } else if (mode == 12 && j <= k) {
        // Only a wrapped point ahead has an output copy. With first = 1 and out_base = 21, point 2
        // is output point 22.
        const int o = out_base + (j - first);
        out_labels[o - 1] = static_cast<int16_t>(out_labels[o - 1] - 10);
    }
}

// Widens the fillet in rounds. Each round picks an anchor on either leg, derives the vertex and
// the tangent length t, and absorbs a neighbouring curve point when t exceeds the leg. When t
// fits, or nothing more can be absorbed, the incoming tangent point, the arc points and the
// outgoing tangent point are appended in that order. Status 1 is returned before anything is
// appended and with *kp unchanged.
void round_corner(int16_t* labels, const float* x, const float* y, int* kp, int first, int last,
                  float radius, const float* tx, const float* ty, const float* w,
                  FilletOutput* out, int out_base, float sense, float min_dist, int* status)
{
    *status = 0;
    const int k = *kp;
    auto L = [&](int p) { return static_cast<int>(labels[p - 1]); };
    // Gives an absorbed point its former label back (4 to 14, 5 to 15), because its geometry still
    // shapes the leg.
    auto live = [&](int p) { return L(p) < 10 ? L(p) + 10 : L(p); };
    auto dist = [&](int i, int j) { return distance_between(x, y, i, j); };
    float r = std::fabs(radius);
    // A negative radius turns the arc the other way; it also skips the radius adjustment and the
    // absorbing below.
    const float dir = (radius >= 0.0f ? 1.0f : -1.0f) * sense;
    const int knext = next_in_contour(k, first, last);
    const float kx = x[k - 1], ky = y[k - 1];

    // Directions into and out of the corner.
    float len = 0.0f, uinx = 0.0f, uiny = 0.0f, uoutx = 0.0f, uouty = 0.0f;
    if (L(k - 1) == 14 && k >= 3) {
        uinx = w[k - 3];
        uiny = w[k - 2];
    } else {
        unit_vector(x[k - 2], y[k - 2], kx, ky, &len, &uinx, &uiny);
    }
    if (L(knext) == 14) {
        // The step after the closing point starts at the contour's beginning, so the tangent is
        // the one stored for first.
        const int at = k == last ? first : k;
        uoutx = tx[at - 1];
        uouty = ty[at - 1];
    } else {
        unit_vector(kx, ky, x[knext - 1], y[knext - 1], &len, &uoutx, &uouty);
    }
    float theta = 0.0f;
    if (radius > 0.0f) {
        const float cr = cross(uinx, uiny, uoutx, uouty);
        theta = std::atan2(cr, uinx * uoutx + uiny * uouty);
        // Sharp turns shrink the radius: a turn of 135 degrees leaves 45 / 90, half of it.
        if (std::fabs(theta) > kHalfPi) {
            r = r * (3.14159f - std::fabs(theta)) / kHalfPi;
        } else {
            if (cr * cr < 1e-12f) {
                *status = 1;  // no turn to round
                return;
            }
            // Shallow turns enlarge it by the squared sine: at 30 degrees the sine is 0.5 and the
            // radius grows fourfold. At 90 degrees both branches leave it unchanged.
            r = r / (cr * cr);
        }
    }

    // Reach of the fillet along curve and tangent points on both sides.
    auto in_reach = [&](int j) {
        const int l = live(j);
        return (l == 14 || l == 15) && dist(k, j) <= 3.0f * r;
    };
    // f_end and b_end become the first points outside the run of curve and tangent points within
    // three radii, after at most six steps each. The forward walk wraps; the backward one stops at
    // first.
    int f_end = next_in_contour(k, first, last);
    for (int steps = 1; steps <= 6 && in_reach(f_end); ++steps)
        f_end = next_in_contour(f_end, first, last);
    int b_end = k - 1;
    for (int steps = 1; steps <= 6 && b_end > first && in_reach(b_end); ++steps)
        --b_end;
    // At the contour's ends a reach that arrives at the seam is reset to k, which the later tests
    // read as no limit on that side.
    if ((k == first && (b_end == last || f_end == last)) ||
        (k == last && (b_end == first || f_end == first))) {
        if (b_end == last || b_end == first)
            b_end = k;
        if (f_end == last || f_end == first)
            f_end = k;
    }
    // Half the distance to a reach end labelled above 100 is kept clear of this fillet: at
    // distance 80 the tangent point may come no nearer than 40. Other ends reserve nothing.
    float res_b = 0.0f, res_f = 0.0f;
    if (b_end != k) {
        const int lab = L(b_end) == 12 ? L(last) : L(b_end);
        res_b = lab < 101 ? 0.0f : dist(b_end, k) / 2.0f;
    }
    if (f_end != k)
        res_f = L(f_end) < 101 ? 0.0f : dist(k, f_end) / 2.0f;

    // nb and nf count the points absorbed behind and ahead, at most three on each side. cb and cf
    // count how often a leg proved too short. Phase 1 anchors a leg at a contour point, phase 0 at
    // the biarc junction in the section before it, so each shortfall moves the anchor on by about
    // half a section.
    int nb = 0, nf = 0, cb = 0, cf = 0;
    bool use_b = false, use_f = false;
    int jb = k, jn = k, jb_prev = k, jn_prev = k, phase = 1;
    float abx = kx, aby = ky, sbx = 1.0f, sby = 0.0f, afx = kx, afy = ky, sfx = 1.0f, sfy = 0.0f;
    int ok_b = 0, ok_f = 0;
    float vx = kx, vy = ky, d_in = 0.0f, d_out = 0.0f, u1x = 1.0f, u1y = 0.0f, u2x = 1.0f,
          u2y = 0.0f, t = 0.0f, c = 0.0f, s = 0.0f;
    float e_b = FLT_MAX, e_f = FLT_MAX;
    bool ext_b = false, ext_f = false;
    int count = 0;
    enum { kRestart, kStep, kEvaluate } next = kRestart;
    int restarts = 0;
    // kStep moves on to the next neighbour and evaluates, kEvaluate keeps the neighbours and only
    // changes the anchor, and kRestart goes back to the corner with a smaller radius.
    for (int rounds = 0;; ++rounds) {
        if (next == kRestart) {
            use_b = use_f = false;
            jb = jn = k;
            phase = 1;
            next = kStep;
        }
        if (next == kStep) {
            const int nb0 = nb, nf0 = nf;
            // Equal counts move both sides, as in the first round; afterwards only the side that
            // absorbed more advances.
            if (nb0 >= nf0 && jb > first) {
                jb_prev = jb;
                --jb;
            }
            if (nf0 >= nb0) {
                jn_prev = jn;
                jn = next_in_contour(jn, first, last);
            }
        }
        next = kEvaluate;

        // Anchors of the fillet's legs.
        ok_b = ok_f = 0;
        count = 0;
        float jx = 0.0f, jy = 0.0f, q1 = 0.0f, q2 = 0.0f, q3 = 0.0f, q4 = 0.0f, q5 = 0.0f,
              q6 = 0.0f;
        // Only the leg with the higher count gets a new anchor, both when they are equal; the
        // other leg keeps the anchor of an earlier round.
        if (cb >= cf) {
            unit_vector(x[jb - 1], y[jb - 1], x[jb_prev - 1], y[jb_prev - 1], &len, &sbx, &sby);
            if (live(jb) == 14) {
                curve_section_biarc(x, y, jb, jb_prev, &jx, &jy, &q1, &q2, &q3, &q4, &q5, &q6,
                                    &ok_b, tx, ty);
                if (phase == 0 && !ok_b) {
                    abx = x[jb - 1];
                    aby = y[jb - 1];
                } else {
                    const float tjx = tx[jb - 1], tjy = ty[jb - 1];
                    const float beta = std::atan2(cross(sbx, sby, uoutx, uouty),
                                                  sbx * uoutx + sby * uouty);
                    // theta is overwritten here and on the forward side, and its last value sets
                    // the number of arc points further down.
                    theta = std::atan2(cross(tjx, tjy, uoutx, uouty), tjx * uoutx + tjy * uouty);
                    // The tangent is preferred when it turns less towards the other leg than the
                    // chord does, in the same sense and not by zero.
                    use_b = std::fabs(beta) > std::fabs(theta) && std::fabs(theta) > 0.0f &&
                            beta * theta >= 0.0f;
                    if (phase == 1) {
                        abx = x[jb - 1];
                        aby = y[jb - 1];
                        if (use_b) {
                            sbx = tjx;
                            sby = tjy;
                        }
                    } else {
                        // At the junction the arcs run parallel to the chord, so sbx, sby already
                        // hold the direction there.
                        abx = jx;
                        aby = jy;
                    }
                }
            } else {
                abx = x[jb - 1];
                aby = y[jb - 1];
            }
        }
        float fjx = 0.0f, fjy = 0.0f;
        if (cf >= cb) {
            unit_vector(x[jn_prev - 1], y[jn_prev - 1], x[jn - 1], y[jn - 1], &len, &sfx, &sfy);
            if (L(jn) == 14) {
                curve_section_biarc(x, y, jn_prev, jn, &fjx, &fjy, &q1, &q2, &q3, &q4, &q5, &q6,
                                    &ok_f, tx, ty);
                if (phase == 0 && !ok_f) {
                    afx = x[jn - 1];
                    afy = y[jn - 1];
                } else {
                    const float tjx = tx[jn - 1], tjy = ty[jn - 1];
                    const float beta = std::atan2(cross(uinx, uiny, sfx, sfy),
                                                  uinx * sfx + uiny * sfy);
                    theta = std::atan2(cross(uinx, uiny, tjx, tjy), uinx * tjx + uiny * tjy);
                    use_f = std::fabs(beta) > std::fabs(theta) && std::fabs(theta) > 0.0f &&
                            beta * theta >= 0.0f;
                    if (phase == 1) {
                        afx = x[jn - 1];
                        afy = y[jn - 1];
                        if (use_f) {
                            sfx = tjx;
                            sfy = tjy;
                        }
                    } else {
                        afx = fjx;
                        afy = fjy;
                    }
                }
            } else {
                afx = x[jn - 1];
                afy = y[jn - 1];
            }
        }

        // Vertex and tangent length.
        unit_vector(abx, aby, kx, ky, &d_in, &u1x, &u1y);
        unit_vector(kx, ky, afx, afy, &d_out, &u2x, &u2y);
        vx = kx;
        vy = ky;
        half_turn(u1x * u2x + u1y * u2y, &c, &s);
        if (use_b || use_f) {
            // The legs no longer aim at the corner itself, so the vertex moves to the crossing of
            // the two anchor lines. det is the sine of the angle between them; nearly parallel
            // lines would throw the crossing far away.
            const float det = cross(sbx, sby, sfx, sfy);
            if (std::fabs(det) < 0.001f) {
                *status = 1;
                return;
            }
            const float lambda = cross(afx - abx, afy - aby, sfx, sfy) / det;
            const float wx = abx + lambda * sbx, wy = aby + lambda * sby;
            e_f = e_b = FLT_MAX;
            float ux = 0.0f, uy = 0.0f;
            if (k != f_end)
                unit_vector(wx, wy, x[f_end - 1], y[f_end - 1], &e_f, &ux, &uy);
            if (k != b_end)
                unit_vector(wx, wy, x[b_end - 1], y[b_end - 1], &e_b, &ux, &uy);
            // The new vertex is taken only if it lies outside the reserves of both reach ends, or
            // if there is no forward limit; otherwise the corner stays the vertex. An end without
            // limit counts as infinitely far.
            if ((res_f < e_f && res_b < e_b) || k == f_end) {
                half_turn(sbx * sfx + sby * sfy, &c, &s);
                vx = wx;
                vy = wy;
                unit_vector(abx, aby, vx, vy, &d_in, &u1x, &u1y);
                unit_vector(vx, vy, afx, afy, &d_out, &u2x, &u2y);
            }
        }
        if (c < 1e-6f || s < 1e-6f) {
            *status = 1;  // straight on or a hairpin: no circle fits
            return;
        }
        // c / s is the tangent of half the turn, so a right angle gives t = r and a 60 degree turn
        // about 0.58 r.
        t = c * r / s;

        // Room up to the reach ends.
        ext_b = ext_f = false;
        float e = 0.0f, ux = 0.0f, uy = 0.0f;
        if (k != f_end) {
            unit_vector(vx, vy, x[f_end - 1], y[f_end - 1], &e, &ux, &uy);
            // The free distance is stored doubled because shift_tangent_point halves its limit for
            // labels above 100. With e = 100, a reserve of 40 and t = 50, e_f is 120 and the room
            // left there is 120 / 2 - 50 = 10.
            if (t <= e - res_f) {
                ext_f = true;
                e_f = 2.0f * (e - res_f);
            } else {
                t = e - res_f;
            }
        }
        if (k != b_end) {
            unit_vector(vx, vy, x[b_end - 1], y[b_end - 1], &e, &ux, &uy);
            if (t <= e - res_b) {
                ext_b = true;
                e_b = 2.0f * (e - res_b);
            } else {
                t = e - res_b;
            }
        }
        if (t < 0.0f) {
            // The room limits do not depend on the radius: give up after a few shrinks.
            if (++restarts > 8) {
                *status = 1;
                return;
            }
            r *= 0.7f;
            next = kRestart;
            continue;
        }
        // The bound on rounds guarantees an end even if the two sides keep changing phase.
        if (radius < 0.0f || rounds > 64)
            break;

        // Convex corner: take short curve legs into the fillet.
        bool clamp = false;
        if (t > d_in) {
            // Only a curve or tangent point not yet absorbed, with a label up to 100, lets the leg
            // grow; anything else fixes its length.
            const int lb = L(jb);
            if (lb >= 14 && lb <= 100 && nb < 3) {
                ++cb;
                if (phase == 1) {
                    // In phase 1 the anchor is the neighbour itself, so its output copy, the last
                    // one not absorbed, is marked with it. In phase 0 the point beyond the
                    // junction is left alone until it becomes the anchor.
                    int o = out->count;
                    while (o > 1 && out->labels[o - 1] <= 10)
                        --o;
                    const int before = nb;
                    absorb_neighbour_point(11, first, k, last, jb, labels, out_base, o,
                                           out->labels, &nb);
                    if (nb == before)
                        clamp = true;
                    else
                        ++count;
                } else {
                    ++count;
                }
            } else {
                clamp = true;
            }
        }
        if (!clamp) {
            if (t > d_out) {
                const int ln = L(jn);
                if (ln >= 14 && ln <= 100 && nf < 3) {
                    ++cf;
                    // The junction was too near, so the same section is tried again with its far
                    // point as anchor before that point is absorbed.
                    if (phase == 0) {
                        phase = 1;
                        next = kEvaluate;
                        continue;
                    }
                    const int before = nf;
                    // A wrapped neighbour's copy must be in the output already.
                    if (jn > k || out_base + (jn - first) <= out->count)
                        absorb_neighbour_point(12, first, k, last, jn, labels, out_base, 0,
                                               out->labels, &nf);
                    if (nf != before) {
                        phase = 0;
                        next = kStep;
                        continue;
                    }
                }
                clamp = true;
            } else {
                // count covers this round only: zero means the back leg took nothing, and as t
                // fits the forward leg too, the search is over.
                if ((nb == 0 && nf == 0) || count == 0)
                    break;
                if (phase == 1) {
                    phase = 0;
                    next = kStep;
                } else {
                    phase = 1;
                    next = kEvaluate;
                }
                continue;
            }
        }
        break;
    }
    // Whatever is still too long is cut to the shorter leg, so that neither tangent point passes
    // its anchor.
    if (t > d_in || t > d_out)
        t = std::min(d_in, d_out);

    // Junction points of the biarcs of absorbed curve legs.
    cb %= 2;
    if (cb == 1 && ok_b) {
        const bool inside_reserve =
            b_end == first && b_end != k &&
            std::hypot(x[b_end - 1] - abx, y[b_end - 1] - aby) <= res_b;
        if (!inside_reserve)
            add_point_limited(out, 14, abx, aby);
    }
    cf %= 2;
    // At the closing point the leg ahead is already in the output. out_base counts from 1, so this
    // element is the contour's second point.
    if (cf == 1 && ok_f && k == last && out_base + 1 <= out->count) {
        out->labels[out_base] = 14;
        out->x[out_base] = afx;
        out->y[out_base] = afy;
    }

    // The fillet.
    r = s * t / c;
    float phi1 = std::atan2(u1y, u1x) - kHalfPi * dir;
    float phi2 = std::atan2(u2y, u2x) - kHalfPi * dir;
    // Keeps the sweep in the direction of dir. With dir = 1 and directions of 170 and -170
    // degrees, the start angles are 80 and -260; a full turn makes the latter 100, a sweep of 20.
    if ((phi2 - phi1) * dir < 0.0f)
        phi2 += kTwoPi * dir;
    float t1x = vx - t * u1x, t1y = vy - t * u1y;
    const float mx = t1x - r * std::cos(phi1), my = t1y - r * std::sin(phi1);
    float t2x = mx + r * std::cos(phi2), t2y = my + r * std::sin(phi2);
    float ox = 0.0f, oy = 0.0f;
    int kind = 0, add = 0;

    const int lb = jb == first ? L(last) : L(jb);
    // An absorbed neighbour (label 4 or 5) gets no tangent point, since the fillet begins within
    // its curve.
    if (lb > 9) {
        float len_b = 0.0f;
        int big_b = 0;
        bool skip = false;
        // Next to a plain curve point the tangent point stays where it is; len_b remains 0, which
        // the acceptance test lets through.
        if ((lb < 101 || ext_b) && lb != 14) {
            const float limit = ext_b && e_b <= d_in ? e_b : d_in;
            shift_tangent_point(labels, jb, last, limit, t, &t1x, &t1y, -u1x, -u1y, r, &ox, &oy,
                                &len_b, &big_b);
            skip = len_b < 0.0f;
        }
        if (!skip) {
            accept_incoming_tangent_point(out, t1x, t1y, len_b, min_dist, &kind, &add);
            if (add) {
                add_point_limited(out, kind, t1x, t1y);
                // After a shift of more than 200 the unmoved tangent point is added as a curve
                // point, so the long gap to the arc is held.
                if (L(jb) != 14 && big_b)
                    add_point_limited(out, 14, vx - t * u1x, vy - t * u1y);
            }
        }
    }

    // About one point per 0.52 radians of turn, but at least three: 2.6 radians give 5, a right
    // angle 3. The sweep is divided by n + 1 because its two ends are not among these points.
    int n = nint_f32(std::fabs(theta) / 0.52f);
    n = std::max(n, 3);
    const float step = (phi2 - phi1) / static_cast<float>(n + 1);
    for (int i = 1; i <= n; ++i) {
        const float phi = phi1 + static_cast<float>(i) * step;
        add_point_limited(out, 14, mx + r * std::cos(phi), my + r * std::sin(phi));
    }

    const int ln = L(jn);
    if (ln > 9) {
        float len_f = 0.0f;
        int big_f = 0;
        bool skip = false;
        if ((ln < 101 || ext_f) && ln != 14) {
            const float limit = ext_f && e_f <= d_out ? e_f : d_out;
            shift_tangent_point(labels, jn, last, limit, t, &t2x, &t2y, u2x, u2y, r, &ox, &oy,
                                &len_f, &big_f);
            skip = len_f < 0.0f;
            // Here the unmoved point comes before the shifted one, as the output follows the
            // contour's direction.
            if (!skip && big_f)
                add_point_limited(out, 14, mx + r * std::cos(phi2), my + r * std::sin(phi2));
        }
        if (!skip) {
            accept_outgoing_tangent_point(labels, x, y, first, k, knext, last, out, out_base, t2x,
                                          t2y, len_f, min_dist, &kind, &add);
            if (add) {
                add_point_limited(out, kind, t2x, t2y);
                // At the contour's last point the junction already replaced its second point.
                if (cf == 1 && ok_f && k != last &&
                    (k == f_end ||
                     std::hypot(afx - x[f_end - 1], afy - y[f_end - 1]) > res_f))
                    add_point_limited(out, 14, afx, afy);
            }
        }
    }

    // *kp becomes the last input point the fillet covers: with k = 7, point 8 absorbed and jn = 9
    // it is 8. A wrapped fillet finishes the contour.
    if (knext < k || jn <= k)
        *kp = last;
    else
        *kp = jn - 1;
}

// Rounds the corners k and k + 1 with one arc about a common centre. The arc is stretched by
// factor along the mean direction of the two outer legs, then joined to each leg by a tangent
// point, with the same acceptance rules as a single corner.
void round_double_corner(float factor, int16_t* labels, const float* x, const float* y,
                         int* kp, int first, int last, float px, float py, float radius,
                         FilletOutput* out, int out_base, float sense, float min_dist)
{
    const int k = *kp;
    auto L = [&](int p) { return static_cast<int>(labels[p - 1]); };
    const float dir = (radius >= 0.0f ? 1.0f : -1.0f) * sense;
    // k1 and k2 are the two points after k, counted past the seam: in a contour 1..8, k = 7 gives
    // 8 and 2, and k = 8 gives 2 and 3.
    const int k1 = k >= last ? first + 1 : k + 1;
    int k2 = k + 2;
    if (k1 == last)
        k2 = first + 1;
    else if (k1 == first + 1)
        k2 = first + 2;
    if (k2 > last)
        k2 = first + 1;
    float len = 0.0f, ex = 0.0f, ey = 0.0f;
    unit_vector(x[k - 1], y[k - 1], x[k1 - 1], y[k1 - 1], &len, &ex, &ey);
    // Absorbed points are passed over on both sides, so each leg runs to a point that still
    // counts.
    int jb = k - 1;
    while (jb > first && L(jb) < 11)
        --jb;
    float da = 0.0f, ax = 0.0f, ay = 0.0f;
    unit_vector(x[k - 1], y[k - 1], x[jb - 1], y[jb - 1], &da, &ax, &ay);
    int jf = k2;
    for (int guard = 0; guard < last - first && L(jf) < 11; ++guard)
        jf = next_in_contour(jf, first, last);
    float db = 0.0f, bx = 0.0f, by = 0.0f;
    unit_vector(x[k1 - 1], y[k1 - 1], x[jf - 1], y[jf - 1], &db, &bx, &by);

    // Axis of the stretch: the mean direction of the two legs.
    const float cs = bx * ax - by * ay;
    // cs is the cosine of the sum of the two leg angles, and the half-angle formula gives the axis
    // between them. Two legs pointing straight up give cs = -1, hence cpsi = 0 and spsi = 1. The
    // root loses the signs, which are taken from the first leg.
    float cpsi = std::sqrt(std::max(0.0f, (cs + 1.0f) / 2.0f));
    float spsi = std::sqrt(std::max(0.0f, 1.0f - cpsi * cpsi));
    cpsi = ax >= 0.0f ? cpsi : -cpsi;
    spsi = ay >= 0.0f ? spsi : -spsi;

    // The normal of the edge between the corners is turned to the side away from the incoming leg,
    // so a positive radius puts the centre on the legs' side of (px, py), which itself lies on the
    // circle.
    float nx = ey, ny = -ex;
    if (ax * ey - ex * ay > 0.0f) {
        nx = -ey;
        ny = ex;
    }
    const float mx = px - radius * nx, my = py - radius * ny;
    const float phi1 = std::atan2(-ay, -ax) - kHalfPi * dir;
    float phi2 = std::atan2(by, bx) - kHalfPi * dir;
    if ((phi2 - phi1) * dir < 0.0f)
        phi2 += kTwoPi * dir;

    float ox = 0.0f, oy = 0.0f, len1 = 0.0f, len2 = 0.0f;
    int big = 0, kind = 0, add = 0;
    float t1x = mx + radius * std::cos(phi1), t1y = my + radius * std::sin(phi1);
    // The distance from corner to tangent point serves as the length already used; the direction
    // points away from the corner, along the leg.
    shift_tangent_point(labels, jb, last, da, std::hypot(x[k - 1] - t1x, y[k - 1] - t1y), &t1x,
                        &t1y, ax, ay, radius, &ox, &oy, &len1, &big);
    if (len1 >= 0.0f) {
        accept_incoming_tangent_point(out, t1x, t1y, len1, min_dist, &kind, &add);
        if (add)
            add_point_limited(out, kind, t1x, t1y);
    }
    // Five inner points split the sweep into six equal steps; the ends are left to the tangent
    // points.
    const float step = (phi2 - phi1) / 6.0f;
    for (int i = 1; i <= 5; ++i) {
        const float phi = phi1 + static_cast<float>(i) * step;
        // u lies along the axis and v across it; only u is scaled before turning back. A factor of
        // 1.2 takes u = 50 to 60 and leaves v, and a factor of 1 keeps the circle.
        const float u = radius * (std::cos(phi) * cpsi + std::sin(phi) * spsi);
        const float v = radius * (std::sin(phi) * cpsi - spsi * std::cos(phi));
        add_point_limited(out, 14, mx + factor * u * cpsi - spsi * v,
                          my + cpsi * v + factor * u * spsi);
    }
    float t2x = mx + radius * std::cos(phi2), t2y = my + radius * std::sin(phi2);
    int j2 = k2;
    for (int guard = 0; guard < last - first && L(j2) < 11; ++guard)
        j2 = next_in_contour(j2, first, last);
    shift_tangent_point(labels, jf, last, db, std::hypot(x[k1 - 1] - t2x, y[k1 - 1] - t2y), &t2x,
                        &t2y, bx, by, radius, &ox, &oy, &len2, &big);
    if (len2 >= 0.0f) {
        // The second corner and its successor are passed here, because the neighbour must be
        // sought after k1, not after k.
        accept_outgoing_tangent_point(labels, x, y, first, k1, k2, last, out, out_base, t2x, t2y,
                                      len2, min_dist, &kind, &add);
        if (add)
            add_point_limited(out, kind, t2x, t2y);
    }
    // Ends on the point before the next one that still counts: k = 4 with j2 = 6 gives 5, while a
    // j2 before k means the pair crossed the seam and gives last.
    int kk = k;
    if (j2 < k)
        kk = last;
    if (kk != last)
        kk = j2 - 1;
    *kp = kk;
}
