/*
 * Tests TCheckTreeView and its nodes against Qt's own items. After random edits, the tree's count,
 * walks and absolute indexes are compared with the pre-order of QTreeWidgetItemIterator. Other
 * tests cover node data, real mouse clicks on check boxes, selection from code, icons taken from a
 * TImageList, the read-only and hidden-selection settings, and TImageList masking. The CheckClicks
 * fixture shows the tree on screen so that clicks land where the style draws the box. Its
 * OnClickCheck and OnChange handlers record into vectors that each test inspects afterwards, and
 * FakeDialogs collects any error text.
 */
#include "FakeDialogs.h"
#include "QtPrinters.h"
#include "core/Exceptions.h"
#include "gui/CheckTreeView.h"

#include <QApplication>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>
#include <random>

namespace {

// Every node in Qt's own pre-order, the reference for the tree's walks.
std::vector<TTreeNode*> QtOrder(TCheckTreeView& tree)
{
    // QTreeWidgetItemIterator visits a parent before its children and siblings in their order, so
    // this list is the order the tree's own index and walk functions must reproduce.
    std::vector<TTreeNode*> nodes;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        nodes.push_back(TTreeNode::Of(*it));
    return nodes;
}

void ExpectConsistent(TCheckTreeView& tree)
{
    const std::vector<TTreeNode*> order = QtOrder(tree);
    // An ASSERT here returns from this helper only, so a wrong count skips the per-index checks,
    // which would otherwise read past the shorter side.
    ASSERT_EQ(tree.Count(), static_cast<int>(order.size()));
    EXPECT_EQ(tree.FirstNode(), order.empty() ? nullptr : order.front());
    EXPECT_EQ(tree.LastNode(), order.empty() ? nullptr : order.back());
    for (size_t i = 0; i < order.size(); ++i) {
        // Item and AbsoluteIndex must invert each other at every position, and GetNext/GetPrev
        // must link each node to its neighbours in this order, with null at both ends.
        EXPECT_EQ(tree.Item(static_cast<int>(i)), order[i]) << i;
        EXPECT_EQ(tree.AbsoluteIndex(order[i]), static_cast<int>(i)) << i;
        EXPECT_EQ(order[i]->GetNext(), i + 1 < order.size() ? order[i + 1] : nullptr) << i;
        EXPECT_EQ(order[i]->GetPrev(), i > 0 ? order[i - 1] : nullptr) << i;
    }
    // Indexes just outside the range on either side must give null rather than a node.
    EXPECT_EQ(tree.Item(-1), nullptr);
    EXPECT_EQ(tree.Item(static_cast<int>(order.size())), nullptr);
}

TEST(CheckTreeView, NodeWalksCountAndAbsoluteIndexesFollowEveryChange)
{
    TCheckTreeView tree;
    ExpectConsistent(tree);
    // A fixed seed makes the 400 steps the same on every run, so a failure can be repeated.
    std::mt19937 random(5);
    std::vector<TTreeNode*> nodes;
    // Grow, shrink and reach nodes by index in turns; the order cache and
    // the places the nodes remember among their siblings must never lag
    // behind the nodes, however they were changed.
    for (int step = 0; step < 400; ++step) {
        // Draws 0–4 append through AddChild, 5 inserts at a random sibling place, 6–7 delete and
        // 8–9 only read. An empty list always adds, because the other branches pick from it.
        const int action = static_cast<int>(random() % 10);
        if (action < 5 || nodes.empty()) {
            // One draw in four adds at top level. The condition groups as (empty || one-in-four) ?
            // nullptr : random node.
            TTreeNode* parent = nodes.empty() || random() % 4 == 0 ? nullptr : nodes[random() % nodes.size()];
            nodes.push_back(tree.AddChild(parent, QString::number(step)));
        } else if (action < 6) {
            // Somewhere among the siblings, not last: the places after it move.
            TTreeNode* parent = random() % 4 == 0 ? nullptr : nodes[random() % nodes.size()];
            // The node is placed with Qt's insertChild/insertTopLevelItem rather than AddChild.
            // The position runs from 0 to childCount inclusive, so it may land first, in the
            // middle or last.
            auto* node = new TTreeNode(QString::number(step));
            if (parent)
                parent->insertChild(static_cast<int>(random() % (parent->childCount() + 1)), node);
            else
                tree.insertTopLevelItem(static_cast<int>(random() % (tree.topLevelItemCount() + 1)), node);
            nodes.push_back(node);
        } else if (action < 8) {
            // After a deletion the list may still point at removed nodes, possibly including ones
            // taken along with the chosen node.
            tree.DeleteNode(nodes[random() % nodes.size()]);
            // Refilling the list from Qt's order ensures no dead pointer is picked later.
            nodes = QtOrder(tree);
        } else {
            // The probe runs from 0 to one past the last node, so the out-of-range read is
            // exercised as well.
            const int probe = static_cast<int>(random() % (nodes.size() + 1));
            (void)tree.Item(probe); // fills the cache part way
        }
        // Checking only every fifth step lets several edits pile up between checks. A stale cache
        // left by one edit is then met by the next.
        if (step % 5 == 0)
            ExpectConsistent(tree);
    }
    ExpectConsistent(tree);
    // Qt's own calls count as well.
    auto* outsider = new TTreeNode("outsider");
    // Inserting at the front shifts every absolute index by one.
    tree.insertTopLevelItem(0, outsider);
    ExpectConsistent(tree);
    // Deleting the QTreeWidgetItem directly is Qt's way of removing an item, not DeleteNode, and
    // the tree must still keep up.
    delete tree.topLevelItem(0);
    ExpectConsistent(tree);
    // On an empty tree, ExpectConsistent expects null first and last nodes and a null Item(0).
    tree.DeleteAll();
    EXPECT_EQ(tree.Count(), 0);
    ExpectConsistent(tree);
}

TEST(CheckTreeView, NodeCarriesPathAndAnObjectThatMayGoAway)
{
    TCheckTreeView tree;
    // A node added without a path has no data; one given a path has.
    TTreeNode* plain = tree.AddChild(nullptr, "root");
    TTreeNode* file = tree.AddChild(plain, "a", "/maps/a.jpg");
    EXPECT_FALSE(plain->HasData());
    EXPECT_TRUE(file->HasData());
    EXPECT_EQ(file->Path(), "/maps/a.jpg");
    EXPECT_EQ(file->Parent(), plain);
    EXPECT_EQ(plain->Child(0), file);
    EXPECT_TRUE(plain->HasChildren());
    EXPECT_EQ(file->TreeView(), &tree);
    {
        // The widget lives only inside this block. After it is destroyed, Object() must read null
        // instead of the dead pointer, while the path stays.
        QWidget box;
        file->SetObject(&box);
        EXPECT_EQ(file->Object(), &box);
        // ObjectAs gives null when the object is not of the asked type; a plain QWidget is not a
        // QTreeWidget.
        EXPECT_EQ(file->ObjectAs<QWidget>(), &box);
        EXPECT_EQ(file->ObjectAs<QTreeWidget>(), nullptr);
        EXPECT_EQ(file->Path(), "/maps/a.jpg"); // the path stays
    }
    EXPECT_EQ(file->Object(), nullptr); // the object was destroyed
    EXPECT_TRUE(file->HasData());
}

// Where the check box of a node lies in the viewport.
QPoint CheckBoxCentre(TCheckTreeView& tree, TTreeNode* node)
{
    // Builds the option for a checkable item with text in the node's rect and asks the current
    // style where it puts the indicator. The click then hits the box whatever style is in use.
    QStyleOptionViewItem option;
    option.initFrom(&tree);
    option.rect = tree.visualItemRect(node);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = node->Text();
    return tree.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &tree).center();
}

