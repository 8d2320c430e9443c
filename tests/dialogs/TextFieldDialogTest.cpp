/*
 * Tests the single-line text entry dialog: its starting state and widgets, how each way of ending
 * a modal run sets Canceled, EnteredText and the exec result, and that a later accept clears an
 * earlier cancel.
 */
#include "QtPrinters.h"

#include "dialogs/uTxtField.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Finds the edit named Edit1, which receives all the typed text.
QLineEdit& Edit(TTextFieldDialog& d)
{
    return *d.findChild<QLineEdit*>("Edit1");
}

TEST(TextFieldDialog, StartsUncancelledAndEmptyWithTheFocusInTheEdit)
{
    TTextFieldDialog dialog;
    EXPECT_FALSE(dialog.Canceled);
    EXPECT_EQ(dialog.EnteredText, "");
    EXPECT_EQ(dialog.windowTitle(), "TextFieldDialog");
    ASSERT_NE(dialog.findChild<QLabel*>(), nullptr);
    EXPECT_EQ(dialog.findChild<QLabel*>()->text(), "Insert Text");
    EXPECT_TRUE(dialog.findChild<QPushButton*>("OKBtn")->isDefault());
    dialog.show();
    EXPECT_EQ(dialog.focusWidget(), &Edit(dialog));
}

struct Ending {
    const char* Name;
    std::function<void(TTextFieldDialog&)> End;
    bool Canceled;
    QString Entered;
    int Result;
};

// The accepting endings keep the typed "Lakes"; the rejecting ones leave EnteredText empty even
// though text was typed.
const Ending kEndings[] = {
    {"OK", [](TTextFieldDialog& d) { QTest::mouseClick(d.findChild<QPushButton*>("OKBtn"), Qt::LeftButton); }, false,
     "Lakes", QDialog::Accepted},
    {"Enter", [](TTextFieldDialog& d) { QTest::keyClick(&Edit(d), Qt::Key_Return); }, false, "Lakes",
     QDialog::Accepted},
    {"Cancel", [](TTextFieldDialog& d) { QTest::mouseClick(d.findChild<QPushButton*>("CancelBtn"), Qt::LeftButton); },
     true, "", QDialog::Rejected},
    {"Esc", [](TTextFieldDialog& d) { QTest::keyClick(&Edit(d), Qt::Key_Escape); }, true, "", QDialog::Rejected},
    {"frame close", [](TTextFieldDialog& d) { d.close(); }, true, "", QDialog::Rejected},
};

TEST(TextFieldDialog, EachWayOfEndingTheModalRun)
{
    for (const Ending& e : kEndings) {
        SCOPED_TRACE(e.Name);
        TTextFieldDialog dialog;
        // Runs inside the modal loop; a dialog still open afterwards ends
        // it with -1 instead of hanging the test.
        QTimer::singleShot(0, &dialog, [&] {
            QTest::keyClicks(&Edit(dialog), "Lakes");
            e.End(dialog);
            if (dialog.isVisible())
                dialog.done(-1);
        });
        const int result = dialog.exec();
        EXPECT_EQ(result, e.Result);
        EXPECT_EQ(dialog.Canceled, e.Canceled);
        EXPECT_EQ(dialog.EnteredText, e.Entered);
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST(TextFieldDialog, OkAfterAnEarlierCancelIsNotCancelled)
{
    TTextFieldDialog dialog;
    dialog.show();
    // reject on a shown dialog sets Canceled without any modal run.
    dialog.reject();
    EXPECT_TRUE(dialog.Canceled);
    dialog.show();
    QTest::keyClicks(&Edit(dialog), "x");
    dialog.accept();
    // accept resets the Canceled flag that the earlier reject set.
    EXPECT_FALSE(dialog.Canceled);
    EXPECT_EQ(dialog.EnteredText, "x");
}

} // namespace
