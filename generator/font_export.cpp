// Export of the generated (temporary) font: a digitised copy, or a cubic
// font whose sections are fitted to the digitised points.
#include "generator/letter_generation.h"
#include "generator/road_internal.h"

#include "fontstore/fontstore.h"
#include "util/util.h"
#include "outline/geometry/geometry.h"
#include "outline/fitting/fitting.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kExportKheadWords = 1000;

// The working storage of an export. It is made once and kept for the next
// export (each fills what it reads), so that an export does not allocate and
// clear half a megabyte every time.
struct ExportBuffers {
    int16_t* in_image = nullptr;
    int16_t* out_image = nullptr;
    int16_t* data = nullptr;
    int16_t* khead = nullptr;
    int16_t* out_khead = nullptr;
    int16_t* labels = nullptr;
    float* x = nullptr;
    float* y = nullptr;
    int16_t* out_labels = nullptr;
    float* out_x = nullptr;
    float* out_y = nullptr;
    int32_t* source = nullptr;
    int* contour_last = nullptr;
    float* work[6] = {};

    template <class T>
    static bool get(T** p, size_t count)
    {
        if (!*p)
            *p = static_cast<T*>(zaqmalloc(count * sizeof(T)));
        return *p != nullptr;
    }
    bool allocate()
    {
        bool ok = get(&in_image, kFontBufferWords) && get(&out_image, kFontBufferWords) &&
                  get(&data, kFontBufferWords) && get(&khead, kExportKheadWords) &&
                  get(&out_khead, kExportKheadWords) && get(&labels, kExportCapacity) &&
                  get(&x, kExportCapacity) && get(&y, kExportCapacity) &&
                  get(&out_labels, kExportCapacity) && get(&out_x, kExportCapacity) &&
                  get(&out_y, kExportCapacity) && get(&source, kExportCapacity) &&
                  get(&contour_last, kExportKheadWords);
        for (float*& w : work)
            ok = ok && get(&w, kExportCapacity);
        return ok;
    }
    ~ExportBuffers()
    {
        free_and_null(&in_image);
        free_and_null(&out_image);
        free_and_null(&data);
        free_and_null(&khead);
        free_and_null(&out_khead);
        free_and_null(&labels);
        free_and_null(&x);
        free_and_null(&y);
        free_and_null(&out_labels);
        free_and_null(&out_x);
        free_and_null(&out_y);
        free_and_null(&source);
        free_and_null(&contour_last);
        for (float*& w : work)
            free_and_null(&w);
    }
};

// Closes a unit of the store when it is still open.
void close_unit(int32_t unit, int16_t* image)
{
    int32_t fn = 5, size = kFontBufferWords, st = 0;
    char kind = 's';
    rws(&fn, &unit, " ", image, &size, &kind, &st, 1);
}

// The contour header of the cubic character: the records of the digitised
// contours that the conversion kept (all with at least two points, or the
// single point of a one-point character), whose offsets and lengths the
// cubic writer rewrites from the labels.
void cubic_khead(const int16_t* khead, int n, int ncontours, const int* contour_last,
                 int16_t* out)
{
    int kept = 0;
    int prev = -1;
    for (int c = 0; c < ncontours; ++c) {
        int first = prev + 1, last = contour_last[c];
        prev = last;
        if (n > 1 && last - first < 1)
            continue;
        std::memcpy(out + 2 + 6 * kept, khead + 2 + 6 * c, 6 * sizeof(int16_t));
        ++kept;
    }
    khead_split(2 + 6 * kept, &out[0], &out[1]);
}

// The fallback for a character the fitter cannot convert: every contour of
// two or more points (or the single point of a one-point character) is
// written with straight sections through its digitised points, label 12
// for the start and 15 for the others, so that no outline part is lost.
void export_polygon(const int16_t* labels, const float* x, const float* y, int n,
                    int ncontours, const int* contour_last, int16_t* out_labels, float* out_x,
                    float* out_y, int32_t* out_source, int* out_count)
{
    *out_count = 0;
    if (n == 1) {
        out_labels[0] = labels[0];
        out_x[0] = x[0];
        out_y[0] = y[0];
        out_source[0] = 0;
        *out_count = 1;
        return;
    }
    int k = 0, prev = -1;
    for (int c = 0; c < ncontours; ++c) {
        int first = prev + 1, last = contour_last[c];
        prev = last;
        if (last - first < 1)
            continue;
        for (int i = first; i <= last; ++i, ++k) {
            out_labels[k] = i == first ? 12 : 15;
            out_x[k] = x[i];
            out_y[k] = y[i];
            out_source[k] = i;
        }
    }
    *out_count = k;
}

} // namespace

