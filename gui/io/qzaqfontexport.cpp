#include "gui/io/qzaqfontexport.h"

#include <QCoreApplication>

#include "gui/nodetree/qzaqmessagesink.h"

QString QZAQFontExport::exportOtherFonts(QZAQffNode *, int, int)
{
    return QCoreApplication::translate("QZAQFontExport",
                                       "the export to further font formats is not available yet");
}

bool QZAQFontExport::importEncodingFile(const QString &file, QZAQffNode *)
{
    QZAQMessageSink::message(
        QCoreApplication::translate("QZAQFontExport",
                                    "[ERROR] Import of encoding file \"%1\" is not available yet.")
            .arg(file),
        true);
    return false;
}
