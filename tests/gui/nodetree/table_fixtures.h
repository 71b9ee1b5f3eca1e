#pragma once
// Fixtures of the table-model tests: a list of records (a number key, a text
// and a read-only size) over a vector, a file with a name of its own, and a
// checker that runs Qt's model tester on a model and fails the test on each
// of its complaints.

#include <QAbstractItemModel>
#include <QString>
#include <string>
#include <vector>

#include "nodetree_test_util.h"

struct Record {
    int key;
    QString name;
    unsigned size;
};

// Fields "Key" (type 13), "Name" (type 1) and "Size" (type 17, read-only).
class RecordList : public QZAQffList {
    Q_OBJECT
public:
    RecordList(std::vector<Record> *data, QZAQffNode *parent, const char *name,
               std::vector<std::string> keys = {"Key"});
    std::vector<std::string> keyNames() const override { return keys; }
    bool loadItem(unsigned index) override;
    void storeCurrentItem() override;
    void finishEdit(int level) override;
    // Takes the number of records again (drops the current item).
    void recount();

    std::vector<Record> *data;
    std::vector<std::string> keys;
    QZAQffValue *key;
    QZAQffValue *name;
    QZAQffValue *size;
    std::vector<int> finishLevels;
};

// A test file with its own name; fontIndex is what it answers for the font
// of a handle that resolves.
class NamedFile : public TestFile {
    Q_OBJECT
public:
    explicit NamedFile(const QString &name, int fontIndex = -1)
        : TestFile(QStringLiteral("/tmp/") + name), m_name(name), m_fontIndex(fontIndex)
    {
    }
    QString fileName() const override { return m_name; }
    int fontIndexOf(QZAQffXNode &handle) override;

private:
    QString m_name;
    int m_fontIndex;
};

// Attaches Qt's model tester (warning mode) to the model for the model's
// lifetime and fails the running test on every warning it gives while the
// checker lives.
class ModelChecker {
public:
    explicit ModelChecker(QAbstractItemModel *model);
    ~ModelChecker();
    ModelChecker(const ModelChecker &) = delete;
    ModelChecker &operator=(const ModelChecker &) = delete;
};