class CheckClicks : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder is set to csNone so it gets no box; its three files carry paths under /m/.
        folder = tree.AddChild(nullptr, "folder");
        folder->SetCheckState(TCheckState::csNone);
        for (const char* name : {"one", "two", "three"})
            files.push_back(tree.AddChild(folder, name, QString("/m/") + name));
        // Expanding, sizing and showing the tree, then waiting for exposure, gives every file a
        // visible rect, so mouse clicks reach it.
        tree.expandAll();
        tree.resize(300, 200);
        // Records what is selected at the moment of each click, which shows whether clicking a box
        // moved the selection.
        tree.OnClickCheck = [this](QObject* sender) {
            EXPECT_EQ(sender, &tree);
            clicks.push_back(tree.Selected());
        };
        tree.OnChange = [this](QObject*, TTreeNode* node) { changes.push_back(node); };
        tree.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
        // Clearing changes after selecting files[1] starts every test with no OnChange entries
        // left over from set-up.
        tree.SetSelected(files[1]);
        changes.clear();
    }
    void Click(TTreeNode* node)
    {
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, CheckBoxCentre(tree, node));
    }

    FakeDialogs dialogs;
    TCheckTreeView tree;
    TTreeNode* folder = nullptr;
    std::vector<TTreeNode*> files;
    std::vector<TTreeNode*> clicks;
    std::vector<TTreeNode*> changes;
};

