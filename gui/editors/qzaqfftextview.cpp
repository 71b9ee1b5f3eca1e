// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "gui/glyph/character/qzaqffcharacter.h"

#include "gui/editors/qzaqfftextview.h"

#include <QPainter>
#include <QtGlobal>

#include "gui/nodetree/qzaqffnode.h"

QZAQffTextView::QZAQffTextView(QWidget *parent) : QAbstractScrollArea(parent)
{
    viewport()->setBackgroundRole(QPalette::Base);
    QZAQffCharacter::initWidgetPalette(viewport());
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
    if (it.file != file)
        it.character.reset();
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

QZAQffCharacter *QZAQffTextView::itemCharacter(int row, int item) const
{
    if (row < 0 || row >= m_rows.size() || item < 0 || item >= m_rows[row].size())
        return nullptr;
    return m_rows[row][item].character.get();
}

void QZAQffTextView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const double margin = 10.0;
    double top = margin;
    for (QVector<Item> &row : m_rows) {
        double x = margin;
        double rowHeight = 0.0;
        for (const Item &it : qAsConst(row))
            rowHeight = qMax(rowHeight, it.sizeY);
        // The body of the generated fonts reaches a quarter below the baseline.
        const double baseline = top + 0.75 * rowHeight;
        for (Item &it : row) {
            if (!it.file || it.sizeX <= 0.0 || it.sizeY <= 0.0)
                continue;
            if (!it.character)
                it.character = std::make_shared<QZAQffCharacter>();
            QZAQffCharacter &ch = *it.character;
            if (ch.fileNode() != it.file.data() || ch.fontIndex() != unsigned(it.fontIndex))
                ch.setFontInfo(it.file.data(), unsigned(qMax(0, it.fontIndex)));
            if (ch.gidNumber() != it.glyph || ch.gidNumber() < 0)
                ch.setGid(it.glyph);
            ch.setShowFlags(unsigned(it.showFlags));
            if (it.colour.isValid())
                ch.setGlyphColor(it.colour);
            ch.setMappingAt(x, baseline, it.sizeX, it.sizeY, 1);
            ch.draw(&painter, palette(), nullptr);
            x += ch.deviceAdvanceWidth();
        }
        top += rowHeight;
    }
}
