/*
 * Sets up the program's names, output, translation and node dictionary, opens the main window, and
 * then holds at most one font file. openFontFile() closes the old file before it loads another,
 * and both steps announce a changed list through fileNodesChanged().
 */
#include "gui/app/tovapplication.h"

#include <cstdio>

#include "gui/app/tovwidget.h"
#include "gui/app/zaqfontopen.h"
#include "gui/dialogs/vdxedpreferencesdialog.h"
#include "gui/fontfiles/qzaqffvdxnodedict.h"
#include "gui/nodetree/qzaqffnode.h"

TovApplication::TovApplication(int &argc, char **argv) : QZAQffApplication(argc, argv)
{
    // Comes before loadInternalTranslation(), whose catalogue name is built from it.
    setShortName(QStringLiteral("tov"));
    // These two names choose where the settings store keeps its values.
    setApplicationName(QStringLiteral("Orvandel"));
    setOrganizationName(QStringLiteral("BVR"));
    setVersion(versionText());
    setVersionSuffix(QString());
    setVersionNote(QString());
    setLogStream(stdout);
    loadInternalTranslation();
    QZAQff::nodeDictionary = new QZAQffVDXNodeDict(this);

    TovWidget *window = new TovWidget(nullptr);
    window->FillPresets();
    window->show();
}

TovApplication::~TovApplication()
{
    closeFontFile();
    QZAQff::nodeDictionary = nullptr;
}

QString TovApplication::versionText()
{
    QString date = QStringLiteral(__DATE__);
    // __DATE__ pads a one-digit day with a second space, which gives two underscores.
    date.replace(QLatin1Char(' '), QLatin1Char('_'));
    return QStringLiteral("10.4Qt%1").arg(QStringLiteral("5.13.1")) + QStringLiteral("_64") +
           QStringLiteral(" built_") + date;
}

bool TovApplication::openFontFile(const QString &path)
{
    // As nothing is held from here on, the result tells whether this open succeeded.
    closeFontFile();
    QZAQffNode *node = openZaqFontWithAutosave(path);
    if (node) {
        m_fileNodes.append(node);
        emit fileNodesChanged();
    }
    return !m_fileNodes.isEmpty();
}

void TovApplication::closeFontFile()
{
    if (m_fileNodes.isEmpty())
        return;
    // The signal waits until the list is empty, so that receivers asking fileNodes() do not get
    // the deleted node.
    delete m_fileNodes.first();
    m_fileNodes.clear();
    emit fileNodesChanged();
}

QList<QZAQffNode *> TovApplication::fileNodes() const
{
    return m_fileNodes;
}

void TovApplication::doPreferencesDialog()
{
    VdxedPreferencesDialog dialog(nullptr);
    dialog.exec();
}
