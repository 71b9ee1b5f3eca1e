// Runs the generator window's comparison for a fixed list of parameter sets
// (a few chosen ones, then seeded random positions of every slider) and
// writes, for each, the temporary font, its cubic export, the messages and
// the exact output of every overlap merge into a folder, so that two builds
// can be compared byte for byte:
//   comparison_dump SKELETON OUT_FOLDER [RANDOM_SETS]
// The merges are observed by wrapping the merge driver at link time.
#include "generator/generator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// With the linker's wrap option, calls to the mangled name go to the __wrap_ function, and __real_
// reaches the wrapped one. The mangled name encodes the parameter types, so a change to the
// driver's signature has to be carried into these names.
extern "C" void __real__Z9hl_driverPiS_S_PsPfS1_S1_S1_S1_S1_S_(
    int* step, int* substep, int* mode, int16_t* labels, float* x, float* y, float* s1,
    float* s2, float* s3, float* header, int* status);

extern "C" int __real__Z22contour_letter_outlineiPiPsPfS1_iPKfS3_(int number, int* count,
                                                                   int16_t* labels, float* x,
                                                                   float* y, int capacity,
                                                                   const float* T,
                                                                   const float* alpha);

namespace {
// Filled by the two wrappers during a run and cleared by main before each set.
std::string g_merges;
std::string g_contourings;
}

// A contouring that fails leaves its input (label x y per point, after the
// letter number, thickness and pen angle) in the set's .contourings file.
extern "C" int __wrap__Z22contour_letter_outlineiPiPsPfS1_iPKfS3_(int number, int* count,
                                                                   int16_t* labels, float* x,
                                                                   float* y, int capacity,
                                                                   const float* T,
                                                                   const float* alpha)
{
    // The count is limited to 0 up to capacity because the wrapper copies the points before the
    // wrapped function has had a chance to judge it.
    const int n = std::max(0, std::min(*count, capacity));
    // The arrays are handed over writable, so the input has to be copied before the call to be
    // available after a failure.
    const std::vector<int16_t> in_labels(labels, labels + n);
    const std::vector<float> in_x(x, x + n), in_y(y, y + n);
    const int st = __real__Z22contour_letter_outlineiPiPsPfS1_iPKfS3_(number, count, labels, x,
                                                                      y, capacity, T, alpha);
    if (st != 0) {
        char line[96];
        std::snprintf(line, sizeof line, "letter %d thickness %.9g angle %.9g status %d\n%d\n",
                      number, static_cast<double>(*T), static_cast<double>(*alpha), st, n);
        // Nine significant digits are enough to read a float back as the same value, so a failing
        // input can be replayed exactly.
        g_contourings += line;
        for (int i = 0; i < n; ++i) {
            std::snprintf(line, sizeof line, "%d %.9g %.9g\n", in_labels[i],
                          static_cast<double>(in_x[i]), static_cast<double>(in_y[i]));
            g_contourings += line;
        }
    }
    return st;
}

extern "C" void __wrap__Z9hl_driverPiS_S_PsPfS1_S1_S1_S1_S1_S_(
    int* step, int* substep, int* mode, int16_t* labels, float* x, float* y, float* s1,
    float* s2, float* s3, float* header, int* status)
{
    // The driver receives step by pointer and may change it, so the value it was called with is
    // saved for the log line.
    const int first_step = *step;
    __real__Z9hl_driverPiS_S_PsPfS1_S1_S1_S1_S1_S_(step, substep, mode, labels, x, y, s1, s2, s3,
                                                   header, status);
    char line[96];
    std::snprintf(line, sizeof line, "call step %d status %d n %.9g\n", first_step, *status,
                  static_cast<double>(header[7]));
    g_merges += line;
    // The point count comes back as a float in header[7]. A negative, huge or NaN value fails the
    // comparisons and gives 0, so the conversion to int stays defined and no points are read.
    const int n = header[7] >= 0 && header[7] <= 100000 ? static_cast<int>(header[7]) : 0;
    for (int i = 0; i < n; ++i) {
        // Hexadecimal floats show each bit of the coordinates, so even a difference in the last
        // place shows up in the comparison.
        std::snprintf(line, sizeof line, "%d %a %a\n", labels[i], static_cast<double>(x[i]),
                      static_cast<double>(y[i]));
        g_merges += line;
    }
}

