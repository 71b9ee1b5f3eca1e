// Stroking of the capitals, digits and signs: the broad pen's rectangle is
// swept along the centre-line paths of a skeleton character, the swept
// contours are merged into one outline and written beside the generated
// lowercase letters.
#include "generator/generator.h"
#include "generator/letter_generation.h"
#include "generator/generator_internal.h"

#include "fontstore/fontstore.h"
#include "util/util.h"
#include "outline/geometry/geometry.h"
#include "outline/refinement/refinement.h"
#include "outline/fitting/fitting.h"
#include "outline/overlap/overlap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

const int kStrokedChars[kStrokedCharCount] = {
    101,  102,  103,  104,  105,  106,  107,  108,  109,  110,  111,  112,  113,  114,
    115,  116,  117,  118,  119,  120,  121,  122,  123,  124,  125,  126,  301,  302,
    303,  304,  305,  306,  307,  308,  309,  310,  311,  312,  313,  314,  315,  316,
    317,  318,  319,  320,  321,  322,  323,  324,  325,  326,  501,  502,  503,  504,
    505,  506,  507,  508,  509,  510,  614,  636,  638,  512,  698,  630,  635,  626,
    627,  634,  640,  607,  623,  601,  622,  602,  608,  1111, 644,  1112, 616,  637,
    628,  700,  629,  1151, 1154, 755,  655,  1152, 656,  1337};

namespace {

constexpr int kStrokeKheadWords = 30000;
constexpr int kMergeLimit = 10000;  // the overlap merge takes at most this many points
constexpr float kRefinePercentage = 30.0f;
constexpr float kDoublePointTolerance = 10.0f;
// Curve points along the arcs of a refused union's swept contours: along
// every arc (any radius), on chords at most this far (units) from it.
constexpr double kAnyArcRadius = 1e30;
constexpr double kArcPointTolerance = 0.5;

// Work memory kept from one character to the next: each call takes the bytes
// it needs, zeroed as a fresh allocation would be (take) or as they are (room).
class KeptBuffer {
public:
    KeptBuffer() = default;
    KeptBuffer(const KeptBuffer&) = delete;
    KeptBuffer& operator=(const KeptBuffer&) = delete;
    ~KeptBuffer() { std::free(p_); }
    void* take(size_t bytes)
    {
        if (bytes == 0)
            bytes = 1;
        if (bytes > cap_) {
            void* q = std::malloc(bytes);
            if (!q)
                return nullptr;
            std::free(p_);
            p_ = q;
            cap_ = bytes;
        }
        std::memset(p_, 0, bytes);
        return p_;
    }
    // The same room without clearing it, for arrays that are written before
    // they are read.
    void* room(size_t bytes)
    {
        if (bytes == 0)
            bytes = 1;
        if (bytes > cap_)
            return take(bytes);
        return p_;
    }

private:
    void* p_ = nullptr;
    size_t cap_ = 0;
};

// One set of point arrays with its capacity and fill, in kept memory (not
// cleared: a point is read only once it is written, below the fill).
struct Points {
    int16_t* labels = nullptr;
    float* x = nullptr;
    float* y = nullptr;
    int n = 0;
    int cap = 0;

    bool allocate(int capacity, KeptBuffer* kept)
    {
        cap = capacity;
        const size_t m = static_cast<size_t>(capacity);
        labels = static_cast<int16_t*>(kept[0].room(m * sizeof(int16_t)));
        x = static_cast<float*>(kept[1].room(m * sizeof(float)));
        y = static_cast<float*>(kept[2].room(m * sizeof(float)));
        return labels && x && y;
    }
    // false when full: the caller gives up on the character.
    bool add(int16_t label, float px, float py)
    {
        if (n >= cap)
            return false;
        labels[n] = label;
        x[n] = px;
        y[n] = py;
        ++n;
        return true;
    }
};

// Arrays of the merge stage, kept for the life of the program: the merge
// writes its result back without a capacity, so they hold as many points as
// it can give back, and one character after another reuses them.
struct StrokeMergeContext {
    int16_t labels[kMergeLimit];
    float x[kMergeLimit];
    float y[kMergeLimit];
    float scratch[3][kMergeLimit];
    int16_t khead[kStrokeKheadWords];
};
StrokeMergeContext g_stroke_merge;

// The points of the last stroked character as the union and the corner
// passes left them, before close points were merged, upright and raised as
// the result: merging two corners a hairline nib's thickness apart moves the
// stroke's side by up to half that, and can put it onto a point of the
// contour across the stroke (the stroke pinched to nothing there), which the
// finish on whole units may not settle. valid only where the merge took some
// point away.
struct UnmergedPoints {
    std::vector<int16_t> labels;
    std::vector<float> x, y;
    bool valid = false;
};
UnmergedPoints g_unmerged;

// The other work arrays of a character, grown to the largest character yet.
struct StrokeKeptArrays {
    KeptBuffer skel[3], pieces[3], out[3], tangents[6];
};
StrokeKeptArrays g_stroke_kept;

struct StrokeWork {
    Points skel, pieces, swept;
    float* tangents[6] = {};
    float* scratch[3] = {};
    int16_t* khead = nullptr;

