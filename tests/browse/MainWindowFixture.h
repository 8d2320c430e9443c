/*
 * Test fixture that builds a program folder with two map folders and their pictures and hotspot
 * files, keeps the settings in a temporary store, and opens the main window over them. SetUp
 * writes the files, then creates the settings and fills the controller's folder and hotspot file
 * lists, and only then opens the window. The helpers read back the tree, the tabs and the names
 * list as plain string lists that tests can compare.
 */
#pragma once
#include "../trees/TreeFixtures.h"
#include "FakeDialogs.h"
#include "PictozonesScrollBox.h"
#include "gui/PaintBox.h"
#include "browse/uListBrowseMaps.h"
#include "trees/uPictozonesTreeView.h"
#include "settings/uZarnController.h"
#include "quiz/uZarnGame.h"
#include "trees/uZarnListView.h"

#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// A program folder with two map folders, the settings in a temporary store
// and the main window over them.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(icons.FilePath("Europe"));
        QDir().mkpath(icons.FilePath("Asia"));
        WritePicture(icons.FilePath("Europe/Europe.bmp"), 400, 300);
        WritePicture(icons.FilePath("Asia/Asia.bmp"), 300, 200);
        // France spans 50..150 on both axes, so a point such as (60, 60) falls inside it.
        WriteBytes(icons.FilePath("Europe/Europe.hsf"), "Europe.bmp/France=-1;50,50;150,150;\r\n"
                                                        "Europe.bmp/Spain=-3;160,160;260,260;\r\n");
        WriteBytes(icons.FilePath("Europe/Rivers.hsf"), "Europe.bmp/Rhine=-1;300,10;320,100;\r\n");
        WriteBytes(icons.FilePath("Asia/Asia.hsf"), "Asia.bmp/Nepal=-1;10,10;50,50;\r\n");
        CreateSettings(store.filePath("registry.reg"), Folder());
        ZarnController->AllFolders = QStringList{Folder() + "Asia/", Folder() + "Europe/"};
        ZarnController->AllHsfFiles = QStringList{Folder() + "Asia/Asia.hsf", Folder() + "Europe/Europe.hsf",
                                                  Folder() + "Europe/Rivers.hsf"};
        // The lists above are filled first because Open() is what builds the window.
        Open();
    }
    void TearDown() override
    {
        // The window is freed first, so the game and the settings still exist while it is
        // destroyed.
        window.reset();
        CurrentGame.reset();
        DestroySettings();
    }

    void Open()
    {
        // Each call builds a fresh window, so tests can close it and call Open() again to check
        // what was stored.
        window = std::make_unique<TListBrowseMaps>(forms, timers);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    QString Folder() const { return ProgramFolder(); }
    // Walks the nodes in GetNext order, so the result is the flat list (for example "Maps",
    // "Asia", "Asia", "Europe", "Europe").
    QStringList TreeTexts() const
    {
        QStringList texts;
        for (TTreeNode* node = window->TreeView()->FirstNode(); node; node = node->GetNext())
            texts << node->Text();
        return texts;
    }
    QStringList Tabs() const
    {
        QStringList tabs;
        for (int i = 0; i < window->TabControl1()->count(); ++i)
            tabs << window->TabControl1()->tabText(i);
        return tabs;
    }
    QStringList ListNames() const
    {
        QStringList names;
        for (int i = 0; i < window->HotSpotList()->count(); ++i)
            names << window->HotSpotList()->Item(i)->Caption();
        return names;
    }
    QWidget* PictureArea() const { return window->CurrentPictozone()->Pictozones()->PaintBox(); }

    IconFolder icons;
    QTemporaryDir store;
    FakeDialogs dialogs;
    ManualTimers timers;
    TAppForms forms;
    std::unique_ptr<TListBrowseMaps> window;
};
