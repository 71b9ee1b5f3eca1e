// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"
#include "truetype/truetype.h"

#include "gui/fontfiles/qzaqffzaqfont.h"

#include <QDateTime>
#include <QFile>

#include "gui/fontfiles/qzaqfilesettings.h"
#include "gui/fontfiles/qzaqffzaqfontcharlist.h"
#include "gui/fontfiles/qzaqffzaqfontmain.h"
#include "gui/glyph/qzaqundostack.h"
#include "gui/nodetree/qzaqmessagesink.h"

namespace {

struct FormatRow {
    int code;
    int (*test)(const RwsFont *);
    const char *root;
};

const FormatRow kFormats[] = {
    {5, rws_font_is_be, "ZAQBE"},  {6, rws_font_is_vdx, "ZAQVX"}, {7, rws_font_is_qq, "ZAQQQ"},
    {8, rws_font_is_sc, "ZAQSC"},  {9, rws_font_is_ib, "ZAQIB"},  {10, rws_font_is_ii, "ZAQII"},
    {11, rws_font_is_iq, "ZAQIQ"},
};

const FormatRow *formatOf(const UGL *ugl)
{
    const RwsFont *font = uglRwsFont(ugl);
    if (!font)
        return nullptr;
    for (const FormatRow &row : kFormats)
        if (row.test(font))
            return &row;
    return nullptr;
}

void message(const QString &text)
{
    QZAQMessageSink::message(text, true);
}

} // namespace

QZAQffZAQFont::QZAQffZAQFont(const QString &path, int accessRights)
    : QZAQffFile(path, static_cast<unsigned>(accessRights < 0 ? 0 : accessRights))
{
    m_codeTable = new ChaTable;
    cha_table_init(m_codeTable);
    m_undo = new QZAQUndoStack;
    m_redo = new QZAQUndoStack;
    m_loadTime = std::time(nullptr);
    connect(&autosaveTimer(), &QTimer::timeout, this, &QZAQffZAQFont::autosave);
    connect(&QZAQFileSettingsObject::instance(), &QZAQFileSettingsObject::prefsChanged, this,
            &QZAQffZAQFont::updatePrefs);
    openRepository();
}

QZAQffZAQFont::~QZAQffZAQFont()
{
    if (!autosavePath().isEmpty() && m_pugl)
        QFile::remove(autosavePath());
    blockSignals(true);
    removeCodeTable();
    blockSignals(false);
    revertFile();
    delete m_redo;
    delete m_undo;
    delete m_codeTable;
}

// ---- Opening, saving, autosave ---------------------------------------------------

int QZAQffZAQFont::openRepository()
{
    const int format = fileFormat(filePath());
    const QByteArray path = QFile::encodeName(filePath());
    int status = 0;
    int mode = -1;
    if (format >= 5 && format <= 11) {
        mode = accessRights() == 2 ? 0 : 2;
        status = uglRwsFontOpen(path.constData(), mode, &m_pugl);
        if (status == 0)
            setFileType(format);
    } else if (format == 1) {
        if (accessRights() == 2) {
            mode = 1;
            status = uglRwsFontOpen(path.constData(), mode, &m_pugl);
            if (status == 0)
                setFileType(fileFormat(filePath()));
        } else {
            message(tr("[ERROR] Cannot create new file \"%1\", permission denied.").arg(filePath()));
        }
    } else {
        status = 105;
        reportFileError(filePath(), format);
    }
    m_loadTime = std::time(nullptr);
    if (status != 0 && mode >= 0)
        message(tr("[ERROR] uglRwsFontOpen(%1,%2,&m_pugl) failed with error code %3.")
                    .arg(filePath())
                    .arg(mode)
                    .arg(status));
    if (status != 0 && m_pugl)
        freeRepository();
    return status;
}

int QZAQffZAQFont::saveRepository()
{
    const int status = uglRwsFontSave(m_pugl, QFile::encodeName(filePath()).constData());
    if (status != 0)
        message(tr("[ERROR] uglRwsFontSave( m_pugl, %1 ) failed with error code %2.")
                    .arg(filePath())
                    .arg(status));
    m_loadTime = std::time(nullptr);
    return status;
}

bool QZAQffZAQFont::saveCopy(const QString &path)
{
    QZAQffNode::storeChildNodes();
    const int status = uglRwsFontSave(m_pugl, path.toLocal8Bit().constData());
    if (status != 0)
        message(tr("[ERROR] uglRwsFontSave( m_pugl, %1 ) failed with error code %2.")
                    .arg(path)
                    .arg(status));
    return status == 0;
}

void QZAQffZAQFont::freeRepository()
{
    uglFree(&m_pugl);
    m_pugl = nullptr;
}

QByteArray QZAQffZAQFont::formatRootName() const
{
    const FormatRow *row = formatOf(m_pugl);
    return QByteArray(row ? row->root : "ZAQ");
}

