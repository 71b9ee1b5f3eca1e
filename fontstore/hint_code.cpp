// Length, copy and release of hint instruction code.
#include "fontstore/hint_code.h"

#include <cstring>

#include "util/util.h"

uint32_t InstrBlockLength(const RwsHintCode* code)
{
    if (!code || code->length < 4)
        return 0;
    return code->length;
}

int InstrBlockCopy(RwsHintCode** target, const RwsHintCode* source)
{
    if (!target)
        return 0;
    uint32_t len = InstrBlockLength(source);
    RwsHintCode* copy = nullptr;
    if (len > 0) {
        copy = static_cast<RwsHintCode*>(zaqmalloc(len));
        if (!copy)
            return 1;
        std::memcpy(copy, source, len);
    }
    free_and_null(target);
    *target = copy;
    return 0;
}

void InstrCodeFree(RwsHintCode** variable)
{
    if (variable)
        free_and_null(variable);
}
