/*
 * Scans real folders into whole trees and compares them with tables. The tables cover which
 * entries each tree kind keeps, sort order, hidden entries, symbolic links, unreadable and missing
 * folders, and repeated scans. Further tests cover the OnAddedNode and OnChange callbacks and
 * scanning below a given node. MakeTree builds either tree kind behind the TDCNewBrowseTreeView
 * base, so one loop checks both. AsUnprivileged runs a check in a child process that has dropped
 * root rights, so the permission test means the same under any user.
 */
#include "TreeFixtures.h"
#include "trees/uHSFTreeView.h"
#include "trees/uPictozonesTreeView.h"

#include <QFile>
#include <gtest/gtest.h>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

enum class TreeKind { Hotspots, Pictures };

// Returns the chosen tree through its base type; the caller owns it.
std::unique_ptr<TDCNewBrowseTreeView> MakeTree(TreeKind kind)
{
    if (kind == TreeKind::Hotspots)
        return std::make_unique<THSFTreeView>();
    return std::make_unique<TPictozonesTreeView>();
}

// Tree holds the expected Dump rows, and an empty Tree means not even the root node stays; Files
// and Folders are relative to the maps root.
struct ScanCase {
    const char* Name;
    TreeKind Kind;
    std::vector<const char*> Entries;
    QStringList Tree;
    QStringList Files;
    QStringList Folders;
};

// Shared by the first two cases: nested folders, hidden entries, other
// files, a folder named like a hotspot file, empty folders.
const std::vector<const char*> kWorld = {
    "Europe/europe.hsf",      "Europe/Europe.jpg",  "Europe/West/France.HSF", "Europe/West/notes.txt",
    "Europe/Empty/",          "Europe/OnlyPictures/map.jpg", "africa/Africa.hsf", "africa/Africa.hsf.bak",
    "Asia.hsf/",              "top.hsf",            ".hidden/secret.hsf",     ".x.hsf",
    "hsf",
};

// The hotspot tree keeps ".hsf" files in any case, including hidden ones, and drops ".bak",
// ".txt", "hsf" and the folder "Asia.hsf/", as well as any folder left without a hotspot file. The
// picture tree keeps every folder and only ".jpg" and ".bmp" files, so ".jpeg", "jpg" and
// "c.jpg.txt" go; ".bmp" shows an empty caption and "a.b.jpg" shows "a.b". Sorting ignores case,
// puts "10" before "9" and "_x" before "A", puts "A" before "a", and places folder C among the
// files.
const ScanCase kScanCases[] = {
    {"hotspot tree: empty folders gone, every file checked",
     TreeKind::Hotspots,
     kWorld,
     {
         "Maps 0/1 -",
         "  .hidden 0/1 - ~/.hidden/",
         "    secret 2/2 c ~/.hidden/secret.hsf",
         "  .x 2/2 c ~/.x.hsf",
         "  africa 0/1 - ~/africa/",
         "    Africa 2/2 c ~/africa/Africa.hsf",
         "  Europe 0/1 - ~/Europe/",
         "    europe 2/2 c ~/Europe/europe.hsf",
         "    West 0/1 - ~/Europe/West/",
         "      France 2/2 c ~/Europe/West/France.HSF",
         "  top 2/2 c ~/top.hsf",
     },
     {"~/.hidden/secret.hsf", "~/.x.hsf", "~/africa/Africa.hsf", "~/Europe/europe.hsf", "~/Europe/West/France.HSF",
      "~/top.hsf"},
     {"~/.hidden/", "~/africa/", "~/Europe/", "~/Europe/West/"}},
    {"picture tree: every folder kept, no check states set",
     TreeKind::Pictures,
     kWorld,
     {
         "Maps 0/1 u",
         "  .hidden 0/1 u ~/.hidden/",
         "  africa 0/1 u ~/africa/",
         "  Asia.hsf 0/1 u ~/Asia.hsf/",
         "  Europe 0/1 u ~/Europe/",
         "    Empty 0/1 u ~/Europe/Empty/",
         "    Europe 3/3 u ~/Europe/Europe.jpg",
         "    OnlyPictures 0/1 u ~/Europe/OnlyPictures/",
         "      map 3/3 u ~/Europe/OnlyPictures/map.jpg",
         "    West 0/1 u ~/Europe/West/",
     },
     {"~/Europe/Europe.jpg", "~/Europe/OnlyPictures/map.jpg"},
     {"~/.hidden/", "~/africa/", "~/Asia.hsf/", "~/Europe/", "~/Europe/Empty/", "~/Europe/OnlyPictures/",
      "~/Europe/West/"}},
    {"picture names: extension in any case, only the last extension counts",
     TreeKind::Pictures,
     {"EUROPE.JPG", "map.jpeg", ".bmp", "world.Bmp", "a.b.jpg", "jpg", "c.jpg.txt"},
     {
         "Maps 0/1 u",
         "   2/2 u ~/.bmp",
         "  a.b 3/3 u ~/a.b.jpg",
         "  EUROPE 3/3 u ~/EUROPE.JPG",
         "  world 2/2 u ~/world.Bmp",
     },
     {"~/.bmp", "~/a.b.jpg", "~/EUROPE.JPG", "~/world.Bmp"},
     {}},
    {"entries sorted ignoring case, folders among files",
     TreeKind::Hotspots,
     {"b.hsf", "A.hsf", "a.hsf", "C/c.hsf", "_x.hsf", "10.hsf", "9.hsf"},
     {
         "Maps 0/1 -",
         "  10 2/2 c ~/10.hsf",
         "  9 2/2 c ~/9.hsf",
         "  _x 2/2 c ~/_x.hsf",
         "  A 2/2 c ~/A.hsf",
         "  a 2/2 c ~/a.hsf",
         "  b 2/2 c ~/b.hsf",
         "  C 0/1 - ~/C/",
         "    c 2/2 c ~/C/c.hsf",
     },
     {"~/10.hsf", "~/9.hsf", "~/_x.hsf", "~/A.hsf", "~/a.hsf", "~/b.hsf", "~/C/c.hsf"},
     {"~/C/"}},
    {"no hotspot file at all: not even the root stays",
     TreeKind::Hotspots,
     {"pics/a.jpg", "b.txt", "deep/er/"},
     {},
     {},
     {}},
};

