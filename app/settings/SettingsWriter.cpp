#include "settings/SettingsWriter.h"

TSettingsWriter::TSettingsWriter(TKxReg& registry, TSaveFailures& failures)
    : FRegistry(registry), FFailures(failures), FBracket(registry)
{
}

void TSettingsWriter::WriteInteger(const QString& section, const QString& ident, qint32 value)
{
    const QString name = section.isEmpty() ? ident : section + u'\\' + ident;
    if (FFailures.StoreFailure) {
        FFailures.Note(name, *FFailures.StoreFailure);
        return;
    }
    try {
        FRegistry.WriteInteger(section, ident, value);
    } catch (const Exception& error) {
        FFailures.StoreFailure = error.Message();
        FFailures.Note(name, error.Message());
    }
}
