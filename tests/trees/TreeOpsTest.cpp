/*
 * Tests the tree operations of the picture and hotspot trees: pruning to listed folders, the
 * forward, backward and static walks, deleting files and empty folders, and the hotspot tree's
 * check states. Each fixture scans a small folder built by MapFolder. Results are compared as rows
 * from Dump and path lists from Relative, both of which show the maps root as "~/". The Folders
 * list matters throughout. It grows with every scan and loses one entry for each empty folder
 * deleted, so tests that need a clean list build a fresh tree.
 */
#include "TreeFixtures.h"
#include "trees/uHSFTreeView.h"
#include "trees/uPictozonesTreeView.h"

#include <gtest/gtest.h>

namespace {

// A picture tree over a small world: two pictures in Europe, one in
// Europe/West, one in Asia, an empty folder.
class PictureTree : public ::testing::Test {
protected:
    // Every test starts from one scan, so Item indexes follow the sorted scan: 0 Maps, 1 Asia, 2
    // d, 3 Empty, 4 Europe, and so on.
    void SetUp() override { tree.SetDirectory(maps.Root()); }
    QStringList Rows() { return Dump(tree, maps.Root()); }
    QStringList Folders() const { return Relative(tree.Folders(), maps.Root()); }

    // Declared before the tree, so it is constructed first and destroyed last.
    IconFolder icons;
    // Entries ending in "/" are folders and the rest are files; "Empty/" is the one folder without
    // a file.
    MapFolder maps{{"Europe/a.jpg", "Europe/b.bmp", "Europe/West/c.jpg", "Asia/d.jpg", "Empty/"}};
    TPictozonesTreeView tree;
};

// Only folders named exactly, and the parents they need, survive; any folder left without a kept
// file goes, and with it, at last, the root.
TEST_F(PictureTree, KeepDirectoriesKeepsFilesOfTheListedFoldersOnly)
{
    struct Case {
        const char* Name;
        QStringList Keep; // relative to the maps folder
        QStringList Tree;
        QStringList Folders;
    };
    const Case cases[] = {
        {"one folder deep down: its parents stay for it",
         {"Europe/West/"},
         {"Maps 0/1 u", "  Europe 0/1 u ~/Europe/", "    West 0/1 u ~/Europe/West/", "      c 3/3 u ~/Europe/West/c.jpg"},
         {"~/Europe/", "~/Europe/West/"}},
        {"two folders",
         {"Asia/", "Europe/"},
         {"Maps 0/1 u", "  Asia 0/1 u ~/Asia/", "    d 3/3 u ~/Asia/d.jpg", "  Europe 0/1 u ~/Europe/",
          "    a 3/3 u ~/Europe/a.jpg", "    b 2/2 u ~/Europe/b.bmp"},
         {"~/Asia/", "~/Europe/"}},
        {"folders compare exactly: another case keeps nothing", {"europe/", "ASIA/"}, {}, {}},
        {"a folder without its final \"/\" keeps nothing", {"Asia"}, {}, {}},
        {"an empty list leaves no node at all", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TPictozonesTreeView fresh; // Folders only ever grow: one tree per case
        fresh.SetDirectory(maps.Root());
        QStringList keep;
        for (const QString& folder : c.Keep)
            keep << maps.Path(folder);
        // Folders are made absolute before pruning, because the comparison takes whole paths,
        // including case and the final "/".
        fresh.KeepDirectories(keep);
        EXPECT_EQ(Dump(fresh, maps.Root()), c.Tree);
        EXPECT_EQ(Relative(fresh.Folders(), maps.Root()), c.Folders);
        // With nothing kept, the root goes too and RootNode is null; otherwise the root is still
        // the first node.
        EXPECT_EQ(fresh.RootNode(), c.Tree.isEmpty() ? nullptr : fresh.FirstNode());
    }
}

// Passing the tree's own Folders list works, yet "Empty" still goes because it has no file to
// keep, and "~/Empty/" leaves Folders.
TEST_F(PictureTree, KeepDirectoriesMayBeGivenTheTreesOwnFolders)
{
    tree.KeepDirectories(tree.Folders());
    EXPECT_EQ(Rows(), (QStringList{"Maps 0/1 u", "  Asia 0/1 u ~/Asia/", "    d 3/3 u ~/Asia/d.jpg",
                                   "  Europe 0/1 u ~/Europe/", "    a 3/3 u ~/Europe/a.jpg",
                                   "    b 2/2 u ~/Europe/b.bmp", "    West 0/1 u ~/Europe/West/",
                                   "      c 3/3 u ~/Europe/West/c.jpg"}));
    EXPECT_EQ(Folders(), (QStringList{"~/Asia/", "~/Europe/", "~/Europe/West/"}));
}

// The forward walk and ForEachNodeOf visit in the same parent-before-child order, and
// ForEachNodeOf also hands over the tree it walks.
TEST_F(PictureTree, WalksVisitEveryNodeAndMayDeleteTheNodeTheyAreGiven)
{
    QStringList forward, backward, of;
    tree.ForEachNode([&](TTreeNode* node) { forward << node->Text(); });
    tree.ForEachNodeBackward([&](TTreeNode* node) { backward << node->Text(); });
    TDCSimpleBrowseTreeView::ForEachNodeOf(&tree, [&](TTreeNode* node, TCheckTreeView* walked) {
        EXPECT_EQ(walked, &tree);
        of << node->Text();
    });
    const QStringList order{"Maps", "Asia", "d", "Empty", "Europe", "a", "b", "West", "c"};
    EXPECT_EQ(forward, order);
    EXPECT_EQ(of, order);
    QStringList reversed(order.rbegin(), order.rend());
    EXPECT_EQ(backward, reversed);

    // Each file is deleted from inside the walk that handed it over, and the walk still reaches
    // every other node; only folders remain.
    tree.ForEachNode([&](TTreeNode* node) {
        if (!TDCSimpleBrowseTreeView::IsFolder(node))
            tree.DeleteNode(node);
    });
    EXPECT_EQ(Rows(), (QStringList{"Maps 0/1 u", "  Asia 0/1 u ~/Asia/", "  Empty 0/1 u ~/Empty/",
                                   "  Europe 0/1 u ~/Europe/", "    West 0/1 u ~/Europe/West/"}));
    // Emptied folders go in one backward walk, the root with them.
    tree.DeleteEmptyFolders();
    // A count of 0 means nested West and Europe both went in that single call.
    EXPECT_EQ(tree.Count(), 0);
    EXPECT_EQ(tree.RootNode(), nullptr);
    EXPECT_TRUE(Folders().isEmpty());
}

TEST_F(PictureTree, DeleteIfEmptyFolderTakesOnlyEmptyFolders)
{
    TTreeNode* asia = tree.Item(1);
    TTreeNode* picture = tree.Item(2);
    TTreeNode* empty = tree.Item(3);
    ASSERT_EQ(empty->Text(), "Empty");
    // A file, a folder with children and null are all refused; only the childless folder is
    // deleted.
    EXPECT_FALSE(tree.DeleteIfEmptyFolder(picture));
    EXPECT_FALSE(tree.DeleteIfEmptyFolder(asia));
    EXPECT_FALSE(tree.DeleteIfEmptyFolder(nullptr));
    EXPECT_TRUE(tree.DeleteIfEmptyFolder(empty));
    // Nine nodes less the deleted one leave 8, and "~/Empty/" is gone from Folders.
    EXPECT_EQ(tree.Count(), 8);
    EXPECT_EQ(Folders(), (QStringList{"~/Asia/", "~/Europe/", "~/Europe/West/"}));
    EXPECT_TRUE(TDCSimpleBrowseTreeView::IsFolder(asia));
    EXPECT_FALSE(TDCSimpleBrowseTreeView::IsFolder(picture));
    EXPECT_FALSE(TDCSimpleBrowseTreeView::IsFolder(nullptr));
}

// Folder names compare with case, so "A" and "a" are two folders; the hotspot tree drops empty "a"
// and keeps "A".
TEST(TreeOps, FoldersDifferingOnlyInCaseAreTwoFolders)
{
    const IconFolder icons;
    const MapFolder maps({"A/x.hsf", "a/"});
    THSFTreeView tree;
    tree.SetDirectory(maps.Root()); // "a/" is empty and goes, "A/" stays
    EXPECT_EQ(Relative(tree.Folders(), maps.Root()), QStringList{"~/A/"});
    // In the hotspot tree folders show "-" (no box) and files "c" (checked).
    EXPECT_EQ(Dump(tree, maps.Root()), (QStringList{"Maps 0/1 -", "  A 0/1 - ~/A/", "    x 2/2 c ~/A/x.hsf"}));
}

// Each folder deleted as empty takes the first equal entry out of Folders,
// however many scans listed it and whenever the next scan comes.
TEST(TreeOps, EachDeletedFolderTakesTheFirstEqualEntryOfFolders)
{
    const IconFolder icons;
    const MapFolder maps({"a/", "b/x.jpg", "c/"});
    TPictozonesTreeView tree;
    const auto folders = [&] { return Relative(tree.Folders(), maps.Root()); };
    tree.SetDirectory(maps.Root());
    // A second scan without clearing lists every folder a second time.
    tree.SetDirectory(maps.Root());
    EXPECT_EQ(folders(), (QStringList{"~/a/", "~/b/", "~/c/", "~/a/", "~/b/", "~/c/"}));
    ASSERT_EQ(tree.LastNode()->Text(), "c");
    // The last node is the second scan's "c", yet deleting it removes the first "~/c/" in the
    // list, not the one from its own scan.
    EXPECT_TRUE(tree.DeleteIfEmptyFolder(tree.LastNode()));
    tree.SetDirectory(maps.Root());
    // The third scan appends a, b and c again after the remaining a, b, a, b, c.
    EXPECT_EQ(folders(), (QStringList{"~/a/", "~/b/", "~/a/", "~/b/", "~/c/", "~/a/", "~/b/", "~/c/"}));
    tree.DeleteEmptyFolders(); // three "a", two "c"
    // Three "a" and two "c" deletions each took the first equal entry, leaving only the three
    // "~/b/" whose folders hold x.jpg.
    EXPECT_EQ(folders(), (QStringList{"~/b/", "~/b/", "~/b/"}));
}

class HotspotTree : public ::testing::Test {
protected:
    void SetUp() override { tree.SetDirectory(maps.Root()); }
    // Lists each node's caption and its state letter in forward-walk order.
    QStringList States()
    {
        QStringList states;
        tree.ForEachNode([&](TTreeNode* node) { states << node->Text() + u' ' + StateCode(node->CheckState()); });
        return states;
    }
    QStringList Checked() { return Relative(tree.GetCheckedFiles(), maps.Root()); }

    IconFolder icons;
    // "a/x.hsf" and "a/X.hsf" differ only in case, so some cases below tell exact and case-blind
    // matches apart.
    MapFolder maps{{"a/x.hsf", "a/X.hsf", "b/y.hsf", "z.hsf"}};
    THSFTreeView tree;
};

TEST_F(HotspotTree, AfterTheScanEveryFileIsCheckedAndTheCheckedListIsTheFileList)
{
    // The scan checks every file and leaves folders without boxes; "X" sorts before "x".
    EXPECT_EQ(States(), (QStringList{"Maps -", "a -", "X c", "x c", "b -", "y c", "z c"}));
    // The checked list equals Files() in the same order.
    EXPECT_EQ(tree.GetCheckedFiles(), tree.Files());
}

TEST_F(HotspotTree, CheckAllAndUncheckAllLeaveFoldersWithoutBoxes)
{
    // UncheckAll and CheckAll change only file boxes; folders keep "-".
    tree.UncheckAll();
    EXPECT_EQ(States(), (QStringList{"Maps -", "a -", "X u", "x u", "b -", "y u", "z u"}));
    EXPECT_TRUE(Checked().isEmpty());
    tree.CheckAll();
    EXPECT_EQ(States(), (QStringList{"Maps -", "a -", "X c", "x c", "b -", "y c", "z c"}));
}

// An exact path ticks only its own file; a path that matches no file exactly ticks every file
// equal to it ignoring case.
TEST_F(HotspotTree, SetCheckedFilesTicksExactlyTheListedFiles)
{
    struct Case {
        const char* Name;
        QStringList List;
        QStringList States;
    };
    const Case cases[] = {
        {"exact paths", {"a/x.hsf", "z.hsf"}, {"Maps -", "a -", "X u", "x c", "b -", "y u", "z c"}},
        {"another case ticks the file", {"B/Y.HSF"}, {"Maps -", "a -", "X u", "x u", "b -", "y c", "z u"}},
        {"an exact path never ticks its sibling in another case",
         {"a/X.hsf"},
         {"Maps -", "a -", "X c", "x u", "b -", "y u", "z u"}},
        {"a path that names no file exactly ticks every case of it",
         {"A/x.HSF"},
         {"Maps -", "a -", "X c", "x c", "b -", "y u", "z u"}},
        {"paths of no file and folders tick nothing",
         {"gone.hsf", "a/", ""},
         {"Maps -", "a -", "X u", "x u", "b -", "y u", "z u"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QStringList list;
        for (const QString& path : c.List)
            list << maps.Path(path);
        // Each call sets every file box from this list alone, so the cases share one tree without
        // a reset between them.
        tree.SetCheckedFiles(list);
        EXPECT_EQ(States(), c.States);
    }
}

TEST_F(HotspotTree, FolderStatesStayAndOnlyCheckedNodesAreListed)
{
    // Grayed states set by hand, to see which ones SetCheckedFiles overwrites.
    tree.Item(1)->SetCheckState(TCheckState::csGrayed); // folder "a"
    tree.Item(2)->SetCheckState(TCheckState::csGrayed); // file "X"
    tree.SetCheckedFiles({maps.Path("b/y.hsf"), maps.Path("z.hsf")});
    // The folder keeps its grayed state, while the grayed file "X", not listed, becomes unchecked.
    EXPECT_EQ(States(), (QStringList{"Maps -", "a g", "X u", "x u", "b -", "y c", "z c"}));
    // Item 6 is "z"; once grayed, it drops out of GetCheckedFiles, which lists only checked files.
    tree.Item(6)->SetCheckState(TCheckState::csGrayed);
    EXPECT_EQ(Checked(), QStringList{"~/b/y.hsf"});
    tree.CheckAll();
    // CheckAll turns the grayed "z" back to checked along with every other file.
    EXPECT_EQ(Checked(), (QStringList{"~/a/X.hsf", "~/a/x.hsf", "~/b/y.hsf", "~/z.hsf"}));
}

TEST(TreeOps, TheAddersSetImagesAndTheFolderBecomesSelected)
{
    const IconFolder icons;
    TDCSimpleBrowseTreeView tree;
    TTreeNode* top = tree.AddFolder("top", nullptr);
    TTreeNode* file = tree.AddFile("f", "/m/f.jpg", top, 1);
    TTreeNode* sub = tree.AddFolder("sub", top);
    // Each AddFolder selects the folder it adds, so the last one added, "sub", ends up selected.
    EXPECT_EQ(tree.Selected(), sub);
    // The folders added here have no path, so their rows end without one; the file keeps the path
    // it was given.
    EXPECT_EQ(Dump(tree, "/m/"), (QStringList{"top 0/1 u", "  f 3/3 u ~/f.jpg", "  sub 0/1 u"}));
    EXPECT_EQ(file->Path(), "/m/f.jpg");
    EXPECT_TRUE(tree.ReadOnly());
    EXPECT_TRUE(tree.HideSelection());
    EXPECT_EQ(tree.Images()->Count(), 2);
}

} // namespace
