#pragma once
// The about box: product name and version, a credit line, and links to the
// maker's web page and mail address. "Close", Enter and Esc hide it.
// Created once and shown without modality (show(), or ShowForm of
// AppForms.h).

#include <QDialog>

class QPushButton;
class TLinkLabel;

class TZarnPickAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TZarnPickAboutBox(QWidget* parent = nullptr);

private:
    void Label1Click();
    void Label2Click();

    TLinkLabel* Label1;
    TLinkLabel* Label2;
    QPushButton* BitBtn1;
    QPushButton* OKButton;
};
