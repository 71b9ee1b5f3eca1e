#include "gui/glyph/qzaqpointmarks.h"

#include "gui/glyph/qzaqoutline.h"

QZAQPointMarks::QZAQPointMarks()
{
    m_header.x = m_x;
    m_header.y = m_y;
    m_header.value = m_value;
    m_header.capacity = capacity;
    m_header.count = 0;
}

void QZAQPointMarks::draw(QPainter *painter, const QZAQCharMapping *mapping) const
{
    if (!painter || !mapping)
        return;
    // A writer may have reported more than fit: only the arrays count.
    int n = m_header.count < capacity ? m_header.count : capacity;
    for (int i = 0; i < n; ++i)
        QZAQOutline::drawPointMark(painter, mapping, m_x[i], m_y[i], 101);
}
