#include "gui/fontfiles/qzaqfffont.h"

#include "gui/nodetree/qzaqffnode.h"

QZAQffFont::~QZAQffFont() = default;

QZAQffFont *QZAQffFont::fontOf(QZAQffNode *node)
{
    return dynamic_cast<QZAQffFont *>(node);
}

const char *QZAQffFont::codeTableName() const
{
    return nullptr;
}

int QZAQffFont::fontCount() const
{
    return -1;
}

void QZAQffFont::parseGlyphNodePath(const char *, int *, int *) {}

int QZAQffFont::glyphNumber(int, int)
{
    return -1;
}

QPainterPath QZAQffFont::glyphPainterPath(int, int, double *advance, double *body)
{
    if (advance)
        *advance = 0.0;
    if (body)
        *body = 0.0;
    return QPainterPath();
}
