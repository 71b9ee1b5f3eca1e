#include "gui/app/tovwidget.h"

TovWidget::TovWidget(QWidget *parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    setObjectName(QStringLiteral("TovWidget"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("BVR Orvandel"));
    resize(1345, 823);
}

TovWidget::~TovWidget() = default;

void TovWidget::FillPresets() {}