    bool allocate(int capacity)
    {
        bool ok = skel.allocate(capacity, g_stroke_kept.skel) &&
                  pieces.allocate(capacity, g_stroke_kept.pieces);
        // The extreme points' tangent arrays are written before they are read: not cleared.
        for (int k = 0; k < 6; ++k) {
            tangents[k] = static_cast<float*>(
                g_stroke_kept.tangents[k].room(static_cast<size_t>(capacity) * sizeof(float)));
            ok = ok && tangents[k];
        }
        swept.labels = g_stroke_merge.labels;
        swept.x = g_stroke_merge.x;
        swept.y = g_stroke_merge.y;
        swept.cap = kMergeLimit;
        for (int k = 0; k < 3; ++k)
            scratch[k] = g_stroke_merge.scratch[k];
        khead = g_stroke_merge.khead;
        return ok;
    }
};

// The contour header of the outline with the contours' places and counts
// alone, for the steps below that read no more of it: their senses and
// depths (the nesting fkhvdx measures) are left 0. 0, or fkhvdx's status
// where the contours do not fit.
int contour_places(const Points& p, int16_t* khead)
{
    const int st = make_khead_from_labels(p.labels, p.n, khead, kStrokeKheadWords);
    if (st != 0)
        return st;
    const int contours = khead_contour_count(khead);
    for (int c = 0; c < contours; ++c) {
        int16_t* r = khead + 2 + 6 * c;
        r[2] = r[3] = r[4] = 0;
    }
    return 0;
}

bool finite_all(std::initializer_list<float> values)
{
    for (float v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

bool strict_extreme(float before, float at, float after)
{
    return (before < at && after < at) || (before > at && after > at);
}

// Cuts the contours of the working skeleton into pieces: a piece ends at a
// corner or tangent point and after a curve point that is a strict extreme
// in x or y, so that each piece runs monotonically in both directions.
bool cut_into_pieces(const Points& s, const int16_t* khead, Points* out)
{
    out->n = 0;
    int ncontours = khead_contour_count(khead);
    for (int c = 0; c < ncontours; ++c) {
        int f, l;
        if (get_contour_span0(khead, c, &f, &l) != 0 || f < 0 || l >= s.n || l < f)
            continue;
        if (!out->add(12, s.x[f], s.y[f]))
            return false;
        int i = f + 1;
        while (i <= l) {
            int16_t label = s.labels[i];
            if (label == 13 || label == 15) {
                if (!out->add(13, s.x[i], s.y[i]))
                    return false;
                if (i != l && !out->add(12, s.x[i], s.y[i]))
                    return false;
                ++i;
            } else if (label == 14) {
                int j = i;
                for (;; ++j) {
                    bool curve = s.labels[j] == 14;
                    if (!out->add(curve ? 14 : 13, s.x[j], s.y[j]))
                        return false;
                    if (!curve || j == l)
                        break;
                    if (strict_extreme(s.x[j - 1], s.x[j], s.x[j + 1]) ||
                        strict_extreme(s.y[j - 1], s.y[j], s.y[j + 1]))
                        break;
                }
                if (j < l && !out->add(12, s.x[j], s.y[j]))
                    return false;
                i = j + 1;
            } else {
                ++i;  // other labels are left out
            }
        }
    }
    return true;
}

// Sweeps the nib rectangle (half width w, half height t) along the rising
// piece f..l of p into one or two closed contours.
bool sweep_piece(const Points& p, int f, int l, float w, float t, Points* out)
{
    const float* x = p.x;
    const float* y = p.y;
    auto at = [&](int i, float sx, float sy, int16_t label) {
        return out->add(label, x[i] + sx * w, y[i] + sy * t);
    };
    bool ok = true;
    bool case_r = x[l] >= x[f] && y[l] >= y[f];
    bool case_l = x[f] >= x[l] && y[l] >= y[f];
    if (l - f <= 1) {
        if (case_r)
            ok = ok && at(f, -1, -1, 12) && at(f, -1, 1, 13) && at(l, -1, 1, 13) &&
                 at(l, 1, 1, 13) && at(l, 1, -1, 13) && at(f, 1, -1, 13) && at(f, -1, -1, 13);
        if (case_l)
            ok = ok && at(f, -1, -1, 12) && at(l, -1, -1, 13) && at(l, -1, 1, 13) &&
                 at(l, 1, 1, 13) && at(f, 1, 1, 13) && at(f, 1, -1, 13) && at(f, -1, -1, 13);
        return ok;
    }
    if (case_r) {
        ok = ok && at(f, -1, -1, 12) && at(f, -1, 1, 13);
        for (int i = f + 1; ok && i <= l - 1; ++i)
            if (y[i] > y[f])
                ok = at(i, -1, 1, 14);
        ok = ok && at(l, -1, 1, 13) && at(l, 1, 1, 13) && at(l, 1, -1, 13);
        for (int i = l - 1; ok && i >= f + 1; --i)
            if (y[i] < y[l])
                ok = at(i, 1, -1, 14);
        ok = ok && at(f, 1, -1, 13) && at(f, -1, -1, 13);
    }
    if (case_l) {
        ok = ok && at(f, -1, -1, 12);
        for (int i = f + 1; ok && i <= l - 1; ++i)
            if (y[i] < y[l])
                ok = at(i, -1, -1, 14);
        ok = ok && at(l, -1, -1, 13) && at(l, -1, 1, 13) && at(l, 1, 1, 13);
        for (int i = l - 1; ok && i >= f + 1; --i)
            if (y[i] > y[f])
                ok = at(i, 1, 1, 14);
        ok = ok && at(f, 1, 1, 13) && at(f, 1, -1, 13) && at(f, -1, -1, 13);
    }
    return ok;
}

} // namespace

void stroke_skeleton_char(const int* number, const float* header, const int* n,
                          const int16_t* labels, const float* x, const float* y, int* out_n,
                          int16_t* out_labels, float* out_x, float* out_y, const int* capacity,
                          const float* W, const float* T, const float* alpha,
                          const float* textura, const float* stretch, const float* italic,
                          const float* ascender, const float* H, const float* top, float* left,
                          float* right, int* status)
{
    (void)number;
    (void)header;
    (void)textura;
    (void)ascender;
    *status = 0;
    *out_n = 0;
    g_unmerged.valid = false;
    const int count = *n;
    if (count <= 0 || count > kSkeletonMaxPoints) {
        *status = count <= 0 ? 0 : STROKE_NO_ROOM;
        return;
    }
    const float q = (*top + *T) / *H;
    if (!finite_all({*W, *T, *alpha, *stretch, *italic, *H, *top, *left, *right, q}) ||
        !(q > 0.0f) || !(*W >= 0.0f) || !(*T >= 0.0f)) {
        *status = STROKE_BAD_PARAMETER;
        return;
    }
    const int N = 20 * count + 100;
    StrokeWork wk;
    if (!wk.allocate(N)) {
        *status = STROKE_NO_ROOM;
        return;
    }

    // 1. The working skeleton and its contour header.
    Points& s = wk.skel;
    std::memcpy(s.labels, labels, count * sizeof(int16_t));
    std::memcpy(s.x, x, count * sizeof(float));
    std::memcpy(s.y, y, count * sizeof(float));
    s.n = count;
    int st = 0;
    if (contour_places(s, wk.khead) != 0) {
        *status = STROKE_NO_ROOM;
        return;
    }

    // 2. Stretch, slant, scale to the model's height, into the pen frame.
    stretch_x(s.x, s.y, s.n, *stretch);
    slant_points(s.x, s.y, s.n, *italic);
    for (int i = 0; i < s.n; ++i) {
        s.x[i] /= q;
        s.y[i] /= q;
    }
    *left = *left / q * *stretch;
    *right = *right / q * *stretch;
    rotate_points(s.n, s.x, s.y, 0.0f, 0.0f, -*alpha);

    // 3. Curve points on the extremes (in the pen frame) and where the
    // tangent turns fast, contour by contour from the last.
    {
        int ncontours = khead_contour_count(wk.khead);
        for (int c = ncontours; c >= 1; --c) {
            int sense, depth, first, last, vst = 0;
            if (vdx4poi(wk.khead, c, &sense, &depth, &first, &last, &vst) != 0)
                continue;
            if (last - first < 2)
                continue;
            float percentage = kRefinePercentage;
            extreme_points_contour(&first, &last, s.labels, s.x, s.y, wk.tangents, &s.n, N,
                                   &percentage);
        }
        if (contour_places(s, wk.khead) != 0) {
            *status = STROKE_NO_ROOM;
            return;
        }
    }

    // 4. Pieces, each a contour of its own.
    Points& pc = wk.pieces;
    if (!cut_into_pieces(s, wk.khead, &pc) ||
        contour_places(pc, wk.khead) != 0) {
        *status = STROKE_NO_ROOM;
        return;
    }

    // 5, 6. Every piece runs upwards, a horizontal one from right to left,
    // and the nib is swept along it (a piece's turning and its sweep read its
    // own points alone, so each piece is swept as soon as it is turned).
    Points& sw = wk.swept;
    const float w = *W / 2.0f, t = *T / 2.0f;
    const int npieces = khead_contour_count(wk.khead);
    for (int c = 0; c < npieces; ++c) {
        int f, l;
        if (get_contour_span0(wk.khead, c, &f, &l) != 0)
            continue;
        float dx = pc.x[l] - pc.x[f], dy = pc.y[l] - pc.y[f];
        if (dx <= 0 && dy <= 0) {
            reverse_points(f + 1, l + 1, pc.labels, pc.x, pc.y);
            dx = -dx;
            dy = -dy;
        }
        if (dx >= 0 && dy <= 0)
            reverse_points(f + 1, l + 1, pc.labels, pc.x, pc.y);
        if (!sweep_piece(pc, f, l, w, t, &sw)) {
            *status = STROKE_NO_ROOM;
            return;
        }
    }

    // 7. Their union. A union refused on every try is tried once more with
    // curve points along all the arcs of the swept contours: a hairline
    // stroke's curve runs, thousands of units long through a few points,
    // read through the points a merge step's crossings leave them strayed
    // across the stroke's other edge, where points along the arcs keep their
    // course (the points lie on the arcs: the region is the same).
    if (sw.n > kMergeLimit) {
        *status = STROKE_UNION_FAILED;
        return;
    }
    {
        const auto unite = [&]() {
            float merge_header[17] = {};
            merge_header[7] = static_cast<float>(sw.n);
            int step = 1, substep = 0, mode = 3, hst = 0;
            hl_driver(&step, &substep, &mode, sw.labels, sw.x, sw.y, wk.scratch[0],
                      wk.scratch[1], wk.scratch[2], merge_header, &hst);
            if (hst != 0 || !(merge_header[7] >= 1 && merge_header[7] <= sw.cap))
                return false;
            sw.n = static_cast<int>(merge_header[7]);
            return true;
        };
        bool united = unite();
        if (!united) {
            static std::unique_ptr<tov::HlContourSet> scratch; // kept for its room
            if (!scratch)
                scratch = std::make_unique<tov::HlContourSet>();
            std::vector<int16_t> ml;
            std::vector<float> mx, my;
            int mn = 0;
            if (tov::hl_mark_tight_arcs(*scratch, sw.n, sw.labels, sw.x, sw.y, kAnyArcRadius, 0.0,
                                        kArcPointTolerance, sw.cap, mn, ml, mx, my) &&
                mn <= sw.cap) {
                sw.n = mn;
                std::copy(ml.begin(), ml.begin() + mn, sw.labels);
                std::copy(mx.begin(), mx.begin() + mn, sw.x);
                std::copy(my.begin(), my.begin() + mn, sw.y);
                united = unite();
            }
        }
        if (!united) {
            *status = STROKE_UNION_FAILED;
            return;
        }
    }

    // 8. Corner passes and double points.
    if (contour_places(sw, wk.khead) != 0) {
        *status = STROKE_NO_ROOM;
        return;
    }
    corner_pass_a(&sw.n, sw.labels, sw.x, sw.y, wk.khead, kStrokeKheadWords, W, T, &st);
    corner_pass_b(&sw.n, sw.labels, sw.x, sw.y, wk.khead, kStrokeKheadWords, W, T, &st);
    corner_pass_c(&sw.n, sw.labels, sw.x, sw.y, wk.khead, kStrokeKheadWords, W, T, &st);
    corner_pass_d(&sw.n, sw.labels, sw.x, sw.y, wk.khead, kStrokeKheadWords, W, T, &st);
    g_unmerged.labels.assign(sw.labels, sw.labels + sw.n);
    g_unmerged.x.assign(sw.x, sw.x + sw.n);
    g_unmerged.y.assign(sw.y, sw.y + sw.n);
    remove_double_points(&sw.n, sw.labels, sw.x, sw.y, kDoublePointTolerance);
    const int unmerged_n = static_cast<int>(g_unmerged.labels.size());
    g_unmerged.valid = sw.n != unmerged_n && unmerged_n <= *capacity;

    // 9, 10. Back upright, and up so that the pen's foot stands on the line.
    rotate_points(sw.n, sw.x, sw.y, 0.0f, 0.0f, *alpha);
    const float raise = w * std::sin(*alpha) + t * std::cos(*alpha);
    for (int i = 0; i < sw.n; ++i)
        sw.y[i] += raise;
    if (g_unmerged.valid) {
        rotate_points(unmerged_n, g_unmerged.x.data(), g_unmerged.y.data(), 0.0f, 0.0f, *alpha);
        for (float& v : g_unmerged.y)
            v += raise;
    }

    // 11. The result.
    if (sw.n > *capacity) {
        *status = STROKE_NO_ROOM;
        return;
    }
    std::memcpy(out_labels, sw.labels, sw.n * sizeof(int16_t));
    std::memcpy(out_x, sw.x, sw.n * sizeof(float));
    std::memcpy(out_y, sw.y, sw.n * sizeof(float));
    *out_n = sw.n;
}

int gen_capital(const skeleton_font* font, const int* number, const float* W, const float* T,
                const float* alpha, const float* textura, const float* stretch,
                const float* italic, const float* ascender, const float* H, int16_t* image,
                const int* image_cap, int16_t* data, const int* data_cap, char* kind)
{
    const skeleton_char* ch = find_skeleton_char(font, *number);
    if (!ch)
        return STROKE_NOT_IN_SKELETON;
    const int n = ch->count;
    // Room for what the union returns (curve points along the arcs of a
    // hairline stroke's long runs among them), at least the writer's
    // 1000 points.
    const int capacity = std::max(10 * n + 100, kSkeletonMaxPoints);
    Points out;
    if (!out.allocate(capacity, g_stroke_kept.out))
        return STROKE_NO_ROOM;

    float xmin = 0, xmax = 0;
    array_minmax(ch->x, n, &xmin, &xmax);
    const float lsb = ch->header[9], rsb = ch->header[11];
    const float half_w = *W / 2.0f;
    float top = font->cap_height + half_w * std::sin(*alpha) + *T / 2.0f;
    float left = xmin - lsb - half_w * std::cos(*alpha);
    float right = xmax + rsb + half_w * std::cos(*alpha);

    int status = 0, out_n = 0;
    stroke_skeleton_char(number, ch->header, &n, ch->labels, ch->x, ch->y, &out_n, out.labels,
                         out.x, out.y, &capacity, W, T, alpha, textura, stretch, italic,
                         ascender, H, &top, &left, &right, &status);
    if (status == 0 && out_n > kSkeletonMaxPoints)
        status = STROKE_NO_ROOM;  // the writer takes at most 1000 points
    // A character whose contours cross as the font would hold them (on the
    // grid it is stored on with its side bearings) is settled where that can
    // be done, else left out. Where the merging of close points left it so,
    // the points before that merge are settled instead.
    if (status == 0 && out_n > 0) {
        const auto finish = [&]() {
            float x0 = 0, x1 = 0;
            array_minmax(out.x, out_n, &x0, &x1);
            const float grid = stored_char_grid(out_n, out.x, out.y, x0 - left, right - x1);
            return finish_stroked_char(&out_n, out.labels, out.x, out.y, capacity, grid);
        };
        bool settled = finish();
        const int unmerged_n = static_cast<int>(g_unmerged.labels.size());
        if (!settled && g_unmerged.valid && unmerged_n <= std::min(capacity, kSkeletonMaxPoints)) {
            std::copy(g_unmerged.labels.begin(), g_unmerged.labels.end(), out.labels);
            std::copy(g_unmerged.x.begin(), g_unmerged.x.end(), out.x);
            std::copy(g_unmerged.y.begin(), g_unmerged.y.end(), out.y);
            out_n = unmerged_n;
            settled = finish();
        }
        if (!settled)
            status = STROKE_CROSSING;
    }
    if (status == 0 && out_n > 0) {
        float x0 = 0, x1 = 0;
        array_minmax(out.x, out_n, &x0, &x1);
        float out_lsb = x0 - left, out_rsb = right - x1;
        int32_t num = *number, cnt = out_n, ic = *image_cap, dc = *data_cap, wst = 0;
        testwrite_vdx_record("", &num, &cnt, out.labels, out.x, out.y, &out_lsb, &out_rsb,
                             image, &ic, data, &dc, kind, &wst);
        status = wst;
    }
    return status;
}
