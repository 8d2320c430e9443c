#pragma once
// A one-line file name with a browse button beside it; the button opens the
// file dialog (through Dialogs()) at the current name, and a confirmed
// choice replaces the text.

#include <QString>
#include <QWidget>

class QLineEdit;
class QToolButton;

class TFilenameEdit : public QWidget {
    Q_OBJECT
public:
    explicit TFilenameEdit(QWidget* parent = nullptr);

    QString FileName() const;
    void SetFileName(const QString& name);
    // Qt filter syntax: "Midi files (*.mid);;All files (*)".
    void SetFilter(const QString& filter) { FFilter = filter; }
    const QString& Filter() const { return FFilter; }
    void SetDialogTitle(const QString& title) { FDialogTitle = title; }

    // What the browse button does.
    void Browse();

    QLineEdit* Edit() const { return FEdit; }
    QToolButton* BrowseButton() const { return FButton; }

private:
    QLineEdit* FEdit;
    QToolButton* FButton;
    QString FFilter;
    QString FDialogTitle;
};
