// The core header comes before Qt's: Qt defines "slots" as a macro.
#include "util/util.h"

#include "gui/app/zaqfontopen.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <cerrno>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "gui/app/qzaqapplication.h"
#include "gui/fontfiles/qzaqffzaqfont.h"
#include "gui/fontfiles/qzaqfilesettings.h"
#include "gui/fontfiles/qzaqufofolder.h"

namespace {

const char kAutosaveSuffix[] = "_AUTOSAVE";

// Puts the auto-saved data at from in place of the font file at to: the data
// is copied into a new file beside the font file (created exclusively, with
// the font file's permissions, create_beside) that then replaces it in one
// step, and the copy is removed. A link or anything but a regular file under
// the auto-save name is not read, and a font file that may not be written is
// left alone. false when anything fails; the files then stay as they were.
bool moveAutosaveIntoPlace(const QByteArray &from, const QByteArray &to)
{
    if (::access(to.constData(), F_OK) == 0 && ::access(to.constData(), W_OK) != 0)
        return false;
    const int in = open_regular_nofollow(from.constData());
    if (in < 0)
        return false;
    std::string temp;
    const int out = create_beside(to.constData(), &temp);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        for (ssize_t done = 0; ok && done < n;) {
            const ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            ok = w > 0;
            done += w > 0 ? w : 0;
        }
        if (!ok)
            break;
    }
    ::close(in);
    if (::close(out) != 0)
        ok = false;
    if (ok && std::rename(temp.c_str(), to.constData()) != 0)
        ok = false;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    ::unlink(from.constData());
    return true;
}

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
    const QByteArray from = QFile::encodeName(path + QLatin1String(kAutosaveSuffix));
    const QByteArray to = QFile::encodeName(path);
    if (!moveAutosaveIntoPlace(from, to))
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
    // A font without code table gets the default layout file of the
    // preferences when they ask for it.
    if (node) {
        const QZAQFileSettings &prefs = QZAQFileSettingsObject::instance().prefs();
        QZAQffFont *opened = QZAQffFont::fontOf(node);
        if (opened && !opened->codeTableName() && (prefs.flags() & QZAQFileSettings::ImportChaFile) &&
            !prefs.chaFile().isEmpty())
            QZAQUfoFolder::importEncodingFile(prefs.chaFile(), node);
    }
    return node;
}
