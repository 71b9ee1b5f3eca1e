// The parameter record of the contouring function.
#include "editalgo/cn_param.h"

#include <cstring>

CN_PARAM& initCnParam(CN_PARAM& p)
{
    std::memset(&p, 0, sizeof p);
    p.contour1x = 300;
    p.contour1y = 300;
    p.factor_x = 1;
    p.factor_y = 1;
    p.with_original = 1;
    p.remove_overlaps = 1;
    p.keep_baseline = 1;
    return p;
}
