/*
 * Builds the key path from four parts and serves reads and writes through a RegistryStore between
 * SetActive(true) and SetActive(false). Activation fixes the root and reloads the store, reads are
 * noted so that writing back an unchanged value is no change, and writes are staged until
 * deactivation commits them. WriteStrings instead changes the file at once and returns the steps
 * that Undo reverses through a separate store.
 */
#include "settings/KxReg.h"

#include "registry/RegistryNames.h"

#include <QCoreApplication>

namespace {

// Maps the public root enum to the store's root; a value outside the enum falls through to
// CurrentUser.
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
    return RegistryRoot::CurrentUser;
}

} // namespace

TKxReg::TKxReg(QString storePath, QString applicationTitle) : FStorePath(std::move(storePath)), FStore(FStorePath)
{
    // FParts holds Application, Company, Group and User, so SetKeyPart's index less one selects
    // the part; User starts empty.
    FParts[0] = applicationTitle.isEmpty() ? QCoreApplication::applicationName() : applicationTitle;
    FParts[1] = QStringLiteral("Kx Software");
    FParts[2] = QStringLiteral("Software");
}

TKxReg::~TKxReg() = default;

void TKxReg::SetKeyPart(int index, const QString& value)
{
    if (index < 1 || index > 4)
        return;
    if (index < 4 && value.isEmpty())
        throw EKxRegError(QStringLiteral("This property may not be empty"));
    // While AutoUser is on, the User part is not replaced.
    if (index == 4 && FAutoUser)
        return;
    FParts[index - 1] = value;
    UpdatePath();
}

void TKxReg::SetAutoUser(bool value)
{
    if (value == FAutoUser)
        return;
    FAutoUser = value;
    FParts[3] = QStringLiteral("Auto");
    UpdatePath();
}

void TKxReg::UpdatePath()
{
    // With the default parts and Application "App" this is "\Software\Kx Software\App\"; a User
    // "Main" appends "Main\".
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
        // The root is taken here, so SetRootKey during a bracket has no effect until the next
        // activation.
        FActiveRoot = RootOf(FRootKey);
        if (FCreationValue)
            FStore.SetKeyCreationValue(FActiveRoot, ApplicationKey(), FCreationValue->first, FCreationValue->second);
        FStore.Reload();
    } else {
        // Inactive from here on, whether the bracket's writes reach the
        // file or not.
        FStore.CommitStaged();
    }
}

void TKxReg::SetCreationValue(const QString& ident, const QString& value)
{
    FCreationValue = std::pair(ident, value);
}

QString TKxReg::ApplicationKey() const
{
    // Path without User and without a trailing backslash, so it names the same key whatever the
    // user.
    return u'\\' + Group() + u'\\' + Company() + u'\\' + Application();
}

QString TKxReg::KeyOf(const QString& section) const
{
    return FPath + section;
}

void TKxReg::GetKeyNames(QStringList& strings) const
{
    if (!FActive || !FStore.KeyExists(ActiveRoot(), FPath))
        return;
    strings = FStore.SubKeyNames(ActiveRoot(), FPath);
}

bool TKxReg::ReadBool(const QString& section, const QString& ident, bool defaultValue) const
{
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

qint32 TKxReg::ReadInteger(const QString& section, const QString& ident, qint32 defaultValue) const
{
    if (!FActive)
        return defaultValue;
    const QString key = KeyOf(section);
    const RegistryRead<quint32> read = FStore.ReadDWord(ActiveRoot(), key, ident);
    // The stored DWORD is taken as signed: 0xFFFFFFFF reads as -1.
    const qint32 value = read.Found() ? static_cast<qint32>(read.Value) : defaultValue;
    // What the caller goes on with: written back as it is, it is no change.
    FStore.NoteRead(ActiveRoot(), key, ident, static_cast<quint32>(value));
    return value;
}

QString TKxReg::ReadString(const QString& section, const QString& ident, const QString& defaultValue) const
{
    if (!FActive)
        return defaultValue;
    const QString key = KeyOf(section);
    const RegistryRead<QString> read = FStore.ReadString(ActiveRoot(), key, ident);
    QString value = defaultValue;
    // A value of another type keeps the default, as a missing key does.
    switch (read.Status) {
    case RegistryStatus::Found:
        value = read.Value;
        break;
    case RegistryStatus::MissingValue:
        value = QString();
        break;
    case RegistryStatus::MissingKey:
    case RegistryStatus::WrongType:
        break;
    }
    // Noted as returned, the default included.
    FStore.NoteRead(ActiveRoot(), key, ident, value);
    return value;
}

void TKxReg::WriteBool(const QString& section, const QString& ident, bool value)
{
    WriteInteger(section, ident, value ? 1 : 0);
}

void TKxReg::WriteInteger(const QString& section, const QString& ident, qint32 value)
{
    // Only staged; the file changes when the bracket ends.
    if (FActive)
        FStore.StageValue(ActiveRoot(), KeyOf(section), ident, static_cast<quint32>(value));
}

void TKxReg::WriteString(const QString& section, const QString& ident, const QString& value)
{
    if (FActive)
        FStore.StageValue(ActiveRoot(), KeyOf(section), ident, value);
}

TKxRegUndo TKxReg::WriteStrings(const std::vector<TKxRegString>& values)
{
    // While inactive the undo is empty, and Undo ignores it.
    TKxRegUndo undo;
    if (!FActive)
        return undo;
    // The root is kept in the undo so Undo reaches the same keys after the root key changes.
    undo.FRoot = ActiveRoot();
    FStore.Modify([&](RegistryTree& tree) {
        undo.FSteps.clear(); // what the file holds now is what is taken back to
        for (const TKxRegString& value : values) {
            TKxRegUndo::Step step{KeyOf(value.Section), value.Ident, std::nullopt, QString()};
            const QStringList parts = SplitKeyPath(step.Key);
            const RegistryKey* key = &tree.Root(undo.FRoot);
            // Walks down from the root; at the first missing part, Created becomes the path up to
            // and including it, and the null key ends the loop.
            for (qsizetype i = 0; i < parts.size() && key; ++i) {
                key = key->FindSubKey(parts[i]);
                if (!key)
                    step.Created = parts.mid(0, i + 1).join(u'\\');
            }
            // Old data is looked up only when the whole key path exists.
            if (key)
                if (const RegistryValue* old = key->FindValue(value.Ident))
                    step.Old = old->Data;
            tree.WriteString(undo.FRoot, step.Key, value.Ident, value.Value);
            undo.FSteps.push_back(std::move(step));
        }
    });
    return undo;
}

void TKxReg::Undo(const TKxRegUndo& undo)
{
    if (undo.FSteps.empty())
        return;
    // A separate store, so this object's staged writes are neither committed nor dropped.
    RegistryStore store(FStorePath);
    store.Modify([&](RegistryTree& tree) {
        // Reverse order: for two steps on one value, the older data is restored last, so the value
        // ends as it was before the first write.
        for (auto step = undo.FSteps.rbegin(); step != undo.FSteps.rend(); ++step) {
            // Deleting the highest created key also removes the value written below it.
            if (!step->Created.isEmpty())
                tree.DeleteKey(undo.FRoot, step->Created);
            else if (step->Old)
                tree.CreateKey(undo.FRoot, step->Key).SetValue(step->Ident, *step->Old);
            else
                tree.DeleteValue(undo.FRoot, step->Key, step->Ident);
        }
    });
    // Read again at the next activation, or now.
    if (FActive)
        FStore.Reload();
}
