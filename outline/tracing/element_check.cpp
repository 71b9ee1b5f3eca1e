// The element check: junction angles, merging, straight or curved, and the
// knots at the junctions.
#include "outline/tracing/element_check.h"

#include <cmath>

#include "outline/tracing/element_chain.h"
#include "outline/tracing/element_pipeline.h"
#include "outline/tracing/straight_runs.h"

namespace {

// Settles the elements of the current chain in passes that hand results on through the elements
// themselves. The lines of straight elements are refitted first, the junction pass compares them
// with the end lines of the others and merges pieces, classification reads the resulting labels,
// and the knot pass reads both labels and kinds. The order of the passes therefore matters. A
// junction is stored on the element that ends in it, so the junction before an element is found on
// its predecessor. The line field of an element that is not straight is only scratch space,
// overwritten by several passes.
enum : int16_t { LABEL_CORNER = 13, LABEL_SMOOTH = 14, LABEL_TANGENT = 15 };

struct Line {
    int16_t kind = 1;
    double p[2] = {0.0, 0.0};
};

// The line at one end of an element: side 1 the end part, 2 the start part.
double end_line(const elchain_element* e, int16_t side, Line* line)
{
    double deviation = 0.0;
    knot_tangent_line(element_first_point(e), e->end, e->length, side, &line->kind, line->p,
                      &deviation);
    return deviation;
}

void store_line(elchain_element* e, const Line& line)
{
    e->line_kind = line.kind;
    e->line[0] = line.p[0];
    e->line[1] = line.p[1];
}

Line line_of(const elchain_element* e)
{
    Line l;
    l.kind = e->line_kind;
    l.p[0] = e->line[0];
    l.p[1] = e->line[1];
    return l;
}

// The fitted line of an element's records, stored in it; the deviation, or
// infinity when the fit fails (the line then stays as it was).
double fit_element_line(elchain_element* e)
{
    // The fit writes to locals first, so that a failure cannot leave a half-changed line in the
    // element.
    int16_t kind = 0;
    double a = 0.0, b = 0.0, deviation = 0.0;
    if (elchain_fit_line(element_first_point(e), e->end, &kind, &a, &b, &deviation) != 0)
        return INFINITY;
    e->line_kind = kind;
    e->line[0] = a;
    e->line[1] = b;
    return deviation;
}

// The angle between two lines; 0 for parallel ones.
double junction_angle(const Line& a, const Line& b)
{
    double x = 0.0, y = 0.0, angle = 0.0;
    intersect_slope_lines(&x, &y, &a.kind, &b.kind, a.p, b.p, &angle);
    return angle;
}

bool curve_or_undecided(const elchain_element* e)
{
    return e->kind == ELEMENT_UNDECIDED || e->kind == ELEMENT_CURVE;
}

int element_count()
{
    const ElementChain& g = element_chain();
    int n = 0;
    for (const elchain_element* e = g.first; e; e = e->next) {
        ++n;
        if (e == g.last)
            break;
    }
    return n;
}

void join_to_itself(elchain_element* e)
{
    const ElementChain& g = element_chain();
    e->start_ref = elchain_ref{g.start_point, 0.0};
    e->end_ref = elchain_ref{e->end, 0.0};
}

} // namespace

// Runs before the junction pass, which takes the stored line of a straight element as it stands
// and computes end lines only for the other kinds.
int elcheck_refit_lines()
{
    const ElementChain& g = element_chain();
    for (elchain_element* e = g.first; e; e = e->next) {
        if (e->kind == ELEMENT_STRAIGHT)
            fit_element_line(e);
        if (e == g.last)
            break;
    }
    return 0;
}

int elcheck_junctions()
{
    ElementChain& g = element_chain();
    const double tolerance = g.angle_tolerance;
    // Every step either moves on or merges away an element, and a merge
    // steps back at most once: the walk ends within three steps an element.
    int steps = 3 * element_count() + 3;
    elchain_element* e = g.first;
    while (e && steps-- > 0) {
        // A single closed element meets itself, so its own end and start lines are compared. The
        // test sits inside the loop because merging can bring the chain down to one element on the
        // way.
        if (g.closed && g.first == g.last) {
            Line end, start;
            end_line(e, 1, &end);
            end_line(e, 2, &start);
            store_line(e, end);
            e->junction_angle = junction_angle(end, start);
            e->junction_label =
                std::fabs(e->junction_angle) > tolerance ? LABEL_CORNER : LABEL_SMOOTH;
            break;
        }
        // The stored line may still be the start line written when this element was the next one,
        // so the end line replaces it before the comparison.
        if (e->kind != ELEMENT_STRAIGHT) {
            Line end;
            end_line(e, 1, &end);
            store_line(e, end);
        }
        elchain_element* n = element_next_wrapped(e);
        if (!n)
            break;
        // If n is not straight, its start line overwrites its stored line. The end line is
        // computed afresh when n becomes the current element.
        if (n->kind != ELEMENT_STRAIGHT) {
            Line start;
            end_line(n, 2, &start);
            store_line(n, start);
        }
        e->junction_angle = junction_angle(line_of(e), line_of(n));
        // The angle is compared by size, so a turn to either side counts. A join within the
        // tolerance that has a straight element on one side is not merged and keeps the label it
        // had.
        if (std::fabs(e->junction_angle) > tolerance) {
            e->junction_label = LABEL_CORNER;
        } else if (curve_or_undecided(e) && curve_or_undecided(n)) {
            const bool both_undecided =
                e->kind == ELEMENT_UNDECIDED && n->kind == ELEMENT_UNDECIDED;
            elchain_element* merged = nullptr;
            if (element_merge(e, n, &merged) == 0) {
                // Starts at 0, so that a pair containing a curve, for which the band test is not
                // run, becomes a curve.
                int16_t straight = 0;
                if (both_undecided)
                    run_is_straight(element_first_point(merged), merged->end, &straight);
                merged->kind = both_undecided && straight == 1 ? ELEMENT_UNDECIDED : ELEMENT_CURVE;
                // The merged element has other records and another length than its parts, so its
                // start line can differ and the junction before it has to be judged again. The
                // first element has no predecessor in the list and is itself taken up again.
                e = merged == g.first ? merged : merged->prev;
                continue;
            }
        }
        if (e == g.last)
            break;
        e = e->next;
    }
    return 0;
}

