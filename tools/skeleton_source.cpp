/*
 * Parses the skeleton text line by line, strips comments after '#', and appends labelled points to
 * the character opened last. A path is first collected as PathPoint records, because the label of
 * a point can depend on the item that follows it. Each new item therefore settles the label of the
 * point before it, and finish_path settles the last one and copies the path into the character.
 * Arcs are turned into sampled points on the way, so the result holds points alone. The first
 * fault ends the reading.
 */
#include "skeleton_source.h"

#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kArcStep = 15.0;     // degrees between the sampled points of an arc
constexpr double kArcMinStep = 4.0;   // a sample closer than this to an arc end is left out
constexpr float kSamePoint = 1.0f;    // points closer than this coincide

// A point whose label may still change. While arc_end is set, the next item decides between 14
// (another arc) and 15 (a line); pinned blocks such changes and keeps the corner.
struct PathPoint {
    int16_t label;
    float x, y;
    bool arc_end;  // the last point of an arc, label still open
    bool pinned;   // made a corner with '|'
};

// Splits at the first comma and needs both halves to be numbers in full, so "1,2,3" fails because
// "2,3" is not one. The outputs are written only on success.
bool parse_pair(const std::string& s, float* a, float* b)
{
    size_t comma = s.find(',');
    if (comma == std::string::npos)
        return false;
    std::string sa = s.substr(0, comma), sb = s.substr(comma + 1);
    char* end = nullptr;
    double va = std::strtod(sa.c_str(), &end);
    if (sa.empty() || *end)
        return false;
    double vb = std::strtod(sb.c_str(), &end);
    if (sb.empty() || *end)
        return false;
    if (!std::isfinite(va) || !std::isfinite(vb))
        return false;
    *a = static_cast<float>(va);
    *b = static_cast<float>(vb);
    return true;
}

bool parse_number(const std::string& s, double* v)
{
    char* end = nullptr;
    *v = std::strtod(s.c_str(), &end);
    // For an empty string strtod stops at the terminator, so *end alone would accept it; hence the
    // separate test. Infinities and NaN, which strtod can parse, are refused. *v is written even
    // on failure.
    return !s.empty() && !*end && std::isfinite(*v);
}

// Compares each axis on its own and strictly: 100,100 and 100.5,100.4 coincide, while a difference
// of exactly 1 in x or y makes two points.
bool same(float ax, float ay, float bx, float by)
{
    return std::fabs(ax - bx) < kSamePoint && std::fabs(ay - by) < kSamePoint;
}

float arc_x(double cx, double rx, double deg) { return static_cast<float>(cx + rx * std::cos(deg * kPi / 180.0)); }
float arc_y(double cy, double ry, double deg) { return static_cast<float>(cy + ry * std::sin(deg * kPi / 180.0)); }

// Sample angles of the arc a0..a1: the ends and every multiple of the step
// between them (so the quarter points, the extremes of the upright ellipse,
// are always among them).
std::vector<double> arc_angles(double a0, double a1)
{
    std::vector<double> out{a0};
    double dir = a1 > a0 ? 1.0 : -1.0;
    // k counts multiples of the step, starting with the first one strictly beyond a0 in the
    // direction of travel. From 0 to 90 it starts at 1 (15 degrees); from 90 down to 0 it starts
    // at 5 (75 degrees).
    double k = dir > 0 ? std::floor(a0 / kArcStep) + 1 : std::ceil(a0 / kArcStep) - 1;
    for (;; k += dir) {
        double a = k * kArcStep;
        // Multiplying by dir lets one test serve both directions. A multiple equal to a1 stops the
        // loop too, because a1 is added once after it.
        if ((a1 - a) * dir <= 0)
            break;
        bool quarter = std::fmod(std::fabs(a), 90.0) == 0.0;
        // Avoids very short steps next to the ends, but never at the cost of an extreme. From 12
        // to 92 degrees, 15 is dropped for being 3 from the start, while 90 stays although it is 2
        // from the end.
        if (!quarter && (std::fabs(a - a0) < kArcMinStep || std::fabs(a1 - a) < kArcMinStep))
            continue;
        out.push_back(a);
    }
    out.push_back(a1);
    return out;
}

