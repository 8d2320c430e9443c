/*
 * Tests the user-name dialog over a hand-written store. It covers which names the combo box offers
 * and preselects, and how OK switches the controller to the chosen user, loads that user's
 * settings and stores the choice. It also checks which names are refused and with what message,
 * and that a failed store or leaving without OK changes neither the store nor the current user.
 * Each case rewrites the store, opens a form with fresh settings and resets it afterwards, so the
 * cases do not affect one another.
 */
#include "FileSizeLimit.h"
#include "SettingsFixture.h"

#include "dialogs/uUserForm.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace {

class UserForm : public SettingsFixture {
protected:
    // The settings are built from the store as written so far, so WriteStore must come first.
    TUserForm& Open()
    {
        form = std::make_unique<TUserForm>(MakeSettings());
        form->show();
        return *form;
    }
    QComboBox& Names() { return Child<QComboBox>(*form, "ComboBox1"); }
    void ClickOk() { QTest::mouseClick(&Child<QPushButton>(*form, "OKButton"), Qt::LeftButton); }

    std::unique_ptr<TUserForm> form;
};

// anna and bob known, with their own game speed; the sections of the
// product key are no users.
const QByteArray kUsers = KeyLine("") + "\"UserName\"=\"ANNA\"\r\n" + KeyLine("anna") + "\"(Standard)\"=\"\"\r\n" +
                          KeyLine("anna\\Difficulty") + "\"SPQ\"=dword:0000000f\r\n" + KeyLine("Forms") +
                          KeyLine("bob") + "\"(Standard)\"=\"\"\r\n" + KeyLine("bob\\Difficulty") +
                          "\"SPQ\"=dword:00000005\r\n\"QPL\"=dword:00000006\r\n" + KeyLine("Scales") + KeyLine("1.0");

// Selected is -1 and Text is empty when no name is preselected.
struct ShowCase {
    const char* Name;
    QByteArray Store;
    QStringList Items;
    int Selected;
    QString Text;
};

// Users are the product key's subkeys other than sections such as Forms, Scales and 1.0. They are
// shown as stored and matched to UserName regardless of case; a UserName that no subkey matches
// preselects nothing.
const ShowCase kShowCases[] = {
    {"the current user preselected ignoring case", kUsers, {"anna", "bob"}, 0, "anna"},
    {"a current user the registry does not list",
     KeyLine("") + "\"UserName\"=\"carol\"\r\n" + KeyLine("anna") + KeyLine("bob"), {"anna", "bob"}, -1, ""},
    {"no user chosen yet: the empty name", KeyLine("") + KeyLine("default") + KeyLine("Forms"), {"default"}, -1, ""},
    {"first start: nothing known", QByteArray(), {}, -1, ""},
};

TEST_F(UserForm, ShowsTheKnownUsersWithTheCurrentOneSelected)
{
    for (const ShowCase& c : kShowCases) {
        SCOPED_TRACE(c.Name);
        WriteStore(c.Store);
        Open();
        EXPECT_EQ(form->windowTitle(), "User Name");
        QStringList items;
        for (int i = 0; i < Names().count(); ++i)
            items << Names().itemText(i);
        EXPECT_EQ(items, c.Items);
        EXPECT_EQ(Names().currentIndex(), c.Selected);
        EXPECT_EQ(Names().currentText(), c.Text);
        EXPECT_TRUE(Names().isEditable());
        EXPECT_EQ(form->focusWidget(), &Child<QPushButton>(*form, "OKButton"));
        form.reset();
    }
}

TEST_F(UserForm, ShowingAgainRereadsTheUsers)
{
    WriteStore(kUsers);
    Open();
    // Cancel discards the typed name, and showing the form again rereads the users from the store.
    Names().setEditText("zed");
    QTest::mouseClick(&Child<QPushButton>(*form, "CancelButton"), Qt::LeftButton);
    form->show();
    EXPECT_EQ(Names().count(), 2);
    EXPECT_EQ(Names().currentText(), "anna");
}

struct OkCase {
    const char* Name;
    std::function<void(QComboBox&)> Choose;
    QString User;  // the user afterwards, as stored
    int Spq;       // that user's settings are loaded
};

// Spq is the speed loaded for the user: bob's stored 5, or 15 for a user with no stored Difficulty
// values. A name typed in another case takes the known user's spelling, and an empty name becomes
// "default".
const OkCase kOkCases[] = {
    {"a known user chosen", [](QComboBox& c) { c.setCurrentIndex(1); }, "bob", 5},
    {"a new user typed", [](QComboBox& c) { c.setEditText("carol"); }, "carol", 15},
    {"a known user typed in another case", [](QComboBox& c) { c.setEditText("BOB"); }, "bob", 5},
    {"an empty name", [](QComboBox& c) { c.setEditText(""); }, "default", 15},
};

TEST_F(UserForm, OkSwitchesToTheUserAndStoresIt)
{
    for (const OkCase& c : kOkCases) {
        SCOPED_TRACE(c.Name);
        WriteStore(kUsers);
        const StoreKeys before = Store();
        Open();
        c.Choose(Names());
        ClickOk();

        EXPECT_FALSE(form->isVisible());
        EXPECT_TRUE(dialogs.Messages.empty());
        EXPECT_EQ(controller->UserName, c.User);
        EXPECT_EQ(controller->SPQ, c.Spq);
        StoreKeys expected = before;
        // OK sets UserName and writes an empty "(Standard)" value under the user's key; nothing
        // else in the store may change.
        expected[""]["UserName"] = Text(c.User);
        expected[c.User]["(Standard)"] = Text("");
        EXPECT_EQ(StoreDifferences(expected, Store()), QStringList());
        form.reset();
    }
}

