/*
 * Tells whether an instance carries its own axis limits and turns axis values into display text,
 * keeping no state between calls.
 */
#include "sfnt/sfnt.h"

#include "gui/nodetree/zaqvariations.h"

#include "gui/nodetree/qzaqvalidator.h"

bool zaqVariations::hasLimits(int instance) const
{
    if (instance < 0 || static_cast<size_t>(instance) >= instances.size())
        return false;
    return (instances[static_cast<size_t>(instance)].flags & 3) != 0;
}

QString zaqVarValueText(float value)
{
    const QZAQValidator fixed(nullptr, 15, 1);
    return fixed.intToString(SfntDoubleToFixed(value));
}
