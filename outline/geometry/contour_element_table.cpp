#include "outline/geometry/contour_element_table.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numeric>

#include "outline/geometry/point_array_routines.h"
#include "outline/geometry/point_arrays.h"
#include "outline/geometry/tangent_length_tests.h"

ContourElementTable contour_element_table;

void contour_element_table_reset(int capacity)
{
    ContourElementTable& t = contour_element_table;
    const size_t n = static_cast<size_t>(capacity > 0 ? capacity : 0);
    for (auto* f : {&t.kind, &t.first, &t.last, &t.sense, &t.position, &t.extra})
        f->assign(n, 0);
    for (auto* f : {&t.length, &t.direction, &t.turn})
        f->assign(n, 0.0f);
}

namespace {

constexpr float kMinTurn = 1.3962667f;
constexpr float kQuarter = 1.5708f;

struct Contour {
    int first, last;
    const int16_t* labels;
    const float *x, *y, *tx, *ty, *w, *ux, *uy, *len;
    int next(int k) const { return k + 1 == last ? first : k + 1; }
    // Length and turn of the segments from a to the point before b.
    void measure(int a, int b, float* length, float* turn) const
    {
        *length = 0;
        *turn = 0;
        for (int k = a, steps = 0; k != b && steps < last - first; k = next(k), ++steps) {
            float angle, t, m, ml;
            int flag = 0;
            segment_tangent_lengths(k + 1, labels, x, y, tx, ty, w, ux, uy, len, &angle, &t, &m,
                                    &ml, &flag);
            *length += m;
            *turn += t;
        }
    }
    bool round(int a, int b, float radius, int* rs, int* re, float* l, float* t) const
    {
        int found = 0;
        find_round_section(first, last, x, y, labels, tx, ty, w, ux, uy, len, a, b, rs, re, l, t,
                           radius, &found);
        return found == 1;
    }
};

float sign_of(float v) { return v < 0.0f ? -1.0f : 1.0f; }

// Opens count free places behind element e (the later elements move up).
bool open_after(int e, int count, int* last_element)
{
    ContourElementTable& t = contour_element_table;
    if (*last_element + count > t.capacity())
        return false;
    const int later = *last_element - e;
    if (later > 0)
        move_element_records(e + 1, -later, e + 1 + count);
    *last_element += count;
    return true;
}

// Removes element e (the later elements move down).
void remove_element(int e, int* last_element)
{
    const int later = *last_element - e;
    if (later > 0) {
        move_element_records(e + 1, later, e);
    } else {
        ContourElementTable& t = contour_element_table;
        const size_t i = static_cast<size_t>(e - 1);
        t.kind[i] = t.first[i] = t.last[i] = t.sense[i] = t.position[i] = t.extra[i] = 0;
        t.length[i] = t.direction[i] = t.turn[i] = 0.0f;
    }
    --*last_element;
}

}  // namespace

