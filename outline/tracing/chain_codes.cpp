// Chain-code steps of the border following.
#include "outline/tracing/chain_codes.h"

#include <cstddef>

namespace {

// The offset tables of feinp3 hold these entries; every other entry is the
// pixel corner (0, 0). An x value of 100 marks a turn resolved by kTurn.
struct FineEntry {
    int index;
    int16_t x, y;
};
constexpr FineEntry kFine[] = {
    {0, 0, -2},    // 1 1 1 1
    {520, -2, -2}, // 1 2 1 2
    {1040, -4, 0}, // 1 3 1 3
    {1170, -2, 0}, // 3 3 3 3
    {2340, 2, 0},  // 5 5 5 5
};
constexpr int kTurnMark = 100;

// Offsets of a turn by t = (c2 - c1 + 2) mod 8 (rows) towards
// k = (c1 + 4) mod 8 (columns).
constexpr int16_t kTurn[8][8][2] = {
    {{-2, 2}, {0, 2}, {2, 2}, {2, 0}, {2, -2}, {0, -2}, {-2, -2}, {-2, 0}},
    {{2, 2}, {-2, 2}, {2, -2}, {2, 2}, {-2, -2}, {2, -2}, {-2, 2}, {-2, -2}},
    {{0, 2}, {1, 1}, {2, 0}, {1, -1}, {0, -2}, {-1, -1}, {-2, 0}, {-1, 1}},
    {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}},
    {{2, 2}, {2, 0}, {2, -2}, {0, -2}, {-2, -2}, {-2, 0}, {-2, 2}, {0, 2}},
    {{2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}, {1, 2}},
    {{2, 0}, {2, -2}, {0, -2}, {-2, -2}, {-2, 0}, {-2, 2}, {0, 2}, {2, 2}},
    {{2, 0}, {0, 0}, {0, 0}, {0, 0}, {3, 0}, {0, 0}, {0, 0}, {0, 0}},
};

void fine_entry(int index, int* x, int* y)
{
    *x = 0;
    *y = 0;
    for (const FineEntry& e : kFine) {
        if (e.index == index) {
            *x = e.x;
            *y = e.y;
            return;
        }
    }
}

} // namespace

int chain_next_direction(const int16_t neighbours[8], int previous_code, int* next_code,
                         int* status)
{
    *next_code = 0;
    *status = 3;
    if (previous_code == 0) {
        for (int i = 0; i < 8; ++i) {
            const int j = (i + 1) % 8;
            if (neighbours[i] == 1 && neighbours[j] == 0) {
                *next_code = j + 1;
                *status = 0;
                break;
            }
        }
        return *status;
    }
    if (previous_code < 1 || previous_code > 8)
        return *status;
    const int d = previous_code - 1;
    int a = ((d + 4) % 8 + 2) % 8;
    // At most one turn around the pixel: with every neighbour free there is
    // no direction to go on in.
    for (int steps = 0; steps < 8; ++steps) {
        if (neighbours[a] != 1) {
            *next_code = a + 1;
            *status = 0;
            return 0;
        }
        a = (a + 1) % 8;
    }
    return *status;
}

int feinp3(const int16_t codes[4], int32_t* dx, int32_t* dy)
{
    *dx = 0;
    *dy = 0;
    for (int k = 0; k < 4; ++k)
        if (codes[k] < 1 || codes[k] > 8)
            return 1;
    const int c0 = codes[0], c1 = codes[1], c2 = codes[2], c3 = codes[3];
    const int index = c0 + 8 * (c1 - 1) + 64 * (c2 - 1) + 512 * (c3 - 1) - 1;
    int x = 0, y = 0;
    fine_entry(index, &x, &y);
    if (x == kTurnMark) {
        const int k = (c1 + 4) % 8;
        const int t = ((c2 - c1 + 2) % 8 + 8) % 8;
        x = kTurn[t][k][0];
        y = kTurn[t][k][1];
    }
    *dx = x;
    *dy = y;
    return 0;
}
