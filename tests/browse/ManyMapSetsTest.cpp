// The main window over a program folder of many map sets: a tree far taller
// than its view, and boxes that cost nothing until their map is shown.

#include "MainWindowFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>

namespace {

class ManyMapSets : public MainWindow {
protected:
    static constexpr int kSets = 120;

    // kSets more sets, each a folder with a picture and a hotspot file, and
    // fresh settings, as at a first start. The window opens at Open().
    void AddSets()
    {
        window->close();
        window.reset();
        QStringList folders = ZarnController->AllFolders;
        QStringList files = ZarnController->AllHsfFiles;
        DestroySettings();
        QFile::remove(store.filePath("registry.reg"));
        CreateSettings(store.filePath("registry.reg"), Folder());
        for (int i = 0; i < kSets; ++i) {
            const QString set = QStringLiteral("Set%1").arg(i, 3, 10, QChar(u'0'));
            QDir().mkpath(icons.FilePath(set));
            WritePicture(icons.FilePath(set + "/" + set + ".bmp"), 40, 30);
            WriteBytes(icons.FilePath(set + "/" + set + ".hsf"), (set + ".bmp/Spot=-1;1,1;9,9;\r\n").toUtf8());
            folders << Folder() + set + "/";
            files << Folder() + set + "/" + set + ".hsf";
        }
        ZarnController->AllFolders = folders;
        ZarnController->AllHsfFiles = files;
    }
    void OpenAndSettle()
    {
        Open();
        QApplication::processEvents();
    }
    qsizetype Boxes() const { return window->findChildren<TPictozonesScrollBox*>().size(); }
    // The first node of each set: its folder.
    TTreeNode* SetNode(int i) const
    {
        for (TTreeNode* node = window->TreeView()->FirstNode(); node; node = node->GetNext())
            if (node->Text() == QStringLiteral("Set%1").arg(i, 3, 10, QChar(u'0')))
                return node;
        return nullptr;
    }
};

// A fill makes hidden boxes by the thousand for a large program folder,
// and the start waited for every one: a box is made once its map is shown.
TEST_F(ManyMapSets, ABoxIsMadeWhenItsMapIsFirstShown)
{
    AddSets();
    OpenAndSettle();
    ASSERT_NE(window->CurrentPictozone(), nullptr);
    EXPECT_EQ(Boxes(), 1);
    for (const int i : {0, 7, 7, kSets - 1, 0}) {
        SCOPED_TRACE(i);
        window->TreeView()->SetSelected(SetNode(i));
        ASSERT_NE(window->CurrentPictozone(), nullptr);
        EXPECT_EQ(window->CurrentPictozone()->ImageFileName(), QStringLiteral("Set%1.bmp").arg(i, 3, 10, QChar(u'0')));
        EXPECT_EQ(ListNames(), QStringList{"Spot"});
    }
    EXPECT_EQ(Boxes(), 3) << "the last set's box was made at the start";
    // A folder without a picture of its own shows nothing and makes nothing.
    window->TreeView()->SetSelected(window->TreeView()->FirstNode());
    EXPECT_EQ(window->CurrentPictozone()->ImageFileName(), "Set000.bmp");
    EXPECT_EQ(Boxes(), 3);
}

// Closing stores the zoom of every node's box, made or not: a box never
// made stores the zoom it would have had, not the default.
TEST_F(ManyMapSets, ClosingStoresTheZoomOfBoxesNeverMade)
{
    AddSets();
    {
        TRegistryBracket bracket(*AppRegistry);
        AppRegistry->WriteInteger("Scales", "Set005.bmp", 150);
    }
    OpenAndSettle();
    window->TreeView()->SetSelected(SetNode(9));
    window->CurrentPictozone()->Pictozones()->SetScale(60);
    window->close();
    TRegistryBracket bracket(*AppRegistry);
    EXPECT_EQ(AppRegistry->ReadInteger("Scales", "Set005.bmp", 0), 150);
    EXPECT_EQ(AppRegistry->ReadInteger("Scales", "Set009.bmp", 0), 60);
    EXPECT_EQ(AppRegistry->ReadInteger("Scales", "Set100.bmp", 0), 100);
}

// The tree is far taller than its view: the selected node is scrolled into
// view, at a first start (the last node) and after the stored first visible
// node is put at the top.
TEST_F(ManyMapSets, TheSelectedNodeIsInView)
{
    AddSets();
    OpenAndSettle();
    const auto inView = [this](TTreeNode* node) {
        const TPictozonesTreeView* tree = window->TreeView();
        return tree->viewport()->rect().contains(tree->visualItemRect(node));
    };
    TTreeNode* last = window->TreeView()->LastNode();
    ASSERT_EQ(window->TreeView()->Selected(), last);
    EXPECT_TRUE(inView(last));

    const int selected = window->TreeView()->AbsoluteIndex(SetNode(60));
    window->close();
    {
        TRegistryBracket bracket(*AppRegistry);
        AppRegistry->WriteInteger("Forms", "PictoSelected", selected);
        AppRegistry->WriteInteger("Forms", "PictoTopItem", 0);
    }
    OpenAndSettle();
    ASSERT_EQ(window->TreeView()->AbsoluteIndex(window->TreeView()->Selected()), selected);
    EXPECT_TRUE(inView(window->TreeView()->Selected()));

    // A stored first node that keeps the selection in view is kept.
    const int top = selected - 2;
    window->close();
    {
        TRegistryBracket bracket(*AppRegistry);
        AppRegistry->WriteInteger("Forms", "PictoTopItem", top);
    }
    OpenAndSettle();
    EXPECT_EQ(window->TreeView()->AbsoluteIndex(window->TreeView()->TopItem()), top);
    EXPECT_TRUE(inView(window->TreeView()->Selected()));
}

} // namespace
