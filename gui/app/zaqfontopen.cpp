#include "gui/app/zaqfontopen.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <cstdio>

#include "gui/app/qzaqapplication.h"
#include "gui/fontfiles/qzaqffzaqfont.h"

namespace {

const char kAutosaveSuffix[] = "_AUTOSAVE";

int askAboutAutosave(const QString &path)
{
    return QMessageBox::warning(
        QApplication::activeWindow(), QCoreApplication::translate("QZAQApplication", "File Open"),
        QCoreApplication::translate("QZAQApplication",
                                    "File \"%1\" has auto-saved data. Do you wish to restore it?")
            .arg(path),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
}

} // namespace

AutosaveQuestion autosaveQuestion = askAboutAutosave;

QZAQffNode *createZaqFont(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The generator exports both forms of the maker's format, so both open.
    if (suffix == QLatin1String("be") || suffix == QLatin1String("vdx"))
        return new QZAQffZAQFont(path, 0);
    QZAQApplication::message(
        QCoreApplication::translate("QZAQApplication",
                                    "[ERROR] File \"%1\" is no outline font of the maker's format.")
            .arg(path),
        true);
    return nullptr;
}

bool hasAutosaveData(QZAQffNode *node)
{
    auto *file = qobject_cast<QZAQffFile *>(node);
    if (!file)
        return false;
    return QFile::exists(file->filePath() + QLatin1String(kAutosaveSuffix));
}

QZAQffFile *restoreAutosaveData(QZAQffFile *file)
{
    if (!hasAutosaveData(file))
        return file;
    const QString path = file->filePath();
    file->revertFile();
    delete file;
    // rename() puts the copy in place of the font file in one step: when it
    // fails, both files stay as they were.
    const QByteArray from = QFile::encodeName(path + QLatin1String(kAutosaveSuffix));
    const QByteArray to = QFile::encodeName(path);
    if (std::rename(from.constData(), to.constData()) != 0)
        return nullptr;
    return qobject_cast<QZAQffFile *>(createZaqFont(path));
}

QZAQffNode *openZaqFontWithAutosave(const QString &path)
{
    QZAQffNode *node = createZaqFont(path);
    if (hasAutosaveData(node)) {
        const int answer = autosaveQuestion(path);
        if (answer == QMessageBox::Yes) {
            QZAQApplication::message(QStringLiteral("[NOTE] User confirmed to restore auto-saved data."), true);
            node = restoreAutosaveData(qobject_cast<QZAQffFile *>(node));
        } else if (answer == QMessageBox::No) {
            QZAQApplication::message(QStringLiteral("[NOTE] User confirmed to discard auto-saved data."), true);
            QFile::remove(qobject_cast<QZAQffFile *>(node)->filePath() + QLatin1String(kAutosaveSuffix));
        } else {
            QZAQApplication::message(
                QStringLiteral("[NOTE] User refused to open file that has auto-saved data."), true);
            delete node;
            node = nullptr;
        }
    }
    QZAQffFont *font = QZAQffFont::fontOf(node);
    if (node && (!font || font->glyphCount(0) == 0)) {
        delete node;
        node = nullptr;
    }
    if (auto *font = qobject_cast<QZAQffZAQFont *>(node))
        font->updatePrefs();
    return node;
}
