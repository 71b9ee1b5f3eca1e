// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"
#include "util/util.h"
#include "generator/generator.h"

#include "gui/app/tovwidget.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gui/app/tovapplication.h"
#include "gui/dialogs/qzaqsettings.h"
#include "gui/displays/qzaqdisplay.h"
#include "gui/displays/vdxfontdisplay.h"
#include "gui/fontfiles/qzaqffzaqfont.h"
#include "gui/fontfiles/qzaqufofolder.h"
#include "gui/glyph/windows/tovcharactermainwindow.h"
#include "gui/io/qzaqfontexport.h"
#include "gui/nodetree/qzaqutil.h"

// ---------------------------------------------------------------------------
// Process-wide state of the generator window

namespace {

// The current skeleton font; null when none could be read.
skeleton_font *skeletonFont = nullptr;

// Holds one line of the presets file in memory. The four text members are heap copies made by
// copyText and owned by the table; freePresetTable releases them.
struct TovPreset {
    char *name;
    float penWidth, penThickness, penAngle, xHeight, ascender, descender, stretchFactor,
        texturaFactor, italicAngle;
    char *stretchExceptions;
    char *angleExceptions;
    float exceptionAngle;
    char *displayChars;
};

// Both variables change together: FillPresets sets them and freePresetTable resets them to null
// and 0. After a rejected file the table can stay behind partly filled, so m_presets_loaded
// decides whether it may be used, not the pointer.
TovPreset *presetTable = nullptr;
int presetCount = 0;

// Has the members of TovPreset in the same order, but its texts are string literals, so an entry
// must not be handed to freePresetTable. The initialisers below depend on the member order.
struct BuiltinPreset {
    const char *name;
    float penWidth, penThickness, penAngle, xHeight, ascender, descender, stretchFactor,
        texturaFactor, italicAngle;
    const char *stretchExceptions;
    const char *angleExceptions;
    float exceptionAngle;
    const char *displayChars;
};

// These entries stand in when the presets file cannot be used. OnPresetSelected tests the chosen
// index against the literal 4, so a change in the number of entries must be made there too.
const BuiltinPreset builtinPresets[4] = {
    {"Default", 10, 1, 30, 40, 30, 30, 1, 0, 0, " ", "vwxyz", 45, "abcdefghijklmnopqrstuvwxyz"},
    {"Preset number 1", 11, 2, 31, 41, 31, 31.1f, 1.1f, 0, 1, " ", "vwxyz", 41,
     "abcdefghijklmnopqrstuvwxyz"},
    {"Preset number 2", 12, 3, 32, 42, 32, 32.2f, 1.2f, 0, 2, " ", "vwxyz", 42,
     "abcdefghijklmnopqrstuvwxyz"},
    {"Preset number 3", 13, 4, 33, 43, 33, 33.3f, 1.3f, 1, 3, " ", "vwxyz", 43, "kvwxyz"},
};

// Returns a heap copy that the caller releases with free. Null counts as empty text and gives a
// one-byte copy holding just the terminator, so a null result means the allocation failed.
char *copyText(const char *text)
{
    // Only n bytes are copied below; the terminator comes from the extra byte that calloc has
    // zeroed.
    const size_t n = std::strlen(text ? text : "");
    char *copy = static_cast<char *>(std::calloc(n + 1, 1));
    if (copy && n)
        std::memcpy(copy, text, n);
    return copy;
}

// Releases the texts of each row, then the rows. With no table the count is 0, the loop does not
// run and free accepts the null pointer, so repeated calls do no harm.
void freePresetTable()
{
    for (int i = 0; i < presetCount; ++i) {
        std::free(presetTable[i].name);
        std::free(presetTable[i].stretchExceptions);
        std::free(presetTable[i].angleExceptions);
        std::free(presetTable[i].displayChars);
    }
    std::free(presetTable);
    presetTable = nullptr;
    presetCount = 0;
}

void sendMessage(const QString &text)
{
    QZAQApplication::message(text, true);
}

// The number format of the edit fields: shortest form, six significant digits.
QString formatValue(double value)
{
    // Precision -1 selects the six digits, and 'g' drops trailing zeros: 10.0 becomes "10", 12.5
    // stays "12.5" and a million becomes "1e+06". The slider code compares these texts, so the
    // format decides when two values count as equal.
    return QStringLiteral("%1").arg(value, 0, 'g', -1, QLatin1Char(' '));
}

// Gives the working directory of the process as an absolute path, taken at the time of the call.
// The file dialogs start there while no setting has been stored.
QString defaultFolder()
{
    return QFileInfo(QStringLiteral("./")).absoluteFilePath();
}

// Null when there is no application object or it is of another class; callers test for that before
// they open a file.
TovApplication *tovApp()
{
    return qobject_cast<TovApplication *>(QCoreApplication::instance());
}

// Asks for the open file at each use and stores no pointer in the window, so a file closed
// elsewhere leaves nothing stale here. Null means that no font file is held.
QZAQffFile *heldFontFile()
{
    return qobject_cast<QZAQffFile *>(QZAQffApplication::firstOpenFile());
}

} // namespace

// A replaceable function, through which the window opens all its file dialogs. Kind 1 asks for a
// name to save to, any other kind for an existing file. An empty result means cancelled, and
// callers then return without changes.
TovWidget::FileChooser TovWidget::fileChooser = [](int kind, QWidget *parent,
                                                   const QString &title, const QString &start,
                                                   const QString &filter) {
    return kind == 1 ? QFileDialog::getSaveFileName(parent, title, start, filter)
                     : QFileDialog::getOpenFileName(parent, title, start, filter);
};

// Replaceable like fileChooser, so a message box that waits for the user can be exchanged for
// something else.
TovWidget::WarningBox TovWidget::warningBox = [](QWidget *parent, const QString &title,
                                                 const QString &text) {
    QMessageBox::warning(parent, title, text, QMessageBox::Ok);
};

// ---------------------------------------------------------------------------
// Construction and destruction

