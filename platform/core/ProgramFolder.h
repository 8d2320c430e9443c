#pragma once
// The program folder: the executable's folder, root of the maps, sounds,
// icons and list files. Always ends with "/".

#include <QString>

QString ProgramFolder();

// Points the program folder elsewhere for the lifetime of the object
// (tests, which run from the build folder).
class ScopedProgramFolder {
public:
    explicit ScopedProgramFolder(const QString& folder);
    ~ScopedProgramFolder();
    ScopedProgramFolder(const ScopedProgramFolder&) = delete;
    ScopedProgramFolder& operator=(const ScopedProgramFolder&) = delete;

private:
    QString FPrevious;
};
