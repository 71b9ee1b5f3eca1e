/*
 * Finds open font files through one hook shared by all displays; until it is set, or after it is
 * set to null, each look-up gives null.
 */
#include "gui/displays/qzaqffdisplay.h"

#include "gui/nodetree/qzaqffnode.h"
#include "gui/nodetree/qzaqffxnode.h"

namespace {

std::function<QList<QZAQffNode *>()> &openFilesHook()
{
    static std::function<QList<QZAQffNode *>()> hook;
    return hook;
}

} // namespace

QZAQffDisplay::~QZAQffDisplay() = default;

QZAQffNode *QZAQffDisplay::findFileNode(const QString &path)
{
    if (!openFilesHook())
        return nullptr;
    // Null nodes are skipped, and paths must match exactly, including case.
    for (QZAQffNode *node : openFilesHook()())
        if (node && QZAQffXNode(node).filePath() == path)
            return node;
    return nullptr;
}

void QZAQffDisplay::setOpenFilesHook(std::function<QList<QZAQffNode *>()> openFiles)
{
    openFilesHook() = std::move(openFiles);
}