// Appends to what the character already holds, so its paths and dots follow each other in source
// order, each opened by a label 12. The path is left empty.
void finish_path(std::vector<PathPoint>& path, SkeletonSourceChar* ch)
{
    if (path.empty())
        return;
    PathPoint& last = path.back();
    if (path.size() > 1 && last.arc_end && !last.pinned)
        last.label = 13;  // a free end of an arc
    for (const PathPoint& p : path) {
        ch->labels.push_back(p.label);
        ch->x.push_back(p.x);
        ch->y.push_back(p.y);
    }
    path.clear();
}

} // namespace

// *out is reset first; after a failure it can hold the characters read so far, so use it only when
// the result is true.
bool read_skeleton_source(const std::string& text, SkeletonSource* out, std::string* error)
{
    *out = SkeletonSource{};
    std::istringstream lines(text);
    std::string line;
    int line_no = 0;
    // Points into out->chars, which may move its elements when it grows. It is set again after
    // each emplace_back and must not be kept across one.
    SkeletonSourceChar* ch = nullptr;
    std::set<int> numbers;
    auto fail = [&](const std::string& what) {
        *error = "line " + std::to_string(line_no) + ": " + what;
        return false;
    };

    while (std::getline(lines, line)) {
        ++line_no;
        size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;)
            w.push_back(s);
        if (w.empty())
            continue;

        if (w[0] == "capheight") {
            double v;
            if (w.size() != 2 || !parse_number(w[1], &v) || v < 1 || v > 32767)
                return fail("capheight needs one number from 1 to 32767");
            // The fraction is cut off, so 700.9 gives 700. A later capheight line replaces an
            // earlier one.
            out->cap_height = static_cast<int>(v);
        } else if (w[0] == "char") {
            double num, lsb, rsb;
            if (w.size() != 7 || !parse_number(w[1], &num) || w[3] != "lsb" ||
                !parse_number(w[4], &lsb) || w[5] != "rsb" || !parse_number(w[6], &rsb))
                return fail("expected: char NUMBER NAME lsb L rsb R");
            // The range is checked before the casts to int below, and fractions such as 65.5 are
            // refused instead of being rounded onto another character.
            if (num < 1 || num > 32767 || num != std::floor(num))
                return fail("character number out of range");
            if (!numbers.insert(static_cast<int>(num)).second)
                return fail("character " + w[1] + " given twice");
            out->chars.emplace_back();
            ch = &out->chars.back();
            ch->number = static_cast<int>(num);
            ch->name = w[2];
            ch->lsb = static_cast<float>(lsb);
            ch->rsb = static_cast<float>(rsb);
        } else if (w[0] == "dot") {
            if (!ch)
                return fail("dot before the first char");
            float x, y;
            if (w.size() != 2 || !parse_pair(w[1], &x, &y))
                return fail("expected: dot x,y");
            // A dot is a path start with no points after it.
            ch->labels.push_back(12);
            ch->x.push_back(x);
            ch->y.push_back(y);
        } else if (w[0] == "path") {
            if (!ch)
                return fail("path before the first char");
            std::vector<PathPoint> path;
            bool starts_with_arc = false;
            for (size_t i = 1; i < w.size(); ++i) {
                const std::string& t = w[i];
                if (t == "|") {
                    if (path.empty())
                        return fail("'|' needs a point before it");
                    PathPoint& p = path.back();
                    // The first point keeps 12, since that label is what separates one path from
                    // the next.
                    if (p.label != 12)
                        p.label = 13;
                    p.pinned = true;
                } else if (t == "close") {
                    if (path.size() < 2)
                        return fail("close needs at least two points");
                    if (i + 1 != w.size())
                        return fail("close must end the path");
                    PathPoint& last = path.back();
                    const PathPoint& first = path.front();
                    // A full circle, "arc 0,0 10,10 0 360 close", ends here: 25 points, the last
                    // computed at 360 degrees. Taking over the first point's coordinates removes
                    // the small difference rounding can leave, so the closing copy matches
                    // exactly.
                    if (same(last.x, last.y, first.x, first.y)) {
                        // The path already ends on its start: that point is the
                        // closing copy. A curve closing on a curve stays smooth.
                        last.x = first.x;
                        last.y = first.y;
                        if (!last.pinned)
                            last.label = (last.arc_end && starts_with_arc) ? 14 : 13;
                        last.arc_end = false;
                    } else {
                        // Closing adds a straight line back to the start, so an arc end here
                        // becomes a tangent point.
                        if (last.arc_end && !last.pinned)
                            last.label = 15;
                        last.arc_end = false;
                        path.push_back({13, first.x, first.y, false, false});
                    }
                } else if (t == "arc") {
                    float cx, cy, rx, ry;
                    double a0, a1;
                    if (i + 4 >= w.size() || !parse_pair(w[i + 1], &cx, &cy) ||
                        !parse_pair(w[i + 2], &rx, &ry) || !parse_number(w[i + 3], &a0) ||
                        !parse_number(w[i + 4], &a1))
                        return fail("expected: arc cx,cy rx,ry a0 a1");
                    // Skips the four arguments; the loop's own step then moves to the next item.
                    i += 4;
                    // Equal angles are refused because they give arc_angles no direction to go in.
                    if (rx <= 0 || ry <= 0 || a0 == a1 || std::fabs(a1 - a0) > 360)
                        return fail("arc radii must be positive and its span 0 to 360 degrees");
                    std::vector<double> angles = arc_angles(a0, a1);
                    float sx = arc_x(cx, rx, a0), sy = arc_y(cy, ry, a0);
                    if (path.empty()) {
                        path.push_back({12, sx, sy, false, false});
                        starts_with_arc = true;
                    } else {
                        PathPoint& p = path.back();
                        if (!same(p.x, p.y, sx, sy))
                            return fail("arc does not start where the path stands");
                        // The path's own point serves as the arc's start: 14 between two arcs, 15
                        // after a line. A path start or a pinned corner keeps its label.
                        if (p.label != 12 && !p.pinned)
                            p.label = p.arc_end ? 14 : 15;
                        p.arc_end = false;
                    }
                    // Starts at 1 because the path already holds the arc's first point. For "path
                    // 0,0 100,0 arc 100,50 50,50 270 360 150,200" the arc adds 285 to 345 and 360
                    // degrees, six points, and the labels end up as 12, 15, five times 14, 15, 13.
                    for (size_t k = 1; k < angles.size(); ++k)
                        path.push_back({14, arc_x(cx, rx, angles[k]), arc_y(cy, ry, angles[k]),
                                        k + 1 == angles.size(), false});
                } else {
                    float x, y;
                    if (!parse_pair(t, &x, &y))
                        return fail("unknown item '" + t + "'");
                    if (path.empty()) {
                        path.push_back({12, x, y, false, false});
                    } else {
                        PathPoint& p = path.back();
                        if (same(p.x, p.y, x, y))
                            return fail("a point repeats the one before it");
                        // A line leaving an arc makes the joint a tangent point, unless '|' has
                        // made it a corner.
                        if (p.arc_end && !p.pinned)
                            p.label = 15;
                        p.arc_end = false;
                        path.push_back({13, x, y, false, false});
                    }
                }
            }
            if (path.empty())
                return fail("empty path");
            finish_path(path, ch);
        } else {
            return fail("unknown word '" + w[0] + "'");
        }
    }
    // Zero can only mean that no capheight line was read, since values below 1 are refused. This
    // message carries no line number because no single line is at fault.
    if (out->cap_height == 0) {
        *error = "no capheight given";
        return false;
    }
    return true;
}
