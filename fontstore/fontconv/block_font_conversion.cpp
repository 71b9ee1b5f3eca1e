// Block font conversion and the copies of block font header values.
#include "fontstore/fontconv/font_conversion.h"

#include "fontstore/blockfile/block_file.h"
#include "fontstore/blockfile/block_vdx.h"
#include "outline/fitting/fitting.h"
#include "outline/geometry/geometry.h"
#include "util/util.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Capacities count entries, not bytes. They size the buffers below and are also handed to the
// read, fit and write calls as limits, so the two uses must change together.
constexpr int32_t kPoints = 30000;
constexpr int32_t kKheadWords = 10000;
constexpr int32_t kContours = 10000;

#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
void conv_say(const conv_message& callback, const char* format, ...)
{
    // Calling an empty std::function throws, so a conversion started without a callback returns
    // here and runs silently.
    if (!callback)
        return;
    char text[1200];
    va_list args;
    va_start(args, format);
    // vsnprintf cuts the text to 1199 characters plus the terminator, so a very long path shortens
    // the message and cannot overrun the buffer.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    callback(0, text);
}

// Rounds to the nearest whole number with halves going away from zero: 2.5 gives 3, and -2.5 gives
// -floor(3.0) = -3.
double whole(double v) { return v >= 0.0 ? std::floor(v + 0.5) : -std::floor(0.5 - v); }

// Owns the buffers of one conversion and releases them in its destructor, so an early return needs
// no cleanup of its own. It must not be copied, because both copies would release the same
// pointers.
struct BlockStorage {
    int16_t* types = nullptr;
    float* x = nullptr;
    float* y = nullptr;
    int16_t* out_types = nullptr;
    float* out_x = nullptr;
    float* out_y = nullptr;
    int32_t* source = nullptr;
    int16_t* khead = nullptr;
    int32_t* ends = nullptr;
    float head[100] = {};

    bool allocate()
    {
        // All buffers are requested before any is checked. After a partial failure the ones
        // obtained stay in their members for the destructor.
        types = static_cast<int16_t*>(zaqmalloc(kPoints * sizeof(int16_t)));
        x = static_cast<float*>(zaqmalloc(kPoints * sizeof(float)));
        y = static_cast<float*>(zaqmalloc(kPoints * sizeof(float)));
        out_types = static_cast<int16_t*>(zaqmalloc(kPoints * sizeof(int16_t)));
        out_x = static_cast<float*>(zaqmalloc(kPoints * sizeof(float)));
        out_y = static_cast<float*>(zaqmalloc(kPoints * sizeof(float)));
        source = static_cast<int32_t*>(zaqmalloc(kPoints * sizeof(int32_t)));
        khead = static_cast<int16_t*>(zaqmalloc(kKheadWords * sizeof(int16_t)));
        ends = static_cast<int32_t*>(zaqmalloc(kContours * sizeof(int32_t)));
        return types && x && y && out_types && out_x && out_y && source && khead && ends;
    }
    ~BlockStorage()
    {
        free_and_null(&types);
        free_and_null(&x);
        free_and_null(&y);
        free_and_null(&out_types);
        free_and_null(&out_x);
        free_and_null(&out_y);
        free_and_null(&source);
        free_and_null(&khead);
        free_and_null(&ends);
    }
};

} // namespace

// The result is 0 even when a null font or an unsuitable block makes it skip work, so callers
// cannot tell from it what was copied.
int conv_copy_header(const RwsBlockFile* source, RwsBlockFile* target)
{
    if (!source || !target)
        return 0;
    const RwsBlockDesc& sf = source->table.fohd;
    RwsBlockDesc& tf = target->table.fohd;
    // Both blocks must have a buffer of at least 80 bytes; otherwise the target keeps its own 80
    // bytes while the header values below are still copied.
    if (sf.buffer && tf.buffer && sf.capacity >= 80 && tf.capacity >= 80)
        std::memcpy(tf.buffer, sf.buffer, 80);
    const RwsHeaderValues& s = source->header;
    RwsHeaderValues& t = target->header;
    t.body_size = s.body_size > 0 ? s.body_size : 15000;
    t.cap_height = s.cap_height;
    t.x_height = s.x_height;
    t.base_distance = s.base_distance;
    t.italic_angle = s.italic_angle;
    t.angle2 = s.angle2;
    // Has to follow the assignments above, because it works on the target's header values.
    rws_fogl_set_heights(target);
    const RwsBlockDesc& ss = source->table.scal;
    RwsBlockDesc& ts = target->table.scal;
    if (ss.length != 0 && ts.length != 0 && ss.buffer && ts.buffer && ss.capacity >= 16 &&
        ts.capacity >= 16)
        std::memcpy(ts.buffer, ss.buffer, 16);
    return 0;
}