TovWidget::TovWidget(QWidget *parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    // Closing the window deletes it, and the destructor then saves the geometry and removes the
    // temporary font. The object must therefore be created with new, and nobody may use its
    // pointer after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setupUi(this);

    // The log field is registered before anything below can send a message, such as a failed
    // temporary folder or a missing skeleton. The destructor takes the registration back.
    if (auto *app = qobject_cast<QZAQApplication *>(QCoreApplication::instance()))
        app->setLogWidget(m_log_edit);

    m_text_view->resize(0, 15);

    // Each field is set with its slider, which counts in hundredths: 10.0 goes with 1000. The
    // signals are connected further down, so these calls start no slot and no generation.
    m_lineEdit_pen_width->setText(QStringLiteral("10.0"));
    m_width_slider->setValue(1000);
    m_lineEdit_pen_height->setText(QStringLiteral("1.0"));
    m_height_slider->setValue(100);
    m_lineEdit_angle->setText(QStringLiteral("30.0"));
    m_angle_slider->setValue(3000);
    m_lineEdit_x_height->setText(QStringLiteral("40.0"));
    m_xheight_slider->setValue(4000);
    m_lineEdit_ascender->setText(QStringLiteral("30.0"));
    m_ascender_slider->setValue(3000);
    m_lineEdit_descender->setText(QStringLiteral("30.0"));
    m_descender_slider->setValue(3000);
    m_lineEdit_factor_stretch->setText(QStringLiteral("1.0"));
    m_stretch_slider->setValue(100);
    m_lineEdit_textura->setText(QStringLiteral("0.0"));
    m_textura_slider->setValue(0);
    m_lineEdit_italic->setText(QStringLiteral("0.0"));
    m_italic_slider->setValue(0);
    m_lineEdit_angle_model2->setText(QStringLiteral("45.0"));
    m_angle_slider_model2->setValue(4500);
    m_lineEdit_chars_model2->setText(QStringLiteral("vwxyz"));
    m_lineEdit_stretch_exceptions->setText(QString());
    m_lineEdit_chars_display->setText(QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    m_lineEdit_bodysize_in_font_file->setText(QStringLiteral("15000"));

    // Is 1 while OnPresetSelected moves the sliders; sliderToEdit then updates the fields without
    // scheduling a generation for each of them.
    m_filling = 0;

    // The temporary font lives in a folder of its own that only this user
    // can enter, so no other process can put a file or link in its place.
    std::string folder, fontPath;
    if (make_temporary_font_path(&folder, &fontPath)) {
        // The paths are kept as bytes because the font functions take narrow strings. If no folder
        // could be made, both members stay empty.
        m_temp_folder = QByteArray(folder.c_str());
        m_temp_font_path = QByteArray(fontPath.c_str());
    } else {
        sendMessage(tr("[ERROR] Cannot create a private folder for the temporary font in %1.")
                        .arg(QDir::tempPath()));
    }

    m_radio_curved_stem_endings->setChecked(true);
    m_radio_basic_serifs->setChecked(false);
    // 1 means that the preset list belongs to presetTable, 0 that it belongs to builtinPresets.
    // Until FillPresets has run the table has no entries, so OnPresetSelected returns at its index
    // check.
    m_presets_loaded = 1;

    readWriteGeometry(false);

    // Parameter changes are gathered: the timer runs the compare command once
    // the event loop has handled every change that is already queued.
    m_compareTimer = new QTimer(this);
    // Single shot with interval 0: the timer fires once when control is back in the event loop and
    // must be started again for the next change.
    m_compareTimer->setSingleShot(true);
    m_compareTimer->setInterval(0);
    connect(m_compareTimer, &QTimer::timeout, this, &TovWidget::OnCompare);

    connect(m_button_open_BE, SIGNAL(clicked()), this, SLOT(OpenFontFile()));
    connect(m_button_open_presets, SIGNAL(clicked()), this, SLOT(OpenPresetsFile()));
    connect(m_button_generate_BE, SIGNAL(clicked()), this, SLOT(ExportFontFile()));
    connect(m_button_edit_BE, SIGNAL(clicked()), this, SLOT(EditFontFile()));
    connect(m_button_export, SIGNAL(clicked()), this, SLOT(ExportOtherFonts()));
    // The SLOT text is looked up at run time in the object's real class, so a plain
    // QCoreApplication pointer is enough here. Without an application object the button stays
    // unconnected.
    if (QCoreApplication::instance())
        connect(m_button_prefs, SIGNAL(clicked()), QCoreApplication::instance(),
                SLOT(doPreferencesDialog()));
    connect(m_button_quit, SIGNAL(clicked()), this, SLOT(OnQuit()));
    connect(m_button_open_skeleton, SIGNAL(clicked()), this, SLOT(OpenSkeletonFile()));
    connect(m_button_default_skeleton, SIGNAL(clicked()), this, SLOT(OpenDefaultSkeletonFile()));
    // The value fields and sliders are connected in both directions. The echo dies out because
    // each side returns when the other already agrees: typing 12.5 moves the slider to 1250, whose
    // slot formats "12.5", finds that text in the field and stops.
    connect(m_lineEdit_pen_width, SIGNAL(editingFinished()), this, SLOT(SetWidthFromEdit()));
    connect(m_width_slider, SIGNAL(valueChanged(int)), this, SLOT(SetWidthFromSlider()));
    connect(m_lineEdit_pen_height, SIGNAL(editingFinished()), this, SLOT(SetHeightFromEdit()));
    connect(m_height_slider, SIGNAL(valueChanged(int)), this, SLOT(SetHeightFromSlider()));
    connect(m_lineEdit_angle, SIGNAL(editingFinished()), this, SLOT(SetAngleFromEdit()));
    connect(m_angle_slider, SIGNAL(valueChanged(int)), this, SLOT(SetAngleFromSlider()));
    connect(m_lineEdit_angle_model2, SIGNAL(editingFinished()), this, SLOT(SetAngleModel2FromEdit()));
    connect(m_angle_slider_model2, SIGNAL(valueChanged(int)), this, SLOT(SetAngleModel2FromSlider()));
    connect(m_lineEdit_ascender, SIGNAL(editingFinished()), this, SLOT(SetAscenderFromEdit()));
    connect(m_ascender_slider, SIGNAL(valueChanged(int)), this, SLOT(SetAscenderFromSlider()));
    connect(m_lineEdit_descender, SIGNAL(editingFinished()), this, SLOT(SetDescenderFromEdit()));
    connect(m_descender_slider, SIGNAL(valueChanged(int)), this, SLOT(SetDescenderFromSlider()));
    connect(m_lineEdit_x_height, SIGNAL(editingFinished()), this, SLOT(SetXheightFromEdit()));
    connect(m_xheight_slider, SIGNAL(valueChanged(int)), this, SLOT(SetXheightFromSlider()));
    connect(m_lineEdit_italic, SIGNAL(editingFinished()), this, SLOT(SetItalicFromEdit()));
    connect(m_italic_slider, SIGNAL(valueChanged(int)), this, SLOT(SetItalicFromSlider()));
    connect(m_lineEdit_factor_stretch, SIGNAL(editingFinished()), this, SLOT(SetStretchFactorFromEdit()));
    connect(m_stretch_slider, SIGNAL(valueChanged(int)), this, SLOT(SetStretchFactorFromSlider()));
    connect(m_lineEdit_textura, SIGNAL(editingFinished()), this, SLOT(SetTexturaFactorFromEdit()));
    connect(m_textura_slider, SIGNAL(valueChanged(int)), this, SLOT(SetTexturaFactorFromSlider()));
    // The three character lists have no slider to go through, so a finished edit runs the
    // generation directly.
    connect(m_lineEdit_chars_display, SIGNAL(editingFinished()), this, SLOT(OnCompare()));
    connect(m_lineEdit_chars_model2, SIGNAL(editingFinished()), this, SLOT(OnCompare()));
    connect(m_lineEdit_stretch_exceptions, SIGNAL(editingFinished()), this, SLOT(OnCompare()));
    // A button emits pressed before it changes its own checked state. The two slots therefore set
    // both buttons themselves before OnCompare reads them.
    connect(m_radio_basic_serifs, SIGNAL(pressed()), this, SLOT(OnBasicSerifs()));
    connect(m_radio_curved_stem_endings, SIGNAL(pressed()), this, SLOT(OnCurvedStemEndings()));
    // The activated signal comes from a choice by the user, not from items added or cleared in
    // code, so FillPresets can rebuild the list without triggering OnPresetSelected.
    connect(m_comboBox_presets, SIGNAL(activated(int)), this, SLOT(OnPresetSelected()));

    const QString skeletonPath = QCoreApplication::applicationDirPath() + QStringLiteral("/skeleton.vdx");
    int status = 0;
    skeletonFont = readvdxfont(QFile::encodeName(skeletonPath).constData(), &status,
                               [](int flag, const char *text) {
                                   QZAQApplication::lineCallback(flag, text);
                               });
    // A missing skeleton is not fatal: the pointer stays null, and OnCompare still generates the
    // letters and reports the missing skeleton after each successful run.
    if (!skeletonFont)
        sendMessage(QStringLiteral("Cannot open VDX font with skeleton data %1").arg(skeletonPath));

    QZAQDisplay::prepareWidget(this);
}

TovWidget::~TovWidget()
{
    // The child widgets still exist here, since the QWidget base destroys them after this body.
    // That is why the geometry, the preset list and the log field can still be used.
    readWriteGeometry(true);
    // The font object goes before the file it was opened on is removed at the end.
    delete m_result_font;
    m_result_font = nullptr;
    clearPresets();
    free_skeleton_font(&skeletonFont);
    if (auto *app = qobject_cast<QZAQApplication *>(QCoreApplication::instance()))
        app->releaseLogWidget(m_log_edit);
    // The private folder and the temporary font in it go with the window.
    remove_temporary_font_path(std::string(m_temp_folder.constData()),
                               std::string(m_temp_font_path.constData()));
}

// ---------------------------------------------------------------------------
// Small helpers

double TovWidget::sliderValue(QAbstractSlider *slider)
{
    // Sliders hold whole hundredths, so position 1250 stands for 12.5.
    return slider->value() / 100.0;
}

// Finds the slider position for a field value. With a range of 0 to 5000, 12.5 gives 5000 * 12.5 /
// 50 + 0 = 1250. A value outside the slider's range gives a position outside it, which setValue
// later limits.
int TovWidget::sliderPosition(QAbstractSlider *slider, double value)
{
    const double mn = slider->minimum(), mx = slider->maximum();
    const double position = (mx - mn) * (value - mn / 100.0) / (mx / 100.0 - mn / 100.0) + mn;
    // Converting a double that does not fit in an int is undefined, so huge and infinite values go
    // to an end of the slider first. The negated comparison also catches the NaN that arises from
    // 0 / 0 when minimum and maximum are equal; that case returns the maximum.
    if (!(std::fabs(position) < 2.0e9))
        return position < 0 ? slider->minimum() : slider->maximum();
    // The cast drops the fraction: 12.345 gives 1234.5 and then 1234.
    return static_cast<int>(position);
}

// Maps an ASCII character to the number under which the font's characters are addressed; 0 means
// there is none. OnCompare uses it to place the display text and passes codes below 128.
int TovWidget::zaqNumber(char code)
{
    const unsigned char c = static_cast<unsigned char>(code);
    // Letters need just an offset because both ranges are contiguous: 'A' is 65 and gives 101, 'Z'
    // gives 126, 'a' is 97 and gives 301, 'z' gives 326.
    if (c >= 'A' && c <= 'Z')
        return c + 36;
    if (c >= 'a' && c <= 'z')
        return c + 204;
    // The digits run from 501 for '1' to 509 for '9'. Zero follows nine with 510, so it cannot
    // share this formula and has its own case.
    if (c >= '1' && c <= '9')
        return 501 + (c - '1');
    switch (c) {
    case '0': return 510;
    case ' ': return 999;
    case '!': return 614;
    case '"': return 636;
    case '#': return 638;
    case '$': return 512;
    case '%': return 698;
    case '&': return 630;
    case '\'': return 635;
    case '(': return 626;
    case ')': return 627;
    case '*': return 634;
    case '+': return 640;
    case ',': return 607;
    case '-': return 623;
    case '.': return 601;
    case '/': return 622;
    case ':': return 602;
    case ';': return 608;
    case '<': return 1111;
    case '=': return 644;
    case '>': return 1112;
    case '?': return 616;
    case '@': return 637;
    case '[': return 628;
    case '\\': return 700;
    case ']': return 629;
    case '^': return 1151;
    case '_': return 1154;
    case '`': return 755;
    case '{': return 655;
    case '|': return 1152;
    case '}': return 656;
    case '~': return 1337;
    // Control characters such as tab end up here, and so does each code from 128 up.
    default: return 0;
    }
}

// Saving and restoring go through the same settings key, so what the destructor writes is what the
// next constructor reads.
void TovWidget::readWriteGeometry(bool write)
{
    appSettings.readWriteGeometry(QStringLiteral("/display/tovwidget/geometry"), this, write);
}

// True from a scheduleCompare until the run it leads to. OnCompare stops the timer first, so this
// is false while and after it runs. The null test covers calls made before the constructor has
// created the timer.
bool TovWidget::comparePending() const
{
    return m_compareTimer && m_compareTimer->isActive();
}

// Starting a timer that is already active restarts it, so a burst of changes leads to one
// generation instead of one per change.
void TovWidget::scheduleCompare()
{
    m_compareTimer->start();
}

// ---------------------------------------------------------------------------
// Sliders and edit fields

void TovWidget::sliderToEdit(QAbstractSlider *slider, QLineEdit *edit)
{
    // Comparing the formatted text with the field ends the echo from editToSlider, and no second
    // generation is asked for when nothing has changed.
    const QString text = formatValue(sliderValue(slider));
    if (text == edit->text())
        return;
    edit->setText(text);
    // While a preset is being filled in, the field is still updated but no generation is
    // scheduled, because OnPresetSelected runs one itself at the end.
    if (m_filling != 1)
        scheduleCompare();
}

// Moves the slider to a typed value. If the slider really moves, its valueChanged signal calls
// sliderToEdit at once, which rewrites the field in standard form: "12.50" becomes "12.5", and
// 12.345 becomes 12.34, as a slider step is one hundredth.
void TovWidget::editToSlider(QLineEdit *edit, QAbstractSlider *slider)
{
    bool ok = false;
    const float value = edit->text().toFloat(&ok);
    // "nan" reads as a number but is none: it is left to the compare command
    // to report, like text that does not read.
    if (!ok || std::isnan(value))
        return;
    const int position = sliderPosition(slider, value);
    // An equal position means the generation already has this value to within a step, so typing
    // "10.0" over "10" starts nothing.
    if (position == slider->value())
        return;
    slider->setValue(position);
    // Needed besides the call in sliderToEdit: when setValue limits the position to the end where
    // the slider already stands, no signal follows and this line alone schedules the run. A double
    // request is merged by the timer.
    scheduleCompare();
}

// The slots below ignore the int that the signal carries and read the widget instead. Each one
// names its slider and field itself, so the pairs must agree with the connections made in the
// constructor.
void TovWidget::SetWidthFromSlider() { sliderToEdit(m_width_slider, m_lineEdit_pen_width); }
void TovWidget::SetHeightFromSlider() { sliderToEdit(m_height_slider, m_lineEdit_pen_height); }
void TovWidget::SetAngleFromSlider() { sliderToEdit(m_angle_slider, m_lineEdit_angle); }
void TovWidget::SetAngleModel2FromSlider() { sliderToEdit(m_angle_slider_model2, m_lineEdit_angle_model2); }
void TovWidget::SetXheightFromSlider() { sliderToEdit(m_xheight_slider, m_lineEdit_x_height); }
void TovWidget::SetAscenderFromSlider() { sliderToEdit(m_ascender_slider, m_lineEdit_ascender); }
void TovWidget::SetDescenderFromSlider() { sliderToEdit(m_descender_slider, m_lineEdit_descender); }
void TovWidget::SetStretchFactorFromSlider() { sliderToEdit(m_stretch_slider, m_lineEdit_factor_stretch); }
void TovWidget::SetItalicFromSlider() { sliderToEdit(m_italic_slider, m_lineEdit_italic); }
void TovWidget::SetTexturaFactorFromSlider() { sliderToEdit(m_textura_slider, m_lineEdit_textura); }
void TovWidget::SetWidthFromEdit() { editToSlider(m_lineEdit_pen_width, m_width_slider); }
void TovWidget::SetHeightFromEdit() { editToSlider(m_lineEdit_pen_height, m_height_slider); }
void TovWidget::SetAngleFromEdit() { editToSlider(m_lineEdit_angle, m_angle_slider); }
void TovWidget::SetAngleModel2FromEdit() { editToSlider(m_lineEdit_angle_model2, m_angle_slider_model2); }
void TovWidget::SetXheightFromEdit() { editToSlider(m_lineEdit_x_height, m_xheight_slider); }
void TovWidget::SetAscenderFromEdit() { editToSlider(m_lineEdit_ascender, m_ascender_slider); }
void TovWidget::SetDescenderFromEdit() { editToSlider(m_lineEdit_descender, m_descender_slider); }
void TovWidget::SetStretchFactorFromEdit() { editToSlider(m_lineEdit_factor_stretch, m_stretch_slider); }
void TovWidget::SetItalicFromEdit() { editToSlider(m_lineEdit_italic, m_italic_slider); }
void TovWidget::SetTexturaFactorFromEdit() { editToSlider(m_lineEdit_textura, m_textura_slider); }

// Sets both buttons explicitly and generates at once, without waiting for the timer. OnCompare
// derives the style from the state of this button alone.
void TovWidget::OnBasicSerifs()
{
    m_radio_basic_serifs->setChecked(true);
    m_radio_curved_stem_endings->setChecked(false);
    OnCompare();
}

void TovWidget::OnCurvedStemEndings()
{
    m_radio_basic_serifs->setChecked(false);
    m_radio_curved_stem_endings->setChecked(true);
    OnCompare();
}

void TovWidget::resizeEvent(QResizeEvent *event)
{
    // A resize made while the window is still hidden is delivered when it is shown, so opening the
    // window can schedule a generation as well.
    QWidget::resizeEvent(event);
    // The display size follows the view's height; a resize by dragging
    // regenerates once the drag's events are handled.
    scheduleCompare();
}

void TovWidget::OnEnd() {}

// ---------------------------------------------------------------------------
// The compare command

void TovWidget::OnCompare()
{
    // This run uses the latest values: a generation still waiting is done.
    m_compareTimer->stop();
    // Stays false on each early return below, so after refused input or a failed step
    // ExportFontFile will not export a font that does not match the fields.
    m_generated = false;

    // Ties a field to its two messages. QT_TR_NOOP marks the texts for translation, and tr looks
    // them up when a message is sent.
    struct Field {
        QLineEdit *edit;
        const char *empty;
        const char *bad;
    };
    // The order here fixes the meaning of the indexes of v further down: v[3] is the x-height,
    // v[7] the textura factor, v[8] the italic angle and v[9] the second angle. Insert or move an
    // entry only together with those uses.
    const Field fields[10] = {
        {m_lineEdit_pen_width, QT_TR_NOOP("[ERROR] No pen width specified !"),
         QT_TR_NOOP("[ERROR] Bad pen width specification !")},
        {m_lineEdit_pen_height, QT_TR_NOOP("[ERROR] No pen thickness  specified !"),
         QT_TR_NOOP("[ERROR] Bad pen thickness  specification !")},
        {m_lineEdit_angle, QT_TR_NOOP("[ERROR] No angle specified !"),
         QT_TR_NOOP("[ERROR] Bad pen angle specification !")},
        {m_lineEdit_x_height, QT_TR_NOOP("[ERROR] No x-height specified !"),
         QT_TR_NOOP("[ERROR] Bad x-height specification !")},
        {m_lineEdit_ascender, QT_TR_NOOP("[ERROR] No ascender specified !"),
         QT_TR_NOOP("[ERROR] Bad ascender specification !")},
        {m_lineEdit_descender, QT_TR_NOOP("[ERROR] No descender specified !"),
         QT_TR_NOOP("[ERROR] Bad descender specification !")},
        {m_lineEdit_factor_stretch, QT_TR_NOOP("[ERROR] No stretch factor specified !"),
         QT_TR_NOOP("[ERROR] Bad stretch factor specification !")},
        {m_lineEdit_textura, QT_TR_NOOP("[ERROR] No textura factor specified !"),
         QT_TR_NOOP("[ERROR] Bad textura factor specification !")},
        {m_lineEdit_italic, QT_TR_NOOP("[ERROR] No italic angle specified !"),
         QT_TR_NOOP("[ERROR] Bad italic angle specification !")},
        {m_lineEdit_angle_model2, QT_TR_NOOP("[ERROR] No angle for second model specified !"),
         QT_TR_NOOP("[ERROR] Bad pen angle model 2 specification !")},
    };
    float v[10];
    // The first bad field ends the run with its message. Nothing has been touched by then, so the
    // previous font object and display stay as they were.
    for (int i = 0; i < 10; ++i) {
        const QString text = fields[i].edit->text();
        if (text.isEmpty()) {
            sendMessage(tr(fields[i].empty));
            return;
        }
        bool ok = false;
        v[i] = text.toFloat(&ok);
        // "nan" and "inf" read as numbers but are none.
        if (!ok || !std::isfinite(v[i])) {
            sendMessage(tr(fields[i].bad));
            return;
        }
    }
    // The x-height line ends in a 16-bit word of the font header: a value
    // that does not fit is refused here, before anything is generated.
    if (!(std::fabs(v[3] * 100.0f) <= 32767.0f)) {
        sendMessage(tr(fields[3].bad));
        return;
    }

    // Lengths go to the generator in hundredths, as on the sliders: a pen width of 10 becomes
    // 1000.
    float penWidth = v[0] * 100.0f;
    float penThickness = v[1] * 100.0f;
    // Too thick a pen does not stop the run: width 10 and thickness 12 give 1000 and 1200, and
    // 1000 is used for both. The field keeps its text, so the message returns with the next
    // generation.
    if (penThickness > penWidth) {
        sendMessage(tr("[ERROR] Pen thickness  limited to pen width !"));
        penThickness = penWidth;
    }
    // Degrees become radians: 30 / 180 * 3.1415926 is about 0.5236. The second angle is converted
    // in the same way below, while the italic angle is passed on in degrees as entered.
    float penAngle = static_cast<float>(static_cast<double>(v[2]) / 180.0 * 3.1415926);
    float xHeight = v[3] * 100.0f;
    float ascender = v[4] * 100.0f;
    float descender = v[5] * 100.0f;
    float stretch = v[6];
    float textura = v[7];
    float italic = v[8];
    float angle2 = static_cast<float>(static_cast<double>(v[9]) / 180.0 * 3.1415926);
    int style = m_radio_basic_serifs->isChecked() ? 2 : 1;  // basic serifs, curved stem endings

    // The letters fall into four groups by the two exception lists; the
    // comparison runs its steps on them (step 1 always, steps 2 to 4 when their
    // group is not empty, step 5 with a skeleton font) into the temporary
    // font, which it opens once and writes back once.
    comparison_params params;
    params.pen_width = penWidth;
    params.pen_thickness = penThickness;
    params.pen_angle = penAngle;
    params.second_angle = angle2;
    params.x_height = xHeight;
    params.ascender = ascender;
    params.descender = descender;
    params.italic = italic;
    params.stretch = stretch;
    params.textura = textura;
    params.style = style;
    // The lists are passed as UTF-8, which is what toStdString produces.
    params.angle_exceptions = m_lineEdit_chars_model2->text().toStdString();
    params.stretch_exceptions = m_lineEdit_stretch_exceptions->text().toStdString();

    const generator_message callback = [](int flag, const char *text) {
        QZAQApplication::lineCallback(flag, text);
    };
    // Each step's line goes to standard output; "OK." follows the lowercase
    // steps, before the capitals.
    bool okSent = false;
    // Captures okSent by reference, so it must not be kept beyond this function. With a skeleton,
    // "OK." is sent here when step 5 is announced; without one, that step is not announced and the
    // code after the run sends it.
    const comparison_progress progress = [this, &okSent](int step) {
        if (step == 5 && !okSent) {
            sendMessage(QStringLiteral("OK."));
            okSent = true;
        }
        std::printf("step %d of 5 \n", step);
        std::fflush(stdout);
    };
    // Counts the generations that are started, including those that fail, but not runs refused
    // because of their input.
    ++m_generations;
    // The font object lets go of the generated font before it is rewritten.
    delete m_result_font;
    m_result_font = nullptr;
    int failedStep = 0;
    const int error = run_comparison(skeletonFont, params, m_temp_font_path.constData(),
                                     &failedStep, callback, progress);
    if (error != 0) {
        sendMessage(QStringLiteral("[ERROR] Step %1 of 5: Sorry, cannot construct model. "
                                   "Please change parameters.")
                        .arg(failedStep));
        return;
    }
    // Set at this one place, after all steps have succeeded; ExportFontFile depends on it.
    m_generated = true;
    if (!okSent)
        sendMessage(QStringLiteral("OK."));
    // The generator had no step 5 to do, so its progress line is printed here and the log says why
    // the skeleton is missing.
    if (!skeletonFont) {
        std::printf("step 5 of 5 \n");
        std::fflush(stdout);
        sendMessage(QStringLiteral("Could not open VDX font with skeleton data."));
    }

    // Must follow the run, because the new font object is opened on the file that was just
    // rewritten.
    showResultFont(QString::fromLocal8Bit(m_temp_font_path));

    // The display row: the pen character, then the characters to display.
    int height = m_text_view->maximumViewportSize().height();
    // A view 200 high leaves 160 and gives a size of 128. A view of 60 or less is used in full, so
    // that a small one does not shrink to nothing: 60 gives 48.
    if (height > 60)
        height -= 40;
    const double size = 0.8 * height;
    const QString display = m_lineEdit_chars_display->text();
    const int n = display.size();
    // One place more than there are characters: place 0 takes the pen character and character i
    // goes to place i + 1.
    m_text_view->resize(0, n + 1);
    // Every path from here must reach endUpdate, so the loop skips a character with continue and
    // does not return.
    m_text_view->beginUpdate();
    m_text_view->setItem(0, 0, m_result_font, 0, 1, size, size, 0, 0, 0, 0, 0x800002,
                         QColor(Qt::black), 0);
    for (int i = 0; i < n; ++i) {
        const QChar ch = display.at(i);
        // The range test has to come before the cast. Without it U+0161 would be cut to 0x61 and
        // shown as the letter a.
        const int number = ch.unicode() < 128 ? zaqNumber(static_cast<char>(ch.unicode())) : 0;
        if (number == 0) {
            sendMessage(QStringLiteral("Unsupported character %1 skipped ").arg(ch));
            // The place of a skipped character is left unset, and the characters after it keep
            // their own places.
            continue;
        }
        m_text_view->setItem(0, i + 1, m_result_font, 0, number, size, size, 0, 0, 0, 0,
                             0x4A600A1, QColor(Qt::black), 0);
    }
    m_text_view->endUpdate();

    updateBodySize();
}

// Derives the body size from the three heights: 30 + 40 + 30 gives 10000. If one of them does not
// read, 150 is used, giving the 15000 that the constructor also starts with. It runs after each
// successful generation, so a body size typed by hand lasts until the next one.
void TovWidget::updateBodySize()
{
    bool ok1 = false, ok2 = false, ok3 = false;
    const float d = m_lineEdit_descender->text().toFloat(&ok1);
    const float x = m_lineEdit_x_height->text().toFloat(&ok2);
    const float a = m_lineEdit_ascender->text().toFloat(&ok3);
    const double sum = (ok1 && ok2 && ok3) ? static_cast<double>(d + x + a) : 150.0;
    const double body = std::round(100.0 * sum);
    m_lineEdit_bodysize_in_font_file->setText(formatValue(body));
}

// Replaces the font object that the display draws with. Items already set refer to the old object,
// so the caller has to set them again, as OnCompare does right after this call.
void TovWidget::showResultFont(const QString &path)
{
    delete m_result_font;
    m_result_font = new QZAQffZAQFont(path, 1);
}

// ---------------------------------------------------------------------------
// Presets

void TovWidget::clearPresets()
{
    // The table and the list box are emptied together, because the index of an item is used
    // directly as an index into the table.
    freePresetTable();
    m_comboBox_presets->clear();
}

// Loads the presets file and puts its first line into the fields and sliders. One faulty line
// rejects the whole file; the built-in names are then listed, and the fields keep their values
// until a preset is picked.
void TovWidget::FillPresets()
{
    clearPresets();
    // Starts as accepted; each check that fails below sets it to 0, which skips filling the fields
    // and selects the built-in list at the end.
    m_presets_loaded = 1;

    // The path stored by OpenPresetsFile wins; without one, presets.txt beside the program is
    // read.
    QString path = appSettings.value(QStringLiteral("/tov/presets/path")).toString();
    if (path.isEmpty())
        path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("presets.txt"));
    const QByteArray name = QFile::encodeName(path);

    TextTable *table = nullptr;
    const int read = readtable(&table, name.constData(), ";");
    if (read == kTableLineTooLong) {
        m_presets_loaded = 0;
        sendMessage(QStringLiteral("Syntax error in parameter file line %1: more than %2 "
                                   "characters. File ignored.")
                        .arg(table ? table->count + 1 : 1)
                        .arg(kTableLineMax));
    } else if (read != 0) {
        m_presets_loaded = 0;
        sendMessage(QStringLiteral("Cannot open presets.txt"));
    } else {
        readtable_trim(table);
        const int lines = table ? table->count : 0;
        if (lines > 0)
            presetTable = static_cast<TovPreset *>(std::calloc(static_cast<size_t>(lines), sizeof(TovPreset)));
        if (lines > 0 && !presetTable) {
            m_presets_loaded = 0;
            sendMessage(QStringLiteral("Cannot open presets.txt"));
        } else if (lines == 0) {
            // A file without a line holds no preset: it is ignored like a
            // file whose first line has no field.
            m_presets_loaded = 0;
            sendMessage(QStringLiteral("Syntax error in parameter file line 1: 14 parameters "
                                       "expected, got 0. File ignored."));
        }
        // Set to the full number of lines before any row is parsed. If parsing stops early,
        // freePresetTable also visits the remaining rows, whose text pointers are still null from
        // calloc and are accepted by free.
        presetCount = presetTable ? lines : 0;
        for (int i = 0; i < presetCount && m_presets_loaded == 1; ++i) {
            const TextTableRow &row = table->rows[i];
            // The 14 fields are the name, nine numbers in 1 to 9, the stretch exceptions in 10,
            // the angle exceptions in 11, their angle in 12 and the display text in 13. The check
            // also keeps the fixed indexes below inside the row.
            if (row.count != 14) {
                m_presets_loaded = 0;
                sendMessage(QStringLiteral("Syntax error in parameter file line %1: 14 parameters "
                                           "expected, got %2. File ignored.")
                                .arg(i + 1)
                                .arg(row.count));
                break;
            }
            // Turns a missing text into an empty one, because atof must not be given null.
            auto field = [&row](int k) { return row.fields[k].text ? row.fields[k].text : ""; };
            TovPreset &p = presetTable[i];
            p.name = copyText(field(0));
            // The atof function reports no error: it reads the number at the start of the text and
            // gives 0 when there is none. The text of a number field is therefore not checked
            // here.
            p.penWidth = static_cast<float>(std::atof(field(1)));
            p.penThickness = static_cast<float>(std::atof(field(2)));
            p.penAngle = static_cast<float>(std::atof(field(3)));
            p.xHeight = static_cast<float>(std::atof(field(4)));
            p.ascender = static_cast<float>(std::atof(field(5)));
            p.descender = static_cast<float>(std::atof(field(6)));
            p.stretchFactor = static_cast<float>(std::atof(field(7)));
            p.texturaFactor = static_cast<float>(std::atof(field(8)));
            p.italicAngle = static_cast<float>(std::atof(field(9)));
            p.stretchExceptions = copyText(field(10));
            p.angleExceptions = copyText(field(11));
            p.exceptionAngle = static_cast<float>(std::atof(field(12)));
            p.displayChars = copyText(field(13));
        }

        if (m_presets_loaded == 1) {
            // Items are added in table order, which makes the item index equal to the row index
            // that OnPresetSelected uses.
            for (int i = 0; i < presetCount; ++i)
                m_comboBox_presets->addItem(QString::fromUtf8(presetTable[i].name));
            // Row 0 exists here, because a file without lines has already set m_presets_loaded to
            // 0. The fields get the text of the file itself, while the sliders get the numbers
            // read from it.
            const TextTableRow &row = table->rows[0];
            auto text = [&row](int k) { return QString::fromUtf8(row.fields[k].text ? row.fields[k].text : ""); };
            struct Pair {
                int field;
                QLineEdit *edit;
                QAbstractSlider *slider;
                float value;
            };
            const TovPreset &p = presetTable[0];
            // The first number is the column in the file. It jumps from 9 to 12 because columns 10
            // and 11 are the character lists, which have no slider and are set after the loop.
            const Pair pairs[10] = {
                {1, m_lineEdit_pen_width, m_width_slider, p.penWidth},
                {2, m_lineEdit_pen_height, m_height_slider, p.penThickness},
                {3, m_lineEdit_angle, m_angle_slider, p.penAngle},
                {4, m_lineEdit_x_height, m_xheight_slider, p.xHeight},
                {5, m_lineEdit_ascender, m_ascender_slider, p.ascender},
                {6, m_lineEdit_descender, m_descender_slider, p.descender},
                {7, m_lineEdit_factor_stretch, m_stretch_slider, p.stretchFactor},
                {8, m_lineEdit_textura, m_textura_slider, p.texturaFactor},
                {9, m_lineEdit_italic, m_italic_slider, p.italicAngle},
                {12, m_lineEdit_angle_model2, m_angle_slider_model2, p.exceptionAngle},
            };
            for (const Pair &pair : pairs) {
                // The text goes in before the slider moves. A slider that changes calls
                // sliderToEdit, which leaves equal text alone and otherwise writes the standard
                // form, so "10.0" ends as "10".
                pair.edit->setText(text(pair.field));
                setPresetSlider(pair.slider, pair.value);
            }
            m_lineEdit_chars_model2->setText(text(11));
            m_lineEdit_chars_display->setText(text(13));
            m_lineEdit_stretch_exceptions->setText(text(10));
        }
    }
    // The table can go now: the presets hold their own copies from copyText, and the widgets hold
    // QStrings. Paths that failed pass here as well.
    readtable_free(&table);

    if (m_presets_loaded == 0) {
        m_comboBox_presets->clear();
        for (const BuiltinPreset &p : builtinPresets)
            m_comboBox_presets->addItem(QString::fromUtf8(p.name));
    }
}

