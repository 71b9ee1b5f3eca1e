// The SVG import of this build reports that it is not available; the import into a record
// fails with that status and leaves an empty record.
#include "formats/formats.h"

#include <gtest/gtest.h>

#include <string>

TEST(SvgImport, NotAvailableYet)
{
    RwsChar* ch = rwb_import_svg("any.svg", svg_import_glyph);
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(rws_char_user_status(ch), SVG_IMPORT_NOT_AVAILABLE);
    EXPECT_EQ(rws_char_npoints(ch), 0);
    EXPECT_EQ(std::string(svg_import_status_text(SVG_IMPORT_NOT_AVAILABLE)),
              "SVG import is not available yet.");
    rws_char_free(&ch);
}
