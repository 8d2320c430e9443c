/*
 * Checks and normalises hotspot target names, and builds the text line stored for a hotspot.
 * ValidateName trims spaces and rejects names that are empty, unchanged, too long, or contain
 * characters other than ASCII letters, digits and space. It then asks the user before accepting a
 * name that matches, ignoring case, one already used for the same picture. StoredName cuts a typed
 * name to the maximum length, and EditorHotspotLine encodes a record for the four accepted shapes.
 */
#include "HotspotNames.h"

#include "gui/Dialogs.h"

namespace {

// Only the space character counts as a blank; tabs stay. "  ab " gives "ab", and a name of only
// spaces gives an empty string.
QString WithoutOuterBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.mid(first, last - first);
}

// ASCII only: accented letters such as é are refused.
bool NameCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u' ';
}

} // namespace

bool ValidateName(const QString& newName, const QString& oldName, const QString& picture, const TStringList& lines,
                  IDialogs& dialogs)
{
    const QString name = WithoutOuterBlanks(newName);
    // An empty or unchanged name returns false with no message; the unchanged test is
    // case-sensitive.
    if (name.isEmpty() || name == oldName)
        return false;
    if (name.size() > kMaxTargetNameLength) {
        dialogs.MessageDlg(QStringLiteral("You can only use up to 128 characters."), TMsgDlgType::mtError, mbOK);
        return false;
    }
    for (const QChar c : name) {
        if (!NameCharacter(c)) {
            dialogs.MessageDlg(QStringLiteral("A target name can only contain letters, numbers or spaces."),
                                 TMsgDlgType::mtError, mbOK);
            return false;
        }
    }
    // A change of case only, such as Door to door, is accepted without looking at other lines.
    if (oldName.compare(name, Qt::CaseInsensitive) == 0)
        return true;
    // A quick prefix filter; SplitKey then confirms that the picture matches exactly.
    const QString prefix = picture + u'/';
    for (int i = 0; i < lines.Count(); ++i) {
        const QString& line = lines[i];
        if (!line.startsWith(prefix))
            continue;
        QString linePicture;
        QString target;
        SplitKey(line, linePicture, target);
        if (linePicture != picture || target.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // An exact match asks about adding a duplicate; a match that differs only in case warns
        // about sorting.
        const QString question =
            target == name
                ? QStringLiteral("There is already a hotspot named %1 for picture %2.\rDo you want to add one?")
                      .arg(name, picture)
                : QStringLiteral("There is a hotspot named %1 for picture %2.\rThis may cause the explorer tree not "
                                 "to be sorted correctly.\rDo you want add %3 anyway?")
                      .arg(target, picture, name);
        // Each colliding line asks again, and any answer other than Yes rejects the name.
        if (dialogs.MessageDlg(question, TMsgDlgType::mtConfirmation, mbYes | mbNo) != mrYes)
            return false;
    }
    return true;
}

QString StoredName(const QString& typed)
{
    // Longer names are cut rather than rejected, keeping the first kMaxTargetNameLength
    // characters.
    return typed.left(kMaxTargetNameLength);
}

std::optional<QString> EditorHotspotLine(const QString& picture, const THotspotRecord& rec)
{
    switch (rec.Kind) {
    case THotspotKind::hkPolygon:
        // Drawn polygons have three vertices or more; a shorter one read
        // from a file keeps the vertices it has.
        if (rec.UsedPoints() < 1)
            return std::nullopt;
        break;
    case THotspotKind::hkRectangle:
    case THotspotKind::hkRoundRect:
    case THotspotKind::hkEllipse:
        break;
    // Any other kind produces no line.
    default:
        return std::nullopt;
    }
    return EncodeHotspot(picture, rec);
}
