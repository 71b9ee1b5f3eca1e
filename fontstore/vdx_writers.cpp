/*
 * Writes single outline characters into sequential "vx" fonts, either through an image and unit
 * the caller manages or into a file that is opened, updated and closed within one call. Both ways
 * copy the points, build a character header, settle its widths and hand everything to rwbvdx,
 * which codes the points and stores the record. The debug entry point sends up to four outlines
 * through the file-based way, one file each. The units are fixed numbers, so unit 61 has to be
 * free whenever a file is to be opened.
 */
#include "fontstore/vdx_writers.h"

#include "fontstore/seqfile/seqfile.h"
#include "outline/geometry/geometry.h"
#include "fontstore/seqfile/vdx_font_header.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// The character header of the writers: box from the points.
void build_header(float* head, int32_t number, int32_t n, const float* x, const float* y)
{
    // Entries not set below stay 0, among them 8, 9 and 11, which callers fill in or rely on being
    // 0.
    std::memset(head, 0, kSeqHeadEntries * sizeof(float));
    head[2] = 3;
    head[3] = static_cast<float>(number);
    head[5] = 12;
    head[6] = 1;
    head[7] = static_cast<float>(n);
    array_minmax(x, n, &head[12], &head[13]);
    array_minmax(y, n, &head[14], &head[15]);
    head[10] = head[13] - head[12];
    head[16] = 1;
}

// Room for the contour header of n points: at most one contour per point.
int32_t khead_room(int32_t n) { return 6 * (n > 0 ? n : 1) + 2; }

} // namespace

void head_round_widths(float* head)
{
    // All three are tested before any is changed, so a NaN or infinity leaves the whole header as
    // it was.
    for (int k = 8; k <= 10; ++k) {
        if (!std::isfinite(head[k]))
            return;
    }
    for (int k = 8; k <= 10; ++k)
        head[k] = static_cast<float>(std::round(static_cast<double>(head[k])));
    // Derived instead of rounded, so that 8 = 9 + 10 + 11 holds exactly: 10.4 + 100.4 + 10.4 =
    // 121.2 rounds to 121, 10 and 100, and entry 11 becomes 11, not 10.
    head[11] = head[8] - head[9] - head[10];
}

void testwrite_vdx_record(const char* /*path*/, const int32_t* number, const int32_t* npoints,
                          const int16_t* types, const float* x, const float* y, const float* lsb,
                          const float* rsb, int16_t* image, const int32_t* size, int16_t* data,
                          const int32_t* data_cap, char* kind, int32_t* status)
{
    int32_t st = 0;
    // A null count becomes -1 and so fails the same test as a negative one.
    int32_t n = npoints ? *npoints : -1;
    if (!number || !lsb || !rsb || !status || n < 0 || (n > 0 && (!types || !x || !y)))
        st = SEQ_BAD_ARGUMENT;
    else if (n > kTestwriteMaxPoints)
        st = SEQ_NO_ROOM;
    if (st == 0) {
        // The writer works on copies (the coder moves the points).
        int16_t t[kTestwriteMaxPoints];
        float xs[kTestwriteMaxPoints], ys[kTestwriteMaxPoints];
        int16_t khead[6 * kTestwriteMaxPoints + 2];
        if (n > 0) {
            std::memcpy(t, types, static_cast<size_t>(n) * sizeof(int16_t));
            std::memcpy(xs, x, static_cast<size_t>(n) * sizeof(float));
            std::memcpy(ys, y, static_cast<size_t>(n) * sizeof(float));
        }
        float head[kSeqHeadEntries];
        build_header(head, *number, n, xs, ys);
        head[9] = *lsb;
        head[11] = *rsb;
        head[8] = head[9] + head[10] + head[11];
        head_round_widths(head);
        // Unit 66 is neither opened nor closed here, and the image is not written back; both
        // remain with the caller.
        int32_t unit = 66, num = *number, kcap = khead_room(n);
        int32_t pcap = kTestwriteMaxPoints;
        rwbvdx("write", &unit, &num, kind, "vx", image, size, head, khead, &kcap, data,
               data_cap, t, xs, ys, &pcap, &st, 5, 1, 2);
    }
    // The writer's own report goes to standard output; the caller hears of
    // a failure through the status (the generator puts it in its log).
    if (st != 0) {
        std::printf(" testwrite: error rwbvdx status %d\n", st);
        if (status)
            *status = st;
    }
}

