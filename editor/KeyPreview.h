#pragma once
// Sees every key press of the application before the control it is for,
// and hands it to a handler that may consume it (a window's key preview).

#include <QObject>
#include <functional>

class QKeyEvent;

class TKeyPreview : public QObject {
    Q_OBJECT
public:
    // Watches the application's events while it exists.
    explicit TKeyPreview(QObject* owner);
    // True consumes the key.
    std::function<bool(QObject* receiver, QKeyEvent* event)> OnKey;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
