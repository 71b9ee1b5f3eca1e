// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "gui/glyph/character/qzaqfftext.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <climits>
#include <cmath>

#include "gui/nodetree/qzaqffnode.h"

namespace {

// Rounds to the nearest integer, halves away from zero.
double roundHalfAway(double v)
{
    return std::round(v);
}

// Truncates towards zero into the int range; NaN gives 0.
int truncToInt(double v)
{
    if (!(v == v))
        return 0;
    // The limits are tested before the cast, because converting a double outside the int range is
    // undefined in C++.
    if (v >= double(INT_MAX))
        return INT_MAX;
    if (v <= double(INT_MIN))
        return INT_MIN;
    return int(v);
}

} // namespace

QZAQffText::QZAQffText()
{
    // A derived override cannot be reached from a constructor; the qualified name makes that
    // plain. The call also gives bounds and display rectangle their first values.
    QZAQffText::setFontInfo(nullptr, 0);
}

QZAQffText::~QZAQffText() = default;

// ---------------------------------------------------------------- hooks

void QZAQffText::setFontInfo(QZAQffNode *file, unsigned fontIndex)
{
    m_fontHandle.setNodeFrom(file);
    m_fontIndex = fontIndex;
    // The cached characters were set up with the previous font, so they must go before the layout
    // asks for them again.
    dropCharacters();
    updateLayout();
}

void QZAQffText::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
}

bool QZAQffText::saveGlyphOutline(int index)
{
    if (index < 0 || index >= m_glyphs.size())
        return false;
    // Records with the same gid share one character, so the outline saved is the one they all
    // show.
    QZAQffCharacter *ch = character(m_glyphs[index].gid, true);
    return ch && ch->saveOutline();
}

void QZAQffText::updateGeometry()
{
    // Starts again from m_bounds on each call, so margins and centring do not add up over repeated
    // calls.
    if (m_bounds.width() > 0 && m_bounds.height() > 0)
        m_displayRect = m_bounds.adjusted(-3, -3, 3, 3);
    else
        m_displayRect = QRectF(0, 0, 6, 6);
    // A negative viewport size means there is nothing to centre in.
    if (m_viewportSize.width() < 0 || m_viewportSize.height() < 0)
        return;
    if (m_alignment & 1) {
        // Widens the rectangle equally on both sides, and only if the viewport is larger. Bounds
        // 94 wide give 100 with the margin; in a viewport of 300, d is 100 and the width becomes
        // 300.
        const double d = (m_viewportSize.width() - m_displayRect.width()) / 2;
        if (d > 0)
            m_displayRect.adjust(-d, 0, d, 0);
    }
    if (m_alignment & 2) {
        const double d = (m_viewportSize.height() - m_displayRect.height()) / 2;
        if (d > 0)
            m_displayRect.adjust(0, -d, 0, d);
    }
}

// Called at the end of each layout pass, when bounds and display rectangle are already up to date.
void QZAQffText::layoutChanged() {}

// ---------------------------------------------------------------- records

void QZAQffText::addGlyph(unsigned gid, double x, double y, int extraLeft, int extraTop,
                          int extraRight, int extraBottom)
{
    QZAQffTextGlyph g;
    g.gid = gid;
    g.sizeX = g.sizeY = m_pixelSize;
    // The position comes in ems and is stored in whole pixels: 1.26 at pixel size 50 becomes 63.
    g.x = roundHalfAway(x * m_pixelSize);
    g.y = roundHalfAway(y * m_pixelSize);
    g.extraLeft = extraLeft;
    g.extraTop = extraTop;
    g.extraRight = extraRight;
    g.extraBottom = extraBottom;
    // The current defaults are copied into the record, so changing them later affects only glyphs
    // added afterwards.
    g.opacity = int(m_defaultOpacity);
    g.showFlags = int(m_showFlags);
    g.code = m_code;
    g.varsel = m_varsel;
    g.cwid = m_cwid;
    g.vswid = m_vswid;
    g.bhex = m_bhex;
    g.glyphName = m_glyphName;
    g.glyphColor = m_glyphColor;
    appendGlyph(g);
}

