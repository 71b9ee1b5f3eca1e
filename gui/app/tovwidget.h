#pragma once
// The generator window: pen, proportion and style parameters as pairs of an
// edit field and a slider, the presets, the skeleton font, the export of the
// generated font, and a row of the generated characters. Every change of a
// parameter regenerates the whole result font; changes that arrive while the
// event loop is busy are gathered into one generation with the latest values.

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <functional>

#include "gui/forms/ui_tovwidget.h"
#include "gui/nodetree/qzaqff.h"

class QAbstractSlider;
class QLineEdit;
class QTimer;
class QZAQffFile;
class QZAQffZAQFont;

class TovWidget : public QWidget, public Ui::TovWidget, public QZAQff {
    Q_OBJECT
public:
    explicit TovWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~TovWidget() override;

    static double sliderValue(QAbstractSlider *slider);
    static int sliderPosition(QAbstractSlider *slider, double value);
    // The character number of the maker's outline format for a character
    // code; 0 when the character has none.
    static int zaqNumber(char code);

    void updateBodySize();
    void showResultFont(const QString &path);
    void readWriteGeometry(bool write);
    void clearPresets();
    bool mayCloseFontFile();
    QString selectExportFileName();
    QWidget *findOrCreateTextEditor(QWidget *parent, const QString &key, bool createOnly);

    // The path of the temporary font file that every generation writes.
    QByteArray tempFontPath() const { return m_temp_font_path; }
    QZAQffZAQFont *resultFont() const { return m_result_font; }
    // Number of compare commands that ran the generator.
    int generationCount() const { return m_generations; }
    // True while a parameter change waits for its generation.
    bool comparePending() const;

    // The file dialogs of the window: kind 0 open, 1 save. Tests replace it.
    using FileChooser = std::function<QString(int kind, QWidget *parent, const QString &title,
                                              const QString &start, const QString &filter)>;
    static FileChooser fileChooser;
    // The warning box of the window. Tests replace it.
    using WarningBox = std::function<void(QWidget *parent, const QString &title, const QString &text)>;
    static WarningBox warningBox;

public slots:
    void OnEnd();
    void OnCompare();
    void OnQuit();
    void SetWidthFromSlider();
    void SetHeightFromSlider();
    void SetAngleFromSlider();
    void SetAngleModel2FromSlider();
    void SetXheightFromSlider();
    void SetAscenderFromSlider();
    void SetDescenderFromSlider();
    void SetStretchFactorFromSlider();
    void SetItalicFromSlider();
    void SetTexturaFactorFromSlider();
    void SetWidthFromEdit();
    void SetHeightFromEdit();
    void SetAngleFromEdit();
    void SetAngleModel2FromEdit();
    void SetXheightFromEdit();
    void SetAscenderFromEdit();
    void SetDescenderFromEdit();
    void SetStretchFactorFromEdit();
    void SetItalicFromEdit();
    void SetTexturaFactorFromEdit();
    void OnBasicSerifs();
    void OnCurvedStemEndings();
    void OnPresetSelected();
    void FillPresets();
    void OpenFontFile();
    void OpenPresetsFile();
    void ExportFontFile();
    void ExportOtherFonts();
    void EditFontFile();
    void OpenSkeletonFile();
    void OpenDefaultSkeletonFile();
    void makeGlyphEditor(QZAQffFile *file, const char *glyphPath);
    void openChildTextEditor(const QString &text, QWidget *parent);
    void importEncoding();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void sliderToEdit(QAbstractSlider *slider, QLineEdit *edit);
    void editToSlider(QLineEdit *edit, QAbstractSlider *slider);
    void scheduleCompare();
    bool readSkeleton(const QString &path);
    void setPresetSlider(QAbstractSlider *slider, float value);

    QZAQffZAQFont *m_result_font = nullptr;
    QByteArray m_temp_font_path;
    QByteArray m_temp_folder;
    int m_filling = 0;
    int m_presets_loaded = 1;
    int m_generations = 0;
    // True while the temporary font holds what the last compare command
    // generated from the window's values; a refused or failed one clears it.
    bool m_generated = false;
    QTimer *m_compareTimer = nullptr;
};
