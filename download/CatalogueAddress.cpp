/*
 * Picks the catalogue address: the environment variable, then the registry value under the local
 * machine root, then the built-in default. Each candidate is trimmed first.
 */
#include "CatalogueAddress.h"

#include "registry/RegistryStore.h"

QString CatalogueAddress(const QString& registryPath)
{
    const QString fromEnvironment = qEnvironmentVariable("ZARNPICK_CATALOGUE").trimmed();
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    if (!registryPath.isEmpty()) {
        RegistryStore store(registryPath);
        store.Reload();
        const RegistryRead<QString> value = store.Tree().ReadString(
            RegistryRoot::LocalMachine, u"Software\\Brightmoor\\Zarnpick", u"CatalogueURL");
        // A value of only white space counts as unset.
        if (value.Found() && !value.Value.trimmed().isEmpty())
            return value.Value.trimmed();
    }
    return QString::fromUtf8(DefaultCatalogueAddress);
}