void QZAQffText::appendGlyphFields(unsigned gid, int sizeX, int sizeY, int x, int y,
                                   int extraLeft, int extraTop, int extraRight, int extraBottom,
                                   int opacity, int showFlags, int code, int varsel, int cwid,
                                   int vswid, unsigned char bhex, const QString &glyphName,
                                   const QColor &glyphColor)
{
    QZAQffTextGlyph g;
    g.gid = gid;
    g.sizeX = sizeX;
    g.sizeY = sizeY;
    g.x = x;
    g.y = y;
    g.extraLeft = extraLeft;
    g.extraTop = extraTop;
    g.extraRight = extraRight;
    g.extraBottom = extraBottom;
    g.opacity = opacity;
    g.showFlags = showFlags;
    g.code = code;
    g.varsel = varsel;
    g.cwid = cwid;
    g.vswid = vswid;
    g.bhex = bhex;
    g.glyphName = glyphName;
    g.glyphColor = glyphColor;
    appendGlyph(g);
}

void QZAQffText::appendGlyph(const QZAQffTextGlyph &glyph)
{
    m_glyphs.append(glyph);
    // A separate copy for advancePen; replaceGlyph and clear do not change it.
    m_lastGlyph = glyph;
    m_hasLastGlyph = true;
    updateLayout();
}

void QZAQffText::addGlyphAtPen(unsigned gid, int extraLeft, int extraTop, int extraRight,
                               int extraBottom)
{
    // The glyph is added at the old pen position first, since advancePen measures the record that
    // was added last.
    addGlyph(gid, m_penX, m_penY, extraLeft, extraTop, extraRight, extraBottom);
    advancePen();
}

void QZAQffText::advancePen()
{
    if (!m_hasLastGlyph)
        return;
    const QZAQffTextGlyph &g = m_lastGlyph;
    QZAQffCharacter *ch = character(g.gid, true);
    if (!ch)
        return;
    ch->setExtraSpacing(g.extraLeft, g.extraTop, g.extraRight, g.extraBottom);
    // The added 0x40 makes deviceCharBox return the vertical advance cell, whose width and height
    // both feed the pen. The flags stay on the shared character until prepareCharacter sets
    // others.
    ch->setShowFlags(unsigned(g.showFlags) | 0x40u);
    ch->setMappingAt(g.x, g.y, g.sizeX, g.sizeY, (g.showFlags & 0x40) ? 3 : 1);
    const QRectF box = ch->deviceCharBox();
    // A record of em size 0 has no advance in ems.
    if (g.sizeX != 0)
        m_penX += box.width() / g.sizeX;
    if (g.sizeY != 0)
        m_penY += box.height() / g.sizeY;
}

void QZAQffText::replaceGlyph(int index, const QZAQffTextGlyph &glyph)
{
    if (index < 0 || index >= m_glyphs.size())
        return;
    m_glyphs[index] = glyph;
    updateLayout();
}

void QZAQffText::clear()
{
    m_glyphs.clear();
    m_textBoxes.clear();
    // This also discards the marks made by addGlyphMark, as they live in the cached characters.
    dropCharacters();
    updateLayout();
}

// ---------------------------------------------------------------- text boxes

void QZAQffText::addTextBox(const QString &text, double x, double y, double width,
                            double height)
{
    double lift = 0;
    // A width or height of 0 asks for measuring the text in the default font, with 4 pixels to
    // spare.
    if (width == 0 || height == 0) {
        const QFontMetrics metrics{QFont()};
        // At pixel size 0 nothing can be measured in ems.
        const double px = m_pixelSize;
        if (width == 0 && px != 0)
            width = (metrics.horizontalAdvance(text) + 4) / px;
        if (height == 0 && px != 0) {
            height = (metrics.height() + 4) / px;
            // A measured box stands on y, while one of given height hangs from y. At pixel size 20
            // a text height of 16 gives 1 em, so y = 3 puts the top at 2 em, or 40 pixels.
            lift = height;
        }
    }
    const double px = m_pixelSize;
    const QRectF rect(roundHalfAway(px * x), roundHalfAway(px * (y - lift)),
                      roundHalfAway(px * width), roundHalfAway(px * height));
    addTextBoxRect(text, rect);
    // The pen ends right of and below the given position, by the measured size if there was one.
    // It does not take the lift into account.
    m_penX = x + width;
    m_penY = y + height;
}

void QZAQffText::addTextBoxRect(const QString &text, const QRectF &rect)
{
    QZAQffTextBox box;
    box.text = text;
    box.rect = rect;
    appendTextBox(box);
}

