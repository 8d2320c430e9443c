/*
 * Builds the "User Name" dialog, refills its editable combo box from the controller's user list on
 * each showing, and checks the name before switching users. OKButtonClick checks the name,
 * treating an empty one as "default". A refused name gets RefusedNameMessage in an error box, and
 * the dialog stays open. An accepted name is changed to the spelling of a list entry that matches
 * it without regard to case, then passed to SetUser before the dialog accepts. Cancel only
 * rejects.
 */
#include "dialogs/uUserForm.h"

#include "settings/FormPlacement.h"
#include "settings/uZarnController.h"

#include "gui/ToolIcons.h"
#include "gui/Dialogs.h"
#include "gui/EventGuard.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TUserForm::TUserForm(TZarnController& controller, QWidget* parent) : TOptionDialog(parent), FController(controller)
{
    setWindowTitle(QStringLiteral("User Name"));

    auto* label1 = new QLabel(QStringLiteral("Enter Your Name"), this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    // The list stays the registry's users; typing never adds to it, and no
    // completion turns a new name into a known one.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setCompleter(nullptr);

    OKButton = new QPushButton(ToolIcon(TToolGlyph::Check), QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton =
        new QPushButton(ToolIcon(TToolGlyph::Close), QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);

    auto* content = new QVBoxLayout;
    content->addWidget(label1);
    content->addWidget(ComboBox1);
    content->addStretch(1);
    content->addLayout(buttons);
    SetFixedDialogLayout(*this, content, QSize(386, 120));
    move(333, 167);
    OKButton->setFocus();

    connect(OKButton, &QPushButton::clicked, this, Guarded([this] { OKButtonClick(); }));
    connect(CancelButton, &QPushButton::clicked, this, Guarded([this] { reject(); }));
}

QString TUserForm::RefusedNameMessage(const QString& name)
{
    if (TZarnController::IsUserNameTooLong(name)) {
        // The name itself would fill the box: its start is enough.
        qsizetype shown = 40;
        // Cutting after 40 UTF-16 units could split a surrogate pair. If the 40th unit is a high
        // surrogate, only 39 units are shown before the "...".
        if (name.at(shown - 1).isHighSurrogate())
            --shown;
        // %3 is the name's length in UTF-8 bytes, not in characters, matching the limit given as
        // %2.
        return QStringLiteral("\"%1...\" cannot be used as a user name.\r"
                              "It is too long: a user name may take at most %2 bytes in UTF-8 "
                              "(%2 letters of plain English, fewer of other letters), and this one takes %3.")
            .arg(name.left(shown), QString::number(TZarnController::MaxUserNameBytes),
                 QString::number(name.toUtf8().size()));
    }
    return QStringLiteral("\"%1\" cannot be used as a user name.\r"
                          "A user name may not contain \"/\", \"\\\" or control characters, "
                          "may not be \".\" or \"..\", and may not be one of "
                          "1.0, ButtonOptions, InterfaceOptions, Forms, Difficulty or Scales.")
        .arg(name);
}

void TUserForm::FormShow()
{
    const QStringList users = FController.GetUserList();
    ComboBox1->clear();
    ComboBox1->addItems(users);
    const QString& current = FController.GetUserName();
    // Stays -1 when no listed user matches the current name. The first match found without regard
    // to case wins.
    qsizetype selected = -1;
    for (qsizetype i = 0; i < users.size() && selected < 0; ++i)
        if (users[i].compare(current, Qt::CaseInsensitive) == 0)
            selected = i;
    // With no match the index is -1, so nothing is selected.
    ComboBox1->setCurrentIndex(static_cast<int>(selected));
    // The edit text is emptied as well, so the box does not show a name that is not the current
    // user.
    if (selected < 0)
        ComboBox1->setEditText(QString());
}

void TUserForm::OKButtonClick()
{
    QString name = ComboBox1->currentText();
    const QString shown = name.isEmpty() ? QStringLiteral("default") : name;
    // An empty entry is checked as "default", but the message repeats the name as typed.
    if (!TZarnController::IsValidUserName(shown)) {
        Dialogs().MessageDlg(RefusedNameMessage(name), TMsgDlgType::mtError, mbOK);
        return;
    }
    // Registry keys ignore letter case but list files do not: a known user
    // typed in another case is that user, under the known spelling.
    for (int i = 0; i < ComboBox1->count(); ++i)
        if (ComboBox1->itemText(i).compare(shown, Qt::CaseInsensitive) == 0)
            name = ComboBox1->itemText(i);
    // If several list entries differ only in case, the loop keeps the last one. For example,
    // "GUEST" typed with "guest" listed calls SetUser("guest"). A name that matches nothing goes
    // through as typed.
    FController.SetUser(name);
    accept();
}
