#pragma once
// Opening the store file, or a backup of it, for reading: only a regular
// file (or a link to one) of at most MaxRegistryFileSize bytes. Anything
// else is refused before it is read: a FIFO would block the open until a
// writer comes, a device such as /dev/zero would feed the reader without
// end. The open itself never blocks.

#include <QFile>
#include <QString>
#include <memory>

struct RegistryFileOpening {
    enum class Outcome {
        Opened,
        Missing,    // no file at the path
        Unreadable, // the system's reason in Reason
        Refused,    // not a regular file or too big; why in Reason
    };
    Outcome Result = Outcome::Missing;
    std::unique_ptr<QFile> File; // open for reading, unbuffered, when Opened
    QString Reason;
};

RegistryFileOpening OpenRegistryFile(const QString& path);

// "Registry file <path> is not used: <reason>", for a refused file.
QString RegistryFileRefusal(const QString& path, const QString& reason);
