// skeleton_builder SOURCE.txt OUTPUT.vdx
// Writes the skeleton font described by SOURCE (see resources/skeleton/) as a
// sequential "vx" font through the outline font store. The font is written
// beside OUTPUT and renamed over it only when it is complete.
//
// skeleton_builder --dump SOURCE.txt prints the points instead.
#include "skeleton_source.h"

#include "fontstore/fontstore.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int32_t kUnit = 90;
// Sizes both image and data in write_font and is also passed as size and data_cap, so the vectors
// and the limits given to the store stay equal.
constexpr int32_t kImageWords = 100000;

// An empty file still counts as read: the text is then empty and read_skeleton_source rejects it
// for want of a capheight. Binary mode leaves line ends as they are; a carriage return is dropped
// later as white space between words.
bool read_text(const char* path, std::string* text)
{
    std::ifstream f(path, std::ios::binary);
    if (!f)
        return false;
    std::stringstream ss;
    ss << f.rdbuf();
    *text = ss.str();
    return true;
}

// Returns 0 when the header and all characters were written, otherwise 1 after a message on
// stderr. The same image buffer goes to each store call, so it has to live until the last one. A
// failure can leave a partial file at path, which main removes.
int write_font(const SkeletonSource& src, const std::string& path)
{
    std::vector<int16_t> image(kImageWords), khead(1000), data(kImageWords);
    int32_t size = kImageWords, unit = kUnit, status = 0;
    char kind = 's';
    int32_t fn = 2;
    rws(&fn, &unit, path.c_str(), image.data(), &size, &kind, &status,
        static_cast<int32_t>(path.size()));
    if (status) {
        std::fprintf(stderr, "skeleton_builder: cannot create %s (status %d)\n", path.c_str(),
                     status);
        return 1;
    }
    rws_seq_header_init(image.data(), "skeleton", "vx", 8, 2);
    // Set after the header initialisation, so that step cannot overwrite it. The cast keeps the
    // value because the reader admits cap heights from 1 to 32767 only.
    image[59] = static_cast<int16_t>(src.cap_height);

    int failures = 0;
    for (const SkeletonSourceChar& ch : src.chars) {
        int32_t n = static_cast<int32_t>(ch.labels.size());
        // The store call gets copies, so src stays as it was read.
        std::vector<int16_t> labels(ch.labels);
        std::vector<float> x(ch.x), y(ch.y);
        float xmin = x[0], xmax = x[0], ymin = y[0], ymax = y[0];
        for (int32_t i = 0; i < n; ++i) {
            xmin = std::fmin(xmin, x[i]);
            xmax = std::fmax(xmax, x[i]);
            ymin = std::fmin(ymin, y[i]);
            ymax = std::fmax(ymax, y[i]);
        }
        float head[kSeqHeadEntries] = {};
        head[2] = 3;
        head[3] = static_cast<float>(ch.number);
        head[5] = 12;
        head[6] = 1;
        head[7] = static_cast<float>(n);
        head[9] = ch.lsb;
        head[10] = xmax - xmin;
        head[11] = ch.rsb;
        // The total width is the two side bearings plus the ink width, so entries 9 to 11 must be
        // filled first. With lsb 50, x from 100 to 500 and rsb 40 it is 50 + 400 + 40 = 490; the
        // position of the outline itself does not enter.
        head[8] = head[9] + head[10] + head[11];
        head[12] = xmin;
        head[13] = xmax;
        head[14] = ymin;
        head[15] = ymax;
        head[16] = 1;
        int32_t number = ch.number, khead_cap = 1000, data_cap = kImageWords, points_cap = n;
        rwbvdx("write", &unit, &number, &kind, "vx", image.data(), &size, head, khead.data(),
               &khead_cap, data.data(), &data_cap, labels.data(), x.data(), y.data(),
               &points_cap, &status, 5, 1, 2);
        // A failed character is counted and the loop goes on, so one run names all characters that
        // fail; the count still makes the whole font fail below.
        if (status) {
            std::fprintf(stderr, "skeleton_builder: character %d not written (status %d)\n",
                         ch.number, status);
            ++failures;
        }
    }
    fn = 3;
    rws(&fn, &unit, path.c_str(), image.data(), &size, &kind, &status,
        static_cast<int32_t>(path.size()));
    // The next call reuses status, so this result is kept apart or a failure here would be lost.
    int header_status = status;
    fn = 5;
    rws(&fn, &unit, path.c_str(), image.data(), &size, &kind, &status,
        static_cast<int32_t>(path.size()));
    if (header_status || status || failures) {
        std::fprintf(stderr, "skeleton_builder: writing %s failed\n", path.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // argc is tested first, so argv[1] is not read when it is missing.
    bool dump = argc == 3 && std::strcmp(argv[1], "--dump") == 0;
    if (argc != 3) {
        std::fprintf(stderr, "usage: skeleton_builder SOURCE.txt OUTPUT.vdx\n"
                             "       skeleton_builder --dump SOURCE.txt\n");
        return 2;
    }
    const char* source_path = dump ? argv[2] : argv[1];
    std::string text, error;
    if (!read_text(source_path, &text)) {
        std::fprintf(stderr, "skeleton_builder: cannot read %s\n", source_path);
        return 1;
    }
    SkeletonSource src;
    if (!read_skeleton_source(text, &src, &error)) {
        std::fprintf(stderr, "%s:%s\n", source_path, error.c_str());
        return 1;
    }
    if (dump) {
        std::printf("cap %d\n", src.cap_height);
        for (const SkeletonSourceChar& ch : src.chars) {
            // %g prints six significant digits, so the dump can be coarser than the stored floats:
            // 1234.567 appears as 1234.57.
            std::printf("char %d %s %g %g %zu\n", ch.number, ch.name.c_str(), ch.lsb, ch.rsb,
                        ch.labels.size());
            for (size_t i = 0; i < ch.labels.size(); ++i)
                std::printf("%d %g %g\n", ch.labels[i], ch.x[i], ch.y[i]);
        }
        return 0;
    }

    std::string out = argv[2];
    std::string temp = out + ".part";
    // Clears a part file left by an earlier run. The result is ignored because having nothing to
    // remove is the normal case.
    std::remove(temp.c_str());
    // The limit applies to the temporary name, since that is the path the store receives; it is
    // five characters longer than OUTPUT.
    if (temp.size() > static_cast<size_t>(kSeqMaxPath)) {
        std::fprintf(stderr, "skeleton_builder: path too long: %s\n", out.c_str());
        return 1;
    }
    if (write_font(src, temp)) {
        std::remove(temp.c_str());
        return 1;
    }
    // OUTPUT has not been touched up to here, so an earlier font survives any failure above.
    if (std::rename(temp.c_str(), out.c_str()) != 0) {
        std::fprintf(stderr, "skeleton_builder: cannot rename %s to %s\n", temp.c_str(),
                     out.c_str());
        std::remove(temp.c_str());
        return 1;
    }
    return 0;
}
