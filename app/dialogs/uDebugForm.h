#pragma once
// A plain sizable window holding one memo, for diagnostics during
// development. The program creates it and never shows it.

#include <QWidget>

class QPlainTextEdit;

class TDebugForm : public QWidget {
    Q_OBJECT
public:
    explicit TDebugForm(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1() const { return FMemo1; }

private:
    QPlainTextEdit* FMemo1;
};
