// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "gui/glyph/character/qzaqffcharacter.h"

#include "gui/glyph/windows/tovcharactermainwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>

#include "gui/dialogs/qzaqsettings.h"

namespace {

const char kGeometryKey[] = "/display/glyph/editor/geometry";

// What the window shows of its glyph: filled and stroked outline with its
// points, the advance box, the baseline, ascender and descender lines and
// the side bearings.
constexpr unsigned kEditorShowFlags = 0x4A64327;

// Paints the character of the window, fitted into the widget.
class GlyphCanvas : public QWidget {
public:
    GlyphCanvas(QWidget *parent, QZAQffFile *file, int fontIndex, int number) : QWidget(parent)
    {
        QZAQffCharacter::initWidgetPalette(this);
        // A font index of -1, the window's value until setFontInfo is called, becomes 0 here.
        m_character.setFontInfo(file, unsigned(qMax(0, fontIndex)));
        m_character.setGid(number);
        m_character.setShowFlags(kEditorShowFlags);
        QColor fill = m_character.glyphColor();
        // Alpha 40 of 255 leaves the fill about 16 percent opaque.
        fill.setAlpha(40);
        m_character.storeGlyphColor(fill);
    }
    QZAQffCharacter &character() { return m_character; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Centring and fitting are repeated at each paint from the widget's present rectangle, so
        // a resized window needs no handler of its own. Both come before draw, which uses the
        // mapping they set.
        m_character.centerInEmSquare();
        m_character.fitMappingToRect(QRectF(rect()), 10);
        m_character.draw(&painter, palette(), nullptr);
    }

private:
    QZAQffCharacter m_character;
};

} // namespace

TovCharacterMainWindow::TovCharacterMainWindow(QWidget *parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
    resize(600, 600);
}

TovCharacterMainWindow::~TovCharacterMainWindow() = default;

void TovCharacterMainWindow::setFontInfo(QZAQffFile *file, int fontIndex)
{
    m_file = file;
    m_fontIndex = fontIndex;
    // The QPointer is already null when destroyed is emitted, so a close started from here runs
    // without a file.
    if (file)
        connect(file, &QObject::destroyed, this, &QWidget::close);
}

void TovCharacterMainWindow::readSettings()
{
    // The last argument gives the direction: false restores the geometry, true in closeEvent
    // stores it under the same key.
    appSettings.readWriteGeometry(QLatin1String(kGeometryKey), this, false);
}

void TovCharacterMainWindow::setCharInfo(int number)
{
    m_number = number;
    // The main window disposes of the previous canvas, so each call starts with a new character
    // object. The canvas takes the file and font index only in its constructor, so setFontInfo has
    // to come first.
    setCentralWidget(new GlyphCanvas(this, m_file.data(), m_fontIndex, number));
    setWindowTitle(QStringLiteral("%1 - %2 - %3")
                       .arg(QCoreApplication::applicationName(),
                            m_file ? m_file->fileName() : tr("no file"))
                       .arg(number));
}

void TovCharacterMainWindow::closeEvent(QCloseEvent *event)
{
    appSettings.readWriteGeometry(QLatin1String(kGeometryKey), this, true);
    event->accept();
}

bool TovCharacterMainWindow::closeFileEditors(QZAQffFile *file, QWidget *)
{
    // The list is a copy, so windows that close do not disturb the loop. The first refusal ends
    // it, and editors closed before that stay closed.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *editor = qobject_cast<TovCharacterMainWindow *>(w);
        if (editor && editor->file() == file && !editor->close())
            return false;
    }
    return true;
}
