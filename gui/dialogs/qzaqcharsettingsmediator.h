#pragma once
// Binds the widgets of a display-settings panel to the 32 colour slots of
// the glyph display settings: per slot a push button that shows and picks
// the colour and a companion widget (the label in front of the button).
//
// Not built yet: the property widgets, the colour dialog and the transfer to
// and from the settings; only the colour buttons and their labels, and the
// show-flag bits of the property slots.

#include <QObject>
#include <QPointer>
#include <QPushButton>

class QZAQCharSettingsMediator : public QObject {
    Q_OBJECT
public:
    static constexpr int kColorSlots = 32;

    explicit QZAQCharSettingsMediator(QObject *parent = nullptr);
    ~QZAQCharSettingsMediator() override;

    // Binds slot (0 to 31) to button (null unbinds) with its label; the
    // label is stored in every case.
    void setColorButton(int slot, QPushButton *button, QWidget *label);
    QPushButton *colorButton(int slot) const;
    // The companion widget of slot; null outside 0 to 31, without one, or,
    // with onlyIfShown, when it is hidden relative to its parent.
    QWidget *colorLabel(int slot, bool onlyIfShown) const;

    // The show-flag bits that a checked property slot (0 to 36) sets; 0 for
    // the slots of guide flags, slot 36 and slots outside the range.
    static quint32 propertyShowFlag(int slot);

private:
    QPointer<QPushButton> m_buttons[kColorSlots];
    QWidget *m_labels[kColorSlots] = {};
};
