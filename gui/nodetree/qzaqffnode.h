#pragma once
// A node of the font-file tree. Only what the application shell and the
// generator window need so far: the application holds its open font files as
// nodes, asks them for their children and deletes them.

#include <QObject>

#include "gui/nodetree/qzaqff.h"

class QZAQffNode : public QObject, public QZAQff {
    Q_OBJECT
public:
    explicit QZAQffNode(QObject *parent = nullptr);
    ~QZAQffNode() override;

    // The number of child nodes; a node loads its children first when they
    // were not loaded yet (0 for an empty or unreadable file).
    virtual int childCount();
};
