#include "gui/nodetree/qzaqffstruct.h"

QZAQffStruct::QZAQffStruct(QZAQffNode *parent, const char *name, unsigned accessRights)
    : QZAQffNode(parent, name, accessRights)
{
}

QZAQffStruct::~QZAQffStruct() = default;