TEST_F(CheckClicks, ClickingABoxTogglesItAndReportsWithoutChangingTheSelection)
{
    tree.SetCheckBoxes(true);
    files[2]->SetCheckState(TCheckState::csGrayed);
    EXPECT_TRUE(clicks.empty()); // states set from code run no event

    struct Case {
        int file;
        TCheckState before;
        TCheckState after;
    };
    // The cases run in order on shared state. File 0 is clicked twice, going checked and then back
    // to unchecked. A grayed box goes to checked. files[1] is the selected node, and clicking it
    // still leaves it selected.
    const Case cases[] = {
        {0, TCheckState::csUnchecked, TCheckState::csChecked},
        {0, TCheckState::csChecked, TCheckState::csUnchecked},
        {2, TCheckState::csGrayed, TCheckState::csChecked},
        {1, TCheckState::csUnchecked, TCheckState::csChecked},
    };
    size_t expectedClicks = 0;
    for (const Case& c : cases) {
        TTreeNode* node = files[static_cast<size_t>(c.file)];
        ASSERT_EQ(node->CheckState(), c.before);
        Click(node);
        EXPECT_EQ(node->CheckState(), c.after) << c.file;
        // Each click must add exactly one OnClickCheck call, and the selection recorded is
        // files[1] every time.
        ASSERT_EQ(clicks.size(), ++expectedClicks);
        EXPECT_EQ(clicks.back(), files[1]);
    }
    // OnChange stays silent because clicking a box is not a selection change.
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(dialogs.Errors.isEmpty());
}