void QZAQffText::appendTextBox(const QZAQffTextBox &box)
{
    m_textBoxes.append(box);
    updateLayout();
}

QZAQffTextBox QZAQffText::zoomedTextBox(const QZAQffTextBox &box) const
{
    QZAQffTextBox z = box;
    // Position and size are rounded one by one, so a zoomed right edge can differ by a pixel from
    // the rounded product of the edge itself.
    z.rect = QRectF(zoomed(box.rect.x()), zoomed(box.rect.y()), zoomed(box.rect.width()),
                    zoomed(box.rect.height()));
    return z;
}

// ---------------------------------------------------------------- marks

void QZAQffText::addGlyphMark(unsigned gid, int a, int b, int c, int d)
{
    // Marks may be added before a record uses the glyph, as the character is made on demand. No
    // layout runs here, so the bounds take in the mark only at the next one.
    if (QZAQffCharacter *ch = character(gid, true))
        ch->addAnchor(a, b, c, d);
}

void QZAQffText::clearGlyphMarks(unsigned gid)
{
    // Looks only in the cache, since a character not yet made has no marks to clear.
    if (QZAQffCharacter *ch = cachedCharacter(gid))
        ch->clearAnchors();
}

QZAQffCharacter *QZAQffText::cachedCharacter(unsigned gid) const
{
    const auto it = m_characters.find(gid);
    return it != m_characters.end() ? it->second.character.get() : nullptr;
}

QZAQffCharacter *QZAQffText::character(unsigned gid, bool make)
{
    CachedCharacter *entry = cacheEntry(gid, make);
    return entry ? entry->character.get() : nullptr;
}

QZAQffText::CachedCharacter *QZAQffText::cacheEntry(unsigned gid, bool make)
{
    // One character serves all records with the same gid. With make set the result is not null,
    // which recomputeBounds and paint rely on; it must not be used after dropCharacters.
    auto it = m_characters.find(gid);
    if (it != m_characters.end())
        return &it->second;
    if (!make)
        return nullptr;
    CachedCharacter &entry = m_characters[gid];
    entry.character.reset(new QZAQffCharacter);
    entry.character->setFontInfo(m_fontHandle.node(), m_fontIndex);
    // Glyph numbers beyond the int range name no glyph.
    entry.character->setGid(gid <= unsigned(INT_MAX) ? int(gid) : -1);
    return &entry;
}

void QZAQffText::dropCharacters()
{
    m_characters.clear();
}

// ---------------------------------------------------------------- layout

void QZAQffText::prepareCharacter(CachedCharacter &entry, const QZAQffTextGlyph &glyph,
                                  const QZAQffTextGlyph &zoomed, double x, double y)
{
    QZAQffCharacter *ch = entry.character.get();
    // The character may still carry the state of another record with the same gid, so everything
    // is set again before it is measured or drawn. The spacing comes before the mapping, which
    // reads it.
    ch->setExtraSpacing(zoomed.extraLeft, zoomed.extraTop, zoomed.extraRight,
                        zoomed.extraBottom);
    ch->setShowFlags(unsigned(zoomed.showFlags));
    // x and y are separate parameters because paint shifts them by the exposed area, while
    // recomputeBounds passes the zoomed position itself.
    ch->setMappingAt(x, y, zoomed.sizeX, zoomed.sizeY, (zoomed.showFlags & 0x40) ? 3 : 1);
    // The hinting pixel size ignores the zoom. Setting it makes the
    // character drop its paths (and a hinted outline): only a new size is set.
    const int w = truncToInt(glyph.sizeX), h = truncToInt(glyph.sizeY);
    if (entry.pixelWidth != w || entry.pixelHeight != h) {
        ch->setPixelSize(w, h);
        entry.pixelWidth = w;
        entry.pixelHeight = h;
    }
}

void QZAQffText::recomputeBounds()
{
    // Starting from a unit square keeps the origin inside the bounds and the bounds from being
    // empty when there is no text.
    QRectF bounds(0, 0, 1, 1);
    for (const QZAQffTextGlyph &g : qAsConst(m_glyphs)) {
        CachedCharacter *entry = cacheEntry(g.gid, true);
        QZAQffCharacter *ch = entry->character.get();
        const QZAQffTextGlyph z = zoomedGlyph(g);
        prepareCharacter(*entry, g, z, z.x, z.y);
        // The box depends on the mapping and flags that prepareCharacter has just set.
        bounds = bounds.united(ch->deviceBox());
    }
    for (const QZAQffTextBox &b : qAsConst(m_textBoxes))
        bounds = bounds.united(zoomedTextBox(b).rect);
    m_bounds = bounds;
}

