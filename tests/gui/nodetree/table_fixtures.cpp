/*
 * Ties a list node with three value children to a vector of records and reports the complaints of
 * Qt's model tester as test failures. Loading copies one record into the children and storing
 * copies them back, each after checking the index against the vector's present size. The vector is
 * only pointed to, so it must outlive its use by the list, and the item count has to be taken
 * again when its size changes. All live checkers share one message handler through a file-wide
 * count.
 */
#include "table_fixtures.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

#include "gui/nodetree/qzaqffxnode.h"

RecordList::RecordList(std::vector<Record> *d, QZAQffNode *parent, const char *name,
                       std::vector<std::string> keyFields)
    : QZAQffList(parent, name, 0), data(d), keys(std::move(keyFields))
{
    addColumnName("Key");
    addColumnName("Name");
    addColumnName("Size");
    beginChildUpdate();
    key = new QZAQffValue(this, 13, 0, false, "Key", 0);
    // The parameter called name hides the member, hence this->.
    this->name = new QZAQffValue(this, QString(), "Name", 0);
    size = new QZAQffValue(this, 17, 0, false, "Size", 1);
    endChildUpdate();
    recount();
}

bool RecordList::loadItem(unsigned index)
{
    if (!data || index >= data->size())
        return false;
    const Record &r = (*data)[index];
    key->setInt(r.key);
    name->setText(r.name);
    size->setInt(static_cast<int>(r.size));
    return true;
}

void RecordList::storeCurrentItem()
{
    if (!data || currentItem() >= data->size())
        return;
    Record &r = (*data)[currentItem()];
    r.key = key->toInt();
    r.name = name->text();
    r.size = static_cast<unsigned>(size->toInt());
}

void RecordList::finishEdit(int level)
{
    finishLevels.push_back(level);
    QZAQffList::finishEdit(level);
}

void RecordList::recount()
{
    setItemCount(data ? static_cast<unsigned>(data->size()) : 0);
}

int NamedFile::fontIndexOf(QZAQffXNode &handle)
{
    // A handle that no longer resolves to a node answers -1.
    return handle.node() ? m_fontIndex : -1;
}

namespace {

QtMessageHandler previousHandler = nullptr;
int checkers = 0;

void failOnModelWarning(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (context.category && QByteArray(context.category) == "qt.modeltest") {
        ADD_FAILURE() << "model tester: " << text.toStdString();
        return;
    }
    if (previousHandler)
        previousHandler(type, context, text);
}

}  // namespace

ModelChecker::ModelChecker(QAbstractItemModel *model)
{
    // Only the first checker installs the handler. A second install would save this handler as its
    // own predecessor, and forwarding would then recurse without end.
    if (checkers++ == 0)
        previousHandler = qInstallMessageHandler(failOnModelWarning);
    new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::Warning,
                                 model);
}

ModelChecker::~ModelChecker()
{
    if (--checkers == 0)
        qInstallMessageHandler(previousHandler);
}
