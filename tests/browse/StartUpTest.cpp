#include "../trees/TreeFixtures.h"
#include "FakeDialogs.h"
#include "FileSizeLimit.h"
#include "TestFiles.h"
#include "settings/SaveFailures.h"
#include "ZarnpickForms.h"
#include "browse/uListBrowseMaps.h"
#include "quiz/uScoreForm.h"

#include <QApplication>
#include <QDir>
#include "settings/uZarnController.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

TEST(StartUp, WindowsAreMadeInTheirOrderAfterTheSettings)
{
    IconFolder icons;
    QTemporaryDir store;
    FakeDialogs dialogs;
    CreateSettings(store.filePath("registry.reg"), ProgramFolder());
    {
        TZarnpickForms forms;
        const QStringList order = forms.CreationOrder();
        // Every window that exists comes in the order of the start-up table:
        // the main window and the options dialog its tree needs, then the rest.
        const QStringList table{"ListBrowseMaps", "OptionsForm", "ZarnPickAboutBox", "UserForm",
                                "ColorForm",      "DebugForm",        "QuizMaps",    "DifficultyForm",
                                "ScoreForm",      "BrowseMaps",       "MaplistForm", "HSEditForm"};
        qsizetype last = -1;
        for (const QString& name : order) {
            const qsizetype at = table.indexOf(name);
            ASSERT_GE(at, 0) << name.toStdString();
            EXPECT_GT(at, last) << name.toStdString();
            last = at;
        }
        ASSERT_FALSE(order.isEmpty());
        EXPECT_EQ(order.first(), "ListBrowseMaps");
        EXPECT_NE(forms.Forms().ListBrowseMaps, nullptr);
        EXPECT_NE(forms.Forms().ScoreForm, nullptr);
        // Every window is created hidden; the main window is shown by the caller.
        for (QWidget* widget : QApplication::topLevelWidgets())
            EXPECT_FALSE(widget->isVisible()) << widget->objectName().toStdString();
        EXPECT_TRUE(dialogs.Errors.isEmpty()) << dialogs.Errors.join("; ").toStdString();
    }
    DestroySettings();
}

// A settings file that is not used is told once the main window is up;
// the start goes on with the defaults.
TEST(StartUp, ASettingsFileThatIsNotUsedIsToldAndTheStartGoesOn)
{
    IconFolder icons;
    QTemporaryDir store;
    FakeDialogs dialogs;
    const QString path = store.filePath("registry.reg");
    ASSERT_TRUE(QDir().mkdir(path));
    CreateSettings(path, ProgramFolder());
    const QString refusal = "Registry file " + path + " is not used: it is not a regular file";
    EXPECT_EQ(AppRegistry->StoreRefusal(), refusal);
    EXPECT_EQ(ZarnController->UserName, "default");
    ReportUnusedSettingsFile(AppRegistry->StoreRefusal());
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Type, TMsgDlgType::mtWarning);
    EXPECT_EQ(dialogs.Messages[0].Text,
              refusal + ".\rZarnpick starts with its default settings and cannot save them.");
    DestroySettings();

    dialogs.Messages.clear();
    ReportUnusedSettingsFile(QString());
    EXPECT_TRUE(dialogs.Messages.empty());
}

// The store fails as the program closes. The windows still
// close, no error box opens underneath the quitting program, and once
// they are gone one message lists what was not saved; the exit code says
// so.
TEST(StartUp, WhatCannotBeSavedAtTheEndIsToldOnceAndTheExitCodeSaysSo)
{
    IconFolder icons;
    QTemporaryDir store;
    FakeDialogs dialogs;
    CreateSettings(store.filePath("registry.reg"), ProgramFolder());
    EXPECT_EQ(ReportUnsavedAtExit(TSaveFailures()), 0);
    EXPECT_TRUE(dialogs.Messages.empty());

    TSaveFailures unsaved;
    {
        std::optional<FileSizeLimit> full;
        TZarnpickForms forms;
        TListBrowseMaps* main = forms.Forms().ListBrowseMaps;
        ASSERT_NE(main, nullptr);
        main->show();
        ShowForm(forms.Forms().BrowseMaps);
        dialogs.Messages.clear(); // the test folder has no pointer.cur, which the windows tell
        full.emplace(16);
        forms.BeginClosing(unsaved);
        main->close();
        EXPECT_FALSE(main->isVisible());
        // The other browse window, still shown, is hidden as the windows go.
    }
    EXPECT_TRUE(dialogs.Errors.isEmpty()) << dialogs.Errors.join("; ").toStdString();
    EXPECT_TRUE(dialogs.Messages.empty());
    QStringList names;
    for (const TSaveFailures::Entry& entry : unsaved.Entries())
        names << entry.What;
    // No map, so no selection and no zoom to store.
    const QStringList geometry{"Forms\\TreePanelWidth", "Forms\\BrowseMapsLeft", "Forms\\BrowseMapsTop",
                               "Forms\\BrowseMapsWidth", "Forms\\BrowseMapsHeight"};
    EXPECT_EQ(names, QStringList{"Forms\\ListBrowsePanel2"} + geometry + geometry); // main window, other window

    EXPECT_EQ(ReportUnsavedAtExit(unsaved), 1);
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Type, TMsgDlgType::mtError);
    const QString text = dialogs.Messages[0].Text;
    EXPECT_TRUE(text.startsWith("Zarnpick has closed, but could not save everything.\rNot saved: "
                                "Forms\\ListBrowsePanel2, Forms\\TreePanelWidth, "))
        << text.toStdString();
    EXPECT_TRUE(text.contains(store.filePath("registry.reg")));
    DestroySettings();
}

// A big settings file (thousands of map zooms) is read once at the start,
// however many brackets the windows open, and not at all at the close,
// which saves into the version it knows.
TEST(StartUp, AStartReadsTheSettingsFileOnceAndACloseNotAtAll)
{
    IconFolder icons;
    QDir().mkpath(icons.FilePath("World"));
    WritePicture(icons.FilePath("World/World.bmp"), 120, 60);
    WriteBytes(icons.FilePath("World/World.hsf"), "World.bmp/Place=-1;5,5;40,40;\r\n");
    QTemporaryDir store;
    QByteArray text = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick]\n\"UserName\"=\"default\"\n\n"
                      "[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick\\default\\Scales]\n";
    for (int i = 0; i < 3000; ++i)
        text += "\"map" + QByteArray::number(i) + ".jpg\"=dword:00000064\n";
    WriteBytes(store.filePath("registry.reg"), text);
    FakeDialogs dialogs;
    CreateSettings(store.filePath("registry.reg"), ProgramFolder());
    int atStart = 0;
    TSaveFailures unsaved;
    {
        TZarnpickForms forms(TZarnpickForms::TStart::MainWindowFirst);
        TListBrowseMaps* main = forms.Forms().ListBrowseMaps;
        ASSERT_NE(main, nullptr);
        main->show();
        forms.MakeTheRest();
        atStart = AppRegistry->StoreFullReads();
        forms.BeginClosing(unsaved);
        main->close();
    }
    EXPECT_EQ(atStart, 1);
    EXPECT_EQ(AppRegistry->StoreFullReads(), atStart);
    EXPECT_TRUE(unsaved.IsEmpty());
    EXPECT_TRUE(ReadBytes(store.filePath("registry.reg")).contains("\"ListBrowsePanel2\"")) << "the close saved";
    DestroySettings();
}

} // namespace