void QZAQffText::updateLayout()
{
    if (m_updatesSuspended)
        return;
    // The order matters: the display rectangle is derived from the bounds, and the hook should see
    // both finished.
    recomputeBounds();
    updateGeometry();
    layoutChanged();
}

void QZAQffText::resumeUpdates()
{
    // The flag has to be cleared first, or updateLayout would return at once. This one pass covers
    // all changes made during the suspension.
    m_updatesSuspended = false;
    updateLayout();
}

// ---------------------------------------------------------------- demonstration

void QZAQffText::addDemoGlyphs()
{
    setBackgroundColor(QColor(QStringLiteral("#ccaa00")));
    const unsigned firstGid = 101;
    const int opacity = 128, flags = 0x4200027;
    int red = 255, green = 0, blue = 0;
    const auto turn = [&]() {
        // The remainder keeps each part from 0 to 254: red goes from 255 to 75, as 330 % 255 is
        // 75.
        red = (red + 75) % 255;
        green = (green + 99) % 255;
        blue = (blue + 53) % 255;
    };
    for (int i = 0; i < 26; ++i) {
        const unsigned gid = firstGid + unsigned(i);
        const int sx = 50 + 15 * i, sy = 100 + 10 * i;
        // Three corners for each glyph: for i = 0 they are (0, 200), (80, 200) and (0, 280).
        const QPoint at[3] = {{80 * i, 200 + 80 * i}, {80 * (i + 1), 200}, {0, 200 + 80 * (i + 1)}};
        for (int k = 0; k < 3; ++k) {
            // With the turn after the inner loop this makes three turns a glyph, so each record
            // gets the next colour. The first is (255, 0, 0), the second (75, 99, 53).
            if (k > 0)
                turn();
            appendGlyphFields(gid, sx, sy, at[k].x(), at[k].y(), 0, 0, 0, 0, opacity, flags, 0, 0,
                              0, 0, 1, QString(), QColor(red, green, blue, 255));
        }
        turn();
    }
}

void QZAQffText::showDemo()
{
    addDemoGlyphs();
    // Replaces the colour that addDemoGlyphs has just set.
    setBackgroundColor(Qt::white);
    // Scales every record in the list, including those added before the demonstration. The records
    // are changed in place, so the layout has to be run by hand afterwards.
    for (QZAQffTextGlyph &g : m_glyphs) {
        g.sizeX *= 4;
        g.sizeY *= 4;
        g.x *= 4;
        g.y *= 4;
        g.extraLeft *= 4;
        g.extraTop *= 4;
        g.extraRight *= 4;
        g.extraBottom *= 4;
    }
    updateLayout();
}

// ---------------------------------------------------------------- zoom and view

double QZAQffText::zoomed(double v) const
{
    // At 150 percent 33 gives 49.5, which is rounded to 50.
    return roundHalfAway(double(m_zoomFactor) * v / 100);
}

QZAQffTextGlyph QZAQffText::zoomedGlyph(const QZAQffTextGlyph &glyph) const
{
    // The stored record keeps its size at 100 percent and only the copy is scaled, so rounding
    // errors do not build up from one zoom to the next.
    QZAQffTextGlyph z = glyph;
    z.sizeX = zoomed(glyph.sizeX);
    z.sizeY = zoomed(glyph.sizeY);
    z.x = zoomed(glyph.x);
    z.y = zoomed(glyph.y);
    z.extraLeft = zoomed(glyph.extraLeft);
    z.extraTop = zoomed(glyph.extraTop);
    z.extraRight = zoomed(glyph.extraRight);
    z.extraBottom = zoomed(glyph.extraBottom);
    return z;
}

void QZAQffText::setZoomFactor(int percent)
{
    if (unsigned(percent) == m_zoomFactor)
        return;
    m_zoomFactor = unsigned(percent);
    // The zoom takes effect even while the updates are suspended.
    recomputeBounds();
    updateGeometry();
    layoutChanged();
}