int elcheck_classify()
{
    const ElementChain& g = element_chain();
    for (elchain_element* e = g.first; e; e = e->next) {
        if (e->kind == ELEMENT_UNDECIDED) {
            // In a closed contour these wrap round the start. A missing neighbour at the end of an
            // open contour counts as a corner.
            const elchain_element* p = element_prev_wrapped(e);
            const elchain_element* n = element_next_wrapped(e);
            const bool corner_before = !p || p->junction_label == LABEL_CORNER;
            const bool corner_after = !n || e->junction_label == LABEL_CORNER;
            if (corner_before && corner_after) {
                fit_element_line(e);
                e->kind = ELEMENT_STRAIGHT;
            } else {
                // A failed fit gives infinity, which passes neither of the two tests below, so
                // with finite end deviations the element becomes a curve.
                const double d = fit_element_line(e);
                if (d <= 1e-7) {
                    e->kind = ELEMENT_STRAIGHT;
                } else {
                    Line end, start;
                    const double d1 = end_line(e, 1, &end);
                    const double d2 = end_line(e, 2, &start);
                    // With end deviations 0.02 and 0.015, a whole deviation of 0.06 gives 0.03 <=
                    // 0.035 and a straight element, while 0.08 gives 0.04 and a curve.
                    e->kind = 0.5 * d <= d1 + d2 ? ELEMENT_STRAIGHT : ELEMENT_CURVE;
                }
            }
        }
        if (e == g.last)
            break;
    }
    return 0;
}

int elcheck_junction_points()
{
    ElementChain& g = element_chain();
    if (!g.first)
        return 0;
    // No junction leads into the first element of an open contour, so its start reference is set
    // here. Every other start reference is filled from the junction before it.
    if (!g.closed && g.start_point) {
        g.first->start_ref = elchain_ref{g.start_point, 0.0};
        g.start_x = g.start_point->x;
        g.start_y = g.start_point->y;
    }
    for (elchain_element* e = g.first; e; e = e->next) {
        // Earlier passes may have left a start line or the line of the whole run in a curve, so
        // its end line is computed again.
        if (e->kind != ELEMENT_STRAIGHT) {
            Line end;
            end_line(e, 1, &end);
            store_line(e, end);
        }
        elchain_element* n = element_next_wrapped(e);
        if (!n) {
            e->junction_x = e->end->x;
            e->junction_y = e->end->y;
            e->end_ref = elchain_ref{e->end, 0.0};
            e->junction_label = LABEL_CORNER;
        } else {
            // The start line of the next element goes into a local, leaving the line stored in
            // that element untouched.
            Line next;
            if (n->kind == ELEMENT_STRAIGHT)
                next = line_of(n);
            else
                end_line(n, 2, &next);
            const elchain_point* e_first = element_first_point(e);
            const elchain_point* n_first = element_first_point(n);
            // Two straight elements get a corner knot even when their angle is within the
            // tolerance, and the label is changed to match.
            if (e->junction_label == LABEL_CORNER ||
                (e->kind == ELEMENT_STRAIGHT && n->kind == ELEMENT_STRAIGHT)) {
                double angle = 0.0;
                corner_knot_keys(e_first, e->end, n_first, n->end, e->line_kind, e->line,
                                 next.kind, next.p, &e->end_ref, &n->start_ref, &e->junction_x,
                                 &e->junction_y, &angle);
                e->junction_label = LABEL_CORNER;
            } else {
                // The foot is taken on the line of the element across from the curve, and the
                // references are sought on the curve. If e is a curve, that is the line of n and
                // side 1; otherwise it is the line of e and side 2.
                if (e->kind == ELEMENT_CURVE)
                    tangent_knot_keys(e_first, e->end, n_first, n->end, next.kind, next.p, 1,
                                      &e->end_ref, &n->start_ref, &e->junction_x, &e->junction_y);
                else
                    tangent_knot_keys(e_first, e->end, n_first, n->end, e->line_kind, e->line, 2,
                                      &e->end_ref, &n->start_ref, &e->junction_x, &e->junction_y);
                e->junction_label = LABEL_TANGENT;
            }
        }
        if (e == g.last)
            break;
    }
    return 0;
}

int16_t elcheck()
{
    ElementChain& g = element_chain();
    if (!g.first)
        return 0;
    // A lone closed element without a corner label skips all the passes, so its line and kind stay
    // as they came in.
    if (g.first == g.last && g.closed && g.first->junction_label != LABEL_CORNER) {
        g.first->junction_label = LABEL_SMOOTH;
        join_to_itself(g.first);
        return 0;
    }
    elcheck_refit_lines();
    elcheck_junctions();
    // Merging may have left one smooth element. The later passes would put a corner or tangent
    // knot on it, so it is joined to itself first.
    if (g.first == g.last && g.first->junction_label == LABEL_SMOOTH) {
        join_to_itself(g.first);
        return 0;
    }
    elcheck_classify();
    elcheck_junction_points();
    return 0;
}
