#pragma once
// The glyph editor window of the generator application. A least form: it
// shows one character of a font file, large, drawn by its character object,
// with the window's stored geometry; editing comes with the editor
// framework.

#include <QMainWindow>
#include <QPointer>

#include "gui/fontfiles/qzaqfffile.h"
class QWidget;

class TovCharacterMainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit TovCharacterMainWindow(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~TovCharacterMainWindow() override;

    void setFontInfo(QZAQffFile *file, int fontIndex);
    // Restores the window's stored geometry.
    void readSettings();
    // Shows the character with that number.
    void setCharInfo(int number);
    int charNumber() const { return m_number; }
    QZAQffFile *file() const { return m_file; }

    // Closes every editor window on the file; true when they all closed
    // (they hold no changes of their own yet).
    static bool closeFileEditors(QZAQffFile *file, QWidget *parent);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QPointer<QZAQffFile> m_file;
    int m_fontIndex = -1;
    int m_number = -1;
};
