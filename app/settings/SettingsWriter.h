#pragma once
// Settings written by a step that must not stop at the first failure, such
// as closing or hiding a window: each value is tried in turn, and what
// fails is noted. Once the store has failed, later values are not tried
// (each would wait for the store's lock, or fail the same way) but noted
// with that reason.

#include "settings/SaveFailures.h"
#include "settings/uZarnController.h"

class TSettingsWriter {
public:
    // One activation bracket of registry for the writer's life.
    TSettingsWriter(TKxReg& registry, TSaveFailures& failures);

    void WriteInteger(const QString& section, const QString& ident, qint32 value);

private:
    TKxReg& FRegistry;
    TSaveFailures& FFailures;
    TRegistryBracket FBracket;
};