TEST(TreeScan, WholeTreesAgainstTables)
{
    const IconFolder icons;
    for (const ScanCase& c : kScanCases) {
        SCOPED_TRACE(c.Name);
        const MapFolder maps(c.Entries);
        auto tree = MakeTree(c.Kind);
        tree->SetDirectory(maps.Root());
        EXPECT_EQ(Dump(*tree, maps.Root()), c.Tree);
        // Files and Folders must list exactly the kept entries in tree order, with nothing left
        // over from dropped folders.
        EXPECT_EQ(Relative(tree->Files(), maps.Root()), c.Files);
        EXPECT_EQ(Relative(tree->Folders(), maps.Root()), c.Folders);
        // Directory comes back exactly as the maps root was given.
        EXPECT_EQ(tree->Directory(), maps.Root());
        EXPECT_EQ(tree->RootNode(), c.Tree.isEmpty() ? nullptr : tree->FirstNode());
        // The node count matches the row count, so Dump leaves no node out.
        EXPECT_EQ(tree->Count(), c.Tree.size());
    }
}

TEST(TreeScan, TheLastFolderMadeIsSelected)
{
    const IconFolder icons;
    // Sorted, the folders made are "a", "a/z" and then "b", so "b" is the last.
    const MapFolder maps({"b/x.jpg", "a/z/", "c.jpg"});
    TPictozonesTreeView tree;
    std::vector<QString> changes;
    tree.OnChange = [&](QObject*, TTreeNode* node) { changes.push_back(node ? node->Text() : "-"); };
    tree.SetDirectory(maps.Root());
    ASSERT_NE(tree.Selected(), nullptr);
    EXPECT_EQ(tree.Selected()->Path(), maps.Path("b/"));
    // Only the root and "b" are reported as changes; neither "a" nor "a/z" is.
    EXPECT_EQ(changes, (std::vector<QString>{"Maps", "b"}));
    // The selected folder's parent is expanded, so the selection is visible.
    EXPECT_TRUE(tree.Selected()->Parent()->isExpanded());
}

