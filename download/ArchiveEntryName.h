#pragma once
// What the stored name of an archive entry may be before anything of the
// archive is written: a path below the destination made of plain parts.
// Archives come from the web, so a name that could reach outside the
// destination refuses the entry.

#include <QString>

struct TEntryName {
    enum class Verdict {
        Accepted,
        Empty,        // nothing but separators and "." parts
        Absolute,     // starts with "/" (or "\")
        DriveLetter,  // "C:" and the like
        ParentFolder, // a ".." part
        Control,      // a control character (a line break, say)
    };
    Verdict Result = Verdict::Empty;
    // The relative path with "/" between parts, no empty or "." parts, no
    // trailing "/"; set when accepted.
    QString Path;
    // The name ended with a separator.
    bool Folder = false;

    bool Accepted() const { return Result == Verdict::Accepted; }
};

// "\" is read as "/", as archives made on Windows write it.
TEntryName CheckEntryName(const QString& storedName);

// Why an entry was refused, for a message: "an absolute path", ...
QString EntryNameVerdictText(TEntryName::Verdict verdict);

// A stored name as a message shows it: control characters written as
// "\x0A" and the like, and cut when it is long.
QString ShownEntryName(const QString& storedName);