int QZAQffText::setShowFlag(bool on, int bits)
{
    // Changes only the flags that addGlyph copies into new records; existing records keep theirs
    // and no layout runs.
    if (on)
        m_showFlags |= unsigned(bits);
    else
        m_showFlags &= ~unsigned(bits);
    return int(m_showFlags);
}

void QZAQffText::setViewportSize(const QSizeF &size)
{
    m_viewportSize = size;
    // The bounds do not depend on the viewport, so only the display rectangle is worked out again.
    updateGeometry();
}

void QZAQffText::setViewCentre(int x, int y)
{
    if (m_zoomFactor == 0) {
        m_viewCentre = QPointF(0, 0);
        return;
    }
    // The centre is kept as at 100 percent, so it survives a change of zoom: (300, 100) at 200
    // percent is stored as (150, 50), and viewCentre turns it back.
    m_viewCentre = QPointF(100.0 * x / m_zoomFactor, 100.0 * y / m_zoomFactor);
}

QPoint QZAQffText::viewCentre() const
{
    return QPoint(truncToInt(zoomed(m_viewCentre.x())), truncToInt(zoomed(m_viewCentre.y())));
}

void QZAQffText::rescaleViewCentre(int newPixelSize)
{
    // Nothing to scale from at pixel size 0.
    if (m_pixelSize == 0)
        return;
    // Has to run while m_pixelSize still holds the old size. Going from 40 to 60 multiplies the
    // centre by 1.5.
    const double f = double(newPixelSize) / m_pixelSize;
    m_viewCentre = QPointF(m_viewCentre.x() * f, m_viewCentre.y() * f);
}

// ---------------------------------------------------------------- painting

void QZAQffText::paint(QPainter *painter, const QPalette &palette, const QRectF &exposed)
{
    if (!painter)
        return;
    const int w = truncToInt(exposed.width()), h = truncToInt(exposed.height());
    if (w <= 0 || h <= 0)
        return;
    QPixmap pixmap(w, h);
    // A pixmap too large to allocate paints nothing.
    if (pixmap.isNull())
        return;
    pixmap.fill(m_backgroundColor);
    const QRectF area(0, 0, w, h);
    // Moves layout coordinates into the pixmap, whose corner is the exposed corner. With the
    // display rectangle at -3 and the exposed area at 10, x = 50 lands at 43, and at 53 once the
    // pixmap is drawn.
    const double dx = -m_displayRect.x() - exposed.x(), dy = -m_displayRect.y() - exposed.y();
    {
        // The inner scope ends this painter before the pixmap is drawn with the other one.
        QPainter pp(&pixmap);
        for (const QZAQffTextGlyph &g : qAsConst(m_glyphs)) {
            CachedCharacter *entry = cacheEntry(g.gid, true);
            QZAQffCharacter *ch = entry->character.get();
            const QZAQffTextGlyph z = zoomedGlyph(g);
            // Shared characters are set up anew for each record, because the layout left them with
            // the state and the unshifted position of their last one.
            prepareCharacter(*entry, g, z, z.x + dx, z.y + dy);
            // A record without a positive cwid is labelled by its glyph name, others by their code
            // values.
            if (g.cwid <= 0)
                ch->setGlyphName(g.glyphName);
            else
                ch->setGlyphCode(unsigned(g.code), unsigned(g.varsel), g.cwid, g.vswid,
                                 g.bhex != 0);
            // Glyphs wholly outside the exposed area are skipped. The test works only after
            // prepareCharacter has moved the box into pixmap coordinates.
            if (ch->deviceBox().intersects(area)) {
                ch->setGlyphColor(g.glyphColor);
                ch->setGlyphOpacity(g.opacity);
                ch->draw(&pp, palette, nullptr);
            }
        }
        // Drawn after the glyphs, so the filled boxes cover any glyph beneath them.
        for (const QZAQffTextBox &b : qAsConst(m_textBoxes)) {
            const QRectF r = zoomedTextBox(b).rect.translated(dx, dy);
            pp.fillRect(r, QBrush(Qt::lightGray, Qt::SolidPattern));
            pp.drawText(r, Qt::AlignCenter, b.text);
        }
    }
    painter->drawPixmap(QPoint(truncToInt(exposed.x()), truncToInt(exposed.y())), pixmap);
}
