#pragma once
// The generator window. Its parameters, presets and commands are not built
// yet: this form is the empty window that start-up creates and shows.

#include <QWidget>

#include "gui/io/qzaqff.h"

class TovWidget : public QWidget, public QZAQff {
    Q_OBJECT
public:
    explicit TovWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~TovWidget() override;

public slots:
    // Fills the parameters from the presets file; nothing to fill yet.
    void FillPresets();
};
