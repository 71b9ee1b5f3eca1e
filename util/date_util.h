// Small date helper of the font file headers.
#pragma once

// The current local date: day 1..31, month 1..12 and the full year. When the
// local time is not available: 1, 1 and 1900.
void get_date_dmy(int* day, int* month, int* year);
