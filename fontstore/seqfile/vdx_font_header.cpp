/*
 * Thin adapter that passes its arguments straight to rws_seq_header_init, so header must hold at
 * least 79 words.
 */
#include "fontstore/seqfile/vdx_font_header.h"

#include "fontstore/seqfile/seqfile.h"

int init_vdx_char_header(int16_t* header, const char* name, const char* tag,
                         const void* /*description*/, int32_t name_len, int32_t tag_len)
{
    rws_seq_header_init(header, name, tag, name_len, tag_len);
    return 0;
}
