#include "PictozonesScrollBox.h"

#include "ZoomerPanel.h"
#include "HotspotLines.h"
#include "core/Rounding.h"
#include "core/TextFile.h"
#include "PictozUtils.h"

#include <QApplication>
#include <QFileInfo>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

TPictozonesScrollBox::TPictozonesScrollBox(QWidget* owner) : QScrollArea(owner), FPictozones(new TPictozones())
{
    FPictozones->SetHotCursor(QCursor(Qt::PointingHandCursor));
    FPictozones->SetAutoScalePanel(true);
    FPictozones->SetIncrementalDisplay(false);
    setWidgetResizable(false);
    setWidget(FPictozones); // the scroll area owns it from here on
    FPictozones->OnImageMouseDown = [this](QObject*, TMouseButton b, TShiftState s, int x, int y) {
        PictozonesImageMouseDown(b, s, x, y);
    };
    FPictozones->OnImageMouseMove = [this](QObject*, TShiftState s, int x, int y) { PictozonesImageMouseMove(s, x, y); };
    FPictozones->OnImageMouseUp = [this](QObject*, TMouseButton b, TShiftState s, int x, int y) {
        PictozonesImageMouseUp(b, s, x, y);
    };
}

TPictozonesScrollBox::~TPictozonesScrollBox()
{
    EndDragCursor();
}

QString TPictozonesScrollBox::PicturesDir() const
{
    return FPictozones ? FPictozones->PicturesDir() : QString();
}

void TPictozonesScrollBox::SetPicturesDir(const QString& dir)
{
    if (FPictozones)
        FPictozones->SetPicturesDir(dir);
}

namespace {

// One encoding for lines merged from several files: theirs when they agree.
TextEncoding CommonEncoding(const std::vector<TextEncoding>& encodings)
{
    if (encodings.empty())
        return TextEncoding::Utf8;
    for (const TextEncoding encoding : encodings)
        if (encoding != encodings.front())
            return TextEncoding::Utf8;
    return encodings.front();
}

} // namespace

void TPictozonesScrollBox::HoldName(const QString& line)
{
    // A long name is held as part of its line, which the box keeps anyway.
    if (const std::optional<TTextSpan> name = TargetNameSpan(line))
        FHeldNames.Insert(line, name->Start, name->Size);
}

qsizetype TPictozonesScrollBox::MutePlace(const QString& line) const
{
    if (!FMute)
        return -1;
    const qsizetype dot = line.indexOf(u'.');
    return dot > 0 ? dot - 1 : -1;
}

void TPictozonesScrollBox::NamingFiles(const QStringList& files, const std::function<void()>& body) const
{
    try {
        body();
    } catch (const EConvertError& e) {
        QStringList paths;
        for (const QString& file : files)
            paths << PicturesDir() + file;
        throw EConvertError(e.Message() + QStringLiteral(" of ") + paths.join(QStringLiteral(", ")));
    }
}

THotspotFileReadings::TReading TPictozonesScrollBox::ReadHotspotFile(const QString& path) const
{
    const qint64 maxBytes = InputLimits().MaxHotspotFileBytes;
    if (FReadings)
        return FReadings->Read(path, maxBytes);
    return std::make_shared<const DistinctLines>(ReadDistinctLines(path, maxBytes));
}

void TPictozonesScrollBox::HoldReadings(std::vector<THotspotFileReadings::TReading> readings)
{
    // Nobody to share them with, or lines made unlabelled (texts of their
    // own): the lines are enough.
    if (!FReadings || FMute)
        readings.clear();
    FHeldReadings = std::move(readings);
}

