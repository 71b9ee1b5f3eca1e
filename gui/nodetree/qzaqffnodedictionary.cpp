#include "gui/nodetree/qzaqffnodedictionary.h"

QZAQffNodeDictionary::QZAQffNodeDictionary(QObject *parent) : QObject(parent) {}

QZAQffNodeDictionary::~QZAQffNodeDictionary() = default;

QString QZAQffNodeDictionary::describePath(const QString &path)
{
    return path;
}

bool QZAQffNodeDictionary::handlesPath(const char *) const
{
    return true;
}
