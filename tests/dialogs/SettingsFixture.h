#pragma once
// A program folder and a settings store in temporary folders, the store
// written by hand as REGEDIT4 text, the settings made from it as the
// program makes them, scripted dialogs, and readers of what the dialogs
// wrote back.

#include "FakeDialogs.h"
#include "QtPrinters.h"
#include "TestFiles.h"
#include "settings/uZarnController.h"

#include <QFile>
#include <algorithm>
#include <QObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <stdexcept>

// Key path below HKEY_LOCAL_MACHINE\Software\Brightmoor\Zarnpick (empty:
// the product key itself) -> value name -> data as written ("dword:0000000f",
// "\"text\"").
using StoreKeys = std::map<QString, std::map<QString, QString>>;

inline const QString kProductKey = QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick");

// Every key and value of a REGEDIT4 text; CR LF or LF line ends.
inline StoreKeys ParseStore(const QByteArray& bytes)
{
    StoreKeys keys;
    QString current;
    bool inKey = false;
    for (QString line : QString::fromUtf8(bytes).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            QString path = line.mid(1, line.size() - 2);
            if (path.compare(kProductKey, Qt::CaseInsensitive) == 0)
                path.clear();
            else if (path.startsWith(kProductKey + u'\\', Qt::CaseInsensitive))
                path = path.mid(kProductKey.size() + 1);
            else if (kProductKey.startsWith(path + u'\\', Qt::CaseInsensitive)) {
                inKey = false; // the keys that lead to the product hold nothing of ours
                continue;
            } else
                path = u'!' + path; // outside the product: kept, marked
            current = path;
            keys[current];
            inKey = true;
        } else if (inKey && line.startsWith(u'"')) {
            const qsizetype end = line.indexOf(QStringLiteral("\"="));
            keys[current][line.mid(1, end - 1)] = line.mid(end + 2);
        }
    }
    // A key without values that only leads to others says nothing: the
    // writer lists such keys, a hand-written store need not.
    for (auto key = keys.begin(); key != keys.end();) {
        const QString below = key->first.isEmpty() ? QString() : key->first + u'\\';
        const bool leads = std::any_of(keys.begin(), keys.end(), [&](const auto& other) {
            return other.first != key->first && other.first.startsWith(below);
        });
        key = key->second.empty() && leads ? keys.erase(key) : std::next(key);
    }
    return keys;
}

inline QString Dword(qint32 value)
{
    return QStringLiteral("dword:%1").arg(static_cast<quint32>(value), 8, 16, QChar(u'0'));
}

inline QString Text(const QString& value)
{
    QString escaped = value;
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'"', QStringLiteral("\\\""));
    return u'"' + escaped + u'"';
}

// Readable differences between two stores; empty when equal.
inline QStringList StoreDifferences(const StoreKeys& expected, const StoreKeys& actual)
{
    QStringList differences;
    for (const auto& [key, values] : expected) {
        const auto found = actual.find(key);
        if (found == actual.end()) {
            differences << QStringLiteral("missing key [%1]").arg(key);
            continue;
        }
        for (const auto& [name, data] : values) {
            const auto value = found->second.find(name);
            if (value == found->second.end())
                differences << QStringLiteral("[%1] %2: missing, expected %3").arg(key, name, data);
            else if (value->second != data)
                differences << QStringLiteral("[%1] %2: %3, expected %4").arg(key, name, value->second, data);
        }
        for (const auto& [name, data] : found->second)
            if (!values.contains(name))
                differences << QStringLiteral("[%1] %2: unexpected %3").arg(key, name, data);
    }
    for (const auto& [key, values] : actual)
        if (!expected.contains(key))
            differences << QStringLiteral("unexpected key [%1]").arg(key);
    return differences;
}

// A child widget by its object name; a missing one fails the test.
template <class T>
T& Child(const QObject& parent, const char* name)
{
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    if (!child)
        throw std::runtime_error(std::string("no child named ") + name);
    return *child;
}

class SettingsFixture : public ::testing::Test {
protected:
    // The store: "REGEDIT4", a blank line, then keysText (CR LF lines); no
    // store file at all for empty keysText.
    void WriteStore(const QByteArray& keysText)
    {
        if (keysText.isEmpty())
            QFile::remove(storePath);
        else
            WriteBytes(storePath, "REGEDIT4\r\n\r\n" + keysText);
    }
    QByteArray StoreBytes() const { return ReadBytes(storePath); }
    StoreKeys Store() const { return ParseStore(StoreBytes()); }
    QString Folder() const { return programDir.path() + u'/'; }

    // The settings as the program makes them at start.
    TZarnController& MakeSettings()
    {
        registry = std::make_unique<TKxReg>(storePath, QStringLiteral("Zarnpick"));
        registry->SetRootKey(TRootKey::HKeyLocalMachine);
        registry->SetGroup(QStringLiteral("Software"));
        registry->SetCompany(QStringLiteral("Brightmoor"));
        registry->SetApplication(QStringLiteral("Zarnpick"));
        controller = std::make_unique<TZarnController>(*registry, Folder());
        return *controller;
    }

    FakeDialogs dialogs;
    QTemporaryDir programDir;
    QTemporaryDir storeDir;
    QString storePath = storeDir.filePath(QStringLiteral("registry.reg"));
    std::unique_ptr<TKxReg> registry;
    std::unique_ptr<TZarnController> controller;
};

// Hand-written store lines.
inline QByteArray KeyLine(const QByteArray& path)
{
    return "[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick" + (path.isEmpty() ? QByteArray() : "\\" + path) +
           "]\r\n";
}
