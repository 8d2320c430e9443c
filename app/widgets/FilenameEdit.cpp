/*
 * Lays out the line edit and a browse button in a row with no margins, passes focus to the edit,
 * and runs Browse when the button is clicked.
 */
#include "widgets/FilenameEdit.h"

#include "gui/Dialogs.h"
#include "gui/EventGuard.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

TFilenameEdit::TFilenameEdit(QWidget* parent)
    : QWidget(parent), FEdit(new QLineEdit(this)), FButton(new QToolButton(this))
{
    FButton->setText(QStringLiteral("..."));
    FButton->setToolTip(QStringLiteral("Browse"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(FEdit, 1);
    row->addWidget(FButton);
    setFocusProxy(FEdit);
    connect(FButton, &QToolButton::clicked, this, Guarded([this] { Browse(); }));
}

QString TFilenameEdit::FileName() const
{
    return FEdit->text();
}

void TFilenameEdit::SetFileName(const QString& name)
{
    FEdit->setText(name);
}

void TFilenameEdit::Browse()
{
    FileDialogRequest request;
    request.Title = FDialogTitle;
    request.FileName = FEdit->text();
    request.Filter = FFilter;
    // Starts the dialog at the current text with the set title and filter. If the dialog returns
    // no name (cancelled), the text stays as it was.
    if (const std::optional<QString> chosen = Dialogs().OpenFileName(request))
        FEdit->setText(*chosen);
}
