// Loading and saving hotspots files (".hsf").

#include "CustomPictoz.h"

#include "core/Exceptions.h"

namespace {

const QString kExtension = QStringLiteral(".hsf");

// The extension of a path: from the last "." of its last component.
QString ExtensionOf(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0 || dot < fileName.lastIndexOf(u'/'))
        return QString();
    return fileName.mid(dot);
}

} // namespace

QString HotspotsFileTarget(const QString& fileName)
{
    const QString extension = ExtensionOf(fileName);
    if (extension.compare(kExtension, Qt::CaseInsensitive) == 0)
        return fileName;
    return fileName.left(fileName.size() - extension.size()) + kExtension;
}

void TCustomPictozones::LoadHotspots(const QString& fileName)
{
    if (ExtensionOf(fileName).compare(kExtension, Qt::CaseInsensitive) != 0)
        throw Exception(QStringLiteral("The extention of hotspots files is %1.").arg(kExtension));
    // Equal lines are one definition: each text is read once.
    DistinctLines read = ReadDistinctLines(fileName, FInputLimits.MaxHotspotFileBytes);
    FHotspotsDef.Clear();
    FHotspotsDef.AddStrings(read.Lines);
    FHotspotsEncoding = read.Encoding;
    FPictureFilename.clear();
}

void TCustomPictozones::SaveHotspots(const QString& fileName) const
{
    if (FHotspotsDef.IsEmpty())
        throw Exception(QStringLiteral("No hotspot has been defined."));
    if (FPicturesDir.isEmpty())
        throw Exception(QStringLiteral("You did not specify a Pictures Directory."));

    // Linux names are case-sensitive: an existing ".HSF" is kept rather than
    // writing a second file beside it.
    const QString target = HotspotsFileTarget(fileName);

    QStringList lines = FHotspotsDef.Lines();
    lines.prepend(FPicturesDir);
    WriteTextLines(target, lines, FHotspotsEncoding);
}
