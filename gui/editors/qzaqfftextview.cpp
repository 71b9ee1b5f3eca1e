#include "gui/editors/qzaqfftextview.h"

#include <QPainter>
#include <QtGlobal>

#include <memory>

#include "gui/fontfiles/qzaqfffile.h"
#include "gui/fontfiles/qzaqfffont.h"
#include "gui/glyph/qzaqcharmapping.h"
#include "gui/glyph/qzaqoutline.h"
#include "gui/glyph/qzaqoutlineselection.h"
#include "gui/nodetree/qzaqffnode.h"

QZAQffTextView::QZAQffTextView(QWidget *parent) : QAbstractScrollArea(parent)
{
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
}

QZAQffTextView::~QZAQffTextView() = default;

void QZAQffTextView::resize(int row, int count)
{
    if (row < 0 || count < 0)
        return;
    if (m_rows.size() <= row)
        m_rows.resize(row + 1);
    m_rows[row].resize(count);
    if (!m_suspended)
        viewport()->update();
}

bool QZAQffTextView::beginUpdate()
{
    ++m_suspended;
    return true;
}

void QZAQffTextView::setItem(int row, int item, QZAQffNode *file, int fontIndex, int glyph,
                             double sizeX, double sizeY, double, double, double, double,
                             int showFlags, const QColor &colour, int)
{
    if (row < 0 || row >= m_rows.size() || item < 0 || item >= m_rows[row].size())
        return;
    Item &it = m_rows[row][item];
    it.file = file;
    it.fontIndex = fontIndex;
    it.glyph = glyph;
    it.sizeX = sizeX;
    it.sizeY = sizeY;
    it.showFlags = showFlags;
    it.colour = colour;
    if (!m_suspended)
        viewport()->update();
}

void QZAQffTextView::endUpdate()
{
    if (m_suspended > 0)
        --m_suspended;
    if (!m_suspended)
        viewport()->update();
}

int QZAQffTextView::itemCount(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row].size() : 0;
}

int QZAQffTextView::itemGlyph(int row, int item) const
{
    if (row < 0 || row >= m_rows.size() || item < 0 || item >= m_rows[row].size())
        return -1;
    return m_rows[row][item].file ? m_rows[row][item].glyph : -1;
}

void QZAQffTextView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    const double margin = 10.0;
    double top = margin;
    for (const QVector<Item> &row : qAsConst(m_rows)) {
        double x = margin;
        double rowHeight = 0.0;
        for (const Item &it : row)
            rowHeight = qMax(rowHeight, it.sizeY);
        // The body of the generated fonts reaches a quarter below the baseline.
        const double baseline = top + 0.75 * rowHeight;
        for (const Item &it : row) {
            QZAQffFont *font = QZAQffFont::fontOf(it.file.data());
            if (!font || it.sizeX <= 0.0 || it.sizeY <= 0.0)
                continue;
            const double body = font->unitsPerEm(it.fontIndex);
            if (body <= 0.0)
                continue;
            const double sx = it.sizeX / body, sy = it.sizeY / body;
            // The item names its glyph by character number.
            const int cid = font->glyphIndexOfNumber(it.glyph, it.fontIndex);
            double lsb = 0.0, rsb = 0.0, xMin = 0.0, xMax = 0.0;
            double advance = body / 4.0;
            if (cid >= 0 && font->glyphMetrics(it.fontIndex, cid, 0, &lsb, &rsb, nullptr, nullptr,
                                               &xMin, nullptr, &xMax, nullptr))
                advance = lsb + (xMax - xMin) + rsb;
            std::unique_ptr<QZAQOutline> outline(
                cid >= 0 ? font->glyphOutline(it.fontIndex, cid, 0, 0, 1.0, 1.0, 0) : nullptr);
            if (outline) {
                QZAQCharMapping identity;
                identity.setScale(1.0, 1.0).setResolution(1.0, 1.0);
                QZAQOutlinePath path;
                path.setFillRule(Qt::WindingFill);
                outline->toPainterPaths(path, &identity);
                QTransform t;
                t.translate(x, baseline);
                t.scale(sx, -sy);
                painter.save();
                painter.setTransform(t, true);
                const QColor colour = it.colour.isValid() ? it.colour : QColor(Qt::black);
                path.draw(&painter, Qt::NoPen, colour);
                painter.restore();
            }
            x += advance * sx;
        }
        top += rowHeight;
    }
}
