#include "outline/point_navigation.h"

#include <cstdio>

int nextind(int from, int to, int dir, int i)
{
    if (i < from || i > to) {
        std::printf("nextind bad index %d %d %d\n", i, from, to);
        return to;
    }
    if (from == to)
        return from;
    if (dir == 1)
        return (i == from || i == to) ? from + 1 : i + 1;
    if (dir == -1) {
        if (i == from || i == to)
            return to - 1;
        if (i == from + 1)
            return to;
        return i - 1;
    }
    std::printf("nextind bad function switch %d\n", dir);
    return to;
}
