// A labelled point outline for the outline tests: parallel label, x and y
// arrays, built point by point, with its contour header made on request.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "outline/geometry/geometry.h"

namespace testing_outline {

struct Outline {
    std::vector<int16_t> labels;
    std::vector<float> x, y;
    std::vector<int16_t> khead;

    explicit Outline(int header_words = 64) : khead(static_cast<size_t>(header_words)) {}

    void add(int16_t l, double px, double py)
    {
        labels.push_back(l);
        x.push_back(static_cast<float>(px));
        y.push_back(static_cast<float>(py));
    }
    int n() const { return static_cast<int>(labels.size()); }
    // Builds the contour header from the labels.
    void header()
    {
        int status = -1;
        fkhvdx(labels.data(), x.data(), y.data(), n(), khead.data(),
               static_cast<int>(khead.size()), &status);
        ASSERT_EQ(status, 0);
    }
    // Grows (or shrinks) the point arrays to a capacity; new points are zero.
    void room(int capacity)
    {
        labels.resize(static_cast<size_t>(capacity));
        x.resize(static_cast<size_t>(capacity));
        y.resize(static_cast<size_t>(capacity));
    }
};

}  // namespace testing_outline
