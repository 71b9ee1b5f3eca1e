#pragma once
// The node dictionary of the maker's outline font formats. Its descriptions
// of node paths are the translations of the context QZAQffVDXNodeDict, read
// from the catalogue that the application loads at start-up.

#include <QHash>
#include <QString>

#include "gui/nodetree/qzaqffnodedictionary.h"

class QZAQffVDXNodeDict : public QZAQffNodeDictionary {
    Q_OBJECT
public:
    explicit QZAQffVDXNodeDict(QObject *parent = nullptr);
    ~QZAQffVDXNodeDict() override;

    // The description of a known node path; other paths are answered with
    // the path itself.
    QString describePath(const QString &path) override;

private:
    QHash<QString, QString> m_descriptions;
};
