// Sequential font conversion: digitised and cubic fonts into each other, character by
// character, at a new body size.
#include "fontstore/fontconv/font_conversion.h"

#include "fontstore/charops/charops.h"
#include "fontstore/rws_char.h"
#include "fontstore/seqfile/seqfile.h"
#include "outline/fitting/fitting.h"
#include "outline/geometry/geometry.h"
#include "outline/refinement/refinement.h"
#include "util/util.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int32_t kImageWords = 500000;
constexpr int32_t kDataWords = 500000;
constexpr int32_t kKheadWords = 10000;
constexpr int32_t kPoints = 30000;
constexpr int32_t kInUnit = 10;
constexpr int32_t kOutUnit = 11;
// Indexes into the 16-bit words of a font image, where the font header values are read and written
// directly.
constexpr int kBodyWord = 60, kStrokeWidthWord = 64, kMediumWidthWord = 67;

// Halves go away from zero, so mirrored coordinates round alike: 1.5 gives 2 and -1.5 gives -2.
double whole(double v) { return v >= 0.0 ? std::floor(v + 0.5) : -std::floor(0.5 - v); }

// The working storage of one conversion.
struct Storage {
    int16_t* in_image = nullptr;
    int16_t* out_image = nullptr;
    int16_t* data = nullptr;
    int16_t* khead = nullptr;
    int16_t* types = nullptr;
    float* x = nullptr;
    float* y = nullptr;
    int16_t* out_types = nullptr;
    float* out_x = nullptr;
    float* out_y = nullptr;
    // Scratch arrays of kPoints entries each. The tangent and fitting routines take them one by
    // one, refine_vdx_character takes the whole set, and their contents do not outlast one
    // character.
    float* work[6] = {};
    float head[kSeqHeadEntries] = {};

    bool allocate()
    {
        in_image = static_cast<int16_t*>(zaqmalloc(kImageWords * sizeof(int16_t)));
        out_image = static_cast<int16_t*>(zaqmalloc(kImageWords * sizeof(int16_t)));
        data = static_cast<int16_t*>(zaqmalloc(kDataWords * sizeof(int16_t)));
        khead = static_cast<int16_t*>(zaqmalloc(kKheadWords * sizeof(int16_t)));
        types = static_cast<int16_t*>(zaqmalloc(kPoints * sizeof(int16_t)));
        x = static_cast<float*>(zaqmalloc(kPoints * sizeof(float)));
        y = static_cast<float*>(zaqmalloc(kPoints * sizeof(float)));
        out_types = static_cast<int16_t*>(zaqmalloc(kPoints * sizeof(int16_t)));
        out_x = static_cast<float*>(zaqmalloc(kPoints * sizeof(float)));
        out_y = static_cast<float*>(zaqmalloc(kPoints * sizeof(float)));
        bool ok = in_image && out_image && data && khead && types && x && y && out_types &&
                  out_x && out_y;
        // The loop goes on after a failure, so each entry holds either a buffer or null when the
        // destructor runs.
        for (float*& w : work) {
            w = static_cast<float*>(zaqmalloc(kPoints * sizeof(float)));
            ok = ok && w;
        }
        return ok;
    }
    ~Storage()
    {
        free_and_null(&in_image);
        free_and_null(&out_image);
        free_and_null(&data);
        free_and_null(&khead);
        free_and_null(&types);
        free_and_null(&x);
        free_and_null(&y);
        free_and_null(&out_types);
        free_and_null(&out_x);
        free_and_null(&out_y);
        for (float*& w : work)
            free_and_null(&w);
    }
};

// The font name of a new output file: its file name without directory and extension, cut to
// ten characters and padded with blanks.
std::string font_name(const char* path)
{
    std::string p(path);
    // The colon counts as a separator too, so a drive prefix as in "C:abc.fnt" is dropped.
    const size_t slash = p.find_last_of("\\/:");
    if (slash != std::string::npos)
        p = p.substr(slash + 1);
    // Searched after the directory is gone, so a dot in a directory name does no harm. Only the
    // last extension goes: "dir.v1/abc.tar.fnt" gives "abc.tar" and then three blanks.
    const size_t dot = p.rfind('.');
    if (dot != std::string::npos)
        p = p.substr(0, dot);
    p.resize(10, ' ');
    return p;
}

