// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"

#include "gui/glyph/character/qzaqcharactercompare.h"

#include <algorithm>

#include "gui/glyph/character/qzaqffcharacter.h"
#include "gui/glyph/qzaqoutline.h"

QColor compatibilityColor(QZAQffCharacter *a, QZAQffCharacter *b)
{
    if (!a || !b || a == b)
        return QColor(Qt::black);
    // outline() loads on demand and gives null unless the load status is 0, so a glyph that failed
    // to load ends in black, not red.
    QZAQOutline *oa = a->outline();
    QZAQOutline *ob = b->outline();
    if (!oa || !ob || !oa->data() || !ob->data())
        return QColor(Qt::black);
    const bool compatible = rwb_mark_compatible_contours(oa->data(), ob->data()) != 0;
    rws_char_selection(oa->data(), 4);
    return QColor(compatible ? Qt::green : Qt::red);
}

void compareCellLayout(const QZAQffCharacter *character, int count, double &u, double &v,
                       double &width)
{
    if (!character)
        return;
    // w becomes 144 for three or more characters, 216 for two and 432 for one; max keeps a count
    // of 0 from dividing by zero.
    const double f = count > 2 ? 1.2 : 3.6 / std::max(count, 1);
    const double w = 120 * f;
    const QZAQCharMapping &m = character->mapping();
    auto deviceX = [&m](double x) {
        double X = 0;
        m.mapToDevice(x, 0, &X, nullptr);
        return X;
    };
    const double origin = deviceX(character->originX());
    const double advance = deviceX(character->advanceX());
    const double inkLeft = deviceX(character->originX() + character->leftSideBearing());
    const double inkRight = deviceX(character->advanceX() - character->rightSideBearing());
    // Origin and advance enter both extremes, so the span stays right when the advance lies left
    // of the origin.
    const double left = std::min({origin, advance, inkLeft});
    const double right = std::max({origin, advance, inkRight});
    width = std::max(right - left + 24, w);
    double offsetX = 0;
    m.mapScaledToDevice(0, 0, &offsetX, nullptr);
    u -= offsetX - (width - w) / 2;
    // The width terms cancel: v moves by (120 - w) / 2, for two characters by (120 - 216) / 2 =
    // -48, however wide the glyph is.
    v += (width - w) / 2 + (120 - width) / 2;
}
