#pragma once
// A node of the font-file tree. Only what the application shell needs so far:
// the application holds its open font files as nodes and deletes them.

#include <QObject>

#include "gui/io/qzaqff.h"

class QZAQffNode : public QObject, public QZAQff {
    Q_OBJECT
public:
    explicit QZAQffNode(QObject *parent = nullptr);
    ~QZAQffNode() override;
};
