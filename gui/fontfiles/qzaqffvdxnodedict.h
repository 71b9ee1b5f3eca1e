#pragma once
// The node dictionary of the maker's outline font formats and of KA element
// files. Its descriptions of node paths are the translations of the context
// QZAQffVDXNodeDict, read from the catalogue that the application loads at
// start-up; it also names the hint instruction types, the roles of the words
// of an instruction block, point kinds and value types.

#include <QHash>
#include <QMap>
#include <QString>

#include "gui/nodetree/qzaqffnodedictionary.h"

class QZAQffVDXNodeDict : public QZAQffNodeDictionary {
    Q_OBJECT
public:
    explicit QZAQffVDXNodeDict(QObject *parent = nullptr);
    ~QZAQffVDXNodeDict() override;

    QString nodeLabel(QZAQffNode *node) override;
    // The description of the path with the format root of every outline
    // format read as the cubic one and item indexes dropped. A path without
    // description is warned about once and answered with itself.
    QString describePath(const QString &path) override;
    QString describeNode(QZAQffNode *node) override;
    QString nodeDetails(QZAQffNode *node) override;
    QString valueTypeName(QZAQffNode *node) override;
    bool handlesPath(const char *path) const override;
    bool handlesNode(QZAQffNode *node) const override;

    // The number of described paths (grows by one for every missing path asked).
    int descriptionCount() const { return m_descriptions.size(); }

private:
    QHash<QString, QString> m_descriptions;
    QMap<int, QString> m_instructionTypes;
    QMap<int, QString> m_parameterKinds;
};
