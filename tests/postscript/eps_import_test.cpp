// The EPS import of this build reports that it is not available; the import into a record
// fails with that status and leaves an empty record.
#include "postscript/postscript.h"

#include "fontstore/fontstore.h"

#include <gtest/gtest.h>

#include <string>

TEST(EpsImport, NotAvailableYet)
{
    RwsChar* ch = rwb_import_eps("any.eps", 1000, eps_import);
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(rws_char_user_status(ch), EPS_IMPORT_NOT_AVAILABLE);
    EXPECT_EQ(rws_char_npoints(ch), 0);
    EXPECT_EQ(std::string(eps_import_status_text(EPS_IMPORT_NOT_AVAILABLE)),
              "EPS import is not available yet.");
    rws_char_free(&ch);
}