// Carries what the steps of one conversion share: the message callback, the caller's status, the
// storage and the state of both fonts. It is built with a brace list in member order, so the first
// five members must keep their order. The callback is held by reference and must outlive the
// object.
struct Converter {
    const conv_message& callback;
    int* status;
    Storage s;
    std::string in_path, out_path;
    bool in_open = false, out_open = false;
    char in_kind = 's', out_kind = 's';
    // Image capacity in words, passed by address to the font calls. One value serves both images,
    // which are allocated with the same size.
    int32_t size = kImageWords;

    void say(int code, const char* text)
    {
        *status = code;
        // The status is set even without a callback. A later call overwrites an earlier code,
        // which is why the caller receives the last one.
        if (callback)
            callback(0, text);
    }
    void say_number(int code, const char* format, int number)
    {
        // The format must take exactly one int, and the text is cut at 127 characters.
        char text[128];
        std::snprintf(text, sizeof text, format, number);
        say(code, text);
    }
    int rws_call(int32_t function, int32_t unit, const std::string& path, int16_t* image,
                 char* kind)
    {
        int32_t st = 0;
        // The call takes a writable character field, so the path is copied. The terminator is
        // added to the field but not counted in the length passed last.
        std::vector<char> field(path.begin(), path.end());
        field.push_back('\0');
        rws(&function, &unit, field.data(), image, &size, kind, &st,
            static_cast<int32_t>(path.size()));
        return st;
    }
};

// Scales the header and points of a character read from the input into the normalised body.
void normalise(float* head, float* x, float* y, int n, float f)
{
    // The arrays must hold at least n points; the caller has already limited n to their capacity.
    for (int i = 0; i < n; ++i) {
        x[i] *= f;
        y[i] *= f;
    }
    for (int k = 9; k <= 15; ++k)
        head[k] *= f;
    // The total is rebuilt from its parts. With f = 15, parts of 50, 600 and 40 become 750, 9000
    // and 600, and the total 10350.
    head[8] = head[9] + head[10] + head[11];
}

// The box of the points into the header, and the box width.
void box_from_points(float* head, const int16_t* t, const float* x, const float* y, int n)
{
    // Call this once the points have their final scale and rounding, because the box and the width
    // are taken from them as they stand and replace the old header entries.
    coord_minmax(t, x, n, &head[12], &head[13]);
    coord_minmax(t, y, n, &head[14], &head[15]);
    head[10] = head[13] - head[12];
}

// The character status of a failed fit: its code and message.
void fit_failure(Converter& c, int st, int number)
{
    // Sorts the status of a fitting routine into one of three character codes. The polygon path
    // passes 17 for every failure, so it is reported as lack of room.
    if (st == 17)
        c.say_number(CONV_CHAR_NO_ROOM, "*** error : not enough memory for character %d ***",
                     number);
    else if (st == 19 || st == RWS_BAD_ARGUMENT)
        c.say_number(CONV_CHAR_INVALID, "*** error : invalid character %d data ***", number);
    else
        c.say_number(CONV_CHAR_FAILED, "*** error : conversion of character %d failed ***",
                     number);
}

} // namespace

int conv_param_defaults()
{
    // The values come from a freshly constructed settings object and are copied one by one, since
    // assigning the whole record would also reset the leading words. A new setting needs its own
    // line here.
    contouring_settings defaults;
    contour_common.refit_mode = defaults.refit_mode;
    contour_common.reserved_int = defaults.reserved_int;
    contour_common.reserved_float = defaults.reserved_float;
    contour_common.area_limit = defaults.area_limit;
    contour_common.tolerance = defaults.tolerance;
    contour_common.corner_merge_distance = defaults.corner_merge_distance;
    contour_common.point_merge_distance = defaults.point_merge_distance;
    contour_common.collinearity_tolerance = defaults.collinearity_tolerance;
    contour_common.line_distance_tolerance = defaults.line_distance_tolerance;
    contour_common.line_slope_tolerance = defaults.line_slope_tolerance;
    contour_common.wide_tolerance = defaults.wide_tolerance;
    contour_common.contour_tolerance = defaults.contour_tolerance;
    return 0;
}

