#pragma once
// What a file looked like at one moment: whether it was there, its size
// and its modification time. Two stamps of one path that differ tell that
// the file was written (or removed) in between.

#include <QString>

struct TFileStamp {
    bool Exists = false;
    qint64 Size = 0;
    qint64 ModifiedMs = 0; // milliseconds since the epoch

    static TFileStamp Of(const QString& path);
    bool operator==(const TFileStamp& other) const = default;
};

// The two names lead to one file (links and "." or ".." parts aside).
bool SameFile(const QString& a, const QString& b);
