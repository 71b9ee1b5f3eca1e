#pragma once
// The application class of the font-file framework: it knows the font-file
// nodes that the application holds open and announces changes of that list.

#include <QList>

#include "gui/app/qzaqapplication.h"
#include "gui/nodetree/qzaqff.h"

class QZAQffNode;

class QZAQffApplication : public QZAQApplication, public QZAQff {
    Q_OBJECT
public:
    QZAQffApplication(int &argc, char **argv);
    ~QZAQffApplication() override;

    // The font-file nodes the application holds open; none in this class.
    virtual QList<QZAQffNode *> fileNodes() const;

    // The open nodes of the running application that are font files, and
    // the first of them (null when there is none).
    static QList<QZAQffNode *> openFiles();
    static QZAQffNode *firstOpenFile();

signals:
    void fileNodesChanged();

public slots:
    virtual void doAttachmentDialog();
};
