#pragma once
// The picture component: a panel that shows one map picture at a zoom
// percentage, holds the hotspot definition lines of a whole map set, and
// keeps one region per hotspot of the picture shown, for hit tests, hot
// tracking, highlighting and centring.

#include "HotspotLines.h"
#include "Picture.h"
#include "PictureReadAhead.h"
#include "core/InputLimits.h"
#include "core/StringList.h"
#include "core/TextFile.h"
#include "gui/InputTypes.h"
#include "gui/Panel.h"
#include "gui/ValueRegion.h"

#include <QCursor>
#include <QPen>
#include <QRegion>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class TPaintBox;
class QPainter;

// The file SaveHotspots writes for fileName: the name itself when its
// extension is ".hsf" in any letter case, else with ".hsf" in place of its
// extension.
QString HotspotsFileTarget(const QString& fileName);

// One region of the shown picture, and the position of its line in the
// definition list it was built from.
struct TRegionEntry {
    std::unique_ptr<ValueRegion> Region; // null when no region could be made
    int Line = -1;
    // What the line's object slot holds for it: 0 for no region.
    TStringList::Object Handle() const { return reinterpret_cast<TStringList::Object>(Region.get()); }
};
using TRegionList = std::vector<TRegionEntry>;

class TCustomPictozones : public TCustomPanel {
    Q_OBJECT
public:
    explicit TCustomPictozones(QWidget* owner = nullptr);
    ~TCustomPictozones() override;

    // --- Hotspot definition lines and files ---------------------------------
    static void SplitKey(const QString& line, QString& picture, QString& target) { ::SplitKey(line, picture, target); }
    static QString PictureOfKey(const QString& line) { return ::PictureOfKey(line); }
    static void DecodeHotspot(const QString& line, QString& picture, THotspotRecord& rec, bool withPoints)
    {
        ::DecodeHotspot(line, picture, rec, withPoints);
    }
    // Replaces the lines with a file's; regions are the caller's business
    // (free them before, build them after).
    void LoadHotspots(const QString& fileName);
    // Writes PicturesDir as the first line, then every line, atomically.
    void SaveHotspots(const QString& fileName) const;

    // --- Properties ----------------------------------------------------------
    bool AutoScaleImage() const { return FAutoScaleImage; }
    void SetAutoScaleImage(bool value);
    bool AutoScalePanel() const { return FAutoScalePanel; }
    void SetAutoScalePanel(bool value);
    // Empty: the pointer is left alone over hotspots.
    const std::optional<QCursor>& HotCursor() const { return FHotCursor; }
    void SetHotCursor(std::optional<QCursor> cursor) { FHotCursor = std::move(cursor); }
    TStringList& HotspotsDef() { return FHotspotsDef; }
    const TStringList& HotspotsDef() const { return FHotspotsDef; }
    // Copies the lines and their slots in; regions are neither freed nor built.
    void SetHotspotsDef(const TStringList& lines);
    const QPen& HotspotsPen() const { return FHotspotsPen; }
    void SetHotspotsPen(const QPen& pen);
    bool IncrementalDisplay() const { return FImage.IncrementalDisplay; }
    void SetIncrementalDisplay(bool value) { FImage.IncrementalDisplay = value; }
    bool InvertOnHot() const { return FInvertOnHot; }
    void SetInvertOnHot(bool value) { FInvertOnHot = value; }
    bool HintOnHot() const { return FHintOnHot; }
    void SetHintOnHot(bool value);
    const QString& ImageHint() const { return FImageHint; }
    void SetImageHint(const QString& hint) { FImageHint = hint; }
    const TPicture& Picture() const { return FImage; }
    // Replaces the picture only: regions and PictureFilename stay.
    void SetPicture(const TPicture& picture);
    // Frees the decoded picture; the area keeps its place and size, and
    // regions and PictureFilename stay, until a picture is loaded again.
    void ReleasePicture() { FImage.Clear(); }
    const QString& PictureFilename() const { return FPictureFilename; }
    void SetPictureFilename(const QString& name) { FPictureFilename = name; }
    const QString& PicturesDir() const { return FPicturesDir; }
    void SetPicturesDir(const QString& dir);
    int Scale() const { return FScale; }
    void SetScale(int scale);
    bool ShowHotspots() const { return FShowHotspots; }
    void SetShowHotspots(bool value);
    // Bounds on the pictures and hotspot files this component reads.
    const TInputLimits& InputLimits() const { return FInputLimits; }
    void SetInputLimits(const TInputLimits& limits) { FInputLimits = limits; }
    // Encoding the lines were read in; SaveHotspots writes in it.
    TextEncoding HotspotsEncoding() const { return FHotspotsEncoding; }
    void SetHotspotsEncoding(TextEncoding encoding) { FHotspotsEncoding = encoding; }

