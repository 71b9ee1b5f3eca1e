/*
 * Answers every export request with a translated notice and ignores all three arguments.
 */
#include "gui/io/qzaqfontexport.h"

#include <QCoreApplication>

QString QZAQFontExport::exportOtherFonts(QZAQffNode *, int, int)
{
    return QCoreApplication::translate("QZAQFontExport",
                                       "the export to further font formats is not available yet");
}
