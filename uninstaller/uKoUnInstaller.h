#pragma once
// kouninst: runs the uninstall command registered for an application under
// HKEY_LOCAL_MACHINE and waits until it ends.

#include "core/Exceptions.h"

#include <QString>

class ENoApplicationName : public Exception {
public:
    ENoApplicationName() : Exception(QStringLiteral("No Application Name defined")) {}
};

class EAppNotInstalled : public Exception {
public:
    EAppNotInstalled() : Exception(QStringLiteral("Application was not installed on this computer")) {}
};

class ECouldNotUnInstallException : public Exception {
public:
    ECouldNotUnInstallException() : Exception(QStringLiteral("Could not uninstall")) {}
};

// Running as root, a store file that other users can change is not read.
class EUntrustedRegistryFile : public Exception {
public:
    EUntrustedRegistryFile(const QString& storePath, const QString& changeablePath)
        : Exception(QStringLiteral("Registry file %1 is not used: %2 can be changed by users other than root")
                        .arg(storePath, changeablePath))
    {
    }
};

// A store file that is no regular file, or too big, is not read (see
// RegistryStore::Refusal, whose message this carries).
class ERefusedRegistryFile : public Exception {
public:
    explicit ERefusedRegistryFile(const QString& refusal) : Exception(refusal) {}
};

class TKoUninstaller {
public:
    // Name of the application's uninstall key.
    QString AppName;

    void Uninstall() const;
    // Raises ENoApplicationName, EUntrustedRegistryFile, ERefusedRegistryFile,
    // EAppNotInstalled or ECouldNotUnInstallException.
    void UninstallApplication(const QString& Name) const;
    // Splits the command by Windows command-line rules, starts it without a
    // shell and waits for its end; ECouldNotUnInstallException when it
    // cannot be started.
    void RunAndWait(const QString& CommandLine) const;
};