TEST(TreeScan, SymbolicLinksToFoldersAreNotFollowed)
{
    const IconFolder icons;
    // Besides these real files, the links below point to a folder, make a circle, point to a file,
    // point nowhere, and name a folder like a hotspot file; a named pipe is added as well.
    const MapFolder maps({"real/a.hsf", "real/inner/b.hsf"});
    ASSERT_EQ(symlink(qPrintable(maps.Path("real")), qPrintable(maps.Path("link"))), 0);
    ASSERT_EQ(symlink("..", qPrintable(maps.Path("real/inner/up"))), 0); // a circle
    ASSERT_EQ(symlink(qPrintable(maps.Path("real/a.hsf")), qPrintable(maps.Path("alias.hsf"))), 0);
    ASSERT_EQ(symlink("nowhere.hsf", qPrintable(maps.Path("dead.hsf"))), 0);
    ASSERT_EQ(symlink("real", qPrintable(maps.Path("folder.hsf"))), 0);
    ASSERT_EQ(mkfifo(qPrintable(maps.Path("pipe.hsf")), 0600), 0);

    THSFTreeView tree;
    tree.SetDirectory(maps.Root());
    // Only the link to a file is listed; folder links, the circle, the dead link and the pipe
    // leave nothing.
    EXPECT_EQ(Dump(tree, maps.Root()), (QStringList{
                                           "Maps 0/1 -",
                                           "  alias 2/2 c ~/alias.hsf",
                                           "  real 0/1 - ~/real/",
                                           "    a 2/2 c ~/real/a.hsf",
                                           "    inner 0/1 - ~/real/inner/",
                                           "      b 2/2 c ~/real/inner/b.hsf",
                                       }));
}

