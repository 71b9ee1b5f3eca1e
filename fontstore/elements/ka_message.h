// The message sink shared by the KA and SMF file routines.
#pragma once

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
void ka_message(const char* format, ...);
