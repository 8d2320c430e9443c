/*
 * Tests for the about box and the debug window that check them from outside. Each test looks up
 * child widgets by object name, drives them with simulated clicks and key presses, and checks
 * their text, fonts, colours, size and visibility. A RecordingShell, alive for the whole test,
 * collects every address the link labels ask the shell to open. Each test builds its own box, so
 * no state carries from one test to the next.
 */
#include "QtPrinters.h"
#include "RecordingShell.h"

#include "widgets/LinkLabel.h"
#include "dialogs/ZarnPickAboutInfo.h"
#include "dialogs/uDebugForm.h"
#include "dialogs/uZarnPickAbout.h"

#include "gui/Shell.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Precondition: a QLabel with this object name must exist, because a null result from findChild is
// dereferenced without a check.
QLabel& Label(const TZarnPickAboutBox& box, const char* name)
{
    return *box.findChild<QLabel*>(QString::fromLatin1(name));
}

TEST(AboutBox, ShowsTheProductAndTheMakersAddresses)
{
    TZarnPickAboutBox box;
    EXPECT_EQ(box.windowTitle(), "About");
    EXPECT_EQ(Label(box, "ProductName").text(), "Zarnpick 1.3");
    EXPECT_EQ(Label(box, "CreditLabel").text(), QString::fromUtf8(ZarnPickCreditLine));
    EXPECT_EQ(Label(box, "Label1").text(), QString::fromUtf8(ZarnPickWebAddress));
    EXPECT_EQ(Label(box, "Label2").text(), QString::fromUtf8(ZarnPickMailAddress));
    // Both address labels must look like links: underlined text in pure blue (0, 0, 255).
    for (const char* link : {"Label1", "Label2"}) {
        EXPECT_TRUE(Label(box, link).font().underline()) << link;
        EXPECT_EQ(Label(box, link).palette().color(QPalette::WindowText), QColor(0, 0, 255)) << link;
    }
    const QLabel& image = Label(box, "Image1");
    EXPECT_EQ(image.size(), QSize(41, 41));
    EXPECT_FALSE(image.pixmap().isNull());
    EXPECT_FALSE(box.isVisible());
}

TEST(AboutBox, LinksOpenTheWebPageAndANewMail)
{
    RecordingShell shell;
    TZarnPickAboutBox box;
    box.show();
    QTest::mouseClick(&Label(box, "Label1"), Qt::LeftButton);
    QTest::mouseClick(&Label(box, "Label2"), Qt::LeftButton);
    // Only a left click opens a link, so after three clicks Opened holds exactly two entries: the
    // web address, then the mail address with "mailto:" in front.
    QTest::mouseClick(&Label(box, "Label2"), Qt::RightButton); // not a click of the link
    EXPECT_EQ(shell.Opened, (QStringList{QString::fromUtf8(ZarnPickWebAddress),
                                         "mailto:" + QString::fromUtf8(ZarnPickMailAddress)}));
    EXPECT_TRUE(box.isVisible());
}

TEST(AboutBox, EnterCloseAndEscHideIt)
{
    // Each entry names one way to dismiss the box. "Enter" is sent to the focused widget, which is
    // the default OK button, while "Enter on the box" is sent to the dialog itself.
    const std::pair<const char*, std::function<void(TZarnPickAboutBox&)>> closes[] = {
        {"Enter", [](TZarnPickAboutBox& b) { QTest::keyClick(b.focusWidget(), Qt::Key_Return); }},
        {"Enter on the box", [](TZarnPickAboutBox& b) { QTest::keyClick(&b, Qt::Key_Return); }},
        {"Close", [](TZarnPickAboutBox& b) { QTest::mouseClick(b.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton); }},
        {"Esc", [](TZarnPickAboutBox& b) { QTest::keyClick(&b, Qt::Key_Escape); }},
    };
    for (const auto& [name, close] : closes) {
        SCOPED_TRACE(name);
        TZarnPickAboutBox box;
        box.show();
        // The first close lambda sends its key to focusWidget(), so a box with no focused widget
        // would send it nowhere.
        ASSERT_NE(box.focusWidget(), nullptr);
        close(box);
        EXPECT_FALSE(box.isVisible());
        // Shown again later, the same box opens as before.
        box.show();
        EXPECT_TRUE(box.isVisible());
    }
}

TEST(AboutBox, TheOkButtonTakesEnterButCannotBeSeen)
{
    TZarnPickAboutBox box;
    box.show();
    const QPushButton& ok = *box.findChild<QPushButton*>("OKButton");
    EXPECT_TRUE(ok.isDefault());
    EXPECT_EQ(box.focusWidget(), &ok);
    // The OK button lies wholly outside the box's rectangle, so it cannot be seen. Because it is
    // the default button and has focus, it still takes Enter.
    EXPECT_FALSE(box.rect().intersects(ok.geometry()));
    EXPECT_GE(box.width(), 542);
    EXPECT_GE(box.height(), 264);
}

TEST(DebugForm, IsASizableWindowWithAMemoThatStaysHidden)
{
    QWidget owner;
    TDebugForm debug(&owner);
    owner.show();
    EXPECT_FALSE(debug.isVisible());
    EXPECT_TRUE(debug.isWindow());
    EXPECT_EQ(debug.windowTitle(), "DebugForm");
    ASSERT_NE(debug.Memo1(), nullptr);
    EXPECT_EQ(debug.findChild<QPlainTextEdit*>("Memo1"), debug.Memo1());
    // Different minimum and maximum sizes mean the window can be resized.
    EXPECT_NE(debug.minimumSize(), debug.maximumSize());
}

} // namespace
