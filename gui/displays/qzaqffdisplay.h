#pragma once
// Base of the displays that show a font file. Only the look-up of an open
// font file by its path is here so far.

#include <QList>
#include <QString>
#include <functional>

#include "gui/displays/qzaqdisplay.h"

class QZAQffNode;

class QZAQffDisplay : public QZAQDisplay {
    Q_OBJECT
public:
    using QZAQDisplay::QZAQDisplay;
    ~QZAQffDisplay() override;

    // The open font-file node of the application whose path equals path;
    // null when there is none.
    static QZAQffNode *findFileNode(const QString &path);

    // The application tells the displays which font files it holds open
    // (null: none).
    static void setOpenFilesHook(std::function<QList<QZAQffNode *>()> openFiles);
};
