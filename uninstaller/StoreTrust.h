#pragma once
// Whether a store file can be trusted by a privileged reader: a command
// read from a file that another user can change would run with our rights.

#include <QString>
#include <sys/types.h>

// The first of these that someone other than root or trustedUser can
// change: the file itself (owned by another user, or writable by group or
// others), or a folder on its path, as written or with links resolved
// (owned by another user, or writable by group or others without the sticky
// bit). Empty when there is none, also when the file does not exist.
QString FirstPathOthersCanChange(const QString& filePath, uid_t trustedUser);