void TPictozonesScrollBox::SetHotSpotFiles(const QStringList& files)
{
    FHotSpotFiles = files;
    QStringList combined;
    std::vector<TextEncoding> encodings;
    std::vector<THotspotFileReadings::TReading> readings;
    for (const QString& file : files) {
        try {
            THotspotFileReadings::TReading read = ReadHotspotFile(PicturesDir() + file);
            // The texts are shared with the reading (unless made unlabelled
            // below).
            combined += read->Lines;
            encodings.push_back(read->Encoding);
            readings.push_back(std::move(read));
        } catch (const EFOpenError&) {
            // a file that cannot be opened adds no lines
        }
    }
    // Names are held as read. Where the unlabelled-picture rule changes
    // only the picture's name, it goes first, so that a line and its held
    // name stay one text.
    for (QString& line : combined) {
        const qsizetype place = MutePlace(line);
        const std::optional<TTextSpan> name = TargetNameSpan(line);
        const bool changesName = place >= 0 && name && place >= name->Start && place < name->Start + name->Size;
        if (changesName)
            HoldName(line);
        if (place >= 0)
            line[place] = u'm';
        if (!changesName)
            HoldName(line);
    }
    // Lines are replaced only with the regions freed, and the regions of
    // the shown picture are built again for the new positions.
    FPictozones->FreeRegions(FPictozones->HotspotsDef(), FPictozones->Regions());
    FPictozones->HotspotsDef().Clear();
    FPictozones->HotspotsDef().AddStrings(combined);
    combined.clear();
    FPictozones->SetHotspotsEncoding(CommonEncoding(encodings));
    HoldReadings(std::move(readings));
    NamingFiles(FHotSpotFiles, [this] {
        FPictozones->BuildRegions(FPictozones->HotspotsDef(), FPictozones->Regions(), FPictozones->PictureFilename());
    });
}

void TPictozonesScrollBox::SetImageFileName(const QString& name)
{
    FImageFileName = name;
    try {
        NamingFiles(FHotSpotFiles, [&] { FPictozones->LoadPicture(name); });
    } catch (const EFOpenError&) {
        // A picture that cannot be opened simply is not shown.
    }
}

bool TPictozonesScrollBox::EnsureImageLoaded()
{
    if (FPicturePath.isEmpty() || !QFileInfo(FPicturePath).isFile())
        return false;
    if (!FLoaded) {
        // Counted as loaded before the attempt: a picture that fails to
        // decode reports its error once, not at every showing.
        FLoaded = true;
        SetImageFileName(FPicturePath.mid(FPicturePath.lastIndexOf(u'/') + 1));
    }
    return FLoaded;
}

void TPictozonesScrollBox::ReadPictureAhead()
{
    if (!FLoaded && !FPicturePath.isEmpty() && QFileInfo(FPicturePath).isFile())
        FPictozones->ReadPictureAhead(FPicturePath);
}

void TPictozonesScrollBox::DropPictureReadAhead()
{
    FPictozones->DropPictureReadAhead();
}

bool TPictozonesScrollBox::ReadingPictureAhead() const
{
    return FPictozones->ReadingPictureAhead();
}

qint64 TPictozonesScrollBox::PictureBytes() const
{
    return FPictozones->Picture().HasGraphic() ? FPictozones->Picture().Image().sizeInBytes() : 0;
}

void TPictozonesScrollBox::ReleasePicture()
{
    FPictozones->ReleasePicture();
    FLoaded = false;
}

const TInputLimits& TPictozonesScrollBox::InputLimits() const
{
    return FPictozones->InputLimits();
}

void TPictozonesScrollBox::SetInputLimits(const TInputLimits& limits)
{
    FPictozones->SetInputLimits(limits);
}

QStringList TPictozonesScrollBox::LoadHotSpotNames(const QString& fileName, QStringList& names, qint64 maxBytes)
{
    DistinctLines read;
    try {
        read = ReadDistinctLines(fileName, maxBytes, LineOrder::With);
    } catch (const EFOpenError&) {
        return {};
    }
    // Equal lines give one shared text of their name.
    std::vector<std::optional<QString>> nameOf;
    nameOf.reserve(size_t(read.Lines.size()));
    for (const QString& line : std::as_const(read.Lines))
        nameOf.push_back(TargetNameOfLine(line));
    for (const quint32 index : read.Order)
        if (const std::optional<QString>& name = nameOf[index])
            names.push_back(*name);
    return std::move(read.Lines);
}

void TPictozonesScrollBox::AppendHotSpotNames(const QString& fileName, QStringList& names, qint64 maxBytes)
{
    // Only the names are decoded: a line of megabytes is never made text
    // beside its name. Equal lines give one shared text of their name.
    std::vector<std::optional<QString>> nameOf;
    std::vector<quint32> order;
    try {
        VisitDistinctFileLines(
            fileName, maxBytes,
            [&nameOf](QByteArrayView line, quint32, TextEncoding encoding) {
                const std::optional<QByteArrayView> name = TargetNameBytes(line);
                nameOf.push_back(name ? std::optional(DecodeTextLine(*name, encoding)) : std::nullopt);
            },
            &order);
    } catch (const EFOpenError&) {
        return;
    }
    for (const quint32 index : order)
        if (const std::optional<QString>& name = nameOf[index])
            names.push_back(*name);
}