bool QZAQffZAQFont::autosave()
{
    message(tr("[NOTE] Auto-saving file \"%1\".").arg(fileName()));
    const QString copy = filePath() + QStringLiteral("_AUTOSAVE");
    setAutosavePath(copy);
    const QString lock = copy + QStringLiteral("_LOCK");
    if (QFile::exists(lock))
        QFile::remove(lock);
    return saveCopy(copy);
}

bool QZAQffZAQFont::autosaveIfPending()
{
    if (!isAutosaveRunning())
        return false;
    autosaveTimer().stop();
    return autosave();
}

void QZAQffZAQFont::updatePrefs()
{
    const QZAQFileSettings &prefs = QZAQFileSettingsObject::instance().prefs();
    const int t = prefs.autosaveTimeout();
    if (t != autosaveTimeout())
        setAutosaveTimeout(t);
    ocp_param params = prefs.conversionParams();
    if (m_pugl)
        uglSetOcpParams(m_pugl, &params);
}

// ---- Node operations ----------------------------------------------------------

bool QZAQffZAQFont::importFile(const QString &path, const char *format)
{
    if (format && qstrcmp(format, "cha") == 0)
        return importCodeTable(path);
    return false;
}

bool QZAQffZAQFont::exportFile(const QString &path, const char *format)
{
    if (format && qstrcmp(format, "save_a_copy_as") == 0)
        return saveCopy(path);
    return false;
}

void QZAQffZAQFont::createChildNodes()
{
    beginChildUpdate();
    if (m_pugl) {
        const QByteArray root = formatRootName();
        if (auto *main = childAs<QZAQffZAQFontMainNode>(root.constData())) {
            main->setRepository(m_pugl);
            keepChild(main);
        } else {
            new QZAQffZAQFontMainNode(m_pugl, this, root.constData());
        }
    }
    endChildUpdate();
}

bool QZAQffZAQFont::storeChildNodes()
{
    message(tr("[NOTE] %1, begin saving \"%2\".")
                .arg(QDateTime::currentDateTime().toString(Qt::TextDate), fileName()));
    QZAQffNode::storeChildNodes();
    const uint32_t count = uglNumGlyphs(m_pugl);
    const int status = saveRepository();
    if (status == 0) {
        QZAQffZAQFontCharList *list = characterListOf(this);
        const bool listChanged = list && list->isChanged();
        freeRepository();
        openRepository();
        // The rebuilt repository converts with the current preferences again.
        if (m_pugl) {
            ocp_param params = QZAQFileSettingsObject::instance().prefs().conversionParams();
            uglSetOcpParams(m_pugl, &params);
        }
        unloadChildNodes();
        const QByteArray root = "/" + formatRootName();
        if (listChanged)
            markChanged(QByteArray(root + "/CharacterList").constData());
        if (uglNumGlyphs(m_pugl) != count)
            markChanged(QByteArray(root + "/FontHeader/NumChars").constData());
        clearFileChanged();
        autosaveTimer().stop();
        if (!autosavePath().isEmpty())
            QFile::remove(autosavePath());
        setStatus(0);
    } else {
        setStatus(2);
    }
    message(tr("[NOTE] %1, end saving \"%2\".")
                .arg(QDateTime::currentDateTime().toString(Qt::TextDate), fileName()));
    return status == 0;
}

void QZAQffZAQFont::deleteChildNodes()
{
    QZAQffNode::deleteChildNodes();
    freeRepository();
}

void QZAQffZAQFont::markChanged(const char *path)
{
    QZAQffFile::markChanged(path);
    if (autosaveTimeout() >= 0 && !isAutosaveRunning())
        autosaveTimer().start();
}

// ---- Static helpers --------------------------------------------------------------

QZAQffZAQFont *QZAQffZAQFont::fontOf(const QZAQffNode *node)
{
    return node ? qobject_cast<QZAQffZAQFont *>(node->rootNode()) : nullptr;
}

QZAQffZAQFontMainNode *QZAQffZAQFont::mainNodeOf(const QZAQffNode *node)
{
    QZAQffZAQFont *font = fontOf(node);
    if (!font)
        return nullptr;
    const QList<QZAQffNode *> children = font->childNodes(3);
    return children.isEmpty() ? nullptr : qobject_cast<QZAQffZAQFontMainNode *>(children.first());
}

QZAQffZAQFontCharList *QZAQffZAQFont::characterListOf(const QZAQffNode *node)
{
    QZAQffZAQFontMainNode *main = mainNodeOf(node);
    return main ? qobject_cast<QZAQffZAQFontCharList *>(main->findNode("CharacterList", 3))
                : nullptr;
}

bool QZAQffZAQFont::isZaqFontFile(QZAQffNode *node)
{
    if (!node)
        return false;
    const int type = node->fileType();
    return type >= 5 && type <= 11;
}

bool QZAQffZAQFont::isZaqFontFile(const QZAQffXNode &handle)
{
    return isZaqFontFile(handle.owner());
}
