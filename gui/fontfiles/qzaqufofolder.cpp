#include "gui/fontfiles/qzaqufofolder.h"

#include "gui/nodetree/qzaqffnode.h"
#include "gui/nodetree/qzaqffxnode.h"
#include "gui/nodetree/qzaqmessagesink.h"

bool QZAQUfoFolder::importEncodingFile(const QString &file, QZAQffNode *node)
{
    QZAQffXNode handle(node);
    // The node is named by its file's name followed by its path in the file.
    const QString where = handle.fileName() + QString::fromUtf8(handle.pathCStr());
    QZAQMessageSink::message(tr("[NOTE] Import encoding file \"%1\" at node \"%2\".").arg(file, where),
                             true);
    bool ok = false;
    if (QZAQffNode *target = handle.node())
        ok = target->importFile(file, "cha");
    if (!ok)
        QZAQMessageSink::message(
            tr("[ERROR] Failed to import encoding file \"%1\" at node \"%2\".").arg(file, where), true);
    return ok;
}
