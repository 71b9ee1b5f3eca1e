/*
 * Wraps bare point arrays into a character record and stores it in a block font on disk. The
 * public functions check or reshape their arguments and all end in write_ii, the labelled one by
 * way of testwriteiic and the squares by way of testwriteiineu. write_ii builds the header, opens
 * or creates the font, codes the contour header, stores the character, saves and closes, in that
 * order. Nothing is kept between calls, as the font is opened and closed within each one.
 */
#include "fontstore/blockfile/ii_test_writers.h"

#include <cstring>
#include <vector>

#include "fontstore/blockfile/block_file.h"
#include "fontstore/blockfile/block_vdx.h"
#include "fontstore/char_codes.h"
#include "outline/geometry/geometry.h"
#include "util/util.h"

namespace {

// Selects the progress message, whether a newly created font is scaled (not for Iic) and the
// contour header routine (fkhvdx_2 for Neu, fkhvdx for the others).
enum class Writer { Iic, Neu, Neu1 };

// A non-null text selects what is printed, so fmt must hold one %s when text is given and one %d
// when it is not.
void report(std::FILE* err, const char* fmt, int value, const char* text = nullptr)
{
    if (text)
        std::printf(fmt, text);
    else
        std::printf(fmt, value);
    if (err) {
        if (text)
            std::fprintf(err, fmt, text);
        else
            std::fprintf(err, fmt, value);
    }
}

// The result is the first status that failed; later steps cannot overwrite it.
int write_ii(Writer w, const char* path, int32_t key, int32_t n, const int16_t* types,
             const float* x, const float* y, const float* left_ref, const float* right_ref,
             int32_t body, bool quiet, std::FILE* err)
{
    // Null arrays are accepted only for a character without points.
    if (!path || n < 0 || (n > 0 && (!types || !x || !y)))
        return BLK_BAD_RECORD;
    // The spare element gives the arrays valid storage even when n is 0.
    std::vector<int16_t> t(static_cast<size_t>(n) + 1);
    std::vector<float> xs(x, x + n), ys(y, y + n);
    xs.resize(static_cast<size_t>(n) + 1);
    ys.resize(static_cast<size_t>(n) + 1);
    // Only the last two decimal digits of a type are kept, so 112 becomes 12; a negative type
    // keeps its sign.
    for (int32_t i = 0; i < n; ++i)
        t[static_cast<size_t>(i)] = static_cast<int16_t>(types[i] % 100);
    float head[100] = {};
    head[2] = 3;
    head[3] = static_cast<float>(key);
    head[5] = 12;
    head[6] = 1;
    head[7] = static_cast<float>(n);
    array_minmax(xs.data(), n, &head[12], &head[13]);
    array_minmax(ys.data(), n, &head[14], &head[15]);
    // Needs the box found just above. With x from 100 to 400, a left reference of 40 and a right
    // one of 450, the parts are 60, 300 and 50 and their sum in head[8] is 410. Without references
    // they are 100, 300 and 0, so the sum equals the x maximum.
    head[10] = head[13] - head[12];
    head[16] = 1;
    head[9] = left_ref ? head[12] - *left_ref : head[12];
    head[11] = right_ref ? *right_ref - head[13] : 0;
    head[8] = head[9] + head[10] + head[11];
    // The key is split as an unsigned number: 131137 gives font 2 and character 65.
    const int font = static_cast<int>(static_cast<uint32_t>(key) / 65536u);
    const int ch = static_cast<int>(static_cast<uint32_t>(key) % 65536u);
    if (w == Writer::Iic)
        std::printf("testwriteiic: writing char %d (%d;%d) into %s vdxtot %d\n", key, font, ch,
                    path, n);
    else if (w == Writer::Neu)
        std::printf("testwriteiineu: writing char %d (%d;%d) into %s\n", key, font, ch, path);
    else if (!quiet)
        std::printf("testwriteiineu1: writing char %d (%d;%d) into %s\n", key, font, ch, path);

    RwsBlockFile* file = nullptr;
    int32_t st = 0;
    rwsiic(1, &file, path, 1000000, &st);
    // Only a missing file leads to creating one; any other open status goes straight to the error
    // report.
    if (st == BLK_NO_FILE) {
        rwsiic(2, &file, path, 1000000, &st);
        // Sizes are scaled only in a font created by this call, so adding to an existing font
        // leaves its header alone. A body of 7500 halves the four values, with fractions cut off.
        // rws_fogl_set_heights comes last because it is given just the file and must find the new
        // values there.
        if (st == 0 && w != Writer::Iic) {
            RwsHeaderValues& h = file->header;
            const double f = body / 15000.0;
            h.body_size = static_cast<int32_t>(h.body_size * f);
            h.cap_height = static_cast<int32_t>(h.cap_height * f);
            h.x_height = static_cast<int32_t>(h.x_height * f);
            h.base_distance = static_cast<int32_t>(h.base_distance * f);
            rws_fogl_set_heights(file);
        }
    }
    if (st != 0) {
        report(err, "<testwriteiicx> cannot open output ii file %s\n", 0, path);
        return st;
    }
    // Six words per point plus eight, counting at least one point: 5 points give 38 words, none
    // gives 14.
    const int32_t kcap = 6 * (n > 0 ? n : 1) + 8;
    std::vector<int16_t> khead(static_cast<size_t>(kcap));
    int kst = 0;
    if (w == Writer::Neu)
        fkhvdx_2(t.data(), xs.data(), ys.data(), n, khead.data(), kcap, &kst);
    else
        fkhvdx(t.data(), xs.data(), ys.data(), n, khead.data(), kcap, &kst);
    int32_t number = key;
    // A failed contour header takes the same path as a failed write: the character is not stored
    // and the status is reported below.
    st = kst;
    if (st == 0)
        rwbiic(3, &file, &number, head, khead.data(), kcap, t.data(), xs.data(), ys.data(), n,
               &st);
    int result = st;
    if (st != 0) {
        report(err, " testwriteiicx: error rwbiic status %d\n", st);
    } else {
        // The font is saved only once the character has been stored.
        rwsiic(3, &file, path, 0, &st);
        if (st != 0) {
            report(err, " testwriteiicx: error rwsiic mit write%d\n", st);
            result = st;
        }
    }
    // Closing is done after a failed write or save too, so that the open font is not left behind.
    // Its own status counts only when nothing failed before.
    rwsiic(6, &file, path, 0, &st);
    if (st != 0) {
        report(err, " testwriteiicx: error rwsiic mit close %d\n", st);
        result = result ? result : st;
    }
    return result;
}

} // namespace