// Starts from the plain copy, then replaces the body size and the three heights, always scaling
// from the source values. With a source body of 15000 and *body 7500 the factor is 0.5: a cap
// height of 10501 becomes 5250 and a base distance of -3001 becomes -1500, since trunc cuts
// towards zero.
int conv_copy_header_scaled(const RwsBlockFile* source, RwsBlockFile* target, const int* body)
{
    if (!source || !target || !body)
        return 0;
    conv_copy_header(source, target);
    const RwsHeaderValues& s = source->header;
    RwsHeaderValues& t = target->header;
    const double factor =
        static_cast<double>(*body) / (s.body_size != 0 ? s.body_size : 15000);
    t.body_size = *body;
    t.cap_height = static_cast<int32_t>(std::trunc(s.cap_height * factor));
    t.x_height = static_cast<int32_t>(std::trunc(s.x_height * factor));
    t.base_distance = static_cast<int32_t>(std::trunc(s.base_distance * factor));
    // Needed a second time: the call inside conv_copy_header saw the unscaled heights.
    rws_fogl_set_heights(target);
    return 0;
}

int conv_get_heights(const RwsBlockFile* font, int* body, int* cap_height, int* x_height,
                     int* angle2)
{
    if (!font)
        return 0;
    // Each output pointer may be null when the caller does not want that value. With a null font
    // none of them is written.
    if (body)
        *body = font->header.body_size;
    if (cap_height)
        *cap_height = font->header.cap_height;
    if (x_height)
        *x_height = font->header.x_height;
    if (angle2)
        *angle2 = font->header.angle2;
    return 0;
}

int conv_set_heights(RwsBlockFile* font, const int* body, const int* cap_height,
                     const int* x_height, const int* base_distance, const int* italic_angle,
                     const int* angle2)
{
    if (!font)
        return 0;
    RwsHeaderValues& h = font->header;
    // A null pointer means "keep the current value"; zero is a real value and is stored.
    if (body)
        h.body_size = *body;
    if (cap_height)
        h.cap_height = *cap_height;
    if (x_height)
        h.x_height = *x_height;
    if (base_distance)
        h.base_distance = *base_distance;
    // Masking keeps the low 16 bits, so -5 stays -5 and 65531 also ends up as -5.
    if (italic_angle)
        h.italic_angle = static_cast<int16_t>(*italic_angle & 0xFFFF);
    if (angle2)
        h.angle2 = static_cast<int16_t>(*angle2 & 0xFFFF);
    return 0;
}