int testwritevdxc_append(const char* path, int32_t* number, int32_t npoints, const int16_t* types,
                         const float* x, const float* y)
{
    if (!path || !number || npoints < 0 || (npoints > 0 && (!types || !x || !y)))
        return SEQ_BAD_ARGUMENT;
    std::vector<int16_t> t(static_cast<size_t>(npoints));
    // Only the last two decimal digits of a label go on as the point kind: 203 becomes 3.
    for (int32_t i = 0; i < npoints; ++i)
        t[static_cast<size_t>(i)] = static_cast<int16_t>(types[i] % 100);
    std::vector<float> xs(x, x + npoints), ys(y, y + npoints);
    float head[kSeqHeadEntries];
    build_header(head, *number, npoints, xs.data(), ys.data());
    // Entry 9 is still 0, so a total equal to the box width makes head_round_widths leave entry 11
    // at 0.
    head[8] = head[10];
    head_round_widths(head);
    std::printf("testwritevdxc: writing char %d into %s\n", *number, path);

    std::string field(path);
    int32_t path_len = static_cast<int32_t>(field.size());
    // Shorter paths are padded with blanks that rws cuts again; one of 256 characters or more goes
    // in at full length, so that it is refused and not truncated.
    if (path_len < kSeqPathField) {
        field.resize(kSeqPathField, ' ');
        path_len = kSeqPathField;
    }
    std::vector<int16_t> image(100000);
    int32_t unit = 61, size = 100000, st = 0, fn = 1;
    char kind = 's';
    rws(&fn, &unit, field.data(), image.data(), &size, &kind, &st, path_len);
    // Only a missing file leads to creation; any other open error ends the call, so an existing
    // font is not replaced.
    if (st == SEQ_NO_FILE) {
        fn = 2;
        rws(&fn, &unit, field.data(), image.data(), &size, &kind, &st, path_len);
        if (st != 0) {
            std::printf(" testwrite: error rws oeffnen mit 2: %d\n", st);
            return st;
        }
        // A created font has no header yet, and rwbvdx needs the directory in it to store the
        // character.
        init_vdx_char_header(image.data(), "testwrite", "vx", nullptr, 9, 2);
        image[59] = 15000; // CapHeight
        image[60] = 15000; // BodySize
        image[62] = 0;     // BaseDistance
    } else if (st != 0) {
        std::printf(" testwrite: error rws oeffnen \n");
        return st;
    }

    // -1 asks for a new number: the append command chooses it and returns it through num.
    const bool append = *number == -1;
    int32_t num = append ? 0 : *number;
    std::vector<int16_t> khead(static_cast<size_t>(std::max(1000, khead_room(npoints))));
    std::vector<int16_t> data(100000);
    int32_t kcap = static_cast<int32_t>(khead.size()), dcap = 100000, pcap = npoints;
    rwbvdx(append ? "app " : "write", &unit, &num, &kind, "vx", image.data(), &size, head,
           khead.data(), &kcap, data.data(), &dcap, t.data(), xs.data(), ys.data(), &pcap, &st,
           append ? 4 : 5, 1, 2);
    // Kept apart because the later rws calls reuse st.
    int result = st;
    if (st != 0) {
        std::printf(" testwrite: error rwbvdx status %d\n", st);
    } else {
        if (append) {
            *number = num;
            std::printf("testwritevdxc: append - written char %d into %s\n", num, path);
        }
        // The held image is written back only after rwbvdx succeeded, so a coding error skips this
        // step.
        fn = 3;
        rws(&fn, &unit, field.data(), image.data(), &size, &kind, &st, path_len);
        if (st != 0) {
            std::printf(" testwrite: error rws mit update %d\n", st);
            result = st;
        }
    }
    // Reached after a failed write too, because unit 61 must be released before the next call can
    // open a file on it.
    fn = 5;
    rws(&fn, &unit, field.data(), image.data(), &size, &kind, &st, path_len);
    if (st != 0) {
        std::printf(" testwrite: error rws mit close %d\n", st);
        result = result ? result : st;
    }
    return result;
}

int bbe_write_debug_files(const char* folder, int32_t number, const DebugOutline& old_be,
                          const DebugOutline& old_digs, const DebugOutline& new_digs,
                          const DebugOutline& new_be)
{
    if (!folder)
        return SEQ_BAD_ARGUMENT;
    const std::pair<const DebugOutline*, const char*> files[] = {
        {&old_be, "beold.be"}, {&old_digs, "vdxold.vdx"}, {&new_digs, "vdxnew.vdx"},
        {&new_be, "benew.be"}};
    int result = 0;
    for (const auto& f : files) {
        // This tests the pointer, not the value: an outline without a count is skipped, while a
        // count of 0 still writes a character.
        if (!f.first->count)
            continue;
        std::string path(folder);
        if (!path.empty() && path.back() != '/')
            path += '/';
        path += f.second;
        // A new copy for each file, since with -1 the call replaces it by the number chosen in
        // that font, which must not carry over to the next.
        int32_t num = number;
        const int st = testwritevdxc_append(path.c_str(), &num, *f.first->count, f.first->labels,
                                            f.first->x, f.first->y);
        // The first failure is the one returned, but the remaining files are still attempted.
        if (st != 0 && result == 0)
            result = st;
    }
    return result;
}
