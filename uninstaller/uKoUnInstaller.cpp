#include "uKoUnInstaller.h"

#include "CommandLine.h"
#include "ProgramRunner.h"
#include "StoreTrust.h"
#include "registry/RegistryNames.h"
#include "registry/RegistryStore.h"

#include <unistd.h>

namespace {

// Tried in this order (the second with a blank in "Current Version").
const char16_t* const UninstallPlaces[] = {
    u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\",
    u"SOFTWARE\\Microsoft\\Windows\\Current Version\\Uninstall\\",
};

} // namespace

void TKoUninstaller::Uninstall() const
{
    UninstallApplication(AppName);
}

void TKoUninstaller::UninstallApplication(const QString& Name) const
{
    if (Name.isEmpty())
        throw ENoApplicationName();
    // A name of backslashes only would name the uninstall key itself.
    if (SplitKeyPath(Name).isEmpty())
        throw EAppNotInstalled();
    const QString storePath = RegistryStore::DefaultPath();
    if (geteuid() == 0) {
        const QString changeable = FirstPathOthersCanChange(storePath, 0);
        if (!changeable.isEmpty())
            throw EUntrustedRegistryFile(storePath, changeable);
    }
    RegistryStore store(storePath);
    store.Reload();
    if (!store.Refusal().isEmpty())
        throw ERefusedRegistryFile(store.Refusal());
    for (const char16_t* const place : UninstallPlaces) {
        // A missing key or value, an empty value and one of another type
        // all send us on to the next place.
        const RegistryRead<QString> command =
            store.Tree().ReadString(RegistryRoot::LocalMachine, QString::fromUtf16(place) + Name, u"UninstallString");
        if (command.Found() && !command.Value.isEmpty()) {
            RunAndWait(command.Value);
            return;
        }
    }
    throw EAppNotInstalled();
}

void TKoUninstaller::RunAndWait(const QString& CommandLine) const
{
    // The whole command is used, however long.
    if (!RunProgramAndWait(SplitWindowsCommandLine(CommandLine)))
        throw ECouldNotUnInstallException();
}