// Sets a slider from a preset value on the fixed scale of hundredths, so 12.5 becomes 1250. The
// slider limits positions outside its range itself, and its field follows through the valueChanged
// signal.
void TovWidget::setPresetSlider(QAbstractSlider *slider, float value)
{
    // "nan" has no position: the slider stays and the field keeps the text,
    // which the compare command reports.
    if (std::isnan(value))
        return;
    const double position = 100.0 * static_cast<double>(value);
    // Values beyond what a slider can hold go to its nearer end.
    if (!(std::fabs(position) < 2.0e9))
        slider->setValue(position < 0 ? slider->minimum() : slider->maximum());
    else
        slider->setValue(static_cast<int>(position));
}

// Copies the chosen preset into the window and runs one generation for all its values. Moving the
// sliders fills the number fields through sliderToEdit; a slider already in position emits
// nothing, and its field keeps the text it has.
void TovWidget::OnPresetSelected()
{
    const int i = m_comboBox_presets->currentIndex();
    // The index is -1 when nothing is selected, for instance in an empty list.
    if (i < 0)
        return;
    if (m_presets_loaded == 1 && i >= presetCount)
        return;
    if (m_presets_loaded != 1 && i >= 4)
        return;
    // Raised after the last early return and lowered again before OnCompare. A return added in
    // between would leave slider movements without a generation from then on.
    m_filling = 1;
    float values[10];
    QString angleList, displayChars, stretchList;
    if (m_presets_loaded == 1) {
        const TovPreset &p = presetTable[i];
        // Here the italic angle comes before the textura factor, the reverse of the struct's
        // order. The built-in branch and the sliders and edits arrays below use this same order,
        // and all four must change together.
        const float v[10] = {p.penWidth, p.penThickness, p.penAngle, p.xHeight, p.ascender,
                             p.descender, p.stretchFactor, p.italicAngle, p.texturaFactor,
                             p.exceptionAngle};
        std::memcpy(values, v, sizeof values);
        angleList = QString::fromUtf8(p.angleExceptions);
        displayChars = QString::fromUtf8(p.displayChars);
        stretchList = QString::fromUtf8(p.stretchExceptions);
    } else {
        const BuiltinPreset &p = builtinPresets[i];
        const float v[10] = {p.penWidth, p.penThickness, p.penAngle, p.xHeight, p.ascender,
                             p.descender, p.stretchFactor, p.italicAngle, p.texturaFactor,
                             p.exceptionAngle};
        std::memcpy(values, v, sizeof values);
        angleList = QString::fromUtf8(p.angleExceptions);
        displayChars = QString::fromUtf8(p.displayChars);
        stretchList = QString::fromUtf8(p.stretchExceptions);
    }
    QAbstractSlider *const sliders[10] = {m_width_slider,     m_height_slider,
                                          m_angle_slider,     m_xheight_slider,
                                          m_ascender_slider,  m_descender_slider,
                                          m_stretch_slider,   m_italic_slider,
                                          m_textura_slider,   m_angle_slider_model2};
    QLineEdit *const edits[10] = {m_lineEdit_pen_width,     m_lineEdit_pen_height,
                                  m_lineEdit_angle,         m_lineEdit_x_height,
                                  m_lineEdit_ascender,      m_lineEdit_descender,
                                  m_lineEdit_factor_stretch, m_lineEdit_italic,
                                  m_lineEdit_textura,       m_lineEdit_angle_model2};
    for (int k = 0; k < 10; ++k) {
        // With NaN the slider cannot carry the value to the field, which would go on showing the
        // old number. Writing "nan" makes OnCompare refuse it with the message of that field.
        if (std::isnan(values[k]))
            edits[k]->setText(QStringLiteral("nan"));
        else
            setPresetSlider(sliders[k], values[k]);
    }
    // Setting a text from code does not emit editingFinished, so these three lines start no
    // generation of their own.
    m_lineEdit_chars_model2->setText(angleList);
    m_lineEdit_chars_display->setText(displayChars);
    m_lineEdit_stretch_exceptions->setText(stretchList);
    m_filling = 0;
    // Called directly once all values are in place; it also stops a timer still waiting from an
    // earlier change.
    OnCompare();
}