namespace {

// A missing file reads as empty, so a set whose font or export was not produced gets an empty
// output file.
std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// false where the file could not be written whole (a full disk).
bool spill(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    // Buffered bytes may reach the disk only on closing, so the stream is tested after that and
    // not before.
    out.close();
    if (out)
        return true;
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
}

// Converts from degrees to radians; 180 gives about 3.14159.
float degrees(float d) { return d * 3.14159265f / 180.0f; }

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: comparison_dump SKELETON OUT_FOLDER [RANDOM_SETS]\n");
        return 2;
    }
    int status = 0;
    skeleton_font* skeleton = readvdxfont(argv[1], &status);
    if (!skeleton) {
        std::fprintf(stderr, "cannot read %s (%d)\n", argv[1], status);
        return 1;
    }
    std::vector<comparison_params> sets;
    // The default parameters are set 0. The position in this vector becomes the number in the
    // output file names, so inserting a set renumbers those after it.
    sets.emplace_back();
    {
        comparison_params p;
        p.pen_width = 1795.0f;
        p.pen_angle = degrees(30.0f);
        sets.push_back(p);
    }
    {
        comparison_params p;
        p.pen_angle = degrees(1.0f);
        sets.push_back(p);
    }
    {
        comparison_params p;
        p.style = 0;
        p.pen_thickness = 250.0f;
        sets.push_back(p);
    }
    {
        comparison_params p;
        p.textura = 1.0f;
        p.pen_angle = degrees(45.0f);
        p.second_angle = degrees(20.0f);
        sets.push_back(p);
    }
    {
        comparison_params p;
        p.stretch = 0.8f;
        p.italic = 10.0f;
        p.x_height = 5500.0f;
        sets.push_back(p);
    }
    {
        comparison_params p;
        p.pen_width = 600.0f;
        p.pen_thickness = 20.0f;
        p.pen_angle = degrees(60.0f);
        p.stretch = 1.3f;
        sets.push_back(p);
    }
    // Seeded positions within the window's slider ranges (lengths in units).
    const int random_sets = argc == 4 ? std::atoi(argv[3]) : 40;
    // The fixed seed repeats the same numbers on each run. The generator's sequence is laid down
    // by the C++ standard but that of the distribution is not, so two builds need the same
    // standard library to get equal sets.
    std::mt19937 rng(17);
    auto pick = [&rng](double lo, double hi) {
        return static_cast<float>(std::uniform_real_distribution<double>(lo, hi)(rng));
    };
    for (int i = 0; i < random_sets; ++i) {
        // The order of the draws is part of the result: adding, removing or swapping one changes
        // the values that follow, in this set and the later ones.
        comparison_params p;
        p.pen_width = std::round(pick(100, 5000));
        // The thickness is kept from exceeding the width: a width of 300 with a draw of 1200 gives
        // 300.
        p.pen_thickness = std::min(p.pen_width, std::round(pick(1, 2000)));
        p.pen_angle = degrees(pick(1, 60));
        p.x_height = std::round(pick(1000, 10000));
        p.ascender = std::round(pick(100, 5000));
        p.descender = std::round(pick(100, 5000));
        p.stretch = pick(0.01, 2);
        p.italic = pick(-30, 30);
        // About half the sets get exactly 0, which a continuous draw would hardly ever hit. The
        // other half take a further draw, so the sets do not all use the same number of them.
        p.textura = rng() % 2 ? 0.0f : pick(0, 1);
        p.second_angle = degrees(pick(1, 60));
        // Gives style 1 or 2; style 0 is covered by the chosen set 3.
        p.style = 1 + static_cast<int>(rng() % 2);
        sets.push_back(p);
    }
    std::string folder, font;
    if (!make_temporary_font_path(&folder, &font)) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    std::string out = argv[2];
    for (size_t i = 0; i < sets.size(); ++i) {
        std::string log;
        g_merges.clear();
        g_contourings.clear();
        int step = 0;
        // The font path is shared by the sets, so the previous font is removed first and cannot
        // pass for the output of a run that failed.
        std::remove(font.c_str());
        int st = run_comparison(skeleton, sets[i], font.c_str(), &step,
                                [&log](int flag, const char* text) {
                                    // Messages are collected in the order they arrive, each behind
                                    // its flag, so the log also shows a change in their order.
                                    log += std::to_string(flag) + " " + text + "\n";
                                });
        // A failed comparison is recorded and not treated as an error, and the loop goes on, since
        // failures are part of what is compared.
        log += "status " + std::to_string(st) + " step " + std::to_string(step) + "\n";
        std::string ovx = folder + "/export.ovx";
        int ex = tov_export_font_file(font.c_str(), ovx.c_str(), 2, 15000, 7000, 4000, 3000);
        log += "export " + std::to_string(ex) + "\n";
        std::string tag = out + "/set" + std::to_string(i);
        // The tests stop at the first file that cannot be written, and the program then cleans up
        // and ends with 1. A .contourings file is written only when a contouring failed in this
        // set.
        if (!spill(tag + ".font", slurp(font)) || !spill(tag + ".ovx", slurp(ovx)) ||
            !spill(tag + ".log", log) || !spill(tag + ".merges", g_merges) ||
            (!g_contourings.empty() && !spill(tag + ".contourings", g_contourings))) {
            remove_temporary_font_path(folder, font);
            free_skeleton_font(&skeleton);
            return 1;
        }
        // Removed for the same reason as the font: the next set must not pick up this export.
        std::remove(ovx.c_str());
        std::printf("set %zu: status %d, export %d, merge lines %zu\n", i, st, ex,
                    g_merges.size());
    }
    remove_temporary_font_path(folder, font);
    free_skeleton_font(&skeleton);
    return 0;
}
