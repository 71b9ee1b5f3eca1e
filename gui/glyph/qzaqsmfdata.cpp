// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"

#include "gui/glyph/qzaqsmfdata.h"

QZAQSmfData &QZAQSmfData::instance()
{
    static QZAQSmfData data;
    return data;
}

ZAQCodeGidList &QZAQSmfData::fillElementCodeList(ZAQCodeGidList &list,
                                                  const zaqselection<unsigned int> &, int)
{
    // No element file is open: no pairs, and the list stays cleared.
    list.clear();
    return list;
}
