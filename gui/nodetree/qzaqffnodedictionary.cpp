/*
 * Answers questions about nodes and paths with plain defaults that hold no state, so calls may
 * come in any order. A null node gets a fixed text instead of being read, and describeNode passes
 * the node's path through the virtual describePath, where an override takes effect.
 */
#include "gui/nodetree/qzaqffnodedictionary.h"

#include "gui/nodetree/qzaqffnode.h"

QZAQffNodeDictionary::QZAQffNodeDictionary(QObject *parent) : QObject(parent) {}

QZAQffNodeDictionary::~QZAQffNodeDictionary() = default;

QString QZAQffNodeDictionary::nodeLabel(QZAQffNode *node)
{
    return node ? QString::fromUtf8(node->name()) : tr("void");
}

QString QZAQffNodeDictionary::describePath(const QString &path)
{
    return path;
}

QString QZAQffNodeDictionary::describeNode(QZAQffNode *node)
{
    if (!node)
        return tr("node is empty");
    return describePath(QString::fromUtf8(node->nodePath()));
}

QString QZAQffNodeDictionary::nodeDetails(QZAQffNode *node)
{
    return node ? tr("no further information") : tr("node is empty");
}

QString QZAQffNodeDictionary::valueTypeName(QZAQffNode *node)
{
    // The meta object gives the node's run-time class, not QZAQffNode; "void" is not translated
    // here, unlike in nodeLabel.
    return node ? QString::fromLatin1(node->metaObject()->className()) : QStringLiteral("void");
}

bool QZAQffNodeDictionary::handlesPath(const char *) const
{
    return true;
}

bool QZAQffNodeDictionary::handlesNode(QZAQffNode *) const
{
    return true;
}