// Root reads every folder whatever its permissions, so as root the check
// runs in a child process that has given them up.
bool AsUnprivileged(const std::function<bool()>& check)
{
    // Without root rights the folder modes already apply, so the check runs in this process.
    if (geteuid() != 0)
        return check();
    // Stdio buffers are flushed before fork so that output pending in the parent is not written
    // twice.
    fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // The group is dropped before the user, since after setuid the process could no longer
        // change its group; exit code 3 reports that rights could not be dropped.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(3);
        // The result travels only as the exit status; _exit leaves the parent's inherited atexit
        // handlers and buffers alone.
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    // A failed fork, a failed wait, death by signal or any nonzero status all count as false.
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(TreeScan, AFolderThatCannotBeReadIsSkipped)
{
    const IconFolder icons;
    const MapFolder maps({"open/a.hsf", "locked/b.hsf", "locked/sub/c.hsf", "z.hsf"});
    // The root stays enterable and readable by others so that the unprivileged child can scan it.
    ASSERT_TRUE(QFile::setPermissions(maps.Root(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                       QFile::ReadOther | QFile::ExeOther));
    // Mode 0 leaves "locked" unreadable to anyone but root.
    ASSERT_EQ(chmod(qPrintable(maps.Path("locked")), 0), 0);
    THSFTreeView tree; // icons loaded with the test's own rights
    const QStringList expected{
        "Maps 0/1 -", "  open 0/1 - ~/open/", "    a 2/2 c ~/open/a.hsf", "  z 2/2 c ~/z.hsf",
    };
    // When forked, the child scans its own copy of the tree, and only the exit status comes back,
    // so the whole comparison is made inside the check.
    const bool asExpected = AsUnprivileged([&] {
        tree.SetDirectory(maps.Root());
        const QStringList rows = Dump(tree, maps.Root());
        const QStringList folders = Relative(tree.Folders(), maps.Root());
        if (rows != expected || folders != QStringList{"~/open/"}) {
            // Differences go to stderr because a failure inside the child could not be reported as
            // a test failure in the parent.
            fprintf(stderr, "tree: %s\nfolders: %s\n", qPrintable(rows.join(" | ")), qPrintable(folders.join(" | ")));
            return false;
        }
        return true;
    });
    // Rights are given back before the expectation, whatever the result, so the temporary folder
    // can be removed.
    chmod(qPrintable(maps.Path("locked")), 0700);
    EXPECT_TRUE(asExpected);
}

TEST(TreeScan, AFolderThatDoesNotExistAddsOnlyTheRoot)
{
    const IconFolder icons;
    TPictozonesTreeView tree;
    tree.SetDirectory("/nonexistent/zarnpick/maps");
    // There is no maps folder to strip, so rows are shown relative to "/".
    EXPECT_EQ(Dump(tree, "/"), QStringList{"Maps 0/1 u"});
    EXPECT_EQ(tree.Directory(), "/nonexistent/zarnpick/maps/"); // given its "/"
    EXPECT_TRUE(tree.Files().isEmpty());
}

TEST(TreeScan, ListsGrowWithEveryScanOfTheSameTree)
{
    const IconFolder icons;
    const MapFolder maps({"a/x.jpg", "y.bmp"});
    TPictozonesTreeView tree;
    tree.SetDirectory(maps.Root());
    tree.SetDirectory(maps.Root()); // without deleting: two roots
    EXPECT_EQ(Dump(tree, maps.Root()), (QStringList{
                                           "Maps 0/1 u",
                                           "  a 0/1 u ~/a/",
                                           "    x 3/3 u ~/a/x.jpg",
                                           "  y 2/2 u ~/y.bmp",
                                           "Maps 0/1 u",
                                           "  a 0/1 u ~/a/",
                                           "    x 3/3 u ~/a/x.jpg",
                                           "  y 2/2 u ~/y.bmp",
                                       }));
    // Item 4 is the second root, so RootNode reports the root of the latest scan.
    EXPECT_EQ(tree.RootNode(), tree.Item(4));
    // DeleteAll removes the nodes, but Files and Folders keep their entries, so the next scan
    // makes three of each.
    tree.DeleteAll();
    EXPECT_EQ(tree.RootNode(), nullptr);
    tree.SetDirectory(maps.Root());
    EXPECT_EQ(Relative(tree.Files(), maps.Root()),
              (QStringList{"~/a/x.jpg", "~/y.bmp", "~/a/x.jpg", "~/y.bmp", "~/a/x.jpg", "~/y.bmp"}));
    EXPECT_EQ(Relative(tree.Folders(), maps.Root()), (QStringList{"~/a/", "~/a/", "~/a/"}));
}

// The callback skips "notes.txt"; it runs for each file kept, after its node has joined the tree.
TEST(TreeScan, OnAddedNodeRunsForEveryFileOnceItIsInTheTree)
{
    const IconFolder icons;
    const MapFolder maps({"a/x.jpg", "a/notes.txt", "y.bmp"});
    TPictozonesTreeView tree;
    QStringList seen;
    tree.OnAddedNode = [&](QObject* sender, const QString& dir, const QString& name, TTreeNode* node) {
        EXPECT_EQ(sender, &tree);
        EXPECT_EQ(node->TreeView(), &tree);
        seen << Relative({dir}, maps.Root()).front() + u'|' + name + u'|' + node->Text();
    };
    tree.SetDirectory(maps.Root());
    // The callback gets the folder with its final "/", the file name with its extension, and a
    // node whose caption lacks it.
    EXPECT_EQ(seen, (QStringList{"~/a/|x.jpg|x", "~/|y.bmp|y"}));
}

TEST(TreeScan, ScanningBelowAGivenNode)
{
    const IconFolder icons;
    const MapFolder maps({"sub/k.hsf", "m.hsf"});
    THSFTreeView tree;
    TTreeNode* top = tree.AddFolder("Top", nullptr);
    // The entries become children of "Top" with no "Maps" root of their own, and here files stay
    // unchecked ("u"), unlike after SetDirectory.
    tree.ScanDirectory(maps.Root(), top);
    // With no parent node the entries land at top level, so "k" appears there, its path still
    // under "sub/".
    tree.ScanDirectory(maps.Path("sub"), nullptr); // "/" added, top level
    EXPECT_EQ(Dump(tree, maps.Root()), (QStringList{
                                           "Top 0/1 u",
                                           "  m 2/2 u ~/m.hsf",
                                           "  sub 0/1 u ~/sub/",
                                           "    k 2/2 u ~/sub/k.hsf",
                                           "k 2/2 u ~/sub/k.hsf",
                                       }));
}

} // namespace
