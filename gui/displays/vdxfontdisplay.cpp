/*
 * Lists a font's characters and turns the activation of one into a takeNode signal with its node
 * path. setFontInfo stores the file and writes the glyph index and font index into each item;
 * onItemActivated reads them back and asks the font for the path.
 */
#include "gui/displays/vdxfontdisplay.h"

#include <QApplication>
#include <QListWidget>
#include <QVBoxLayout>

#include "gui/fontfiles/qzaqffzaqfont.h"

VDXFontDisplay::VDXFontDisplay(QWidget *parent, Qt::WindowFlags flags)
    : QZAQDisplay(parent, flags), m_list(new QListWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    connect(m_list, &QListWidget::itemActivated, this, &VDXFontDisplay::onItemActivated);
    resize(320, 480);
}

VDXFontDisplay::~VDXFontDisplay() = default;

VDXFontDisplay *VDXFontDisplay::findOrCreate()
{
    // Objects of derived classes match too.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *display = qobject_cast<VDXFontDisplay *>(w)) {
            showAndRaise(display);
            return display;
        }
    }
    auto *display = new VDXFontDisplay(nullptr, Qt::Window);
    display->setAttribute(Qt::WA_DeleteOnClose);
    display->setAttribute(Qt::WA_QuitOnClose, false);
    display->show();
    return display;
}

void VDXFontDisplay::setFontInfo(QZAQffFile *file, int fontIndex)
{
    m_file = file;
    // The old list goes even when the new file has no font; the title then stays.
    m_list->clear();
    QZAQffFont *font = QZAQffFont::fontOf(file);
    if (!font)
        return;
    setWindowTitle(file->fileName());
    const int count = font->glyphCount(fontIndex);
    for (int i = 0; i < count; ++i) {
        // The list owns the item. The label shows the glyph number, while the data holds the index
        // i that glyphNodePath needs.
        auto *item = new QListWidgetItem(tr("Character %1").arg(font->glyphNumber(i, fontIndex)), m_list);
        item->setData(Qt::UserRole, i);
        item->setData(Qt::UserRole + 1, fontIndex);
    }
}

void VDXFontDisplay::onItemActivated(QListWidgetItem *item)
{
    // The QPointer becomes null when the file is destroyed, so a stale list does nothing.
    if (!m_file || !item)
        return;
    QZAQffFont *font = QZAQffFont::fontOf(m_file.data());
    if (!font)
        return;
    const QZAQffPath path = font->glyphNodePath(item->data(Qt::UserRole + 1).toInt(),
                                                item->data(Qt::UserRole).toInt());
    // The text belongs to the local path, so a receiver must copy it to keep it.
    if (!path.empty())
        emit takeNode(m_file, path.c_str());
}