int testwriteiic(const char* path, const int32_t* key, const int32_t* npoints,
                 const int16_t* types, const float* x, const float* y, const float* left_ref,
                 const float* right_ref)
{
    if (!key || !npoints)
        return BLK_BAD_RECORD;
    // The body of 15000 has no effect here, since the Iic writer never scales.
    return write_ii(Writer::Iic, path, *key, *npoints, types, x, y, left_ref, right_ref, 15000,
                    false, nullptr);
}

int testwriteiic_labelled(const char* path, const int32_t* font, const int32_t* character,
                          const int32_t* npoints, const int16_t* types, const float* x,
                          const float* y, const float* left_ref, const float* right_ref)
{
    if (!font || !character || !npoints || *npoints < 0)
        return BLK_BAD_RECORD;
    std::vector<int16_t> t;
    std::vector<float> xs, ys;
    // The raw type is tested, before write_ii reduces it to two digits; the order of the kept
    // points is unchanged.
    for (int32_t i = 0; i < *npoints; ++i) {
        if (types[i] > 0) {
            t.push_back(types[i]);
            xs.push_back(x[i]);
            ys.push_back(y[i]);
        }
    }
    // A font or character number outside 0 to 65535, negative ones included, makes the key 0.
    uint32_t f = static_cast<uint32_t>(*font), c = static_cast<uint32_t>(*character), key;
    make_char_key(&f, &c, &key);
    int32_t k = static_cast<int32_t>(key), n = static_cast<int32_t>(t.size());
    return testwriteiic(path, &k, &n, t.data(), xs.data(), ys.data(), left_ref, right_ref);
}

int testwriteiineu(const char* path, const int32_t* key, const int32_t* npoints,
                   const int16_t* types, const float* x, const float* y, const float* left_ref,
                   const float* right_ref, const int32_t* body)
{
    if (!key || !npoints || !body)
        return BLK_BAD_RECORD;
    return write_ii(Writer::Neu, path, *key, *npoints, types, x, y, left_ref, right_ref, *body,
                    false, nullptr);
}

// Without centres the point list is empty and a character with no points is passed on.
int testwriteiineu_squares(const char* path, int32_t key, int32_t n, const float* xc,
                           const float* yc)
{
    std::vector<int16_t> t;
    std::vector<float> xs, ys;
    for (int32_t i = 0; i < n && xc && yc; ++i) {
        // The limit is tested before each square of five points, so squares are never cut short:
        // 198 of them reach 990 and the rest are dropped.
        for (int d = 100; d <= 500 && t.size() < 990; d += 100) {
            // The fifth corner repeats the first to close the contour. Around (0, 0) with d = 100
            // the path runs (-100, -100), (-100, 100), (100, 100), (100, -100), (-100, -100).
            const float fx[5] = {-1, -1, 1, 1, -1}, fy[5] = {-1, 1, 1, -1, -1};
            for (int k = 0; k < 5; ++k) {
                t.push_back(static_cast<int16_t>(k == 0 ? 12 : 13));
                xs.push_back(xc[i] + fx[k] * d);
                ys.push_back(yc[i] + fy[k] * d);
            }
        }
    }
    int32_t np = static_cast<int32_t>(t.size()), body = 15000;
    float zero = 0;
    return testwriteiineu(path, &key, &np, t.data(), xs.data(), ys.data(), &zero, &zero, &body);
}

// Unlike testwriteiineu, this one codes the contour header with fkhvdx.
int testwriteiineu1(const char* path, int32_t key, int32_t npoints, const int16_t* types,
                    const float* x, const float* y, const float* left_ref,
                    const float* right_ref, int32_t body, int quiet, std::FILE* err)
{
    return write_ii(Writer::Neu1, path, key, npoints, types, x, y, left_ref, right_ref, body,
                    quiet != 0, err);
}
