// Glyph lists dropped from the font views onto a character set: accepted
// only for a list of glyphs of a font file that is open.

// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"

#include <gtest/gtest.h>

#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <memory>

#include "fontfiles/test_font.h"
#include "gui/app/qzaqffapplication.h"
#include "gui/displays/qzaqffdisplay.h"
#include "gui/displays/qzaqglyphdrop.h"
#include "gui/fontfiles/qzaqffcharset.h"
#include "gui_test_util.h"

namespace {

// Drops glyph lists on a character set and checks that only glyphs of an open file are taken. This
// application stands in for the real one: its fileNodes returns whatever the test puts in files,
// and findFileNode finds a font only if it is listed there. Each case wraps its URLs in a Drop
// event, asks acceptsGlyphDrop, then performs the drop and compares the resulting set.
class FileListApp : public QZAQffApplication {
public:
    FileListApp(int &argc, char **argv) : QZAQffApplication(argc, argv) {}
    QList<QZAQffNode *> fileNodes() const override { return files; }
    // The list does not own its nodes; they are local fonts of the test, declared before the
    // application and so destroyed after it.
    QList<QZAQffNode *> files;
};

// Keeps an event together with its data. The event holds only a pointer to mime, so mime is
// declared first and destroyed last.
struct Drop {
    explicit Drop(const QList<QUrl> &urls, const QString &text = QString())
    {
        // Without URLs nothing is set, so that the event carries no URL data at all.
        if (!urls.isEmpty())
            mime.setUrls(urls);
        if (!text.isEmpty())
            mime.setText(text);
        event = std::make_unique<QDropEvent>(QPointF(1, 1), Qt::CopyAction, &mime, Qt::LeftButton,
                                             Qt::NoModifier);
    }
    QMimeData mime;
    std::unique_ptr<QDropEvent> event;
};

TEST(GlyphDrop, OnlyGlyphsOfOpenFiles)
{
    TestArgs args;
    QTemporaryDir dir;
    TestFont numbered(dir.filePath("n.otf"));
    numbered.numbers({0, 1, 2, 3, 4});
    TestFont named(dir.filePath("m.otf"));
    named.names({"a", "b", "c.sc"});
    TestFont closed(dir.filePath("c.otf"));
    closed.numbers({0, 1});

    // Without application nothing is open.
    EXPECT_EQ(QZAQffDisplay::findFileNode(numbered.filePath()), nullptr);

    FileListApp app(args.argc, args.argv);
    app.files = {&numbered, &named};
    EXPECT_EQ(QZAQffDisplay::findFileNode(named.filePath()), &named);
    EXPECT_EQ(QZAQffDisplay::findFileNode(closed.filePath()), nullptr);

    auto url = [](TestFont &f, const ZAQGidList &ids) {
        return QZAQffFont::glyphListString(f.filePath(), 0, ids);
    };
    struct Case {
        const char *what;
        QList<QUrl> urls;
        bool accepted;
        TestFont *font;
        std::vector<int> glyphIndexes;
    };
    // The expected indexes are positions in the font, in ascending order: the dropped glyphs 3 and
    // 1 come out as {1, 3}, and "c.sc", the third name, as 2.
    const Case cases[] = {
        {"numbers", {url(numbered, {ZAQGid(3), ZAQGid(1)})}, true, &numbered, {1, 3}},
        {"one name", {url(named, {ZAQGid("c.sc")})}, true, &named, {2}},
        {"names", {url(named, {ZAQGid("a"), ZAQGid("c.sc")})}, true, &named, {0, 2}},
        // Only the first URL counts.
        {"first of two", {url(numbered, {ZAQGid(4)}), url(closed, {ZAQGid(1)})}, true, &numbered, {4}},
        {"closed file", {url(closed, {ZAQGid(1)}), url(numbered, {ZAQGid(4)})}, false, nullptr, {}},
        {"no glyphs", {url(numbered, {})}, false, nullptr, {}},
        {"no fragment", {QUrl::fromLocalFile(numbered.filePath())}, false, nullptr, {}},
        {"no URL", {}, false, nullptr, {}},
    };
    for (const Case &c : cases) {
        // Every drop also carries plain text, so the case without URLs shows that text alone is
        // not accepted.
        Drop drop(c.urls, "text");
        EXPECT_EQ(acceptsGlyphDrop(drop.event.get()), c.accepted) << c.what;
        QZAQffCharset set;
        // The set starts out holding the closed font, so a null node after a refused drop proves
        // that the drop emptied it.
        set.setFontInfo(&closed, 0, -1);  // emptied first in every case
        EXPECT_EQ(dropGlyphListOnCharset(set, drop.event.get()), c.accepted) << c.what;
        EXPECT_EQ(set.node(), c.font) << c.what;
        std::vector<int> indexes;
        for (int i = 0; i < set.count(); ++i) {
            // Starts at -1, which is no valid index, so an output left unwritten would fail the
            // comparison.
            int unfiltered = -1;
            set.entry(i, nullptr, nullptr, nullptr, nullptr, &unfiltered);
            indexes.push_back(unfiltered);
        }
        EXPECT_EQ(indexes, c.glyphIndexes) << c.what;
    }
    EXPECT_FALSE(acceptsGlyphDrop(nullptr));
}

} // namespace
