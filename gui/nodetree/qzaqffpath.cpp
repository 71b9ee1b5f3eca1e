#include "gui/nodetree/qzaqffpath.h"

#include "gui/nodetree/qzaqff.h"

QZAQffPath QZAQffPath::operator+(const char *name) const
{
    QZAQffPath result(*this);
    QZAQff::appendPathName(result.m_text, name);
    return result;
}

QZAQffPath QZAQffPath::operator+(int index) const
{
    QZAQffPath result(*this);
    QZAQff::setPathIndex(result.m_text, static_cast<unsigned>(index));
    return result;
}