void TovWidget::OpenPresetsFile()
{
    const QString start =
        appSettings.value(QStringLiteral("/tov/presets/path"), defaultFolder()).toString();
    const QString chosen = fileChooser(0, this, tr("Select Presets File to Open"), start,
                                       tr("Text file (*.txt)"));
    if (chosen.isEmpty())
        return;
    // Has to come before FillPresets, which reads the file name from this same key. The full file
    // path is stored, so the next dialog starts at this file.
    appSettings.setValue(QStringLiteral("/tov/presets/path"), QFileInfo(chosen).absoluteFilePath());
    FillPresets();
}

// ---------------------------------------------------------------------------
// Skeleton font

bool TovWidget::readSkeleton(const QString &path)
{
    int status = 0;
    // The new font is read into a local pointer first, and the old one is freed after that has
    // worked. A file that does not read therefore leaves the current skeleton in use.
    skeleton_font *font = readvdxfont(QFile::encodeName(path).constData(), &status,
                                      [](int flag, const char *text) {
                                          QZAQApplication::lineCallback(flag, text);
                                      });
    if (!font) {
        sendMessage(QStringLiteral("Cannot open VDX font with skeleton data %1").arg(path));
        return false;
    }
    free_skeleton_font(&skeletonFont);
    skeletonFont = font;
    sendMessage(QStringLiteral("Using the skeleton font %1 from now on.").arg(path));
    // Regenerates at once, so that the displayed font uses the new skeleton.
    OnCompare();
    return true;
}

