#include "HotspotTree.h"
#include "HotspotLines.h"
#include "QtPrinters.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>
#include <random>

namespace {

// Lines and tree kept together as the editor keeps them.
class TreeMirror : public ::testing::Test {
protected:
    void Fill(const QStringList& source, const QString& loaded = "a.jpg")
    {
        lines.Clear();
        lines.AddStrings(source);
        tree.Clear();
        root = tree.AddChild(nullptr, "");
        SetNodeIcon(tree, root, tiRoot);
        ASSERT_TRUE(FillTree(tree, root, lines, loaded));
    }

    // Every hotspot node, in tree order, stands for the line of its number:
    // its text is the line's target, its parent's text the line's picture.
    void ExpectInStep() const
    {
        int k = 0;
        for (int n = 0; n < tree.Count(); ++n) {
            const THSTreeNode* node = tree.Item(n);
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(tree.AbsoluteIndex(node), n);
            if (!node->IsHotspot())
                continue;
            SCOPED_TRACE(node->Text().toStdString());
            ASSERT_LT(k, lines.Count());
            QString picture, target;
            SplitTreeKey(lines[k], picture, target);
            EXPECT_EQ(node->Text(), target);
            EXPECT_EQ(node->Parent()->Text(), picture);
            EXPECT_EQ(NodeToLineIndex(tree, node), k);
            EXPECT_EQ(LineIndexToNode(tree, lines, k), node);
            ++k;
        }
        EXPECT_EQ(k, lines.Count());
    }

    QStringList Texts() const
    {
        QStringList texts;
        for (int n = 0; n < tree.Count(); ++n)
            texts << QString::number(tree.Item(n)->ImageIndex()) + u' ' + tree.Item(n)->Text();
        return texts;
    }

