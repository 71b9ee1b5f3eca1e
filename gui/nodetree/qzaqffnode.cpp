#include "gui/nodetree/qzaqffnode.h"

QZAQffNode::QZAQffNode(QObject *parent) : QObject(parent) {}

QZAQffNode::~QZAQffNode() = default;

int QZAQffNode::childCount()
{
    return 0;
}