void TovWidget::OpenSkeletonFile()
{
    const QString start =
        appSettings.value(QStringLiteral("/tov/skeleton/path"), defaultFolder()).toString();
    const QString chosen = fileChooser(0, this, tr("Select skeleton VDX file to use"), start,
                                       tr("VDX file (*.vdx)"));
    // A cancelled dialog keeps the skeleton font as it is.
    if (chosen.isEmpty())
        return;
    // Remembered even if the file then does not read. It serves as the starting point of this
    // dialog; the constructor does not use it and loads the skeleton beside the program.
    appSettings.setValue(QStringLiteral("/tov/skeleton/path"), QFileInfo(chosen).absoluteFilePath());
    readSkeleton(chosen);
    QZAQDisplay::prepareWidget(this);
}

// Goes back to the file the constructor loads and leaves the remembered path alone.
void TovWidget::OpenDefaultSkeletonFile()
{
    readSkeleton(QCoreApplication::applicationDirPath() + QStringLiteral("/skeleton.vdx"));
}

// ---------------------------------------------------------------------------
// Font files and export

bool TovWidget::mayCloseFontFile()
{
    // With no file held there is nothing to ask. Otherwise the editors of the file decide, and
    // false means the caller must give up: opening, exporting and closing the window all start
    // with this question.
    QZAQffFile *file = heldFontFile();
    if (!file)
        return true;
    return TovCharacterMainWindow::closeFileEditors(file, this);
}

