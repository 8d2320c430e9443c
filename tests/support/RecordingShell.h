#pragma once
// A shell that records what it is asked to open instead of opening it; it
// stands in for the real one for as long as it lives.

#include "gui/Shell.h"

#include <QStringList>

class RecordingShell final : public IShell {
public:
    void Open(const QString& target) override { Opened << target; }
    QStringList Opened;

private:
    ScopedShell FScope{*this};
};
