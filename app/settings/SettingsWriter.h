#pragma once
// Settings written by a step that must not stop at the first failure, such
// as closing or hiding a window: the values go to the store together when
// the writer ends, and when that save fails each of them is noted with the
// reason. Once the store has failed here, later writers do not try again
// (each would wait for the store's lock, or fail the same way) but note
// their values with that reason.

#include "settings/SaveFailures.h"
#include "settings/uZarnController.h"

#include <QStringList>

class TSettingsWriter {
public:
    // One activation bracket of registry for the writer's life.
    TSettingsWriter(TKxReg& registry, TSaveFailures& failures);
    // Saves the values; never raises.
    ~TSettingsWriter();
    TSettingsWriter(const TSettingsWriter&) = delete;
    TSettingsWriter& operator=(const TSettingsWriter&) = delete;

    void WriteInteger(const QString& section, const QString& ident, qint32 value);

private:
    TKxReg& FRegistry;
    TSaveFailures& FFailures;
    TRegistryBracket FBracket;
    QStringList FWritten;
};