void TovWidget::OpenFontFile()
{
    if (!mayCloseFontFile())
        return;
    const QString start = appSettings.value(QStringLiteral("/directory/font"), defaultFolder()).toString();
    const QString chosen = fileChooser(0, this, tr("Select Font File to Open"), start,
                                       tr("Bezier font (*.be)"));
    if (chosen.isEmpty())
        return;
    // Stores the folder, not the file, under a key that the export dialog shares, so opening and
    // exporting start in the same place.
    appSettings.setValue(QStringLiteral("/directory/font"), QFileInfo(chosen).absolutePath());
    // The title names a file only while the window holds it; the open has
    // said why a file did not open (the file held before is closed by then).
    TovApplication *app = tovApp();
    if (!app || !app->openFontFile(chosen)) {
        setWindowTitle(tr("BVR Orvandel"));
        return;
    }
    setWindowTitle(tr("BVR Orvandel:%1").arg(chosen));
    // The editor window takes its file from heldFontFile, so it is opened after the application
    // has taken the new file.
    EditFontFile();
}

// Asks for the output name. An empty result means the dialog was cancelled, and the export stops
// without a message.
QString TovWidget::selectExportFileName()
{
    const QString start = appSettings.value(QStringLiteral("/directory/font"), defaultFolder()).toString();
    const QString chosen = fileChooser(1, this, tr("Select output file name for font file"), start,
                                       tr("Bezier font (*.be)"));
    if (chosen.isEmpty())
        return QString();
    const QString problem = QZAQ::checkFileName(chosen, "be");
    if (!problem.isEmpty()) {
        warningBox(this, m_button_generate_BE->text(), problem);
        sendMessage(tr("[ERROR] %1").arg(problem));
    } else {
        // The folder is remembered for a name that passed the check, not for one that drew a
        // warning.
        appSettings.setValue(QStringLiteral("/directory/font"), QFileInfo(chosen).absolutePath());
    }
    return chosen;
}