int conv_font_1to1(const char* in_path, const char* out_path, const char* in_tag,
                   const char* out_tag, int body, int overwrite, int* status,
                   const conv_message& callback)
{
    // Lets the caller pass a null status: the rest of the function can write through the pointer
    // and return its value.
    int local_status = 0;
    if (!status)
        status = &local_status;
    *status = 0;
    Converter c{callback, status, {}, in_path ? in_path : "", out_path ? out_path : ""};
    if (!c.s.allocate()) {
        c.say(CONV_NO_MEMORY, "*** error: not enough memory ***");
        return *status;
    }
    // The second character is read only if the first is 'v', so an empty tag is not read past its
    // end. A null tag counts as cubic.
    const bool in_vdx = in_tag && in_tag[0] == 'v' && in_tag[1] == 'x';
    const bool out_vdx = out_tag && out_tag[0] == 'v' && out_tag[1] == 'x';
    // The sign has to be noted before the next line drops it.
    const bool flatten = body < 0;
    float bout = static_cast<float>(body < 0 ? -body : body);

    // The input font.
    if (c.rws_call(4, kInUnit, c.in_path, c.s.in_image, &c.in_kind) != 0) {
        c.say(CONV_OPEN_INPUT, "*** error while opening input font ***");
        return *status;
    }
    c.in_open = true;
    // A header without a positive body size counts as 15000, which also keeps the divisions by bin
    // valid.
    const float bin = c.s.in_image[kBodyWord] > 0 ? c.s.in_image[kBodyWord] : 15000.0f;

    // The output font, created when missing.
    int st = c.rws_call(1, kOutUnit, c.out_path, c.s.out_image, &c.out_kind);
    bool ok = true;
    // Only a missing file leads to creation. Other failures clear ok, which skips the loop but
    // still reaches the closing of the input font.
    if (st == SEQ_NO_FILE) {
        const std::string name = font_name(c.out_path.c_str());
        if (c.rws_call(2, kOutUnit, c.out_path, c.s.out_image, &c.out_kind) != 0) {
            c.say(CONV_CREATE_OUTPUT, "*** error : unable to create output font ***");
            ok = false;
        } else {
            c.out_open = true;
            if (bout == 0.0f)
                bout = bin;
            // The fresh header must exist before the scaled values of the input are put into it.
            rws_seq_header_init(c.s.out_image, name.c_str(), out_vdx ? "vx" : "be", 10, 2);
            // Handed over by address as a copy, so bout keeps its value for the factors below.
            float scaled_body = bout;
            scale_font_header(&scaled_body, c.s.in_image, c.s.out_image);
            const float r = bout / bin;
            // Written after the general header scaling so that these rounded values stand. From
            // body 1000 to 500, a width of 85 gives 42.5 and is stored as 43.
            for (int w : {kStrokeWidthWord, kMediumWidthWord})
                c.s.out_image[w] = static_cast<int16_t>(whole(c.s.in_image[w] * r));
        }
    } else if (st != 0) {
        c.say(CONV_OPEN_OUTPUT, "*** error: unable to open output font ***");
        ok = false;
    } else {
        c.out_open = true;
        // An existing output font keeps its body size, and that size replaces the one requested,
        // so that new characters match those already there. The sign of the request still selects
        // polygons.
        bout = c.s.out_image[kBodyWord] > 0 ? c.s.out_image[kBodyWord] : 15000.0f;
    }

    if (ok) {
        // The settings are global and other callers may have changed them; resetting them here
        // keeps earlier values out of this conversion. They are not restored afterwards.
        conv_param_defaults();
        // Same-form conversion uses r alone; a change of form goes through the 15000 body. From
        // body 2000 to 1000, n_factor is 7.5, r is 0.5 and s_factor is 1/15, so 1400 becomes 10500
        // for fitting and about 700 on output.
        const float n_factor = 15000.0f / bin, r = bout / bin, s_factor = bout / 15000.0f;
        // The reader takes number as its position for "next" and puts the character found into it;
        // last_read keeps the last good number for the error message.
        int32_t number = -1, last_read = -1;
        const int32_t kcap = kKheadWords, dcap = kDataWords, pcap = kPoints;
        const char* command = overwrite ? "write" : "new";
        // Length of the command without its terminator, passed separately to the record routines.
        // It must match the word chosen above.
        const int32_t command_len = overwrite ? 5 : 3;
        Storage& w = c.s;
        while (true) {
            int32_t rst = 0;
            if (in_vdx)
                rwbvdx("next", &kInUnit, &number, &c.in_kind, "vx", w.in_image, &c.size, w.head,
                       w.khead, &kcap, w.data, &dcap, w.types, w.x, w.y, &pcap, &rst, 4, 1, 2);
            else
                rws_be_qq_record_io("next", &kInUnit, &number, &c.in_kind, "be", nullptr,
                                    w.in_image, &c.size, w.head, w.khead, &kcap, w.data, &dcap,
                                    w.types, w.x, w.y, &pcap, &rst, 4, 1, 2);
            if (rst == SEQ_NOT_FOUND)
                break;
            // A read error ends the loop, but the characters converted so far are still written to
            // the output font.
            if (rst != 0) {
                c.say_number(CONV_READ, "*** error while reading next character after %d ***",
                             last_read);
                break;
            }
            last_read = number;
            // The count comes from the header as a float; one outside the point arrays is taken as
            // 0 to keep the loops in bounds.
            int n = static_cast<int>(w.head[7]);
            if (n < 0 || n > kPoints)
                n = 0;
            bool have = true;
            int32_t wst = 0;
            if (in_vdx == out_vdx) {
                // The same form: rescaled and rounded.
                for (int k = 8; k <= 15; ++k)
                    w.head[k] = static_cast<float>(whole(w.head[k] * r));
                for (int i = 0; i < n; ++i) {
                    w.x[i] = static_cast<float>(whole(w.x[i] * r));
                    w.y[i] = static_cast<float>(whole(w.y[i] * r));
                }
                // Takes the box from the rounded points, so it agrees with them. At r = 0.5, x
                // from 1 to 6 becomes 1 to 3 and the width 2, while rounding the old width of 5 by
                // itself would give 3. Cubic characters keep their scaled header entries.
                if (out_vdx)
                    box_from_points(w.head, w.types, w.x, w.y, n);
                // On writing, the argument that carries the array capacity when reading carries
                // the number of points instead.
                int32_t np = n;
                if (out_vdx)
                    rwbvdx(command, &kOutUnit, &number, &c.out_kind, "vx", w.out_image, &c.size,
                           w.head, w.khead, &kcap, w.data, &dcap, w.types, w.x, w.y, &np, &wst,
                           command_len, 1, 2);
                else
                    rws_be_qq_record_io(command, &kOutUnit, &number, &c.out_kind, "be", nullptr,
                                        w.out_image, &c.size, w.head, w.khead, &kcap, w.data,
                                        &dcap, w.types, w.x, w.y, &np, &wst, command_len, 1, 2);
            } else if (!in_vdx) {
                // Cubic to digitised.
                normalise(w.head, w.x, w.y, n, n_factor);
                int count = 0, cst = 0;
                // Both routines read the contour table of the cubic input and fill the out arrays
                // in normalised units; a negative body selects the polygon form.
                if (flatten)
                    be_to_polygon(w.khead, 1.0f, w.types, w.x, w.y, w.out_types, w.out_x,
                                  w.out_y, kPoints, &count, &cst);
                else
                    be_to_vdx(w.khead, 1.0f, w.types, w.x, w.y, w.out_types, w.out_x, w.out_y,
                              kPoints, &count, &cst);
                if (cst != 0) {
                    fit_failure(c, flatten ? 17 : cst, number);
                    have = false;
                } else {
                    // Fills the six work arrays that the next call reads to repair the point
                    // kinds, so the two belong together and nothing may use the arrays in between.
                    outline_tangents(count, w.out_types, w.out_x, w.out_y, w.work[0], w.work[1],
                                     w.work[2], w.work[3], w.work[4], w.work[5]);
                    vdx_fix_point_types(count, w.out_types, w.out_x, w.out_y, w.work[0],
                                        w.work[1], w.work[2], w.work[3], w.work[4], w.work[5]);
                    int kst = 0;
                    // The table still describes the cubic points, so it is rebuilt from the
                    // digitised ones once their kinds are final.
                    fkhvdx(w.out_types, w.out_x, w.out_y, count, w.khead, kcap, &kst);
                    w.head[3] = static_cast<float>(number);
                    w.head[7] = static_cast<float>(count);
                    for (int i = 0; i < count; ++i) {
                        w.out_x[i] *= s_factor;
                        w.out_y[i] *= s_factor;
                    }
                    // Entry 10 is missing on purpose: box_from_points sets it from the scaled
                    // points.
                    for (int k : {8, 9, 11})
                        w.head[k] = static_cast<float>(whole(w.head[k] * s_factor));
                    box_from_points(w.head, w.out_types, w.out_x, w.out_y, count);
                    int32_t np = count;
                    rwbvdx(command, &kOutUnit, &number, &c.out_kind, "vx", w.out_image, &c.size,
                           w.head, w.khead, &kcap, w.data, &dcap, w.out_types, w.out_x,
                           w.out_y, &np, &wst, command_len, 1, 2);
                }
            } else {
                // Digitised to cubic.
                normalise(w.head, w.x, w.y, n, n_factor);
                // Removing points lowers n, so the contour table has to be made anew before the
                // refinement relies on it.
                remove_double_points(&n, w.types, w.x, w.y, 1.0f);
                make_khead_from_labels(w.types, n, w.khead, kcap);
                float shift = 30.0f;
                refine_vdx_character(w.x, w.y, w.types, w.work, w.head, w.khead, kcap, kPoints,
                                     2, &n, &shift);
                // The refinement may change the points and n, so the table is derived once more
                // for the fit.
                make_khead_from_labels(w.types, n, w.khead, kcap);
                int cst = whole_side_bearings(w.head);
                int count = 0;
                // The fit runs only if the side bearings were accepted. Either failure ends up in
                // cst and takes the same path below.
                if (cst == 0)
                    vdx_contours_to_be(w.head, w.khead, nullptr, w.types, w.x, w.y, w.out_types,
                                       w.out_x, w.out_y, kPoints, &count, w.work[0], w.work[1],
                                       w.work[2], w.work[3], w.work[4], w.work[5], nullptr, 0,
                                       &cst);
                if (cst != 0) {
                    fit_failure(c, cst, number);
                    have = false;
                } else {
                    w.head[3] = static_cast<float>(number);
                    w.head[7] = static_cast<float>(count);
                    for (int i = 0; i < count; ++i) {
                        w.out_x[i] *= s_factor;
                        w.out_y[i] *= s_factor;
                    }
                    // Here the box is scaled from the header and not taken from the points, and
                    // unlike the digitised output nothing is rounded.
                    for (int k = 9; k <= 15; ++k)
                        w.head[k] *= s_factor;
                    w.head[8] = w.head[9] + w.head[10] + w.head[11];
                    int kst = 0;
                    // From here the table describes the fitted cubic points, as the record written
                    // next requires.
                    fkhvdx(w.out_types, w.out_x, w.out_y, count, w.khead, kcap, &kst);
                    int32_t np = count;
                    rws_be_qq_record_io(command, &kOutUnit, &number, &c.out_kind, "be", nullptr,
                                        w.out_image, &c.size, w.head, w.khead, &kcap, w.data,
                                        &dcap, w.out_types, w.out_x, w.out_y, &np, &wst,
                                        command_len, 1, 2);
                }
            }
            // Nothing is written for a failed character. Its code stays in the status while the
            // loop moves on to the next one.
            if (!have)
                continue;
            // The warning goes straight to the callback and not through say, so a character that
            // was kept does not change the status.
            if (wst == SEQ_EXISTS) {
                char text[128];
                std::snprintf(text, sizeof text,
                              "*** warning : refused to override existing character %d ***",
                              number);
                if (callback)
                    callback(0, text);
            } else if (wst != 0) {
                // A failed write is treated as a fault of the whole output and ends the loop,
                // unlike a failed fit, which costs one character.
                c.say_number(CONV_WRITE, "*** error when writing character %d to output font ***",
                             number);
                break;
            }
        }
    }

    // Both fonts are closed on every path; the output is written first.
    if (c.in_open && c.rws_call(5, kInUnit, c.in_path, c.s.in_image, &c.in_kind) != 0)
        c.say(CONV_CLOSE_INPUT, "*** error closing input font ***");
    // The output is written even after the loop was broken off, and it is closed even if writing
    // failed; a close error then replaces the write code.
    if (c.out_open) {
        if (c.rws_call(3, kOutUnit, c.out_path, c.s.out_image, &c.out_kind) != 0)
            c.say(CONV_WRITE_OUTPUT, "*** error writing output font ***");
        if (c.rws_call(5, kOutUnit, c.out_path, c.s.out_image, &c.out_kind) != 0)
            c.say(CONV_CLOSE_OUTPUT, "*** error closing output font ***");
    }
    return *status;
}
