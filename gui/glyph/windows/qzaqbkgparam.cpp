/*
 * Derives values of a background record from its font handle and writes them back into the same
 * record.
 */
#include "gui/glyph/windows/qzaqbkgparam.h"

#include "gui/dialogs/qzaqcharsettingsmediator.h"
#include "gui/fontfiles/qzaqfffont.h"

double updateBkgUnitsPerEm(QZAQffFuncCharBkgParam &param)
{
    QZAQffFont *font = QZAQffFont::fontOfHandle(param.file);
    param.units = font ? font->unitsPerEm(param.fontIndex) : 0.0;
    // Overwritten on each call, so a record whose font is gone does not keep the old units.
    return param.units;
}

void updateBkgShowImage(QZAQffFuncCharBkgParam &param)
{
    if ((param.showFlags & 0x1) || !(param.flags & 0x1))
        return;
    // The bits are only added; switching back to an outline glyph does not clear them here.
    if ((param.flags & 0x2) ||
        !QZAQffFont::hasOutlines(QZAQffFont::fontOfHandle(param.file), param.fontIndex))
        param.showFlags |= static_cast<int32_t>(QZAQCharSettingsMediator::propertyShowFlag(2));
}

void setBkgXOffsets(QZAQffFuncCharBkgParam &param, int value)
{
    for (int32_t &x : param.xoff)
        x = value;
}
