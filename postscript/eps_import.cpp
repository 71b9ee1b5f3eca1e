// The EPS import (not yet available: no PostScript interpreter in this build).
#include "postscript/eps_import.h"

int eps_import(const char*, float*, int16_t*, float*, float*, int)
{
    return EPS_IMPORT_NOT_AVAILABLE;
}

const char* eps_import_status_text(int status)
{
    switch (status) {
    case 0:
        return "The EPS drawing was imported.";
    case 17:
        return "The EPS drawing has too many points.";
    case EPS_IMPORT_NOT_AVAILABLE:
        return "EPS import is not available yet.";
    default:
        return "The EPS drawing could not be read.";
    }
}
