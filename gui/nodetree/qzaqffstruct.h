#pragma once
// A node for one record of fixed fields (a file header, a table header, a
// table's main structure). It adds nothing to the node but its class: views
// show a struct as one record.

#include "gui/nodetree/qzaqffnode.h"

class QZAQffStruct : public QZAQffNode {
    Q_OBJECT
public:
    QZAQffStruct(QZAQffNode *parent, const char *name, unsigned accessRights);
    ~QZAQffStruct() override;
};
