/*
 * Checks the stored names of archive entries and prepares names and refusals for messages.
 * CheckEntryName refuses control characters, turns "\" into "/", refuses a leading "/" or a drive
 * letter, drops empty and "." parts, refuses "..", and joins the rest with "/".
 * EntryNameVerdictText turns a refusal into a phrase. ShownEntryName escapes control characters
 * and leaves the shortening to ShownText.
 */
#include "ArchiveEntryName.h"

#include "ShownText.h"

#include <QStringList>
#include <algorithm>

namespace {

// Other_Control is the Unicode category Cc: tab, line feed, carriage return and the like.
bool IsControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

} // namespace

TEntryName CheckEntryName(const QString& storedName)
{
    TEntryName entry;
    // A name becomes a file name and then a line of the list files, which
    // a line break would split.
    if (std::any_of(storedName.begin(), storedName.end(), IsControl)) {
        entry.Result = TEntryName::Verdict::Control;
        return entry;
    }
    QString name = storedName;
    name.replace(u'\\', u'/');
    // This is tested after the replacement, so "maps\" counts as a folder too; it is set even when
    // a refusal follows.
    entry.Folder = name.endsWith(u'/');
    if (name.startsWith(u'/')) {
        entry.Result = TEntryName::Verdict::Absolute;
        return entry;
    }
    // Only the first two characters are looked at: "C:maps" and "c:/maps" are refused, "1:maps"
    // and "ab:c" are not.
    if (name.size() >= 2 && name[1] == u':' && name[0].isLetter()) {
        entry.Result = TEntryName::Verdict::DriveLetter;
        return entry;
    }
    QStringList parts;
    for (const QString& part : name.split(u'/')) {
        // "./maps//set/" gives the parts "maps" and "set", so the Path is "maps/set".
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        // A ".." refuses the entry wherever it stands, "maps/../set" included.
        if (part == QLatin1String("..")) {
            entry.Result = TEntryName::Verdict::ParentFolder;
            return entry;
        }
        parts << part;
    }
    // Names such as "/", "./" or "" reach here only when no earlier check refused them, and leave
    // no part.
    if (parts.isEmpty()) {
        entry.Result = TEntryName::Verdict::Empty;
        return entry;
    }
    entry.Path = parts.join(u'/');
    entry.Result = TEntryName::Verdict::Accepted;
    return entry;
}

QString EntryNameVerdictText(TEntryName::Verdict verdict)
{
    switch (verdict) {
    case TEntryName::Verdict::Accepted:
        return QString();
    case TEntryName::Verdict::Empty:
        return QStringLiteral("an empty name");
    case TEntryName::Verdict::Absolute:
        return QStringLiteral("an absolute path");
    case TEntryName::Verdict::DriveLetter:
        return QStringLiteral("a drive letter");
    case TEntryName::Verdict::ParentFolder:
        return QStringLiteral("a \"..\" part");
    case TEntryName::Verdict::Control:
        return QStringLiteral("a control character");
    }
    // Reached only for a value outside the enumerators.
    return QString();
}

QString ShownEntryName(const QString& storedName)
{
    QString shown;
    for (const QChar c : storedName) {
        // Line feed U+000A becomes "\x0A"; U+0085 becomes "\x85".
        if (IsControl(c))
            shown += QStringLiteral("\\x") + QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
        else
            shown += c;
        // Stops as soon as the text passes kMaxShownText, so a huge name costs no more than that.
        // The cut itself is left to ShownText.
        if (shown.size() > kMaxShownText)
            break;
    }
    return ShownText(shown);
}
