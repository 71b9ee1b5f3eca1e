#include "gui/app/qzaqffapplication.h"

#include <QCoreApplication>

#include "gui/displays/qzaqffdisplay.h"
#include "gui/nodetree/qzaqffnode.h"

QZAQffApplication::QZAQffApplication(int &argc, char **argv) : QZAQApplication(argc, argv)
{
    QZAQffDisplay::setOpenFilesHook([] { return openFiles(); });
}

QZAQffApplication::~QZAQffApplication()
{
    QZAQffDisplay::setOpenFilesHook(nullptr);
}

QList<QZAQffNode *> QZAQffApplication::fileNodes() const
{
    return QList<QZAQffNode *>();
}

QList<QZAQffNode *> QZAQffApplication::openFiles()
{
    QList<QZAQffNode *> files;
    QZAQffApplication *app = qobject_cast<QZAQffApplication *>(QCoreApplication::instance());
    if (!app)
        return files;
    // Font-file nodes are the roots of their trees; until the font-file
    // classes exist every node the application holds is such a root.
    for (QZAQffNode *node : app->fileNodes())
        if (node)
            files.append(node);
    return files;
}

QZAQffNode *QZAQffApplication::firstOpenFile()
{
    const QList<QZAQffNode *> files = openFiles();
    return files.isEmpty() ? nullptr : files.first();
}

void QZAQffApplication::doAttachmentDialog() {}
