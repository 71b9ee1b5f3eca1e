#include "gui/nodetree/qzaqff.h"

#include "gui/nodetree/qzaqffnodedictionary.h"

QZAQffNodeDictionary *QZAQff::nodeDictionary = nullptr;

QString QZAQff::pathDescription(const QString &path)
{
    if (!nodeDictionary)
        return QStringLiteral("node dictionary is empty");
    return nodeDictionary->describePath(path);
}