    TStringList lines{true};
    THSTreeModel tree;
    QAbstractItemModelTester tester{&tree, QAbstractItemModelTester::FailureReportingMode::Fatal};
    THSTreeNode* root = nullptr;
};

TEST_F(TreeMirror, FillFollowsTheLinesAndMapsBothWays)
{
    Fill({"a.jpg/Lake=-1;0,0;5,5;", "a.jpg/River=-1;0,0;5,5;", "b.jpg/Hill=-1;0,0;5,5;"});
    EXPECT_EQ(Texts(), (QStringList{"0 ", "3 a.jpg", "2 Lake", "2 River", "1 b.jpg", "2 Hill"}));
    EXPECT_EQ(NodeToLineIndex(tree, tree.Item(5)), 2); // Hill: 5 - 1 - 2
    EXPECT_EQ(LineIndexToNode(tree, lines, 1), tree.Item(3)); // River: 1 + 0 + 2
    EXPECT_EQ(NodeToLineIndex(tree, tree.Item(1)), -1); // a picture
    EXPECT_EQ(NodeToLineIndex(tree, nullptr), -1);
    EXPECT_EQ(LineIndexToNode(tree, lines, -1), nullptr);
    EXPECT_EQ(LineIndexToNode(tree, lines, 3), nullptr);
    EXPECT_EQ(FindPictureNode("b.jpg", tree, false), 1);
    EXPECT_EQ(FindPictureNode("b.jpg", tree, true), 4);
    EXPECT_EQ(FindPictureNode("B.jpg", tree, true), -1); // letter case counts
    ExpectInStep();
}

TEST_F(TreeMirror, AnAddedHotspotTakesItsSortedPlace)
{
    Fill({"a.jpg/Lake=-1;0,0;5,5;", "a.jpg/River=-1;0,0;5,5;", "b.jpg/Hill=-1;0,0;5,5;"});
    // The commit adds the line first, then the node.
    EXPECT_EQ(lines.Add("a.jpg/Bay=-3;1,1;9,9;"), 0);
    THSTreeNode* bay = AddHotspotNode(tree, "a.jpg", "Bay");
    ASSERT_NE(bay, nullptr);
    EXPECT_EQ(bay->Index(), 0); // "Bay=" sorts before "Lake="
    EXPECT_EQ(NodeToLineIndex(tree, bay), 0);
    EXPECT_EQ(NodeToLineIndex(tree, tree.Item(6)), 3); // Hill moved down
    ExpectInStep();

    // The first hotspot of a picture without a node: the node comes in
    // sorted place among the pictures.
    lines.Add("ab.jpg/Dune=-1;0,0;5,5;");
    THSTreeNode* dune = AddHotspotNode(tree, "ab.jpg", "Dune");
    ASSERT_NE(dune, nullptr);
    EXPECT_EQ(dune->Parent()->Index(), 1); // "ab.jpg/" between "a.jpg/" and "b.jpg/"
    EXPECT_EQ(dune->Parent()->ImageIndex(), tiPicture);
    EXPECT_EQ(RefreshPictureIcons(tree, "ab.jpg"), dune->Parent());
    EXPECT_EQ(dune->Parent()->ImageIndex(), tiLoadedPicture);
    EXPECT_EQ(tree.Item(1)->ImageIndex(), tiPicture);
    ExpectInStep();
}

TEST_F(TreeMirror, RenamesAndDeletesKeepTheCorrespondence)
{
    Fill({"a.jpg/Bay=-1;0,0;5,5;", "a.jpg/Lake=-1;0,0;5,5;", "a.jpg/River=-1;0,0;5,5;", "b.jpg/Hill=-1;0,0;5,5;"});
    // Rename Bay to Sea: its line goes and comes back under the new name,
    // the node gets the text and its siblings are sorted again.
    THSTreeNode* bay = LineIndexToNode(tree, lines, 0);
    const QString rest = lines[0].mid(QString("a.jpg/Bay").size());
    lines.Delete(0);
    lines.Add("a.jpg/Sea" + rest);
    tree.SetText(bay, "Sea");
    tree.SortChildren(bay->Parent(), 1);
    EXPECT_EQ(bay->Index(), 2);
    EXPECT_EQ(NodeToLineIndex(tree, bay), 2);
    ExpectInStep();

    // Delete Lake: line and node.
    THSTreeNode* lake = LineIndexToNode(tree, lines, 0);
    ASSERT_EQ(lake->Text(), "Lake");
    lines.Delete(NodeToLineIndex(tree, lake));
    tree.DeleteNode(lake);
    ExpectInStep();

    // Delete every hotspot of b.jpg: its node stays without children.
    THSTreeNode* hill = LineIndexToNode(tree, lines, 2);
    lines.Delete(2);
    tree.DeleteNode(hill);
    EXPECT_EQ(Texts(), (QStringList{"0 ", "3 a.jpg", "2 River", "2 Sea", "1 b.jpg"}));
    ExpectInStep();
}

TEST_F(TreeMirror, ACancelledFillLeavesEveryNodeMadeOnItsLine)
{
    lines.AddStrings({"a.jpg/A=-1;0,0;5,5;", "a.jpg/B=-1;0,0;5,5;", "b.jpg/C=-1;0,0;5,5;", "c.jpg/D=-1;0,0;5,5;"});
    root = tree.AddChild(nullptr, "");
    std::vector<std::pair<int, int>> steps;
    const bool complete = FillTree(tree, root, lines, "b.jpg", [&](int line, int count) {
        steps.emplace_back(line, count);
        return line < 2; // Cancel pressed while line 2 is placed
    });
    EXPECT_FALSE(complete);
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{0, 4}, {1, 4}, {2, 4}}));
    EXPECT_EQ(Texts(), (QStringList{"-1 ", "1 a.jpg", "2 A", "2 B", "3 b.jpg", "2 C"}));
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(NodeToLineIndex(tree, LineIndexToNode(tree, lines, k)), k);
    EXPECT_EQ(LineIndexToNode(tree, lines, 3), nullptr);
}

TEST_F(TreeMirror, LinesWithoutSeparatorsAndPicturesDifferingInCase)
{
    // A folder line of a saved file, a line without "/", and two pictures
    // whose names differ only in letter case: the lines of one case are
    // not adjacent.
    Fill({"/maps/World/", "map.jpg/A=-1;0,0;5,5;", "MAP.jpg/B=-1;0,0;5,5;", "map.jpg/C=-1;0,0;5,5;", "noslash"},
         "map.jpg");
    EXPECT_EQ(Texts(), (QStringList{"0 ", "1 /maps/World/", "2 ", "3 map.jpg", "2 A", "1 MAP.jpg", "2 B", "3 map.jpg",
                                    "2 C", "1 noslash", "2 "}));
    // Each run of lines has its picture node; the folder line and a line
    // without "/" are pictures of their own with one unnamed hotspot.
    const int nodes[] = {2, 4, 6, 8, 10};
    for (int k = 0; k < lines.Count(); ++k) {
        EXPECT_EQ(NodeToLineIndex(tree, tree.Item(nodes[k])), k);
        EXPECT_EQ(LineIndexToNode(tree, lines, k), tree.Item(nodes[k]));
    }
}