    TMouseEvent OnImageMouseDown;
    TMouseEvent OnImageMouseUp;
    TMouseMoveEvent OnImageMouseMove;
    TNotifyEvent OnImageClick;
    TNotifyEvent OnImageDblClick;

    // The picture area: draws the picture and receives the mouse.
    TPaintBox* PaintBox() const { return FPaintBox; }
    // The picture area in client coordinates (Left, Top, Width, Height).
    QRect PictureArea() const { return FArea; }

    // --- Picture and layout ----------------------------------------------------
    // Shows PicturesDir + the bare name of fileName with its regions.
    void LoadPicture(const QString& fileName);
    // Starts decoding that picture on a worker, for a LoadPicture of the
    // same name soon after (the start's first map, while its window is laid
    // out). A picture that fails to decode fails at that LoadPicture.
    void ReadPictureAhead(const QString& fileName);
    // Drops a picture read ahead and not loaded (waiting for its worker).
    void DropPictureReadAhead() { FReadAhead.Drop(); }
    bool ReadingPictureAhead() const { return FReadAhead.Started(); }
    void ArrangeImage();
    // Distinct picture parts of the lines, in list order.
    QStringList GetPictureList() const;

    // --- Regions, hit tests, highlight -------------------------------------------
    void BuildRegions(TStringList& defs, TRegionList& regions, const QString& pictureName);
    void FreeRegions(TStringList& defs, TRegionList& regions);
    const TRegionList& Regions() const { return FRegions; }
    TRegionList& Regions() { return FRegions; }
    // Target names of every region under the picture-area point, in line
    // order; true when there is at least one.
    bool HotspotsAt(int x, int y, QStringList& list) const;
    // Zoomed centre of the first region named exactly name; nothing when
    // no region of the shown picture carries it.
    std::optional<QPoint> HotspotCentre(const QString& name) const;
    // Inverts the first region named exactly name, restoring the previous one.
    void HighlightHotspot(const QString& name);
    // A picture coordinate at a zoom (p x scale div 100), computed wide and
    // held to the int range whatever a file's numbers are.
    static int ZoomCoord(qint64 p, int scale);
    // The pixels drawn inverted within the picture area, in client
    // coordinates, and their entry (-1 and empty when none is).
    QRegion HotRegion() const;
    int HotIndex() const { return FHotIndex; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void FrameChanged() override;

private:
    QString TargetOfEntry(int index) const;
    int EntryAt(int x, int y) const;
    void InvertEntry(int index);
    // The region of an entry at the current zoom, in picture-area pixels.
    ValueRegion ZoomedRegion(int index) const;
    void UndoInversion();
    void HotTrack(TShiftState shift, int x, int y);
    void MouseLeft();
    void PaintPicture(QPainter& painter);
    void DrawHotspots(QPainter& painter, const QRect& exposed);
    void PlaceArea(const QRect& clientRect);
    // PicturesDir + the bare name of fileName: what LoadPicture decodes.
    QString PicturePath(const QString& fileName) const;

    TPicture FImage;
    TPictureReadAhead FReadAhead;
    TStringList FHotspotsDef{true};
    TRegionList FRegions;
    int FScale = 100;
    bool FAutoScaleImage = false;
    bool FAutoScalePanel = false;
    std::optional<QCursor> FHotCursor;
    bool FInvertOnHot = false;
    bool FHintOnHot = false;
    QString FImageHint;
    // The inverted entry: drawn at the zoom of each repaint, so it follows
    // the picture when the zoom changes.
    int FHotIndex = -1;
    QString FPicturesDir;
    QString FPictureFilename;
    bool FShowHotspots = false;
    QPen FHotspotsPen;
    TextEncoding FHotspotsEncoding = TextEncoding::Utf8;
    TInputLimits FInputLimits;
    TPaintBox* FPaintBox; // owned as a child
    QRect FArea{1, 1, 103, 103};
    bool FArranging = false;
};