void init_new_font_image(int16_t* image, int64_t words, const char* name, const char* tag,
                         int name_len, int tag_len)
{
    rws_seq_header_init(image, name, tag, name_len, tag_len);
    SeqHeaderInfo fresh;
    if (seq_header_parse(image, words, &fresh) == 0 && fresh.free_index >= fresh.L &&
        fresh.free_index <= words) {
        std::memset(image + fresh.L, 0,
                    static_cast<size_t>(fresh.free_index - fresh.L) * sizeof(int16_t));
    } else {
        std::memset(image, 0, static_cast<size_t>(words) * sizeof(int16_t));
        rws_seq_header_init(image, name, tag, name_len, tag_len);
    }
}

int export_fit_contour(int16_t* labels, const float* x, const float* y, int n, int ncontours,
                       const int* contour_last, float* const work[6], float scale,
                       float tolerance, int16_t* out_labels, float* out_x, float* out_y,
                       int32_t* out_source, int* out_count, int capacity, int32_t* mode)
{
    *out_count = 0;
    if (n <= 0) {
        out_labels[0] = 12;
        out_x[0] = 0;
        out_y[0] = 0;
        return 0;
    }
    if (n == 1) {
        out_labels[0] = labels[0];
        out_x[0] = x[0] * scale;
        out_y[0] = y[0] * scale;
        out_source[0] = 0;
        *out_count = 1;
        return 0;
    }
    int32_t out_last = -1;
    int status = 0;
    int prev = -1;
    for (int c = 0; c < ncontours; ++c) {
        int first = prev + 1, last = contour_last[c];
        prev = last;
        if (last >= n || last < first)
            return 3;  // the contour ends do not describe the points
        if (last - first < 1)
            continue;  // a one-point contour is dropped
        status = kontbzc(mode, first, last, scale, labels, x, y, out_labels, out_x, out_y,
                         capacity, &out_last, work, tolerance, out_source);
        if (status != 0)
            break;
    }
    *out_count = out_last + 1;
    return status;
}

namespace {

void say(const generator_message& message, const std::string& text)
{
    if (message)
        message(0, text.c_str());
}

bool fits_int16(int v) { return v >= -32768 && v <= 32767; }

} // namespace

