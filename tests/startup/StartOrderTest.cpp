// The program's start as main() runs it: the main window is made first and
// shows its map with nothing else made (the hotspot files scanned without
// the options dialog); the hidden windows come after, in their order, once.
#include "PictozonesScrollBox.h"
#include "ZarnpickForms.h"
#include "browse/uBrowseMaps.h"
#include "browse/uListBrowseMaps.h"
#include "quiz/uScoreForm.h"
#include "core/ProgramFolder.h"
#include "settings/uZarnController.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(StartOrder, TheMainWindowShowsItsMapBeforeTheHiddenWindowsAreMade)
{
    QTemporaryDir settings;
    ASSERT_TRUE(settings.isValid());
    CreateSettings(settings.filePath("registry.reg"), ProgramFolder());
    {
        TZarnpickForms forms(TZarnpickForms::TStart::MainWindowFirst);
        EXPECT_EQ(forms.CreationOrder(), QStringList{"ListBrowseMaps"});
        TAppForms& made = forms.Forms();
        EXPECT_EQ(made.OptionsForm, nullptr);
        EXPECT_FALSE(ZarnController->AllHsfFiles.isEmpty()) << "the hotspot files are scanned all the same";
        EXPECT_EQ(made.ScoreForm, nullptr);
        EXPECT_EQ(made.QuizMaps, nullptr);
        EXPECT_EQ(made.HSEditForm, nullptr);
        ASSERT_TRUE(static_cast<bool>(made.RefreshMapFiles));

        TListBrowseMaps* main = made.ListBrowseMaps;
        ASSERT_NE(main, nullptr);
        main->show();
        main->repaint();
        // The scan has filled the tree: the map is shown.
        ASSERT_NE(main->CurrentPictozone(), nullptr) << "no map shown: are the sample maps beside the tests?";
        EXPECT_FALSE(main->CurrentPictozone()->Pictozones()->Picture().Image().isNull());

        forms.MakeTheRest();
        const QStringList all{"ListBrowseMaps", "OptionsForm", "ZarnPickAboutBox", "UserForm",
                              "ColorForm",      "DebugForm",   "QuizMaps",         "DifficultyForm",
                              "ScoreForm",      "BrowseMaps",  "MaplistForm",      "HSEditForm"};
        EXPECT_EQ(forms.CreationOrder(), all);
        EXPECT_NE(made.OptionsForm, nullptr);
        EXPECT_NE(made.ScoreForm, nullptr);
        EXPECT_NE(made.HSEditForm, nullptr);
        forms.MakeTheRest();
        EXPECT_EQ(forms.CreationOrder(), all);
        main->hide();
    }
    DestroySettings();
}

} // namespace