int refine_round_corners(int first, int last, const int16_t* labels, const float* x,
                         const float* y, const float* tx, const float* ty, const float* w,
                         const float* ux, const float* uy, const float* len, int first_element,
                         int* last_element, int mode, float radius, int* status)
{
    *status = 0;
    ContourElementTable& t = contour_element_table;
    if (mode == 0 || radius == 0.0f || first_element < 1 || *last_element > t.capacity())
        return 0;
    const Contour c{first, last, labels, x, y, tx, ty, w, ux, uy, len};
    const float max_length = kQuarter * radius;
    auto at = [](int e) { return static_cast<size_t>(e - 1); };

    // Pass 1: single curve elements.
    const int end1 = *last_element;
    for (int e = first_element; e <= end1 && e <= *last_element; ++e) {
        const size_t i = at(e);
        if (t.kind[i] != CEL_CURVE || t.length[i] == 0.0f || std::fabs(t.turn[i]) < kMinTurn)
            continue;
        if (t.length[i] <= max_length) {
            t.kind[i] = CEL_ROUND_CORNER;
            continue;
        }
        if (mode == 1)
            continue;
        int rs = 0, re = 0;
        float L = 0, T = 0;
        if (!c.round(t.first[i], t.last[i], radius, &rs, &re, &L, &T))
            continue;
        const bool at_start = rs == t.first[i], at_end = re == t.last[i];
        if (at_start && at_end) {
            t.kind[i] = CEL_ROUND_CORNER;
        } else if (at_start || at_end) {
            if (!open_after(e, 1, last_element))
                continue;
            const size_t j = at(e + 1);
            t.last[j] = t.last[i];
            t.sense[j] = t.sense[i];
            t.position[j] = t.position[i];
            const float old_length = t.length[i], old_turn = t.turn[i];
            if (at_start) {
                t.last[i] = re;
                t.kind[i] = CEL_ROUND_CORNER;
                t.length[i] = L;
                t.turn[i] = T;
                t.first[j] = re;
                t.kind[j] = CEL_CURVE;
                t.length[j] = old_length - L;
                t.turn[j] = old_turn - T;
            } else {
                t.last[i] = rs;
                t.length[i] = old_length - L;
                t.turn[i] = old_turn - T;
                t.first[j] = rs;
                t.kind[j] = CEL_ROUND_CORNER;
                t.length[j] = L;
                t.turn[j] = T;
            }
            t.direction[j] = t.direction[i] + t.turn[i];
        } else {
            if (!open_after(e, 2, last_element))
                continue;
            const size_t j = at(e + 1), k = at(e + 2);
            const float old_length = t.length[i], old_turn = t.turn[i];
            const int old_last = t.last[i];
            t.last[i] = rs;
            t.first[j] = rs;
            t.last[j] = re;
            t.kind[j] = CEL_ROUND_CORNER;
            t.length[j] = L;
            t.turn[j] = T;
            t.first[k] = re;
            t.last[k] = old_last;
            t.kind[k] = CEL_CURVE;
            t.sense[j] = t.sense[k] = t.sense[i];
            t.position[j] = t.position[k] = t.position[i];
            float own_length = 0, own_turn = 0;
            c.measure(t.first[i], rs, &own_length, &own_turn);
            t.length[i] = own_length;
            t.turn[i] = own_turn;
            t.length[k] = old_length - L - own_length;
            t.turn[k] = old_turn - T - own_turn;
            t.direction[j] = t.direction[i] + t.turn[i];
            t.direction[k] = t.direction[j] + T;
        }
    }

    // Pass 2: two neighbouring curves together.
    if (mode > 2) {
        const int end2 = *last_element;
        for (int e = first_element; e <= end2 && e < *last_element; ++e) {
            const size_t i = at(e), j = at(e + 1);
            if (t.kind[i] != CEL_CURVE || t.kind[j] != CEL_CURVE ||
                t.length[i] == 0.0f || t.length[j] == 0.0f ||
                std::fabs(t.turn[i] + t.turn[j]) < kMinTurn)
                continue;
            int rs = 0, re = 0;
            float L = 0, T = 0;
            if (!c.round(t.first[i], t.last[j], radius, &rs, &re, &L, &T))
                continue;
            const float S = t.length[i] + t.length[j], U = t.turn[i] + t.turn[j];
            const bool at_start = rs == t.first[i], at_end = re == t.last[j];
            if (at_start && at_end) {
                t.kind[i] = CEL_ROUND_CORNER;
                t.last[i] = t.last[j];
                t.length[i] = S;
                t.turn[i] = U;
                remove_element(e + 1, last_element);
            } else if (at_start || at_end) {
                if (at_end) {
                    t.last[i] = t.first[j] = rs;
                    t.kind[j] = CEL_ROUND_CORNER;
                    t.length[j] = L;
                    t.turn[j] = T;
                    t.length[i] = S - L;
                    t.turn[i] = U - T;
                } else {
                    t.last[i] = t.first[j] = re;
                    t.kind[i] = CEL_ROUND_CORNER;
                    t.length[i] = L;
                    t.turn[i] = T;
                    t.length[j] = S - L;
                    t.turn[j] = U - T;
                }
                t.direction[j] = t.direction[i] + t.turn[i];
            } else {
                if (!open_after(e + 1, 1, last_element))
                    continue;
                const size_t k = at(e + 2);
                const int old_last = t.last[j];
                t.last[i] = rs;
                t.first[j] = rs;
                t.last[j] = re;
                t.kind[j] = CEL_ROUND_CORNER;
                t.length[j] = L;
                t.turn[j] = T;
                t.sense[j] = static_cast<int32_t>(sign_of(T));
                t.first[k] = re;
                t.last[k] = old_last;
                t.kind[k] = CEL_CURVE;
                t.position[k] = t.position[j];
                if (t.first[j] == last)
                    t.first[j] = first;
                if (t.first[k] == last)
                    t.first[k] = first;
                float own_length = 0, own_turn = 0;
                c.measure(t.first[i], rs, &own_length, &own_turn);
                t.length[i] = own_length;
                t.turn[i] = own_turn;
                t.length[k] = S - L - own_length;
                t.turn[k] = U - T - own_turn;
                t.sense[i] = static_cast<int32_t>(sign_of(t.turn[i]));
                t.sense[k] = static_cast<int32_t>(sign_of(t.turn[k]));
                t.direction[j] = t.direction[i] + t.turn[i];
                t.direction[k] = t.direction[j] + T;
            }
        }
    }

    // Pass 3: curves and round corners of length 0.
    for (int e = first_element; e <= *last_element;) {
        const size_t i = at(e);
        if ((t.kind[i] != CEL_CURVE && t.kind[i] != CEL_ROUND_CORNER) ||
            t.length[i] != 0.0f) {
            ++e;
            continue;
        }
        if (e == *last_element) {
            if (e > first_element)
                t.last[at(e - 1)] = t.last[i];
            remove_element(e, last_element);
            return 0;
        }
        if (t.first[i] != t.last[i])
            t.first[at(e + 1)] = t.first[i];
        remove_element(e, last_element);
    }
    return 0;
}