// Checks all values before asking for a file name, so the user is not sent through the dialog for
// an export that would be refused. It then writes the file and opens the result as the window's
// font file.
void TovWidget::ExportFontFile()
{
    if (!mayCloseFontFile())
        return;
    // The temporary font of an earlier generation is not the font of the
    // values the window shows.
    if (!m_generated) {
        sendMessage(tr("[ERROR] The generated font does not follow the window's parameters: the "
                       "last generation failed. Nothing is exported."));
        return;
    }
    const QString bodyText = m_lineEdit_bodysize_in_font_file->text();
    if (bodyText.isEmpty()) {
        sendMessage(tr("[ERROR] No body size specified !"));
        return;
    }
    // The body size, cap height, x-height and descender end in 16-bit words
    // of the font header: values that do not fit (or are no numbers) are
    // refused with the field's message, never wrapped.
    bool ok = false;
    const float bodyValue = bodyText.toFloat(&ok);
    // The fraction is cut off, so 10000.7 exports as 10000. Comparing the value as a double comes
    // before the cast to int, and NaN fails both comparisons and is refused.
    const double bodyWhole = std::trunc(static_cast<double>(bodyValue));
    if (!ok || !(bodyWhole >= 1.0 && bodyWhole <= 32767.0)) {
        sendMessage(tr("[ERROR] Bad body size specification !"));
        return;
    }
    float d = 0, x = 0, a = 0;
    bool okD = false, okX = false, okA = false;
    d = m_lineEdit_descender->text().toFloat(&okD);
    if (okD)
        x = m_lineEdit_x_height->text().toFloat(&okX);
    if (okD && okX)
        a = m_lineEdit_ascender->text().toFloat(&okA);
    // The cap height is the x-height plus the ascender: 40 and 30 give 7000, with 4000 for the
    // x-height itself. A field that did not read leaves 0 here, which does not matter because the
    // flags are tested below.
    const double capValue = std::round(100.0 * (static_cast<double>(x) + static_cast<double>(a)));
    const double xValue = std::round(100.0 * static_cast<double>(x));
    const double descValue = std::round(100.0 * static_cast<double>(d));
    // False for NaN and infinity too, so the casts to int after the check get values they can
    // hold.
    auto fits = [](double value) { return value >= -32768.0 && value <= 32767.0; };
    if (!(okD && okX && okA) || !fits(capValue) || !fits(xValue) || !fits(descValue)) {
        sendMessage(tr("[ERROR] Bad descender, xheight, ascender specification !"));
        return;
    }
    const int capHeight = static_cast<int>(capValue);
    const int xHeight = static_cast<int>(xValue);
    const int descender = static_cast<int>(descValue);
    const int body = static_cast<int>(bodyWhole);

    const QString output = selectExportFileName();
    if (output.isEmpty())
        return;
    // A name ending in .vdx, in upper or lower case, selects form 1; any other name gives form 2.
    const int form = output.endsWith(QLatin1String(".vdx"), Qt::CaseInsensitive) ? 1 : 2;
    // The name is encoded before its length is checked, because the limit counts bytes and one
    // character can take several of them.
    const QByteArray target = QFile::encodeName(output);
    // The font store holds a path in a field of 256 characters: a longer one
    // would name another file.
    if (target.size() > kSeqMaxPath) {
        sendMessage(tr("[ERROR] The path of the output file is longer than %1 bytes: %2")
                        .arg(kSeqMaxPath)
                        .arg(output));
        return;
    }
    sendMessage(QStringLiteral("Exporting temporary VDX file %1 ")
                    .arg(QString::fromLocal8Bit(m_temp_font_path)));
    // The export writes the new font beside the output file and puts it in
    // place only when it is complete, so an existing file survives a failure.
    // Warnings of the export (a character written with straight sections)
    // reach the log like the generator's own messages.
    const generator_message callback = [](int flag, const char *text) {
        QZAQApplication::lineCallback(flag, text);
    };
    const int status = tov_export_font_file(m_temp_font_path.constData(), target.constData(), form,
                                            body, capHeight, xHeight, descender, callback);
    if (status != 0) {
        sendMessage(QStringLiteral("[ERROR] Export of font file %1 failed with status %2.")
                        .arg(output)
                        .arg(status));
        return;
    }
    sendMessage(QStringLiteral("Font file ") + output + QStringLiteral(" exported."));
    // Opening the exported file makes it the one that EditFontFile and ExportOtherFonts work on.
    TovApplication *app = tovApp();
    if (!app || !app->openFontFile(output)) {
        setWindowTitle(tr("BVR Orvandel"));
        return;
    }
    setWindowTitle(tr("BVR Orvandel:%1").arg(output));
}

