#pragma once
// The predefined roots of the registry, named as REGEDIT4 files name them.

#include <QString>
#include <QStringView>
#include <array>
#include <optional>

enum class RegistryRoot {
    ClassesRoot,
    CurrentUser,
    LocalMachine,
    Users,
    PerformanceData,
    CurrentConfig,
    DynData,
};

// In the order the store file lists them.
inline constexpr std::array<RegistryRoot, 7> AllRegistryRoots{
    RegistryRoot::ClassesRoot,     RegistryRoot::CurrentUser,   RegistryRoot::LocalMachine, RegistryRoot::Users,
    RegistryRoot::PerformanceData, RegistryRoot::CurrentConfig, RegistryRoot::DynData,
};

QString RegistryRootName(RegistryRoot root);

// The root of a name such as "HKEY_LOCAL_MACHINE", ignoring case.
std::optional<RegistryRoot> RegistryRootFromName(QStringView name);
