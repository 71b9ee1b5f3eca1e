// Fixtures of the letter generation road tests: private folders, small
// digitised fonts written through the store, and outline checks.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "fontstore/fontstore.h"
#include "generator/generator.h"
#include "outline/geometry/geometry.h"

namespace road_test {

// Owns a private folder for the lifetime of the object. A copy would delete the same folder when
// it is destroyed, so pass it by reference.
struct TempDir {
    std::string path;
    TempDir()
    {
        std::string t = "/tmp/tovtestXXXXXX";
        // mkdtemp replaces the X characters in place, hence the writable string. If it fails, path
        // stays empty and the destructor deletes nothing.
        if (::mkdtemp(&t[0]))
            path = t;
    }
    ~TempDir()
    {
        if (!path.empty()) {
            std::string cmd = "rm -rf '" + path + "'";
            if (std::system(cmd.c_str()) != 0) {
            }
        }
    }
    std::string file(const std::string& name) const { return path + "/" + name; }
};

// Input for write_font, which takes the point count from labels; x and y need at least as many
// entries.
struct Glyph {
    int number = 0;
    std::vector<int16_t> labels;
    std::vector<float> x, y;
    float lsb = 0, rsb = 0;
};

// Writes a sequential font with the given format tag and header word 59.
inline int write_font(const std::string& path, const std::vector<Glyph>& glyphs, int cap,
                      const char* tag = "vx")
{
    std::vector<int16_t> image(kFontBufferWords), khead(1000), data(kFontBufferWords);
    // The helpers here all use unit 60, so each has to close its font before the next one opens
    // another.
    int32_t size = kFontBufferWords, unit = 60, st = 0, fn = 2;
    char kind = 's';
    rws(&fn, &unit, path.c_str(), image.data(), &size, &kind, &st,
        static_cast<int32_t>(path.size()));
    if (st)
        return st;
    // This fills the header in memory only, and word 59 is set after it; the image reaches the
    // file through the later calls that are handed it.
    rws_seq_header_init(image.data(), "test", tag, 4, 2);
    image[59] = static_cast<int16_t>(cap);
    int result = 0;
    for (const Glyph& g : glyphs) {
        // The record call takes pointers to non-const data, so it gets copies of the caller's
        // glyph.
        std::vector<int16_t> labels(g.labels);
        std::vector<float> x(g.x), y(g.y);
        int32_t n = static_cast<int32_t>(labels.size());
        float head[kSeqHeadEntries] = {};
        head[2] = 3;
        head[3] = static_cast<float>(g.number);
        head[5] = 12;
        head[6] = 1;
        head[7] = static_cast<float>(n);
        float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
        for (int32_t i = 0; i < n; ++i) {
            // The first point starts the box. Starting from 0 would give xmin 0 instead of 50 for
            // points from x = 50 to 170. Without points all four limits stay 0.
            xmin = i ? std::fmin(xmin, x[i]) : x[i];
            xmax = i ? std::fmax(xmax, x[i]) : x[i];
            ymin = i ? std::fmin(ymin, y[i]) : y[i];
            ymax = i ? std::fmax(ymax, y[i]) : y[i];
        }
        head[9] = g.lsb;
        head[10] = xmax - xmin;
        head[11] = g.rsb;
        // The advance is the sum of the parts set just above: bearings of 40 and 40 around a width
        // of 400 give 480.
        head[8] = head[9] + head[10] + head[11];
        head[12] = xmin;
        head[13] = xmax;
        head[14] = ymin;
        head[15] = ymax;
        head[16] = 1;
        int32_t number = g.number, khead_cap = 1000, data_cap = kFontBufferWords;
        // A glyph without points still passes a capacity of 1.
        int32_t points_cap = n ? n : 1;
        rwbvdx("write", &unit, &number, &kind, "vx", image.data(), &size, head, khead.data(),
               &khead_cap, data.data(), &data_cap, labels.data(), x.data(), y.data(),
               &points_cap, &st, 5, 1, 2);
        // The first error is kept, because st is overwritten by the next call; the remaining
        // glyphs are still written and the font is still closed.
        if (st && !result)
            result = st;
    }
    fn = 3;
    rws(&fn, &unit, path.c_str(), image.data(), &size, &kind, &st,
        static_cast<int32_t>(path.size()));
    if (st && !result)
        result = st;
    fn = 5;
    rws(&fn, &unit, path.c_str(), image.data(), &size, &kind, &st,
        static_cast<int32_t>(path.size()));
    return result;
}

// The header words of a font (its first 2048 words).
inline std::vector<int16_t> read_header(const std::string& path)
{
    std::vector<int16_t> image(kFontBufferWords);
    int32_t size = kFontBufferWords, unit = 60, st = 0, fn = 4;
    char kind = 's';
    rws(&fn, &unit, path.c_str(), image.data(), &size, &kind, &st,
        static_cast<int32_t>(path.size()));
    fn = 5;
    // The close reports into its own variable, so that the status of the opening is still there
    // for the test below.
    int32_t st2 = 0;
    rws(&fn, &unit, path.c_str(), image.data(), &size, &kind, &st2,
        static_cast<int32_t>(path.size()));
    if (st)
        return {};
    image.resize(2048);
    return image;
}

// One character read back from a font in either format.
struct ReadChar {
    // After reading, labels, x and y are cut to the point count, while khead keeps all 1000 words.
    int number = 0;
    float head[kSeqHeadEntries] = {};
    std::vector<int16_t> khead;
    std::vector<int16_t> labels;
    std::vector<float> x, y;
};

// Characters read before an error are still returned, so callers have to look at status and not
// only at the size of the result.
inline std::vector<ReadChar> read_font(const std::string& path, bool cubic, int* status)
{
    std::vector<ReadChar> out;
    std::vector<int16_t> image(kFontBufferWords), data(kFontBufferWords);
    int32_t size = kFontBufferWords, unit = 60, st = 0, fn = 4;
    char kind = 's';
    rws(&fn, &unit, path.c_str(), image.data(), &size, &kind, &st,
        static_cast<int32_t>(path.size()));
    *status = st;
    if (st)
        return out;
    int32_t number = -1;
    for (;;) {
        // A new object for each pass starts with a zeroed head and full-size arrays, which the
        // capacities passed below rely on.
        ReadChar c;
        c.khead.assign(1000, 0);
        c.labels.assign(1000, 0);
        c.x.assign(1000, 0);
        c.y.assign(1000, 0);
        int32_t khead_cap = 1000, data_cap = kFontBufferWords, points_cap = 1000;
        if (cubic)
            rws_be_qq_record_io("next ", &unit, &number, &kind, "be", nullptr, image.data(),
                                &size, c.head, c.khead.data(), &khead_cap, data.data(),
                                &data_cap, c.labels.data(), c.x.data(), c.y.data(),
                                &points_cap, &st, 5, 1, 2);
        else
            rwbvdx("next ", &unit, &number, &kind, "vx", image.data(), &size, c.head,
                   c.khead.data(), &khead_cap, data.data(), &data_cap, c.labels.data(),
                   c.x.data(), c.y.data(), &points_cap, &st, 5, 1, 2);
        // Running out of characters is the normal end and is reported as 0; other statuses go to
        // the caller.
        if (st == SEQ_NOT_FOUND) {
            st = 0;
            break;
        }
        if (st)
            break;
        c.number = number;
        int n = static_cast<int>(c.head[7]);
        c.labels.resize(n);
        c.x.resize(n);
        c.y.resize(n);
        out.push_back(std::move(c));
    }
    *status = st;
    fn = 5;
    int32_t st2 = 0;
    rws(&fn, &unit, path.c_str(), image.data(), &size, &kind, &st2,
        static_cast<int32_t>(path.size()));
    return out;
}

// Contours as point index ranges [first, last] by the labels 12.
inline std::vector<std::pair<int, int>> contours_of(const std::vector<int16_t>& labels)
{
    // Labels 12 13 13 12 13 give {0, 2} and {3, 4}. Points before the first 12 belong to no range.
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < static_cast<int>(labels.size()); ++i) {
        if (labels[i] == 12)
            out.push_back({i, i});
        if (!out.empty())
            out.back().second = i;
    }
    return out;
}