// Shows the held font in the font display and links the two. It asks for the file anew, so it
// serves the button as well as OpenFontFile.
void TovWidget::EditFontFile()
{
    QZAQffFile *file = heldFontFile();
    if (!file) {
        sendMessage(tr("[ERROR] Failed to edit font data that has not been created or opened before."));
        return;
    }
    VDXFontDisplay *display = VDXFontDisplay::findOrCreate();
    display->setFontInfo(file, 0);
    // The display closes when its file object is destroyed, since it would otherwise go on showing
    // a font that no longer exists.
    QZAQ::connect(file, SIGNAL(destroyed()), display, SLOT(close()), true);
    // Taking a character in the display leads to makeGlyphEditor, which gets the file and the node
    // path from the signal.
    QZAQ::connect(display, SIGNAL(takeNode(QZAQffFile*,const char*)), this,
                  SLOT(makeGlyphEditor(QZAQffFile*,const char*)), true);
}

void TovWidget::ExportOtherFonts()
{
    QZAQffFile *file = heldFontFile();
    if (!file) {
        sendMessage(tr("[ERROR] Failed to export font data that has not been created before."));
        return;
    }
    // The result is an error text; an empty one means there is nothing to report.
    const QString error = QZAQFontExport::exportOtherFonts(file, 0, -1);
    if (!error.isEmpty())
        sendMessage(tr("[ERROR] Export failure : %1.").arg(error));
}

// Lets the user pick an encoding file for the held font and returns silently when there is none.
void TovWidget::importEncoding()
{
    QZAQffFile *file = heldFontFile();
    if (!file)
        return;
    QZAQffFont *font = QZAQffFont::fontOf(file);
    // Starts at the encoding file the font already names, and otherwise in the folder of the last
    // successful import.
    QString start = font && font->codeTableName() ? QString::fromUtf8(font->codeTableName())
                                                  : appSettings.value(QStringLiteral("/directory/cha"),
                                                                      defaultFolder()).toString();
    const QString chosen = fileChooser(0, QApplication::activeWindow(), tr("Select Encoding File"),
                                       start, QCoreApplication::translate("FLT", "ZAQ encoding file (*.cha)"));
    if (chosen.isEmpty())
        return;
    if (QZAQUfoFolder::importEncodingFile(chosen, file))
        appSettings.setValue(QStringLiteral("/directory/cha"), QFileInfo(chosen).absolutePath());
}

// ---------------------------------------------------------------------------
// Glyph editor, text editor and leaving

void TovWidget::makeGlyphEditor(QZAQffFile *file, const char *glyphPath)
{
    // Both indexes start at -1, so a path that sets just one of them is still refused by the range
    // test below.
    int fontIndex = -1, glyphIndex = -1;
    QZAQffFont *font = QZAQffFont::fontOf(file);
    if (!font || !font->parseGlyphNodePath(glyphPath, &fontIndex, &glyphIndex) ||
        fontIndex < 0 || glyphIndex < 0 || glyphIndex >= font->glyphCount(fontIndex))
        return;
    // The window has no parent and deletes itself when closed, so no pointer to it is kept here.
    auto *window = new TovCharacterMainWindow(nullptr, Qt::WindowFlags());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setFontInfo(file, fontIndex);
    window->readSettings();
    window->show();
    // The path yields an index into the font, but the window wants the character number, so it is
    // translated. The font has been set above, before a character of it is selected.
    window->setCharInfo(font->glyphNumber(glyphIndex, fontIndex));
}

// Returns the text editor that belongs to the parent, raising it if it already exists. With
// createOnly the search is skipped and a further window is made.
QWidget *TovWidget::findOrCreateTextEditor(QWidget *parent, const QString &key, bool createOnly)
{
    Q_UNUSED(key);
    if (!createOnly) {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            // The object name given at creation is the search key, and the parent comparison keeps
            // the editors of different windows apart.
            if (w->objectName() == QLatin1String("QZAQTextDisplay") && w->parentWidget() == parent) {
                QZAQDisplay::showAndRaise(w);
                return w;
            }
        }
    }
    // A least form of the sample-text editor: a plain text editor window.
    auto *editor = new QTextEdit(parent);
    // A widget with a parent would be embedded in it. This flag makes it a window of its own while
    // the parent still owns it, and it also puts it among the top-level widgets searched above.
    editor->setWindowFlags(Qt::Window);
    editor->setObjectName(QStringLiteral("QZAQTextDisplay"));
    // An editor left open does not keep the program running once the other windows are closed.
    editor->setAttribute(Qt::WA_QuitOnClose, false);
    editor->show();
    return editor;
}

// Replaces the whole text of the editor. The search goes by name, so the cast makes sure the
// widget found really is a QTextEdit before it is used.
void TovWidget::openChildTextEditor(const QString &text, QWidget *parent)
{
    if (auto *editor = qobject_cast<QTextEdit *>(findOrCreateTextEditor(parent, QString(), false)))
        editor->setPlainText(text);
}

void TovWidget::OnQuit()
{
    if (!m_temp_font_path.isEmpty())
        std::remove(m_temp_font_path.constData());
    // Goes through closeEvent like the window's own close button, so the editors of the font file
    // are asked here as well.
    close();
}

// Accepting leads to deletion of the window through WA_DeleteOnClose. Ignoring the event keeps it
// open when the editors of the font file do not agree to close.
void TovWidget::closeEvent(QCloseEvent *event)
{
    if (mayCloseFontFile())
        event->accept();
    else
        event->ignore();
}