int rotate_element_table(int first, int last, int new_first)
{
    ContourElementTable& t = contour_element_table;
    if (first < 1 || last > t.capacity())
        return 0;
    for (auto* f : {&t.kind, &t.first, &t.last, &t.sense, &t.position})
        rotate_ints(first, last, new_first, f->data());
    for (auto* f : {&t.length, &t.direction, &t.turn})
        rotate_coords(first, last, new_first, f->data());
    return 0;
}

int rotate_contour_pairs(int first, int last, int new_start, int16_t* labels, float* x1,
                         float* y1, float* x2, float* y2, float* x3, float* y3, float* x4,
                         float* y4)
{
    if (!(first < new_start && new_start < last))
        return 0;
    const int16_t start_label = labels[first - 1];
    labels[first - 1] = labels[last - 1];
    rotate_labels(first, last - 1, new_start, labels);
    for (float* a : {x1, y1, x2, y2, x3, y3, x4, y4}) {
        rotate_coords(first, last - 1, new_start, a);
        a[last - 1] = a[first - 1];
    }
    labels[last - 1] = labels[first - 1];
    labels[first - 1] = start_label;
    return 0;
}

void rotate_ints(int first, int last, int new_first, int32_t* array)
{
    if (new_first <= first || new_first > last)
        return;
    const int n = last - first + 1, shift = new_first - first;
    // Cycle-leader rotation: gcd(n, shift) cycles.
    const int cycles = std::gcd(n, shift);
    for (int c = 0; c < cycles; ++c) {
        const int start = first + c;
        const int32_t kept = array[start - 1];
        int place = start;
        for (;;) {
            int from = place + shift;
            if (from > last)
                from -= n;
            if (from == start)
                break;
            array[place - 1] = array[from - 1];
            place = from;
        }
        array[place - 1] = kept;
    }
}

namespace {
void* g_scratch = nullptr;
size_t g_scratch_size = 0;
}  // namespace

int rotate_block(void* base, int count, uint16_t record_size, int k)
{
    if (!base || count <= 0 || k <= 0 || k >= count || record_size == 0)
        return 0;
    const size_t lead = static_cast<size_t>(k) * record_size;
    const size_t need = lead < 4096 ? 4096 : lead;
    if (g_scratch_size < need) {
        void* grown = std::realloc(g_scratch, need);
        if (!grown)
            return 83;
        g_scratch = grown;
        g_scratch_size = need;
    }
    auto* bytes = static_cast<unsigned char*>(base);
    const size_t rest = static_cast<size_t>(count - k) * record_size;
    std::memcpy(g_scratch, bytes, lead);
    std::memmove(bytes, bytes + lead, rest);
    std::memcpy(bytes + rest, g_scratch, lead);
    return 0;
}

int rotate_block_free()
{
    std::free(g_scratch);
    g_scratch = nullptr;
    g_scratch_size = 0;
    return 0;
}
