#pragma once
// Every message box, prompt and common dialog of the program goes through
// one replaceable interface, so tests can script the answers and read the
// exact texts. Texts may hold a bare CR (\r) as their line break.

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

class QWidget;

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
};
using TMsgDlgButtons = unsigned;

enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
};

struct FileDialogRequest {
    QString Title;
    QString InitialDir;
    QString FileName;
    QString Filter;     // Qt filter syntax: "Hotspot files (*.hsf);;All files (*)"
    QString DefaultExt; // without the dot
};

class IDialogs {
public:
    virtual ~IDialogs() = default;
    // A modal message with an icon for its type; returns the button pressed.
    virtual int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons) = 0;
    // A message box with its own caption (the application's MessageBox);
    // returns the button pressed.
    virtual int MessageBox(const QString& text, const QString& caption, TMsgDlgButtons buttons) = 0;
    // A plain message with one OK button, titled with the application title.
    virtual void ShowMessage(const QString& text) = 0;
    // The application's standard error box for an exception nobody handled.
    virtual void ShowException(const QString& message) = 0;
    // A one-line prompt; false when cancelled (value then unchanged).
    virtual bool InputQuery(const QString& caption, const QString& prompt, QString& value) = 0;
    virtual std::optional<QString> OpenFileName(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> SaveFileName(const FileDialogRequest& request) = 0;
    virtual std::optional<QFont> ChooseFont(const QFont& initial) = 0;
    virtual std::optional<QColor> ChooseColor(const QColor& initial) = 0;
};

// The dialogs in force: the Qt ones unless a test installed others.
IDialogs& Dialogs();

// Installs replacement dialogs for the lifetime of the object (tests).
class ScopedDialogs {
public:
    explicit ScopedDialogs(IDialogs& dialogs);
    ~ScopedDialogs();
    ScopedDialogs(const ScopedDialogs&) = delete;
    ScopedDialogs& operator=(const ScopedDialogs&) = delete;

private:
    IDialogs* FPrevious;
};

// Shown texts turn the stored bare CR into a line break.
QString DisplayText(const QString& text);

// Title of message boxes, "Zarnpick" unless the application says otherwise.
QString ApplicationTitle();
