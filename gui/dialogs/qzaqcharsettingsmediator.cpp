/*
 * Keeps a button and a companion widget per colour slot, and maps property slots to show-flag bits
 * through a fixed table. Slot numbers out of range are tolerated: the setter ignores them, the
 * lookups give null or 0.
 */
#include "gui/dialogs/qzaqcharsettingsmediator.h"

QZAQCharSettingsMediator::QZAQCharSettingsMediator(QObject *parent) : QObject(parent) {}

QZAQCharSettingsMediator::~QZAQCharSettingsMediator() = default;

void QZAQCharSettingsMediator::setColorButton(int slot, QPushButton *button, QWidget *label)
{
    if (slot < 0 || slot >= kColorSlots)
        return;
    // Only a newly bound button is restyled; a repeated call with the same one just replaces the
    // label.
    if (button && button != m_buttons[slot]) {
        button->setFlat(true);
        button->setAutoFillBackground(true);
    }
    m_buttons[slot] = button;
    m_labels[slot] = label;
}

QPushButton *QZAQCharSettingsMediator::colorButton(int slot) const
{
    return slot >= 0 && slot < kColorSlots ? m_buttons[slot].data() : nullptr;
}

QWidget *QZAQCharSettingsMediator::colorLabel(int slot, bool onlyIfShown) const
{
    if (slot < 0 || slot >= kColorSlots)
        return nullptr;
    QWidget *label = m_labels[slot];
    if (!label)
        return nullptr;
    // Asks whether the label would show once its parent does, so a panel that is not open yet
    // gives the same answer.
    if (onlyIfShown && !label->isVisibleTo(label->parentWidget()))
        return nullptr;
    return label;
}

quint32 QZAQCharSettingsMediator::propertyShowFlag(int slot)
{
    // Slots 16 to 22 and 28 to 35 set guide flags, 36 the profile.
    static const quint32 kShowBits[] = {
        0,          0x3000001, 0x60001,    0x2,      0x4,        0x8,       0x20000000,
        0x400C090,  0x400C0A0, 0x20,       0x400C000, 0x4000000, 0xC000,    0x300,
        0xC00,      0x3000,    0,          0,        0,          0,         0,
        0,          0,         0x100000,   0x200000, 0x8000000,  0x10000000, 0x400000,
    };
    // The table ends at slot 27, so higher slots get 0 from the range check: slot 15 gives 0x3000,
    // slot 36 gives 0.
    constexpr int n = static_cast<int>(sizeof(kShowBits) / sizeof(kShowBits[0]));
    return slot >= 0 && slot < n ? kShowBits[slot] : 0;
}
