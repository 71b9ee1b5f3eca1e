#pragma once
// The character overview display of a font of the maker's format. A least
// form: a list of the characters of the file by number; activating one names
// its glyph node path with takeNode, as the real display does.

#include <QPointer>

#include "gui/displays/qzaqdisplay.h"

class QListWidget;
class QListWidgetItem;
#include "gui/fontfiles/qzaqfffile.h"

class VDXFontDisplay : public QZAQDisplay {
    Q_OBJECT
public:
    explicit VDXFontDisplay(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::Window);
    ~VDXFontDisplay() override;

    // The first top-level display, brought to the front; a new one (without
    // parent, deleted on close, not keeping the application running) when
    // there is none.
    static VDXFontDisplay *findOrCreate();

    virtual void setFontInfo(QZAQffFile *file, int fontIndex);
    QListWidget *list() const { return m_list; }

signals:
    void takeNode(QZAQffFile *file, const char *glyphPath);

private slots:
    void onItemActivated(QListWidgetItem *item);

private:
    QListWidget *m_list;
    QPointer<QZAQffFile> m_file;
};