int conv_ibiq_1to1(const char* in_path, const char* out_path, const float* tolerance,
                   const int* body, const conv_message& callback)
{
    BlockStorage w;
    if (!w.allocate()) {
        conv_say(callback, "*** error: not enough memory ***");
        return 1;
    }
    RwsBlockFile* in = nullptr;
    RwsBlockFile* out = nullptr;
    int32_t st = 0;
    rwsiic(4, &in, in_path, kBlockMemorySize, &st);
    if (st != 0 || !in) {
        conv_say(callback, "Error while opening input font %s", in_path ? in_path : "");
        return 2;
    }
    const int bin = in->header.body_size > 0 ? in->header.body_size : 15000;
    const int bout = body && *body > 0 ? *body : bin;
    // Two factors lead through the 15000 body, so the tolerance means the same for every input
    // size. From body 1000 to body 2000, n is 15 and s is 2/15: a coordinate of 700 is fitted as
    // 10500 and written as about 1400.
    const float n = 15000.0f / static_cast<float>(bin);
    const float s = static_cast<float>(bout) / 15000.0f;
    rwsiic(1, &out, out_path, kBlockMemorySize, &st);
    // Creation is tried only when the file does not exist; any other status is an error, and an
    // existing font is added to.
    if (st == BLK_NO_FILE)
        rwsiic(2, &out, out_path, kBlockMemorySize, &st);
    if (st != 0 || !out) {
        conv_say(callback, "Error while opening output font %s", out_path ? out_path : "");
        rwsiic(6, &in, nullptr, 0, &st);
        return 2;
    }
    int status = 0;
    // Copies the header at the input size first; the body size and heights are then overwritten
    // with scaled values and the alignment heights set again.
    conv_copy_header(in, out);
    RwsHeaderValues& h = out->header;
    h.body_size = bout;
    h.cap_height = static_cast<int32_t>(std::trunc(in->header.cap_height * n * s));
    h.x_height = static_cast<int32_t>(std::trunc(in->header.x_height * n * s));
    h.base_distance = static_cast<int32_t>(std::trunc(in->header.base_distance * n * s));
    rws_fogl_set_heights(out);
    conv_say(callback, "output BodySize %d CapHeight %d temp xHeight %d lDescender %d",
             h.body_size, h.cap_height, h.x_height, h.base_distance);
    const float tol = tolerance ? *tolerance : 25.0f;
    // "Next" walks the characters above the number given, from 0 on.
    int32_t number = 0, last = -1;
    // The read call takes number as the starting point and returns the character found in it, so
    // nothing else in the loop may change it. A break still leads to the save below, which keeps
    // the characters already written.
    while (true) {
        int32_t rst = 0;
        rwbiic(2, &in, &number, w.head, w.khead, kKheadWords, w.types, w.x, w.y, kPoints, &rst);
        if (rst == BLK_NOT_FOUND)
            break;
        if (rst != 0) {
            conv_say(callback, "*** error while reading next character after %d ***", last);
            status = 5;
            break;
        }
        last = number;
        // The header holds the point count as a float. A count outside the arrays is taken as 0,
        // which keeps the loops in bounds.
        int np = static_cast<int>(w.head[7]);
        if (np < 0 || np > kPoints)
            np = 0;
        for (int i = 0; i < np; ++i) {
            w.x[i] *= n;
            w.y[i] *= n;
        }
        for (int k = 9; k <= 15; ++k)
            w.head[k] *= n;
        // Recomputed as the sum of its three parts instead of being scaled by itself.
        w.head[8] = w.head[9] + w.head[10] + w.head[11];
        // The first two words hold the length in base 2048, themselves included, and each contour
        // takes six words. Words 0 and 14 give (14 - 2) / 6 = 2 contours; 1 and 0 give 2046 / 6 =
        // 341.
        int contours = (2048 * w.khead[0] + w.khead[1] - 2) / 6;
        if (contours < 0)
            contours = 0;
        if (contours > kContours)
            contours = kContours;
        for (int c = 0; c < contours; ++c) {
            int l = 0;
            get_contour_range0(w.khead, c, nullptr, nullptr, nullptr, &l);
            w.ends[c] = l;
        }
        int count = 0, qq_type = 0;
        const int fst = beqq2(w.types, w.x, w.y, np, contours, w.ends, 1.0f, tol, w.out_types,
                              w.out_x, w.out_y, w.source, &count, kPoints, &qq_type);
        if (fst != 0) {
            conv_say(callback, "error status beqq2 %d", fst);
            status = 10;
            break;
        }
        int kst = 0;
        // The fit changes the points, so the contour table read with the character no longer
        // applies and is rebuilt from the fitted ones.
        fkhvdx(w.out_types, w.out_x, w.out_y, count, w.khead, kKheadWords, &kst);
        w.head[3] = static_cast<float>(number);
        w.head[7] = static_cast<float>(count);
        for (int i = 0; i < count; ++i) {
            w.out_x[i] *= s;
            w.out_y[i] *= s;
        }
        // Entry 10 is left out because it is derived below from the box of the scaled points.
        for (int k : {8, 9, 11})
            w.head[k] = static_cast<float>(whole(w.head[k] * s));
        coord_minmax(w.out_types, w.out_x, count, &w.head[12], &w.head[13]);
        coord_minmax(w.out_types, w.out_y, count, &w.head[14], &w.head[15]);
        w.head[10] = w.head[13] - w.head[12];
        // The write gets a copy of the number, so the search position of the loop cannot be
        // altered by it.
        int32_t wst = 0, num = number;
        rwbiic(3, &out, &num, w.head, w.khead, kKheadWords, w.out_types, w.out_x, w.out_y,
               kPoints, &wst);
        // An existing character only causes a warning: the status stays as it was and the loop
        // goes on.
        if (wst == BLK_CHAR_EXISTS) {
            conv_say(callback, "*** warning : refused to override existing character %d ***",
                     number);
        } else if (wst != 0) {
            conv_say(callback, "*** error when writing character %d to output font ***",
                     number);
            status = 9;
            break;
        }
    }
    conv_say(callback, "<conv_ibiq_1to1> *** writing output font %s ***",
             out_path ? out_path : "");
    // Saving must come before closing. A failed save replaces an earlier status such as 5 or 9
    // with 10.
    rwsiic(3, &out, nullptr, 0, &st);
    if (st != 0) {
        conv_say(callback, "[ERROR] unable to write output file");
        status = 10;
    }
    rwsiic(6, &out, nullptr, 0, &st);
    rwsiic(6, &in, nullptr, 0, &st);
    return status;
}
