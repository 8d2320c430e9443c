/*
 * Implements the dialog interface with Qt's stock dialogs, each parented to the active window, and
 * provides the global switch that lets a test install other dialogs. Dialogs() returns whatever
 * ScopedDialogs last installed, or else a single QtDialogs made on first use. Message texts pass
 * through DisplayText so that stored bare CRs show as line breaks, and untitled boxes take
 * ApplicationTitle.
 */
#include "Dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

class QtDialogs final : public IDialogs {
public:
    int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons) override
    {
        // The active window may be null, which leaves the box without a parent.
        QMessageBox box(QApplication::activeWindow());
        box.setText(DisplayText(text));
        switch (type) {
        case TMsgDlgType::mtWarning:
            box.setIcon(QMessageBox::Warning);
            box.setWindowTitle(QStringLiteral("Warning"));
            break;
        case TMsgDlgType::mtError:
            box.setIcon(QMessageBox::Critical);
            box.setWindowTitle(QStringLiteral("Error"));
            break;
        case TMsgDlgType::mtInformation:
            box.setIcon(QMessageBox::Information);
            box.setWindowTitle(QStringLiteral("Information"));
            break;
        case TMsgDlgType::mtConfirmation:
            box.setIcon(QMessageBox::Question);
            box.setWindowTitle(QStringLiteral("Confirm"));
            break;
        // A custom message gets no icon and takes the application's title instead of a fixed one.
        case TMsgDlgType::mtCustom:
            box.setWindowTitle(ApplicationTitle());
            break;
        }
        struct Choice {
            TMsgDlgBtn Button;
            QMessageBox::StandardButton Qt;
            int Result;
        };
        // Each row pairs a caller's button bit with the Qt button and the result it returns, and
        // is read in both directions: bits to buttons before exec, the pressed button back to a
        // result after it.
        static constexpr Choice kChoices[] = {
            {mbYes, QMessageBox::Yes, mrYes},          {mbNo, QMessageBox::No, mrNo},
            {mbOK, QMessageBox::Ok, mrOk},             {mbCancel, QMessageBox::Cancel, mrCancel},
            {mbAbort, QMessageBox::Abort, mrAbort},    {mbRetry, QMessageBox::Retry, mrRetry},
            {mbIgnore, QMessageBox::Ignore, mrIgnore},
        };
        QMessageBox::StandardButtons standard;
        for (const Choice& c : kChoices)
            if (buttons & c.Button)
                standard |= c.Qt;
        // A request with no known bits (0, say) still shows a single OK button, so the box can
        // always be closed.
        box.setStandardButtons(standard ? standard : QMessageBox::Ok);
        const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
        for (const Choice& c : kChoices)
            if (pressed == c.Qt)
                return c.Result;
        // Reached only when exec returns no button from the table; the caller then reads Cancel if
        // it offered one, otherwise mrNone.
        return (buttons & mbCancel) ? mrCancel : mrNone;
    }

    int MessageBox(const QString& text, const QString& caption, TMsgDlgButtons buttons) override
    {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(caption);
        box.setText(DisplayText(text));
        // The icon is chosen by the caption first: "Warning" always shows a warning icon,
        // otherwise offering Cancel makes it a question, and anything else is informational.
        box.setIcon(caption == QStringLiteral("Warning") ? QMessageBox::Warning
                    : (buttons & mbCancel)               ? QMessageBox::Question
                                                         : QMessageBox::Information);
        // Only OK, Cancel, Yes and No are mapped here; mbAbort alone leaves the set empty, so the
        // box falls back to OK.
        QMessageBox::StandardButtons standard;
        if (buttons & mbOK)
            standard |= QMessageBox::Ok;
        if (buttons & mbCancel)
            standard |= QMessageBox::Cancel;
        if (buttons & mbYes)
            standard |= QMessageBox::Yes;
        if (buttons & mbNo)
            standard |= QMessageBox::No;
        box.setStandardButtons(standard ? standard : QMessageBox::Ok);
        // Any result other than OK, Yes or No, including closing the box some other way, reads as
        // mrCancel.
        switch (box.exec()) {
        case QMessageBox::Ok:
            return mrOk;
        case QMessageBox::Yes:
            return mrYes;
        case QMessageBox::No:
            return mrNo;
        default:
            return mrCancel;
        }
    }

    void ShowMessage(const QString& text) override
    {
        QMessageBox::information(QApplication::activeWindow(), ApplicationTitle(), DisplayText(text));
    }

    void ShowException(const QString& message) override
    {
        QMessageBox::critical(QApplication::activeWindow(), ApplicationTitle(), DisplayText(message));
    }

    bool InputQuery(const QString& caption, const QString& prompt, QString& value) override
    {
        bool ok = false;
        // The current value is offered as the default text and is overwritten only on OK.
        const QString text = QInputDialog::getText(QApplication::activeWindow(), caption,
                                                   DisplayText(prompt), QLineEdit::Normal, value, &ok);
        if (ok)
            value = text;
        return ok;
    }

    std::optional<QString> OpenFileName(const FileDialogRequest& request) override
    {
        QFileDialog dialog(QApplication::activeWindow(), request.Title, StartPath(request), request.Filter);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // ExistingFile means only a file that already exists can be accepted.
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDefaultSuffix(request.DefaultExt);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    }

    std::optional<QString> SaveFileName(const FileDialogRequest& request) override
    {
        QFileDialog dialog(QApplication::activeWindow(), request.Title, StartPath(request), request.Filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(request.DefaultExt);
        // Callers ask about overwriting themselves, once the final name is known.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    }

    std::optional<QFont> ChooseFont(const QFont& initial) override
    {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, initial, QApplication::activeWindow());
        if (!ok)
            return std::nullopt;
        return font;
    }

    std::optional<QColor> ChooseColor(const QColor& initial) override
    {
        // Cancelling returns an invalid colour, which is why invalidity means no choice.
        const QColor color = QColorDialog::getColor(initial, QApplication::activeWindow());
        if (!color.isValid())
            return std::nullopt;
        return color;
    }

private:
    // Example: InitialDir "C:/maps" with FileName "a.hsf" gives "C:/maps/a.hsf"; a FileName
    // containing '/' is used alone, and an empty FileName gives just the directory.
    static QString StartPath(const FileDialogRequest& request)
    {
        if (request.FileName.isEmpty())
            return request.InitialDir;
        if (request.InitialDir.isEmpty() || request.FileName.contains(u'/'))
            return request.FileName;
        return request.InitialDir + u'/' + request.FileName;
    }
};

QtDialogs& DefaultDialogs()
{
    static QtDialogs dialogs;
    return dialogs;
}

// Null means no test dialogs are installed.
IDialogs* gInstalled = nullptr;

} // namespace

IDialogs& Dialogs()
{
    return gInstalled ? *gInstalled : DefaultDialogs();
}

// Each scope saves the dialogs in force and restores them when it ends, so nested scopes must end
// in reverse order for the right set to come back.
ScopedDialogs::ScopedDialogs(IDialogs& dialogs) : FPrevious(gInstalled)
{
    gInstalled = &dialogs;
}

ScopedDialogs::~ScopedDialogs()
{
    gInstalled = FPrevious;
}

QString DisplayText(const QString& text)
{
    QString shown = text;
    // CRLF is replaced before lone CRs so that "a\r\nb" becomes "a\nb" rather than "a\n\nb".
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    return shown;
}

QString ApplicationTitle()
{
    const QString name = QApplication::applicationDisplayName();
    // An empty display name falls back to the fixed title.
    return name.isEmpty() ? QStringLiteral("Zarnpick") : name;
}