int tov_export_font_file(const char* in_path, const char* out_path, int format, int body,
                         int cap_height, int x_height, int descender,
                         const generator_message& message)
{
    if (format != 1 && format != 2)
        return SEQ_BAD_ARGUMENT;
    // The four values go into 16-bit header words: one that does not fit is
    // refused, never wrapped.
    if (body < 1 || body > 32767 || !fits_int16(cap_height) || !fits_int16(x_height) ||
        !fits_int16(descender)) {
        say(message, "[ERROR] The body size, cap height, x-height and descender of the font "
                     "must be whole numbers from -32768 to 32767 (the body size above 0).");
        return SEQ_BAD_ARGUMENT;
    }
    char in_field[kStorePathField];
    if (!pad_store_path(in_path, in_field) || !out_path || !*out_path) {
        say(message, std::string("[ERROR] The path of the font to export does not fit the font "
                                 "store's field of 255 characters: ") +
                         (in_path ? in_path : ""));
        return GENERATE_BAD_PATH;
    }
    // The new font is renamed over the output at the end: a name that holds
    // a folder, a pipe or a device is refused, so that nothing but a plain
    // file (or a link, which is replaced, not followed) is ever put aside.
    struct stat target = {};
    if (::lstat(out_path, &target) == 0 && !S_ISREG(target.st_mode) &&
        !S_ISLNK(target.st_mode)) {
        say(message, std::string("[ERROR] ") + out_path +
                         " is no plain file; the font is not exported there.");
        return SEQ_WRITE_ERROR;
    }
    static ExportBuffers buffers;
    ExportBuffers& b = buffers;
    if (!b.allocate())
        return GENERATE_NO_MEMORY;

    int32_t in_unit = kOutputFontUnit, out_unit = kExportFontUnit;
    int32_t size = kFontBufferWords, st = 0, fn = 4;
    char in_kind = 's', out_kind = 's';
    rws(&fn, &in_unit, in_field, b.in_image, &size, &in_kind, &st, kStorePathField);
    if (st != 0) {
        say(message, std::string("[ERROR] Cannot open the font to export ") + in_path +
                         " (status " + std::to_string(st) + ").");
        return st;
    }

    // The new font is written beside the output, in a file created
    // exclusively with the output's permissions, and renamed over it when
    // complete: a failure leaves an existing file as it was.
    std::string temp;
    rws_create_beside(&out_unit, out_path, &temp, &out_kind, &st);
    if (st != 0) {
        say(message, std::string("[ERROR] Cannot create the exported font beside ") + out_path +
                         " (status " + std::to_string(st) + ").");
        close_unit(in_unit, b.in_image);
        return st;
    }
    const char* tag = format == 2 ? "be" : "vx";
    init_new_font_image(b.out_image, kFontBufferWords, "tov", tag, 3, 2);
    b.out_image[59] = static_cast<int16_t>(cap_height);
    b.out_image[60] = static_cast<int16_t>(body);
    b.out_image[61] = static_cast<int16_t>(x_height);
    b.out_image[62] = static_cast<int16_t>(descender);

    int status = 0;
    int32_t number = -1;
    for (;;) {
        float head[kSeqHeadEntries] = {};
        int32_t khead_cap = kExportKheadWords, data_cap = kFontBufferWords;
        int32_t points_cap = kExportCapacity;
        rwbvdx("next ", &in_unit, &number, &in_kind, "vx", b.in_image, &size, head, b.khead,
               &khead_cap, b.data, &data_cap, b.labels, b.x, b.y, &points_cap, &st, 5, 1, 2);
        if (st == SEQ_NOT_FOUND)
            break;
        if (st != 0) {
            const std::string which = number < 0 ? std::string("The first character")
                                                  : "The character after " + std::to_string(number);
            say(message, "[ERROR] " + which + " of " + in_path + " cannot be read (status " +
                             std::to_string(st) + ").");
            status = st;
            break;
        }
        const int n = static_cast<int>(head[7]);
        int32_t num = number;
        head_round_widths(head);
        if (format == 1) {
            if (n > 0) {
                array_minmax(b.x, n, &head[12], &head[13]);
                array_minmax(b.y, n, &head[14], &head[15]);
            }
            rwbvdx("write", &out_unit, &num, &out_kind, "vx", b.out_image, &size, head,
                   b.khead, &khead_cap, b.data, &data_cap, b.labels, b.x, b.y, &points_cap, &st,
                   5, 1, 2);
        } else {
            const int ncontours = khead_contour_count(b.khead);
            int prev = -1;
            for (int c = 0; c < ncontours; ++c) {
                int sense, depth, first, last, vst = 0;
                if (vdx4poi(b.khead, c + 1, &sense, &depth, &first, &last, &vst) != 0 ||
                    last - 1 < prev || last > n) {
                    st = SEQ_READ_ERROR;
                    break;
                }
                b.contour_last[c] = last - 1;
                prev = last - 1;
            }
            if (st == 0) {
                int count = 0;
                int32_t mode = 2;
                int fit = export_fit_contour(b.labels, b.x, b.y, n, ncontours, b.contour_last,
                                             b.work, 1.0f, kExportTolerance, b.out_labels,
                                             b.out_x, b.out_y, b.source, &count,
                                             kExportCapacity, &mode);
                if (fit != 0) {
                    // The character is kept whole with straight sections
                    // rather than written in part or failing the export.
                    export_polygon(b.labels, b.x, b.y, n, ncontours, b.contour_last,
                                   b.out_labels, b.out_x, b.out_y, b.source, &count);
                    say(message, "[WARNING] Character " + std::to_string(number) +
                                     " could not be fitted with curves (status " +
                                     std::to_string(fit) +
                                     "); it is written with straight sections.");
                }
                {
                    // The cubic coder sets the extremes (entries 12 to 15) from the points.
                    head[7] = static_cast<float>(count);
                    cubic_khead(b.khead, n, ncontours, b.contour_last, b.out_khead);
                    int32_t out_points_cap = kExportCapacity;
                    rws_be_qq_record_io("write", &out_unit, &num, &out_kind, "be", nullptr,
                                        b.out_image, &size, head, b.out_khead, &khead_cap,
                                        b.data, &data_cap, b.out_labels, b.out_x, b.out_y,
                                        &out_points_cap, &st, 5, 1, 2);
                }
            }
        }
        if (st != 0) {
            say(message, "[ERROR] Character " + std::to_string(number) +
                             " could not be exported (status " + std::to_string(st) + ").");
            status = st;
            break;
        }
    }

    close_unit(in_unit, b.in_image);
    if (status == 0) {
        fn = 3;
        rws(&fn, &out_unit, " ", b.out_image, &size, &out_kind, &st, 1);
        status = st;
        if (status != 0)
            say(message, std::string("[ERROR] The exported font could not be written beside ") +
                             out_path + " (status " + std::to_string(status) + ").");
    }
    fn = 5;
    rws(&fn, &out_unit, " ", b.out_image, &size, &out_kind, &st, 1);
    if (status == 0 && std::rename(temp.c_str(), out_path) != 0) {
        status = SEQ_WRITE_ERROR;
        say(message, std::string("[ERROR] The exported font could not replace ") + out_path +
                         ".");
    }
    if (status != 0)
        ::unlink(temp.c_str());
    return status;
}
