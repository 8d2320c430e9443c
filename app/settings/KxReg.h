#pragma once
// Named settings below one key path of the registry, made of the parts
// Group, Company, Application and User. Every access sits in an activation
// bracket: SetActive(true), reads and writes, SetActive(false). A bracket
// is one transaction: activation reads the store file once (not at all
// when it is the version this object last read or wrote), reads are served
// from memory, and the bracket's changes reach the file together when it
// ends. A change is a value written with data other than this object took
// it to be: what it last read of it (the caller's default when there was
// nothing usable) or wrote, or what the bracket found for a value it never
// read. So a dialog that writes back every value it showed undoes no other
// process's write; a value the file lacks is filled in all the same.
// Reads always give a value (the caller's default when the registry has
// nothing usable); writes create the keys they need.

#include "core/Exceptions.h"
#include "registry/RegistryStore.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class EKxRegError : public Exception {
public:
    using Exception::Exception;
};

// One string value of a WriteStrings: section (below Path), name, text.
struct TKxRegString {
    QString Section;
    QString Ident;
    QString Value;
};

// What a WriteStrings changed, so that TKxReg::Undo can take it back.
class TKxRegUndo {
private:
    friend class TKxReg;
    struct Step {
        QString Key;                    // the value's key, from the root
        QString Ident;
        std::optional<RegistryData> Old; // nothing: the value was not there
        QString Created;                // the highest key the write made, if any
    };
    RegistryRoot FRoot = RegistryRoot::CurrentUser;
    std::vector<Step> FSteps;
};

enum class TRootKey {
    HKeyClassesRoot,
    HKeyCurrentUser,
    HKeyLocalMachine,
    HKeyUsers,
    HKeyPerformanceData,
    HKeyCurrentConfig,
    HKeyDynData,
};

class TKxReg {
public:
    // storePath: the registry file; the shared default unless a test says
    // otherwise. applicationTitle: the first Application part.
    explicit TKxReg(QString storePath = RegistryStore::DefaultPath(), QString applicationTitle = QString());
    ~TKxReg();
    TKxReg(const TKxReg&) = delete;
    TKxReg& operator=(const TKxReg&) = delete;

    const QString& Application() const { return FParts[0]; }
    void SetApplication(const QString& value) { SetKeyPart(1, value); }
    const QString& Company() const { return FParts[1]; }
    void SetCompany(const QString& value) { SetKeyPart(2, value); }
    const QString& Group() const { return FParts[2]; }
    void SetGroup(const QString& value) { SetKeyPart(3, value); }
    const QString& User() const { return FParts[3]; }
    void SetUser(const QString& value) { SetKeyPart(4, value); }
    // Parts 1 to 3 may not be empty (EKxRegError); every accepted value
    // rebuilds Path.
    void SetKeyPart(int index, const QString& value);
    bool AutoUser() const { return FAutoUser; }
    void SetAutoUser(bool value);
    TRootKey RootKey() const { return FRootKey; }
    // Takes effect at the next activation.
    void SetRootKey(TRootKey root) { FRootKey = root; }

    bool Active() const { return FActive; }
    // Activation reads the registry file afresh, unless it is unchanged
    // since this object last read or wrote it. Deactivation saves the
    // bracket's changes in one change of the file, into the file as it is
    // then (other processes' changes are kept); when that fails the error
    // reaches the caller, the file is as it was, and the registry is
    // inactive all the same.
    void SetActive(bool value);
    // "\Group\Company\Application\" plus "User\" when there is a user.
    const QString& Path() const { return FPath; }
    void Loaded() { UpdatePath(); }
    const QString& StorePath() const { return FStorePath; }
    // Why the store file was not used at the last activation (not a
    // regular file, too big): a message naming it; empty when it was used.
    // The reads then give their defaults and the saves fail with it.
    const QString& StoreRefusal() const { return FStore.Refusal(); }
    // How many times the store file has been read and parsed whole.
    int StoreFullReads() const { return FStore.FullReads(); }

    // A string value of the application key ("\Group\Company\Application\",
    // whatever the user) that the save creating that key writes with the
    // bracket's values. A key already in the file is left as it is.
    void SetCreationValue(const QString& ident, const QString& value);

    // Names of the direct sub-keys of Path; strings untouched when inactive
    // or when the key does not exist.
    void GetKeyNames(QStringList& strings) const;

    bool ReadBool(const QString& section, const QString& ident, bool defaultValue) const;
    qint32 ReadInteger(const QString& section, const QString& ident, qint32 defaultValue) const;
    // A key that exists without the value reads as empty text.
    QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) const;
    // Nothing happens while inactive. The value reads back at once and
    // reaches the file at the end of the bracket.
    void WriteBool(const QString& section, const QString& ident, bool value);
    void WriteInteger(const QString& section, const QString& ident, qint32 value);
    void WriteString(const QString& section, const QString& ident, const QString& value);
    // Writes every value in one change of the store file now, together with
    // the bracket's writes so far: all of them, or, when the store cannot be
    // written, none (the error reaches the caller). Nothing while inactive.
    TKxRegUndo WriteStrings(const std::vector<TKxRegString>& values);
    // Takes a WriteStrings back in one change of the store, active or not:
    // values it added and keys it made go again, values it replaced get
    // their old data. Errors reach the caller.
    void Undo(const TKxRegUndo& undo);

private:
    void UpdatePath();
    QString KeyOf(const QString& section) const;
    QString ApplicationKey() const;
    RegistryRoot ActiveRoot() const { return FActiveRoot; }

    QString FStorePath;
    QString FParts[4];
    bool FAutoUser = false;
    TRootKey FRootKey = TRootKey::HKeyCurrentUser;
    RegistryRoot FActiveRoot = RegistryRoot::CurrentUser;
    bool FActive = false;
    QString FPath;
    // Kept from bracket to bracket with what it last read.
    RegistryStore FStore;
    std::optional<std::pair<QString, QString>> FCreationValue; // ident, value
};