void TPictozonesScrollBox::LoadHotSpotFile(const QString& fileName, bool freeRegionsFirst,
                                           const std::function<void(const DistinctLines& read)>& onRead)
{
    if (freeRegionsFirst)
        FPictozones->FreeRegions(FPictozones->HotspotsDef(), FPictozones->Regions());
    THotspotFileReadings::TReading read;
    try {
        read = ReadHotspotFile(PicturesDir() + fileName);
    } catch (const EFOpenError&) {
        return;
    }
    if (onRead)
        onRead(*read);
    QStringList lines = read->Lines; // the reading's texts, unless made unlabelled
    ConvertToMute(lines);
    FPictozones->FreeRegions(FPictozones->HotspotsDef(), FPictozones->Regions());
    FPictozones->HotspotsDef().Clear();
    FPictozones->HotspotsDef().AddStrings(lines);
    lines.clear();
    FPictozones->SetHotspotsEncoding(read->Encoding);
    HoldReadings({std::move(read)});
    // Names are held before the regions are built: a line that does not
    // decode stops the building, but its file's names are still held.
    for (int i = 0; i < FPictozones->HotspotsDef().Count(); ++i)
        HoldName(FPictozones->HotspotsDef()[i]);
    NamingFiles({fileName}, [this] {
        FPictozones->BuildRegions(FPictozones->HotspotsDef(), FPictozones->Regions(), FPictozones->PictureFilename());
    });
}

bool TPictozonesScrollBox::HoldsHotSpotFile(const QString& fileName) const
{
    if (!FPictozones)
        return false;
    DistinctLines read;
    try {
        read = ReadDistinctLines(PicturesDir() + fileName, InputLimits().MaxHotspotFileBytes);
    } catch (const Exception&) {
        return false;
    }
    ConvertToMute(read.Lines);
    // Sorted as the held lines are, dropping what they drop.
    TStringList lines(true);
    lines.AddStrings(read.Lines);
    read.Lines.clear();
    const TStringList& held = FPictozones->HotspotsDef();
    if (lines.Count() != held.Count())
        return false;
    for (int i = 0; i < lines.Count(); ++i)
        if (lines[i] != held[i])
            return false;
    return true;
}

void TPictozonesScrollBox::ConvertToMute(QStringList& lines) const
{
    if (!FMute)
        return;
    for (QString& line : lines)
        if (const qsizetype place = MutePlace(line); place >= 0)
            line[place] = u'm';
}

bool TPictozonesScrollBox::WriteHotSpot(const QString& oldName, const QString& newName)
{
    if (!FPictozones)
        throw EPictozonesScrollBoxException(QStringLiteral("TPictozonesScrollBox.WriteHotSpot(") + oldName + u',' +
                                            newName + QStringLiteral(") called with Pictozones = nil"));
    // A name that would change how the line splits is never written.
    if (newName.isEmpty() || newName.contains(u'=') || newName.contains(u'\r') || newName.contains(u'\n'))
        return false;
    TStringList& defs = FPictozones->HotspotsDef();
    for (int i = 0; i < defs.Count(); ++i) {
        const QString line = defs[i];
        if (TargetNameOfLine(line) != oldName)
            continue;
        const qsizetype start = line.indexOf(u'/') + 1;
        const qsizetype end = line.indexOf(u'=');
        const QString renamed = line.left(start) + newName + line.mid(end);
        FPictozones->FreeRegions(defs, FPictozones->Regions());
        // Re-sorted in place: a renamed line that now equals another one
        // (ignoring case) is kept, never dropped.
        defs.Replace(i, renamed);
        NamingFiles(FHotSpotFiles, [&] { FPictozones->BuildRegions(defs, FPictozones->Regions(), FPictozones->PictureFilename()); });
        return true;
    }
    return false;
}

bool TPictozonesScrollBox::IsHotspotIn(const QString& name) const
{
    return FHeldNames.Contains(name);
}

