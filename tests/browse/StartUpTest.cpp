#include "../trees/TreeFixtures.h"
#include "FakeDialogs.h"
#include "ZarnpickForms.h"
#include "uListBrowseMaps.h"
#include "uScoreForm.h"

#include <QApplication>
#include "uZarnController.h"

#include <gtest/gtest.h>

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
        // Every window that exists comes in the order of the start-up table.
        const QStringList table{"ListBrowseMaps", "ZarnPickAboutBox", "OptionsForm", "UserForm",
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

} // namespace
