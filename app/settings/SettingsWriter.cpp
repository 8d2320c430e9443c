/*
 * Writes settings inside one bracket and, if closing it fails, records the failure for every name
 * written and for later writers.
 */
#include "settings/SettingsWriter.h"

TSettingsWriter::TSettingsWriter(TKxReg& registry, TSaveFailures& failures)
    : FRegistry(registry), FFailures(failures), FBracket(registry)
{
}

TSettingsWriter::~TSettingsWriter()
{
    QString reason;
    try {
        // Closing the bracket saves the values; on success nothing is noted.
        FBracket.Close();
        return;
    } catch (const Exception& error) {
        reason = error.Message();
    } catch (const std::exception& error) {
        reason = QString::fromLocal8Bit(error.what());
    }
    // Set first, so later writers note their values instead of writing them.
    FFailures.StoreFailure = reason;
    for (const QString& name : FWritten)
        FFailures.Note(name, reason);
}

void TSettingsWriter::WriteInteger(const QString& section, const QString& ident, qint32 value)
{
    // Section "Forms" and ident "Left" give "Forms\Left".
    const QString name = section.isEmpty() ? ident : section + u'\\' + ident;
    if (FFailures.StoreFailure) {
        FFailures.Note(name, *FFailures.StoreFailure);
        return;
    }
    FRegistry.WriteInteger(section, ident, value);
    FWritten.push_back(name);
}
