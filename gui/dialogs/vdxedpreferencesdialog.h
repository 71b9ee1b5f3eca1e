#pragma once
// The preferences dialog of the program. Its settings pages are not built
// yet: the dialog opens empty.

#include <QDialog>

class VdxedPreferencesDialog : public QDialog {
    Q_OBJECT
public:
    explicit VdxedPreferencesDialog(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~VdxedPreferencesDialog() override;
};
