#include "gui/dialogs/qzaqcharsettingsmediator.h"

QZAQCharSettingsMediator::QZAQCharSettingsMediator(QObject *parent) : QObject(parent) {}

QZAQCharSettingsMediator::~QZAQCharSettingsMediator() = default;

void QZAQCharSettingsMediator::setColorButton(int slot, QPushButton *button, QWidget *label)
{
    if (slot < 0 || slot >= kColorSlots)
        return;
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
    if (onlyIfShown && !label->isVisibleTo(label->parentWidget()))
        return nullptr;
    return label;
}
