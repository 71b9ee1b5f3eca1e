#include "gui/fontfiles/qzaqffvdxnodedict.h"

#include <QtGlobal>

namespace {
const char *const kNodePaths[] = {
#include "gui/fontfiles/vdx_node_paths.inc"
};
}

QZAQffVDXNodeDict::QZAQffVDXNodeDict(QObject *parent) : QZAQffNodeDictionary(parent)
{
    // The catalogue decides the texts: each path goes through the translation
    // once, when the table is built.
    for (const char *path : kNodePaths)
        m_descriptions.insert(QString::fromLatin1(path), tr(path));
}

QZAQffVDXNodeDict::~QZAQffVDXNodeDict() = default;

QString QZAQffVDXNodeDict::describePath(const QString &path)
{
    return m_descriptions.value(path, path);
}
