#include "gui/fontfiles/qzaqffkafont.h"

#include "gui/nodetree/qzaqffnode.h"
#include "gui/nodetree/qzaqffxnode.h"

bool QZAQffKAFont::isKAFormat(const QZAQffNode *node)
{
    return node && node->fileType() == 12;
}

bool QZAQffKAFont::isKAFormat(const QZAQffXNode &handle)
{
    return isKAFormat(handle.owner());
}
