/*
 * Checks the icons three tree views load from the program folder's Components folder. Each case
 * writes only the icons it asks for, sometimes overwriting one with bytes that are not a bitmap,
 * then constructs one tree kind. It expects either no exception or an Exception whose message,
 * which differs between kinds in capitals and spacing, matches exactly. Further tests check the
 * image lists built from those icons and their mask colours, including the hotspot tree's own
 * MaskColor.
 */
#include "TreeFixtures.h"
#include "core/Exceptions.h"
#include "trees/uHSFTreeView.h"
#include "trees/uPictozonesTreeView.h"

#include <gtest/gtest.h>

namespace {

enum class Make { Simple, Hotspots, Pictures };

// Each tree is a temporary built and destroyed at once, so only its constructor's icon loading
// runs. A thrown Exception reaches the caller.
void Construct(Make kind)
{
    switch (kind) {
    case Make::Simple:
        TDCSimpleBrowseTreeView{};
        break;
    case Make::Hotspots:
        THSFTreeView{};
        break;
    case Make::Pictures:
        TPictozonesTreeView{};
        break;
    }
}

TEST(TreeIcons, AMissingOrUnreadableIconStopsTheTreeWithItsOwnMessage)
{
    struct Case {
        unsigned Icons;
        const char* Broken; // an icon file of bytes no bitmap reader takes
        Make Kind;
        const char* Message; // none: the tree is made
    };
    // The rows that make a tree show what each kind needs: Simple only map.bmp, Hotspots map.bmp
    // and hsf2.bmp, Pictures map.bmp and jpg.bmp. An unreadable icon counts as missing, and a
    // broken icon a kind does not use does not matter.
    const Case cases[] = {
        {0, nullptr, Make::Simple, "Missing files. Please Reinstall"},
        {0, nullptr, Make::Hotspots, "Missing files. Please Reinstall"},
        {0, nullptr, Make::Pictures, "Missing files. Please Reinstall"},
        {kHsfIcon | kJpgIcon, nullptr, Make::Hotspots, "Missing files. Please Reinstall"},
        {kMapIcon, nullptr, Make::Simple, nullptr},
        {kMapIcon, nullptr, Make::Hotspots, "Missing files. Please reinstall"},
        {kMapIcon, nullptr, Make::Pictures, "Missing files . Please reinstall"},
        {kMapIcon | kJpgIcon, nullptr, Make::Hotspots, "Missing files. Please reinstall"},
        {kMapIcon | kHsfIcon, nullptr, Make::Pictures, "Missing files . Please reinstall"},
        {kMapIcon | kHsfIcon, nullptr, Make::Hotspots, nullptr},
        {kMapIcon | kJpgIcon, nullptr, Make::Pictures, nullptr},
        {kAllIcons, "map.bmp", Make::Simple, "Missing files. Please Reinstall"},
        {kAllIcons, "hsf2.bmp", Make::Hotspots, "Missing files. Please reinstall"},
        {kAllIcons, "jpg.bmp", Make::Pictures, "Missing files . Please reinstall"},
        {kAllIcons, "jpg.bmp", Make::Hotspots, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "icons " << c.Icons << ", broken " << (c.Broken ? c.Broken : "none")
                                        << ", tree " << static_cast<int>(c.Kind));
        // A fresh folder for each case, removed at the end of the iteration, so icons from one
        // case never reach the next.
        const IconFolder folder(c.Icons);
        if (c.Broken)
            WriteBytes(folder.FilePath(QStringLiteral("Components/") + c.Broken), "BM not a bitmap");
        if (!c.Message) {
            EXPECT_NO_THROW(Construct(c.Kind));
            continue;
        }
        try {
            Construct(c.Kind);
            // An exception of another type would escape the loop and end the whole test.
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
    }
}

QColor At(const TImageList& images, int index, int x, int y)
{
    return images.Pixmap(index).toImage().pixelColor(x, y);
}

TEST(TreeIcons, FolderIconTwiceThenOneIconPerAcceptedTypeWithItsMaskColour)
{
    const IconFolder folder;
    const MapFolder maps({"a.hsf"});
    THSFTreeView hotspots;
    hotspots.SetDirectory(maps.Root());
    const TImageList& h = *hotspots.Images();
    // Three images: the folder icon at indexes 0 and 1, then the hotspot icon at 2.
    ASSERT_EQ(h.Count(), 3);
    for (int i : {0, 1}) {
        EXPECT_EQ(At(h, i, 0, 0).alpha(), 0) << i; // red frame: transparent
        EXPECT_EQ(At(h, i, 8, 8), kFolderFace) << i;
    }
    EXPECT_EQ(At(h, 2, 0, 0).alpha(), 0); // black frame: transparent
    EXPECT_EQ(At(h, 2, 8, 8), kHsfFace);
    // A second SetDirectory adds no images, so the icons are added once per tree.
    hotspots.SetDirectory(maps.Root()); // icons are added once
    EXPECT_EQ(h.Count(), 3);

    // The picture tree holds four images from construction: the folder twice, then the jpg icon at
    // indexes 2 and 3, both masked with black.
    TPictozonesTreeView pictures; // its icons are there before any scan
    const TImageList& p = *pictures.Images();
    ASSERT_EQ(p.Count(), 4);
    EXPECT_EQ(At(p, 2, 8, 8), kJpgFace);
    EXPECT_EQ(At(p, 3, 8, 8), kJpgFace);
    EXPECT_EQ(At(p, 3, 1, 1).alpha(), 0);
    EXPECT_FALSE(pictures.HideSelection());
    EXPECT_TRUE(pictures.ReadOnly());
}

TEST(TreeIcons, TheHotspotIconTakesTheMaskColourOfItsFirstScan)
{
    const IconFolder folder;
    const MapFolder maps({"a.hsf"});
    THSFTreeView tree;
    EXPECT_EQ(tree.MaskColor(), 0); // black
    tree.SetMaskColor(0xC80000); // the icon's blue face
    tree.SetDirectory(maps.Root());
    const TImageList& images = *tree.Images();
    // The face turning transparent while the black frame stays opaque shows the hotspot icon took
    // the mask set before the first scan. The folder icons, at index 0, keep red as their
    // transparent colour.
    EXPECT_EQ(At(images, 2, 8, 8).alpha(), 0);
    EXPECT_EQ(At(images, 2, 0, 0), QColor(Qt::black));
    EXPECT_EQ(At(images, 0, 0, 0).alpha(), 0); // folders keep red
}

} // namespace
