#pragma once
// Base of the node dictionaries: turns node paths into texts for people.
// This base answers with plain defaults; a derived dictionary knows the
// paths of its file formats.

#include <QObject>
#include <QString>

#include "gui/nodetree/qzaqff.h"

class QZAQffNodeDictionary : public QObject, public QZAQff {
    Q_OBJECT
public:
    explicit QZAQffNodeDictionary(QObject *parent = nullptr);
    ~QZAQffNodeDictionary() override;

    // The description of a node path; the base gives the path itself.
    virtual QString describePath(const QString &path);
    // Whether the dictionary knows the path; the base knows every path.
    virtual bool handlesPath(const char *path) const;
};
