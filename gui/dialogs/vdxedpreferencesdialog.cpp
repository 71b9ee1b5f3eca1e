/*
 * Hands parent and window flags on to QDialog and adds nothing.
 */
#include "gui/dialogs/vdxedpreferencesdialog.h"

VdxedPreferencesDialog::VdxedPreferencesDialog(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
}

VdxedPreferencesDialog::~VdxedPreferencesDialog() = default;
