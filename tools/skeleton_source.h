// The text form of a skeleton font (resources/skeleton/skeleton.txt): the
// centre lines of the characters as paths of corners, elliptic arcs and dots.
// The reader turns it into digitised point arrays with the labels the
// stroker reads: 12 path start, 13 corner, 14 curve point, 15 tangent point
// (where a line meets an arc). A closed path repeats its first point.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SkeletonSourceChar {
    int number = 0;
    std::string name;
    float lsb = 0, rsb = 0;
    std::vector<int16_t> labels;
    std::vector<float> x, y;
};

struct SkeletonSource {
    int cap_height = 0;
    std::vector<SkeletonSourceChar> chars;
};

// Reads the text; false with a message "line N: ..." in *error on the first
// fault (unknown word, bad number, an arc that does not start where the path
// stands, a duplicate character number).
bool read_skeleton_source(const std::string& text, SkeletonSource* out, std::string* error);
