// The outline improver's parameters and its entry.
#include "outline/improvement/improvement.h"

#include <cstring>

// Fills a parameter record with defaults and answers improvement requests with a fixed status,
// without reading or changing any outline array.
void init_improve_param(ImproveParam* param)
{
    if (!param)
        return;
    std::memset(param, 0, sizeof *param);
    param->maxshiftext = 30;
    param->maxareatiny = 4;
    param->maxdevalign = 1;
    param->maxdistdblp = 1;
    param->maxdistdblc = 10;
    param->chantol = 10;
    param->mindeviflct = 25;
    param->fitctol = 30;
}

int kelto_improver(int, float*, int*, int16_t*, float*, float*, int, int16_t*, int*, int32_t*,
                   const ImproveParam*, int, ImproveMarks* marks)
{
    // The marks arrays are left alone; a record without capacity even keeps its old count.
    if (marks && marks->capacity > 0)
        marks->count = 0;
    return kImproverNotBuilt;
}