TEST_F(CheckClicks, NoBoxWithoutCheckBoxesOrOnANodeInCsNone)
{
    // Off: the states are kept but not shown, and a click toggles nothing.
    files[0]->SetCheckState(TCheckState::csChecked);
    // With check boxes off the node offers no CheckStateRole, so Qt draws no box, yet CheckState()
    // keeps csChecked.
    EXPECT_FALSE(files[0]->data(0, Qt::CheckStateRole).isValid());
    Click(files[0]);
    EXPECT_EQ(files[0]->CheckState(), TCheckState::csChecked);

    tree.SetCheckBoxes(true);
    EXPECT_EQ(files[0]->data(0, Qt::CheckStateRole).toInt(), Qt::Checked);
    // A node in csNone offers no CheckStateRole even with boxes on, so the click toggles nothing
    // and reports nothing.
    EXPECT_FALSE(folder->data(0, Qt::CheckStateRole).isValid());
    Click(folder);
    EXPECT_EQ(folder->CheckState(), TCheckState::csNone);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(CheckClicks, BlockedSignalsSilenceEveryEvent)
{
    tree.SetCheckBoxes(true);
    {
        // Blocks the tree's signals until the end of the block. The toggle still happens, but
        // neither handler runs, not even for the selection made from code.
        const QSignalBlocker quiet(&tree);
        Click(files[0]);
        tree.SetSelected(files[2]);
    }
    EXPECT_EQ(files[0]->CheckState(), TCheckState::csChecked); // the click still toggles
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(changes.empty());
}

TEST_F(CheckClicks, AnExceptionInTheHandlerEndsInTheErrorBox)
{
    tree.SetCheckBoxes(true);
    // The handler throws after the click has toggled the box. The exception's message reaches the
    // error box, which FakeDialogs records.
    tree.OnClickCheck = [](QObject*) { throw Exception("click broke"); };
    Click(files[1]);
    EXPECT_EQ(files[1]->CheckState(), TCheckState::csChecked);
    EXPECT_EQ(dialogs.Errors, QStringList{"click broke"});
}

TEST(CheckTreeView, SelectingFromCodeRunsOnChangeAndShowsTheNode)
{
    TCheckTreeView tree;
    TTreeNode* a = tree.AddChild(nullptr, "a");
    TTreeNode* b = tree.AddChild(a, "b");
    TTreeNode* c = tree.AddChild(b, "c");
    std::vector<TTreeNode*> changes;
    tree.OnChange = [&](QObject*, TTreeNode* node) { changes.push_back(node); };
    // Selecting a node two levels deep expands both of its ancestors.
    tree.SetSelected(c);
    EXPECT_EQ(tree.Selected(), c);
    EXPECT_TRUE(a->isExpanded());
    EXPECT_TRUE(b->isExpanded());
    // Deleting b also removes c, the selected node. The selection falls to a, so OnChange runs
    // first for c and then for a.
    tree.DeleteNode(b); // the selection moves to what remains
    EXPECT_EQ(tree.Selected(), a);
    EXPECT_EQ(changes, (std::vector<TTreeNode*>{c, a}));
}

// A hidden tree is not laid out to scroll; the node is in view once shown.
TEST(CheckTreeView, ANodeSelectedWhileHiddenIsInViewWhenShown)
{
    TCheckTreeView tree;
    // The tree stays hidden until shown below. Sixty rows are far taller than 120 pixels, so the
    // last node lies out of view unless the tree scrolls to it on show.
    tree.resize(200, 120);
    TTreeNode* folder = tree.AddChild(nullptr, "folder");
    TTreeNode* last = nullptr;
    for (int i = 0; i < 60; ++i)
        last = tree.AddChild(folder, QString("node %1").arg(i));
    tree.SetSelected(last);
    EXPECT_EQ(tree.Selected(), last);
    EXPECT_TRUE(folder->isExpanded());
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    EXPECT_TRUE(tree.viewport()->rect().intersects(tree.visualItemRect(last)));
}

TEST(CheckTreeView, IconsComeFromTheImageListAsNormalAndSelectedPair)
{
    TCheckTreeView tree;
    TImageList images;
    QImage red(16, 16, QImage::Format_RGB32), blue(16, 16, QImage::Format_RGB32);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    // Black appears in neither picture, so both stay opaque. AddMasked returns indexes 0 and 1.
    images.AddMasked(red, Qt::black);
    images.AddMasked(blue, Qt::black);
    TTreeNode* node = tree.AddChild(nullptr, "n");
    node->SetImageIndex(0);
    node->SetSelectedIndex(1);
    // The indexes are set before any list exists and give no icon. SetImages must then apply them
    // to the nodes already there.
    EXPECT_FALSE(node->data(0, Qt::DecorationRole).isValid()); // no list yet
    tree.SetImages(&images);
    const QIcon icon = node->data(0, Qt::DecorationRole).value<QIcon>();
    // The centre pixel shows which picture each icon mode uses: red for the normal image, blue for
    // the selected one.
    EXPECT_EQ(icon.pixmap(16, 16, QIcon::Normal).toImage().pixelColor(8, 8), QColor(Qt::red));
    EXPECT_EQ(icon.pixmap(16, 16, QIcon::Selected).toImage().pixelColor(8, 8), QColor(Qt::blue));
    node->SetImageIndex(5); // outside the list: no icon
    EXPECT_FALSE(node->data(0, Qt::DecorationRole).isValid());
}

TEST(CheckTreeView, ReadOnlyAndHideSelection)
{
    TCheckTreeView tree;
    // A new tree is read-only with no edit triggers. Turning read-only off enables at least
    // editing by key.
    EXPECT_TRUE(tree.ReadOnly());
    EXPECT_EQ(tree.editTriggers(), QAbstractItemView::NoEditTriggers);
    tree.SetReadOnly(false);
    EXPECT_NE(tree.editTriggers() & QAbstractItemView::EditKeyPressed, 0);
    const QPalette& colours = tree.palette();
    EXPECT_TRUE(tree.HideSelection());
    // With hidden selection the inactive highlight equals the base colour, so an unfocused tree
    // shows no selection. Turning it off copies the active highlight into the inactive group.
    EXPECT_EQ(colours.color(QPalette::Inactive, QPalette::Highlight), colours.color(QPalette::Inactive, QPalette::Base));
    tree.SetHideSelection(false);
    EXPECT_EQ(tree.palette().color(QPalette::Inactive, QPalette::Highlight),
              tree.palette().color(QPalette::Active, QPalette::Highlight));
}

TEST(ImageList, MaskColourBecomesTransparentAndEveryBitmapIsOneImage)
{
    TImageList images;
    QImage framed(16, 16, QImage::Format_RGB32);
    framed.fill(Qt::red);
    framed.setPixelColor(8, 8, Qt::green);
    QImage wide(32, 16, QImage::Format_RGB32); // two icons' width: still one image
    wide.fill(Qt::blue);
    // With red as mask the red frame turns transparent while the green centre stays. With black as
    // mask, which is absent here, the red frame stays opaque.
    EXPECT_EQ(images.AddMasked(framed, Qt::red), 0);
    EXPECT_EQ(images.AddMasked(framed, Qt::black), 1);
    // The 32-pixel-wide image still takes one index and comes back 16 by 16. A null image also
    // takes an index and gives a transparent picture, and index 4, past the end, gives a null
    // pixmap.
    EXPECT_EQ(images.AddMasked(wide, Qt::black), 2);
    EXPECT_EQ(images.AddMasked(QImage(), Qt::black), 3);
    ASSERT_EQ(images.Count(), 4);
    const QImage masked = images.Pixmap(0).toImage();
    EXPECT_EQ(masked.size(), QSize(16, 16));
    EXPECT_EQ(masked.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(masked.pixelColor(8, 8), QColor(Qt::green));
    EXPECT_EQ(images.Pixmap(1).toImage().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(images.Pixmap(2).size(), QSize(16, 16));
    EXPECT_EQ(images.Pixmap(3).toImage().pixelColor(4, 4).alpha(), 0);
    EXPECT_TRUE(images.Pixmap(4).isNull());
}

} // namespace
