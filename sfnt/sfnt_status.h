// Status codes of the sfnt table library: 0 for success, the errors 7000 to
// 7023 and the warnings from 8000 on. A warning is no failure: the result it
// comes with is kept.
#pragma once

enum SfntStatus : int {
    TT_OK = 0,
    TT_TAB_NOT_FOUND = 7000,
    TT_TAB_EXIST = 7001,
    TT_NO_MEM_AVAIL = 7002,
    TT_OPEN_ERR = 7003,
    TT_READ_ERR = 7004,
    TT_WRITE_ERR = 7005,
    TT_SYNTAX_ERR = 7006,  // a bad argument, or data that breaks its format
    TT_BAD_INDEX_ERR = 7007,
    TT_NO_CMAP_ERR = 7008,
    TT_NO_GLYP_ERR = 7009,
    TT_NO_HEAD_ERR = 7010,
    TT_NO_HHEA_ERR = 7011,
    TT_NO_HMTX_ERR = 7012,
    TT_NO_LOCA_ERR = 7013,
    TT_NO_MAXP_ERR = 7014,
    TT_NO_NAME_ERR = 7015,
    TT_NO_POST_ERR = 7016,
    TT_NO_OS_2_ERR = 7017,
    TT_CHECK_SUM = 7018,
    TT_NO_MORT_ERR = 7019,
    TT_NO_TSI_ERR = 7020,
    TT_NO_HFMX_ERR = 7021,
    TT_UNSUPPORTED_FORMAT_ERR = 7022,
    TT_OFFSET_OVERFLOW_ERR = 7023,
    TT_WARNING = 8000,
    TT_CMAP_MAXGID_WARNING = 8001,
    TT_LOCA_NUMGLYPHS_WARNING = 8002,
};

// True for an error status (a failure); 0 and the warnings are no failure.
inline bool SfntIsError(int status)
{
    return status != 0 && status < TT_WARNING;
}
