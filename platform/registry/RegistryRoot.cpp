/*
 * Turns each predefined root into its REGEDIT4 name, and finds a root from a name, comparing as
 * registry names do, ignoring case.
 */
#include "registry/RegistryRoot.h"

#include "registry/RegistryNames.h"

QString RegistryRootName(RegistryRoot root)
{
    switch (root) {
    case RegistryRoot::ClassesRoot:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case RegistryRoot::CurrentUser:
        return QStringLiteral("HKEY_CURRENT_USER");
    case RegistryRoot::LocalMachine:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    case RegistryRoot::Users:
        return QStringLiteral("HKEY_USERS");
    case RegistryRoot::PerformanceData:
        return QStringLiteral("HKEY_PERFORMANCE_DATA");
    case RegistryRoot::CurrentConfig:
        return QStringLiteral("HKEY_CURRENT_CONFIG");
    case RegistryRoot::DynData:
        return QStringLiteral("HKEY_DYN_DATA");
    }
    // Only a value outside the enumeration reaches here and gets an empty name.
    return {};
}

std::optional<RegistryRoot> RegistryRootFromName(QStringView name)
{
    // Each of the seven roots is tried in turn; "hkey_users" gives Users.
    for (const RegistryRoot root : AllRegistryRoots) {
        if (SameRegistryName(name, RegistryRootName(root)))
            return root;
    }
    return std::nullopt;
}
