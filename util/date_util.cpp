#include "util/date_util.h"

#include <ctime>

void get_date_dmy(int* day, int* month, int* year)
{
    int d = 1, m = 1, y = 1900;
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    if (now != static_cast<std::time_t>(-1) && localtime_r(&now, &parts)) {
        d = parts.tm_mday;
        m = parts.tm_mon + 1;
        y = parts.tm_year + 1900;
    }
    if (day)
        *day = d;
    if (month)
        *month = m;
    if (year)
        *year = y;
}
