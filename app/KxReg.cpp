/*
 * Maps settings, addressed by section and ident, onto registry-style keys under a path built from
 * four parts, and reads and writes them through a RegistryStore opened on a file path. Every part
 * change rebuilds the path, which every read and write then uses. The store exists only while the
 * object is active: until then reads return their defaults and writes are dropped.
 */
#include "KxReg.h"

#include <QCoreApplication>

namespace {

RegistryRoot RootOf(TRootKey key)
{
    switch (key) {
    case TRootKey::HKeyClassesRoot:
        return RegistryRoot::ClassesRoot;
    case TRootKey::HKeyCurrentUser:
        return RegistryRoot::CurrentUser;
    case TRootKey::HKeyLocalMachine:
        return RegistryRoot::LocalMachine;
    case TRootKey::HKeyUsers:
        return RegistryRoot::Users;
    case TRootKey::HKeyPerformanceData:
        return RegistryRoot::PerformanceData;
    case TRootKey::HKeyCurrentConfig:
        return RegistryRoot::CurrentConfig;
    case TRootKey::HKeyDynData:
        return RegistryRoot::DynData;
    }
    // A value outside the listed enumerators falls back to the current user's root.
    return RegistryRoot::CurrentUser;
}

} // namespace

TKxReg::TKxReg(QString storePath, QString applicationTitle) : FStorePath(std::move(storePath))
{
    FParts[0] = applicationTitle.isEmpty() ? QCoreApplication::applicationName() : applicationTitle;
    FParts[1] = QStringLiteral("Kx Software");
    FParts[2] = QStringLiteral("Software");
}

TKxReg::~TKxReg() = default;

void TKxReg::SetKeyPart(int index, const QString& value)
{
    // Indexes outside 1 to 4 are ignored; only the fourth part may be empty, and it is left as it
    // is while the automatic user is on.
    if (index < 1 || index > 4)
        return;
    if (index < 4 && value.isEmpty())
        throw EKxRegError(QStringLiteral("This property may not be empty"));
    if (index == 4 && FAutoUser)
        return;
    FParts[index - 1] = value;
    UpdatePath();
}

void TKxReg::SetAutoUser(bool value)
{
    if (value == FAutoUser)
        return;
    // Any change of the flag sets the fourth part and rebuilds the path.
    FAutoUser = value;
    FParts[3] = QStringLiteral("Auto");
    UpdatePath();
}

void TKxReg::UpdatePath()
{
    // With an empty user part this gives a path such as "\G\C\A\"; with user "U" it gives
    // "\G\C\A\U\".
    FPath = u'\\' + Group() + u'\\' + Company() + u'\\' + Application() + u'\\';
    if (!User().isEmpty())
        FPath += User() + u'\\';
}

void TKxReg::SetActive(bool value)
{
    if (value == FActive)
        return;
    FActive = value;
    if (value) {
        // The root is taken only at activation, so a later root key change counts only after
        // deactivating and activating again.
        FActiveRoot = RootOf(FRootKey);
        FRegistry = std::make_unique<RegistryStore>(FStorePath);
        FRegistry->Reload();
    } else {
        FRegistry.reset();
    }
}

QString TKxReg::KeyOf(const QString& section) const
{
    return FPath + section;
}

void TKxReg::GetKeyNames(QStringList& strings) const
{
    // Inactive or with the key missing, strings is left exactly as the caller passed it.
    if (!FActive || !FRegistry->Tree().KeyExists(ActiveRoot(), FPath))
        return;
    strings = FRegistry->Tree().SubKeyNames(ActiveRoot(), FPath);
}

bool TKxReg::ReadBool(const QString& section, const QString& ident, bool defaultValue) const
{
    if (!FActive)
        return defaultValue;
    const RegistryRead<quint32> read = FRegistry->Tree().ReadDWord(ActiveRoot(), KeyOf(section), ident);
    // Any nonzero DWORD reads as true; a missing key, a missing value or a wrong type gives the
    // default.
    return read.Found() ? read.Value != 0 : defaultValue;
}

qint32 TKxReg::ReadInteger(const QString& section, const QString& ident, qint32 defaultValue) const
{
    if (!FActive)
        return defaultValue;
    const RegistryRead<quint32> read = FRegistry->Tree().ReadDWord(ActiveRoot(), KeyOf(section), ident);
    // The stored unsigned value is reinterpreted, so 4294967295 reads as -1.
    return read.Found() ? static_cast<qint32>(read.Value) : defaultValue;
}

QString TKxReg::ReadString(const QString& section, const QString& ident, const QString& defaultValue) const
{
    if (!FActive)
        return defaultValue;
    const RegistryRead<QString> read = FRegistry->Tree().ReadString(ActiveRoot(), KeyOf(section), ident);
    switch (read.Status) {
    case RegistryStatus::Found:
        return read.Value;
    // A key that exists without this value reads as an empty string, not the default.
    case RegistryStatus::MissingValue:
        return QString();
    case RegistryStatus::MissingKey:
    case RegistryStatus::WrongType:
        break;
    }
    return defaultValue;
}

void TKxReg::WriteBool(const QString& section, const QString& ident, bool value)
{
    if (FActive)
        FRegistry->WriteDWord(ActiveRoot(), KeyOf(section), ident, value ? 1u : 0u);
}

void TKxReg::WriteInteger(const QString& section, const QString& ident, qint32 value)
{
    // Negative values are stored as their unsigned bit pattern, so -1 is written as 4294967295.
    if (FActive)
        FRegistry->WriteDWord(ActiveRoot(), KeyOf(section), ident, static_cast<quint32>(value));
}

void TKxReg::WriteString(const QString& section, const QString& ident, const QString& value)
{
    if (FActive)
        FRegistry->WriteString(ActiveRoot(), KeyOf(section), ident, value);
}