inline double signed_area(const std::vector<float>& x, const std::vector<float>& y, int f,
                          int l)
{
    // Shoelace sum, positive for counterclockwise contours with y upwards: the square (0,0),
    // (10,0), (10,10), (0,10) gives 200 / 2 = 100. The products are formed in double to keep their
    // precision.
    double a = 0;
    for (int i = f; i < l; ++i)
        a += static_cast<double>(x[i]) * y[i + 1] - static_cast<double>(x[i + 1]) * y[i];
    // Closing edge from last to first point; it adds 0 when the last point repeats the first.
    a += static_cast<double>(x[l]) * y[f] - static_cast<double>(x[f]) * y[l];
    return a / 2;
}

// True when segments p1-p2 and p3-p4 cross properly (interiors meet).
inline bool segments_cross(double x1, double y1, double x2, double y2, double x3, double y3,
                           double x4, double y4)
{
    // Tells on which side of the line a-b the point c lies: 1 left, -1 right, 0 when it is on the
    // line within the tolerance.
    auto orient = [](double ax, double ay, double bx, double by, double cx, double cy) {
        double v = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
        return v > 1e-6 ? 1 : (v < -1e-6 ? -1 : 0);
    };
    int o1 = orient(x1, y1, x2, y2, x3, y3), o2 = orient(x1, y1, x2, y2, x4, y4);
    int o3 = orient(x3, y3, x4, y4, x1, y1), o4 = orient(x3, y3, x4, y4, x2, y2);
    // Each segment must have the ends of the other on opposite sides. For (0,0)-(10,10) and
    // (0,10)-(10,0) both products are -1, so they cross. A shared end point or an overlap on one
    // line gives a 0 and does not count, so neighbouring edges are not reported.
    return o1 * o2 < 0 && o3 * o4 < 0;
}

// Number of proper crossings between the edges of a digitised outline
// (closed contours, polygons through the points).
inline int count_crossings(const std::vector<int16_t>& labels, const std::vector<float>& x,
                           const std::vector<float>& y)
{
    struct Edge {
        double x1, y1, x2, y2;
    };
    std::vector<Edge> edges;
    // No edge is added from the last point to the first, so a contour has to repeat its first
    // point at the end to be checked all round.
    for (auto [f, l] : contours_of(labels))
        for (int i = f; i < l; ++i)
            edges.push_back({x[i], y[i], x[i + 1], y[i + 1]});
    int crossings = 0;
    // Starting b after a compares each pair once, across contours as well as within one.
    for (size_t a = 0; a < edges.size(); ++a)
        for (size_t b = a + 1; b < edges.size(); ++b)
            if (segments_cross(edges[a].x1, edges[a].y1, edges[a].x2, edges[a].y2, edges[b].x1,
                               edges[b].y1, edges[b].x2, edges[b].y2))
                ++crossings;
    return crossings;
}

} // namespace road_test
