// Work arrays of the editing routines: zero-filled blocks freed on every path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace editing_detail {

// count elements of T, zero-filled (at least one); null when out of memory.
template <class T>
class Work {
public:
    explicit Work(long long count)
    {
        if (count < 1)
            count = 1;
        if (static_cast<unsigned long long>(count) <= SIZE_MAX / sizeof(T))
            p_ = static_cast<T*>(std::calloc(static_cast<size_t>(count), sizeof(T)));
    }
    ~Work() { std::free(p_); }
    Work(const Work&) = delete;
    Work& operator=(const Work&) = delete;
    T* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

// The six float arrays of the tangent analysis of a digitised outline
// (contour_tangents): tangent x, y, the solver work, chord x, y, length.
struct TangentArrays {
    explicit TangentArrays(int n) : tx(n), ty(n), w(n), ux(n), uy(n), len(n) {}
    bool ok() const { return tx && ty && w && ux && uy && len; }
    Work<float> tx, ty, w, ux, uy, len;
};

}  // namespace editing_detail
