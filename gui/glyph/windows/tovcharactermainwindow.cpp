#include "gui/glyph/windows/tovcharactermainwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>

#include "gui/dialogs/qzaqsettings.h"
#include <memory>

#include "gui/fontfiles/qzaqfffile.h"
#include "gui/fontfiles/qzaqfffont.h"
#include "gui/glyph/qzaqcharmapping.h"
#include "gui/glyph/qzaqoutline.h"
#include "gui/glyph/qzaqoutlineselection.h"

namespace {

const char kGeometryKey[] = "/display/glyph/editor/geometry";

// Paints the character of the window, fitted into the widget.
class GlyphCanvas : public QWidget {
public:
    GlyphCanvas(QWidget *parent, const QPointer<QZAQffFile> &file, int fontIndex, int number)
        : QWidget(parent), m_file(file), m_fontIndex(fontIndex), m_number(number)
    {
        setBackgroundRole(QPalette::Base);
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QZAQffFont *font = QZAQffFont::fontOf(m_file.data());
        if (!font)
            return;
        const double body = font->unitsPerEm(m_fontIndex);
        const int cid = font->glyphIndexOfNumber(m_number, m_fontIndex);
        if (body <= 0.0 || cid < 0)
            return;
        std::unique_ptr<QZAQOutline> outline(font->glyphOutline(m_fontIndex, cid, 0, 0, 1.0, 1.0, 0));
        if (!outline)
            return;
        QZAQCharMapping identity;
        identity.setScale(1.0, 1.0).setResolution(1.0, 1.0);
        QZAQOutlinePath path;
        path.setFillRule(Qt::WindingFill);
        outline->toPainterPaths(path, &identity);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double scale = 0.8 * qMin(width(), height()) / body;
        QTransform t;
        t.translate(0.1 * width(), 0.1 * height() + 0.75 * body * scale);
        t.scale(scale, -scale);
        painter.setTransform(t);
        QPen pen(Qt::darkBlue, 1.5);
        pen.setCosmetic(true);
        path.draw(&painter, pen, QColor(0, 0, 0, 40));
    }

private:
    QPointer<QZAQffFile> m_file;
    int m_fontIndex;
    int m_number;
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
    if (file)
        connect(file, &QObject::destroyed, this, &QWidget::close);
}

void TovCharacterMainWindow::readSettings()
{
    appSettings.readWriteGeometry(QLatin1String(kGeometryKey), this, false);
}

void TovCharacterMainWindow::setCharInfo(int number)
{
    m_number = number;
    setCentralWidget(new GlyphCanvas(this, m_file, m_fontIndex, number));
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
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *editor = qobject_cast<TovCharacterMainWindow *>(w);
        if (editor && editor->file() == file && !editor->close())
            return false;
    }
    return true;
}
