// The node dictionary base and the description helpers that ask it.

#include <gtest/gtest.h>

#include "gui/nodetree/qzaqffnodedictionary.h"
#include "nodetree_test_util.h"

namespace {

// Overrides the path hook alone, so a changed describeNode answer must have come through
// describePath.
class PathsOnly : public QZAQffNodeDictionary {
public:
    QString describePath(const QString &path) override { return "about " + path; }
};

}  // namespace

TEST(NodeDictionary, BaseAnswers)
{
    TestFile file;
    auto *v = new QZAQffValue(&file, 10, 1, false, "count", 0);
    QZAQffNodeDictionary d;
    EXPECT_EQ(d.nodeLabel(v), "count");
    EXPECT_EQ(d.describeNode(v), "/count");
    EXPECT_EQ(d.nodeDetails(v), "no further information");
    EXPECT_EQ(d.valueTypeName(v), "QZAQffValue");
    // Null is accepted: label and type name become "void", description and details "node is
    // empty".
    EXPECT_EQ(d.nodeLabel(nullptr), "void");
    EXPECT_EQ(d.valueTypeName(nullptr), "void");
    EXPECT_EQ(d.describeNode(nullptr), "node is empty");
    EXPECT_EQ(d.nodeDetails(nullptr), "node is empty");
    EXPECT_TRUE(d.handlesPath("/x"));
    EXPECT_TRUE(d.handlesNode(nullptr));

    PathsOnly p;
    EXPECT_EQ(p.describeNode(v), "about /count");

    // The global now points at a local object. The checks that follow are EXPECT, since a failing
    // ASSERT would return before the reset and leave later tests a dangling pointer.
    QZAQff::nodeDictionary = &p;
    EXPECT_EQ(QZAQff::nodeName(v), "count");
    EXPECT_EQ(QZAQff::nodeDescription(v), "about /count");
    EXPECT_EQ(QZAQff::pathDescription("/x"), "about /x");
    // PathsOnly inherits this answer, so the base text comes back.
    EXPECT_EQ(QZAQff::nodeInfo(v), "no further information");
    EXPECT_EQ(QZAQff::nodeTypeName(v), "QZAQffValue");
    QZAQff::nodeDictionary = nullptr;
}