TEST_F(TreeMirror, DeletionIsReportedForEveryNodeThatGoes)
{
    Fill({"a.jpg/A=-1;0,0;5,5;", "a.jpg/B=-1;0,0;5,5;", "b.jpg/C=-1;0,0;5,5;"});
    QStringList gone;
    tree.OnDeletion = [&](THSTreeNode* node) { gone << node->Text(); };
    tree.DeleteNode(tree.Item(1));
    EXPECT_EQ(gone, (QStringList{"a.jpg", "A", "B"}));
    EXPECT_EQ(tree.Count(), 3);
    gone.clear();
    tree.Clear();
    EXPECT_EQ(gone, (QStringList{"", "b.jpg", "C"}));
    EXPECT_EQ(tree.Count(), 0);
    EXPECT_EQ(tree.FirstNode(), nullptr);
}

TEST(ExplorerTree, NumbersAndNodesAgreeOnRandomTrees)
{
    std::mt19937 random(11);
    for (int round = 0; round < 20; ++round) {
        THSTreeModel tree;
        std::vector<THSTreeNode*> nodes{nullptr};
        for (int i = 0; i < 60; ++i) {
            THSTreeNode* parent = nodes[std::uniform_int_distribution<size_t>(0, nodes.size() - 1)(random)];
            nodes.push_back(tree.AddChild(parent, QString::number(i)));
        }
        // Tree order by walking the nodes.
        std::vector<const THSTreeNode*> order;
        std::function<void(const THSTreeNode*)> walk = [&](const THSTreeNode* n) {
            order.push_back(n);
            for (int c = 0; c < n->Count(); ++c)
                walk(n->Child(c));
        };
        for (int i = 0; i < tree.rowCount(); ++i)
            walk(tree.NodeOf(tree.index(i, 0)));
        ASSERT_EQ(tree.Count(), 60);
        ASSERT_EQ(order.size(), 60u);
        for (int n = 0; n < 60; ++n) {
            EXPECT_EQ(tree.Item(n), order[static_cast<size_t>(n)]);
            EXPECT_EQ(tree.AbsoluteIndex(order[static_cast<size_t>(n)]), n);
        }
        EXPECT_EQ(tree.Item(60), nullptr);
        EXPECT_EQ(tree.Item(-1), nullptr);
    }
}

TEST(ExplorerTree, SiblingsSortAsTheirLines)
{
    THSTreeModel tree;
    THSTreeNode* root = tree.AddChild(nullptr, "");
    for (const char* name : {"b.jpg", "a-b.jpg", "A.jpg", "ab.jpg"})
        tree.AddChild(root, name);
    tree.SortChildren(root, 0);
    QStringList pictures;
    TStringList asLines{true};
    for (int i = 0; i < root->Count(); ++i) {
        pictures << root->Child(i)->Text();
        asLines.Add(root->Child(i)->Text() + "/x=1;");
    }
    // The same order as lines of those pictures keep.
    for (int i = 0; i < asLines.Count(); ++i)
        EXPECT_EQ(PictureOfKey(asLines[i]), pictures[i]);
    EXPECT_LT(CompareTreeNodes(*tree.Item(1), *tree.Item(2), 0), 0);
}

TEST(ExplorerTree, EditsInPlaceGoThroughTheHandler)
{
    THSTreeModel tree;
    THSTreeNode* node = tree.AddChild(tree.AddChild(nullptr, "root"), "Lake");
    const QModelIndex at = tree.IndexOf(node);
    EXPECT_FALSE(tree.setData(at, "Sea", Qt::EditRole)); // no handler: refused
    EXPECT_EQ(node->Text(), "Lake");
    tree.OnEdited = [](THSTreeNode* edited, QString& text) {
        if (text.contains(u'='))
            text = edited->Text();
    };
    EXPECT_TRUE(tree.setData(at, "Sea", Qt::EditRole));
    EXPECT_EQ(node->Text(), "Sea");
    EXPECT_TRUE(tree.setData(at, "Sea=1", Qt::EditRole));
    EXPECT_EQ(node->Text(), "Sea");
}

} // namespace
