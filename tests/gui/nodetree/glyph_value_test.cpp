// The glyph-value helpers of QZAQff over the glyph identifier.

// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"

#include <gtest/gtest.h>

#include "gui/nodetree/qzaqff.h"

TEST(QZAQffGlyphValue, CopiesSetsAndResets)
{
    UCLValue v;
    QZAQff::setGlyphNumber(&v, 65);
    EXPECT_EQ(ZAQGid(&v), ZAQGid(65));
    UCLValue copy;
    QZAQff::copyGlyphValue(&copy, &v);
    EXPECT_EQ(uclGlyphValueNumber(&copy), 65u);
    QZAQff::copyGlyphValue(&copy, nullptr);
    EXPECT_EQ(uclGlyphValueType(&copy), UCLNoType);

    const char *name = "alpha";
    QZAQff::setGlyphName(&v, name);
    EXPECT_EQ(uclGlyphValueName(&v), name);
    QZAQff::resetGlyphValue(&v, UCLNumType);
    EXPECT_EQ(ZAQGid(&v).number(), -1);
    QZAQff::resetGlyphValue(&v, UCLVarType);
    EXPECT_EQ(uclGlyphValueType(&v), UCLNoType);
    QZAQff::resetGlyphValue(&v, UCLNamType);
    EXPECT_EQ(uclGlyphValueType(&v), UCLNamType);
    EXPECT_EQ(uclGlyphValueName(&v), nullptr);
    QZAQff::setGlyphNumber(nullptr, 1);  // no target: nothing
}