int TPictozonesScrollBox::HotspotDistance(const QString& name, int x, int y) const
{
    if (!IsHotspotIn(name))
        return 100;
    const std::optional<QPoint> centre = FPictozones->HotspotCentre(name);
    const int width = FPictozones->width();
    const int height = FPictozones->height();
    if (!centre || width <= 0 || height <= 0)
        return 100;
    const qint64 dx = std::abs(qint64(centre->x()) - x) * 100 / width;
    const qint64 dy = std::abs(qint64(centre->y()) - y) * 100 / height;
    // Within the picture both are at most 100. A centre far outside it (a
    // file may hold any numbers) costs no more than a target not shown.
    return std::min(100, RoundHalfEven(std::sqrt(static_cast<double>(std::min<qint64>(dx, 100) * std::min<qint64>(dy, 100)))));
}

void TPictozonesScrollBox::CentreOn(QPoint p)
{
    const int w = width();
    const int h = height();
    horizontalScrollBar()->setValue(-Clamp(w - FPictozones->width(), w / 2 - p.x(), 0));
    verticalScrollBar()->setValue(-Clamp(h - FPictozones->height(), h / 2 - p.y(), 0));
}

void TPictozonesScrollBox::ShowHotspot(const QString& name, bool centre)
{
    if (!FPictozones)
        throw ENoPictozone(QStringLiteral("Unassigned Pictozones"));
    const std::optional<QPoint> p = FPictozones->HotspotCentre(name);
    if (centre && p)
        CentreOn(*p);
    FPictozones->HighlightHotspot(name);
}

void TPictozonesScrollBox::CenterOnFraction(double fx, double fy)
{
    CentreOn(QPoint(RoundHalfEven(FPictozones->width() * fx), RoundHalfEven(FPictozones->height() * fy)));
}

void TPictozonesScrollBox::ZoomInStep()
{
    FPictozones->SetScale(FPictozones->Scale() + 5);
}

void TPictozonesScrollBox::ZoomOutStep()
{
    FPictozones->SetScale(FPictozones->Scale() - 5);
}

void TPictozonesScrollBox::SetZoomerPanel(TZoomerPanel* panel)
{
    if (!panel)
        return;
    FZoomerPanel = panel;
    panel->OnZoomAbs = [this](int z) { SetZoom(z); };
    panel->OnZoomRel = [this](int z) { ZoomBy(z); };
}

void TPictozonesScrollBox::SetZoom(int z)
{
    FPictozones->SetScale(z);
}

void TPictozonesScrollBox::ZoomBy(int z)
{
    FPictozones->SetScale(FPictozones->Scale() + z);
}

void TPictozonesScrollBox::PictozonesImageMouseDown(TMouseButton, TShiftState shift, int x, int y)
{
    if ((shift & ssRight) || FNormalScroll) {
        FDragging = true;
        FDragDX = 0;
        FDragDY = 0;
        FDragX = x;
        FDragY = y;
        if (!FDragCursor) {
            QApplication::setOverrideCursor(QCursor(Qt::ClosedHandCursor));
            FDragCursor = true;
        }
    }
    if (!(shift & ssLeft))
        return;
    QStringList names;
    if (!FPictozones->HotspotsAt(x, y, names))
        return;
    for (const QString& name : names)
        if (OnHotSpotClicked)
            OnHotSpotClicked(this, name, x, y);
    if (OnHotSpotsClicked)
        OnHotSpotsClicked(names);
}

void TPictozonesScrollBox::PictozonesImageMouseMove(TShiftState shift, int x, int y)
{
    if (!FDragging || !((shift & ssRight) || FNormalScroll))
        return;
    FDragDX += x - FDragX;
    FDragDY += y - FDragY;
    FDragX = x;
    FDragY = y;
}

void TPictozonesScrollBox::PictozonesImageMouseUp(TMouseButton button, TShiftState, int, int)
{
    if (!((button == TMouseButton::mbRight || FNormalScroll) && FDragging))
        return;
    verticalScrollBar()->setValue(verticalScrollBar()->value() + FDragDY);
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + FDragDX);
    FDragging = false;
    FDragDX = 0;
    FDragDY = 0;
    EndDragCursor();
}

void TPictozonesScrollBox::EndDragCursor()
{
    if (FDragCursor) {
        QApplication::restoreOverrideCursor();
        FDragCursor = false;
    }
}

void TPictozonesScrollBox::hideEvent(QHideEvent* event)
{
    QScrollArea::hideEvent(event);
    // A drag cut short by hiding must not leave the drag cursor behind.
    FDragging = false;
    FDragDX = 0;
    FDragDY = 0;
    EndDragCursor();
}