TEST_F(UserForm, EnterInTheNameActsAsOk)
{
    WriteStore(kUsers);
    Open();
    Names().setEditText(QString());
    QTest::keyClicks(&Names(), "carol");
    QTest::keyClick(&Names(), Qt::Key_Return);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(controller->UserName, "carol");
    EXPECT_EQ(Names().count(), 2); // typing adds no entry
    EXPECT_EQ(Store()[""]["UserName"], Text("carol"));
}

TEST_F(UserForm, UnsafeNamesAreRefusedWithAMessageAndTheDialogStaysOpen)
{
    // Path separators, dot names, the product's own section names in any case, and control
    // characters are all refused.
    for (const char* name : {"../evil", "a/b", "a\\b", ".", "..", "Forms", "scales", "1.0", "tab\there", "line\nbreak"}) {
        SCOPED_TRACE(name);
        WriteStore(kUsers);
        const QByteArray before = StoreBytes();
        dialogs.Messages.clear();
        Open();
        Names().setEditText(QString::fromLatin1(name));
        ClickOk();

        ASSERT_EQ(dialogs.Messages.size(), 1u);
        EXPECT_EQ(dialogs.Messages[0].Text, TUserForm::RefusedNameMessage(QString::fromLatin1(name)));
        EXPECT_TRUE(dialogs.Messages[0].Text.startsWith(u'"' + QString::fromLatin1(name) + "\" cannot be used as a user name."));
        EXPECT_EQ(dialogs.Messages[0].Type, TMsgDlgType::mtError);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(Names().currentText(), QString::fromLatin1(name)); // left for the user to correct
        // The current user keeps its stored spelling, and the store stays byte for byte the same.
        EXPECT_EQ(controller->UserName, "ANNA");
        EXPECT_EQ(StoreBytes(), before);
        EXPECT_TRUE(dialogs.Errors.isEmpty());
        form.reset();
    }
}

// "<name>.hsl" must fit in a file name: 255 bytes, each letter counted in
// UTF-8. Too long a name is refused before anything is stored.
TEST_F(UserForm, NamesTooLongForAFileNameAreRefusedWithTheirLength)
{
    // "é" takes two bytes in UTF-8: 126 of them make 252, one over the limit, while 125 plus "a"
    // make exactly 251.
    const QString e = QStringLiteral("é");
    const std::pair<QString, int> names[] = {{QString(300, u'x'), 300}, {e.repeated(126), 252}};
    for (const auto& [name, bytes] : names) {
        SCOPED_TRACE(bytes);
        WriteStore(kUsers);
        const QByteArray before = StoreBytes();
        dialogs.Messages.clear();
        Open();
        Names().setEditText(name);
        ClickOk();

        ASSERT_EQ(dialogs.Messages.size(), 1u);
        // The message quotes the first 40 letters followed by "...". The limit of 251 bytes plus
        // the four of ".hsl" gives 255.
        EXPECT_EQ(dialogs.Messages[0].Text,
                  QStringLiteral("\"%1...\" cannot be used as a user name.\r"
                                 "It is too long: a user name may take at most 251 bytes in UTF-8 "
                                 "(251 letters of plain English, fewer of other letters), and this one takes %2.")
                      .arg(name.left(40))
                      .arg(bytes));
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(controller->UserName, "ANNA");
        EXPECT_EQ(StoreBytes(), before);
        EXPECT_TRUE(dialogs.Errors.isEmpty());
        form.reset();
    }
    // 251 bytes is a name.
    WriteStore(kUsers);
    Open();
    Names().setEditText(e.repeated(125) + u'a');
    ClickOk();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(controller->UserName, e.repeated(125) + u'a');
    EXPECT_TRUE(dialogs.Errors.isEmpty());
}

// A switch that cannot be stored says why and leaves the user as it was.
TEST_F(UserForm, ASwitchThatCannotBeStoredShowsWhyAndChangesNothing)
{
    WriteStore(kUsers);
    const QByteArray before = StoreBytes();
    Open();
    Names().setEditText("carol");
    {
        // The store cannot be written while this limit object is in scope; the block ends it
        // before the checks read the store.
        const FileSizeLimit full(40);
        ClickOk();
    }
    ASSERT_EQ(dialogs.Errors.size(), 1);
    EXPECT_TRUE(dialogs.Errors[0].contains(storePath)) << dialogs.Errors[0].toStdString();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(controller->UserName, "ANNA");
    // The speed remains the old user's 15.
    EXPECT_EQ(controller->SPQ, 15);
    EXPECT_EQ(StoreBytes(), before);
}

TEST_F(UserForm, LeavingWithoutOkChangesNothing)
{
    // Each way of leaving is tried on a name that was typed but never confirmed.
    const std::pair<const char*, std::function<void(TUserForm&)>> leaves[] = {
        {"Cancel", [](TUserForm& f) { QTest::mouseClick(&Child<QPushButton>(f, "CancelButton"), Qt::LeftButton); }},
        {"Esc", [](TUserForm& f) { QTest::keyClick(&f, Qt::Key_Escape); }},
        {"frame close", [](TUserForm& f) { f.close(); }},
    };
    for (const auto& [name, leave] : leaves) {
        SCOPED_TRACE(name);
        WriteStore(kUsers);
        const QByteArray before = StoreBytes();
        Open();
        Names().setEditText("carol");
        leave(*form);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(StoreBytes(), before);
        EXPECT_EQ(controller->UserName, "ANNA");
        form.reset();
    }
}

} // namespace
