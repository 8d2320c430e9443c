// The main window's commands: each is one action that its menu item and its
// tool button show, so the two never disagree and either runs it once.

#include "MainWindowFixture.h"
#include "RecordingShell.h"
#include "gui/Shell.h"
#include "gui/SpeedButton.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <functional>

namespace {

using ButtonOf = std::function<TSpeedButton*(const TListBrowseMaps&)>;

struct CommandCase {
    QString MenuCaption; // as the menu shows it, accelerator included
    ButtonOf Button;
    QString Hint;
};

class MainWindowCommands : public MainWindow {
protected:
    // The item of that caption as the menu bar really shows it.
    QAction* MenuItem(const QString& caption) const
    {
        for (QAction* top : window->menuBar()->actions())
            if (QMenu* menu = top->menu())
                for (QAction* item : menu->actions())
                    if (item->text() == caption)
                        return item;
        return nullptr;
    }
    // Runs a command by its tool button, then by its menu item: each runs
    // it exactly once.
    void ExpectEachRunsOnce(const QString& caption, TSpeedButton* button, const std::function<int()>& runs)
    {
        QAction* item = MenuItem(caption);
        ASSERT_NE(item, nullptr) << caption.toStdString();
        const int before = runs();
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(runs(), before + 1) << caption.toStdString() << " by its tool button";
        item->trigger();
        EXPECT_EQ(runs(), before + 2) << caption.toStdString() << " by its menu item";
    }
    int Scale() const { return window->CurrentPictozone()->Pictozones()->Scale(); }
};

const std::vector<CommandCase> kCommands = {
    {"&New game", [](const TListBrowseMaps& w) { return w.NewBtn; }, "New Game"},
    {"&User", [](const TListBrowseMaps& w) { return w.UserBtn; }, "Change User Profile"},
    {"E&xit", [](const TListBrowseMaps& w) { return w.ExitBtn; }, "Exit"},
    {"&Hotspots", [](const TListBrowseMaps& w) { return w.SpeedButton2; },
     "Choose hotspots you want to be questioned about"},
    {"&Environment", [](const TListBrowseMaps& w) { return w.SpeedButton3; }, "Environment Options"},
    {"&Difficulty", [](const TListBrowseMaps& w) { return w.DifficultySpeedButton; }, "Speed of Game"},
    {"&Scores", [](const TListBrowseMaps& w) { return w.SpeedButton6; }, "High Scores List"},
    {"Zoom &In", [](const TListBrowseMaps& w) { return w.ZoomInSpeedButton; }, "Zoom In"},
    {"Zoom &Out", [](const TListBrowseMaps& w) { return w.ZoomOutSpeedButton; }, "Zoom Out"},
    {"&Add File", [](const TListBrowseMaps& w) { return w.SpeedButton10(); }, "Add File"},
    {"&Delete file", [](const TListBrowseMaps& w) { return w.SpeedButton11(); }, "Delete file"},
    {"&Edit Hotspots", [](const TListBrowseMaps& w) { return w.EditHotSpotSpeedButton(); }, "Edit Hotspots"},
    {"&About", [](const TListBrowseMaps& w) { return w.SpeedButton9; }, "About"},
    {"&Contents", [](const TListBrowseMaps& w) { return w.SpeedButton5; }, "Help"},
    {"&Download Maps", [](const TListBrowseMaps& w) { return w.SpeedButton8; }, "Download Maps"},
};

TEST_F(MainWindowCommands, MenuItemAndToolButtonShowOneStateOfTheirCommand)
{
    for (const CommandCase& c : kCommands) {
        SCOPED_TRACE(c.MenuCaption.toStdString());
        QAction* item = MenuItem(c.MenuCaption);
        TSpeedButton* button = c.Button(*window);
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(button->defaultAction(), item);
        EXPECT_EQ(button->toolTip(), c.Hint);
        EXPECT_TRUE(button->isEnabled());

        // Off in the menu: off on the button, which then runs nothing.
        item->setEnabled(false);
        EXPECT_FALSE(button->isEnabled());
        // On again through the button's action: on in the menu too.
        button->defaultAction()->setEnabled(true);
        EXPECT_TRUE(item->isEnabled());
        EXPECT_TRUE(button->isEnabled());

        item->setCheckable(true);
        item->setChecked(true);
        EXPECT_TRUE(button->isChecked());
        button->defaultAction()->setChecked(false);
        EXPECT_FALSE(item->isChecked());
        item->setCheckable(false);
    }
    // Refresh is the button's alone.
    EXPECT_EQ(window->SpeedButton4->toolTip(), "Refresh");
}

TEST_F(MainWindowCommands, ToolButtonAndMenuItemRunTheCommandOnceEach)
{
    int asked = 0;
    window->AskFileName = [&] {
        ++asked;
        return std::optional<QString>();
    };
    ExpectEachRunsOnce("&Add File", window->SpeedButton10(), [&] { return asked; });

    int edited = 0;
    window->EditHotspots = [&](TCustomPictozones&, bool, const QString&, const QString&, const std::function<bool()>&) {
        ++edited;
        return false;
    };
    ExpectEachRunsOnce("&Edit Hotspots", window->EditHotSpotSpeedButton(), [&] { return edited; });

    const int scale = Scale();
    ExpectEachRunsOnce("Zoom &In", window->ZoomInSpeedButton, [&] { return (Scale() - scale) / 5; });
    ExpectEachRunsOnce("Zoom &Out", window->ZoomOutSpeedButton, [&] { return (scale + 10 - Scale()) / 5; });

    ZarnController->SelectedFiles.clear();
    const auto warnings = [&] { return static_cast<int>(dialogs.Captions.count("Warning")); };
    ExpectEachRunsOnce("&New game", window->NewBtn, warnings);

    dialogs.Answers = {mrCancel, mrCancel};
    const auto questions = [&] { return static_cast<int>(dialogs.Captions.count("Confirmation")); };
    ExpectEachRunsOnce("E&xit", window->ExitBtn, questions);
    EXPECT_TRUE(window->isVisible());

    RecordingShell shell;
    ExpectEachRunsOnce("&Contents", window->SpeedButton5, [&] { return static_cast<int>(shell.Opened.size()); });
    EXPECT_EQ(shell.Opened.value(0), Folder() + "Zarnpick1.html");
}

// "&Refresh" in the View menu has always opened the help: a second item of
// the help command, which follows the command's state.
TEST_F(MainWindowCommands, TheViewMenusRefreshIsASecondItemOfTheHelpCommand)
{
    RecordingShell shell;
    QAction* refresh = MenuItem("&Refresh");
    ASSERT_NE(refresh, nullptr);
    refresh->trigger();
    EXPECT_EQ(shell.Opened, QStringList{Folder() + "Zarnpick1.html"});

    QAction* help = window->SpeedButton5->defaultAction();
    help->setEnabled(false);
    EXPECT_FALSE(refresh->isEnabled());
    refresh->trigger();
    EXPECT_EQ(shell.Opened.size(), 1);
    help->setEnabled(true);
    EXPECT_TRUE(refresh->isEnabled());
}

// A shortcut that two actions claimed would run neither.
TEST_F(MainWindowCommands, ShortcutsRunTheirCommandOnce)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ZarnController->SelectedFiles.clear();
    QTest::keyClick(window.get(), Qt::Key_F2);
    EXPECT_EQ(dialogs.Captions, QStringList{"Warning"});

    dialogs.Answers = {mrCancel};
    QTest::keyClick(window.get(), Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(dialogs.Captions, (QStringList{"Warning", "Confirmation"}));
}

} // namespace
