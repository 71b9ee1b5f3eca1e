#pragma once
// The base of the program's printers: the page frame (a header band at the
// top, a footer band at the bottom, both written in the small label font),
// the body between them, and the print of a graphics scene after the user's
// choice between print preview, page setup and print dialog. Every print goes
// to the application-wide printer.

#include <QFont>
#include <QObject>
#include <QRect>
#include <QString>
#include <functional>

class QGraphicsScene;
class QPainter;
class QPrinter;
class QWidget;

class QZAQPrinter : public QObject {
    Q_OBJECT
public:
    explicit QZAQPrinter(QObject *parent = nullptr);
    ~QZAQPrinter() override;

    // ---- What the application provides ----
    // The application object installs these at start-up (the printer layer
    // lies below it); without them there is no printer and no version text.
    static void setApplicationHooks(std::function<QPrinter *()> printer,
                                    std::function<QString()> version);
    static QPrinter *applicationPrinter();
    static QString applicationVersion();

    // ---- The dialogs ----
    // Each can be answered by a hook instead of a dialog (the tests do).
    struct DialogHooks {
        std::function<void(QWidget *, QPrinter *, QZAQPrinter *)> preview;
        std::function<bool(QWidget *, QPrinter *)> pageSetup;
        std::function<QPrinter *(QWidget *, QPrinter *)> print;
        std::function<Qt::KeyboardModifiers()> modifiers;
    };
    static void setDialogHooks(const DialogHooks &hooks);
    // A page setup dialog on the application printer; true when accepted.
    static bool execPageSetupDialog(QWidget *parent);
    // A modal print preview whose paint requests go to receiver's slot.
    static void execPreviewDialog(QWidget *parent, QPrinter *printer, QObject *receiver,
                                  const char *slot);
    // The printer chosen in a print dialog, or null (reported) when the user
    // cancels or chooses none.
    QPrinter *execPrintDialog(QWidget *parent, QPrinter *printer) const;

    // ---- The page frame ----
    // The application font at 9 points.
    static QFont labelFont();
    int labelLineHeight(QPainter *painter) const;
    // Sets the header, footer and body rectangles for lines of the label
    // font (the information row is not used by this printer).
    virtual void layoutPage(QPainter *painter, int headerLines, int footerLines, int infoLines);
    // Header: text at the top left, date and time over "page n of m" at the
    // top right. Footer: the version text at the bottom left, "page n of m"
    // at the bottom right. Both are clipped to their band and leave the
    // painter as they found it.
    void printHeader(QPainter *painter, int page, int pageCount, const QString &text);
    void printFooter(QPainter *painter, int page, int pageCount);
    void drawLabel(QPainter *painter, const QRect &band, int alignment, const QString &text);
    // The pages to print and their order.
    void pageRange(QPrinter *printer, int pageCount, int *first, int *last, int *step) const;

    // ---- Scene print ----
    // Ctrl (also with Shift): the preview; Shift: page setup, then the print
    // dialog; else the print dialog. The scene is held only meanwhile.
    void printGraphicsScene(QWidget *parent, QGraphicsScene *scene, const QString &title);
    QGraphicsScene *scene() const { return m_scene; }
    const QString &title() const { return m_title; }

    QRect headerRect;
    QRect footerRect;
    QRect rightInfoRect;
    QRect middleInfoRect;
    QRect leftInfoRect;
    QRect bodyRect;
    int lineHeight = 0;
    int hInset = 0;
    int vInset = 0;

public slots:
    // The stored scene at one point per scene unit, tiled over the pages.
    void printSceneOnPrinter(QPrinter *printer);

private:
    QGraphicsScene *m_scene = nullptr;
    QString m_title;
};
