#pragma once
// Base of the node dictionaries: turns nodes and node paths into texts for
// people (a short label, a description of the path, further details and the
// name of the value type). This base answers with plain defaults; a derived
// dictionary knows the paths of its file formats. describeNode always goes
// through describePath, so a dictionary that answers paths answers nodes too.

#include <QObject>
#include <QString>

#include "gui/nodetree/qzaqff.h"

class QZAQffNode;

class QZAQffNodeDictionary : public QObject, public QZAQff {
    Q_OBJECT
public:
    explicit QZAQffNodeDictionary(QObject *parent = nullptr);
    ~QZAQffNodeDictionary() override;

    // The node's name; "void" for no node.
    virtual QString nodeLabel(QZAQffNode *node);
    // The path itself.
    virtual QString describePath(const QString &path);
    // describePath of the node's path; "node is empty" for no node.
    virtual QString describeNode(QZAQffNode *node);
    // "no further information"; "node is empty" for no node.
    virtual QString nodeDetails(QZAQffNode *node);
    // The node's class name; "void" for no node.
    virtual QString valueTypeName(QZAQffNode *node);
    // Whether the dictionary knows the path or node; the base knows all.
    virtual bool handlesPath(const char *path) const;
    virtual bool handlesNode(QZAQffNode *node) const;
};
