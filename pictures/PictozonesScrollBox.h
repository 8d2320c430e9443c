#pragma once
// The scrolling host of one picture component: drag scrolling, the hotspot
// click events, merging of hotspot files, the unlabelled ("mute") picture
// variant, a lazy first load, zoom steps, centring and the click distance.

#include "HotspotFileReadings.h"
#include "Pictoz.h"
#include "core/Exceptions.h"
#include "core/FoldedTextSet.h"

#include <QScrollArea>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TZoomerPanel;

class ENoPictozone : public Exception {
public:
    using Exception::Exception;
};

class EPictozonesScrollBoxException : public Exception {
public:
    using Exception::Exception;
};

// One name hit by a left press; X, Y in picture-area pixels.
using TOnHotSpotClicked = std::function<void(QObject* sender, const QString& hotSpot, int x, int y)>;
// All names hit by the press, in the order of the single events.
using TOnHotSpotsClicked = std::function<void(const QStringList& hotSpots)>;

class TPictozonesScrollBox : public QScrollArea {
    Q_OBJECT
public:
    explicit TPictozonesScrollBox(QWidget* owner = nullptr);
    ~TPictozonesScrollBox() override;

    TPictozones* Pictozones() const { return FPictozones; }

    // Empty when there is no picture component.
    QString PicturesDir() const;
    void SetPicturesDir(const QString& dir);
    // Bounds on the pictures and hotspot files read; set before the files.
    const TInputLimits& InputLimits() const;
    void SetInputLimits(const TInputLimits& limits);
    // Where hotspot files are read, so that other readers of a file share
    // the box's reading (and the box theirs); not owned, outliving the
    // box. Without one the box reads its files alone.
    void SetFileReadings(THotspotFileReadings* readings) { FReadings = readings; }
    const QStringList& HotSpotFiles() const { return FHotSpotFiles; }
    // Loads and merges the files (relative to PicturesDir) into the lines.
    void SetHotSpotFiles(const QStringList& files);
    const QString& ImageFileName() const { return FImageFileName; }
    // Loads PicturesDir + name; a file that cannot be opened is passed over.
    void SetImageFileName(const QString& name);
    bool NormalScroll() const { return FNormalScroll; }
    void SetNormalScroll(bool value) { FNormalScroll = value; }
    TOnHotSpotClicked OnHotSpotClicked;
    TOnHotSpotsClicked OnHotSpotsClicked;

    // Set by the creator: the picture's full path, loaded once on demand,
    // and whether lines are turned to the unlabelled picture.
    const QString& PicturePath() const { return FPicturePath; }
    void SetPicturePath(const QString& path) { FPicturePath = path; }
    bool Mute() const { return FMute; }
    void SetMute(bool mute) { FMute = mute; }
    bool Loaded() const { return FLoaded; }
    // Bytes of the decoded picture held; 0 when none is.
    qint64 PictureBytes() const;
    // Drops the decoded picture (lines and regions stay); the next
    // EnsureImageLoaded decodes it again.
    void ReleasePicture();
    bool Dragging() const { return FDragging; }

    // True exactly when a file exists at PicturePath; loads it the first time.
    bool EnsureImageLoaded();
    // Starts decoding the picture on a worker when it is not loaded yet, for
    // an EnsureImageLoaded soon after.
    void ReadPictureAhead();
    void DropPictureReadAhead();
    bool ReadingPictureAhead() const;
    // Replaces the lines by one hotspot file (relative to PicturesDir), and
    // takes the file's encoding for saving them. Names are held before the
    // regions are built: a line that does not decode stops the building
    // (EConvertError), the file's names are still held. onRead, when
    // given, sees the file's lines as read (before the unlabelled-picture
    // rule), so that another reader of the file need not read it again.
    void LoadHotSpotFile(const QString& fileName, bool freeRegionsFirst,
                         const std::function<void(const DistinctLines& read)>& onRead = {});
    // Whether the lines are the ones LoadHotSpotFile would take from the
    // file (relative to PicturesDir) now; false for a file that cannot be
    // read. So a writer of the lines can tell whether the file changed
    // since they were read.
    bool HoldsHotSpotFile(const QString& fileName) const;
    // The file's lines, each text once (equal lines are one definition);
    // appends the target name of every line to names, once per line that
    // carries it. A file that cannot be opened gives nothing; one of more
    // than maxBytes throws EFileTooLarge.
    static QStringList LoadHotSpotNames(const QString& fileName, QStringList& names, qint64 maxBytes = kAnyFileSize);
    // The names of LoadHotSpotNames alone: only they are decoded, not the
    // lines. The same errors.
    static void AppendHotSpotNames(const QString& fileName, QStringList& names, qint64 maxBytes = kAnyFileSize);
    // With Mute on: the character before the first "." of each line
    // becomes "m".
    void ConvertToMute(QStringList& lines) const;
    // Renames the first line (in sorted order) named exactly oldName. A new
    // name that is empty or holds "=", CR or LF is refused. False when
    // nothing was renamed.
    bool WriteHotSpot(const QString& oldName, const QString& newName);
    // Whether any line ever loaded into the box had this name (any case).
    bool IsHotspotIn(const QString& name) const;
    // How many names the box holds, each once whatever its letter case.
    qsizetype HeldNameCount() const { return FHeldNames.Size(); }
    // Click distance in whole percent of the picture's size; 100 for a name
    // the box does not hold or that has no region on the shown picture.
    int HotspotDistance(const QString& name, int x, int y) const;
    void ShowHotspot(const QString& name, bool centre);
    void CenterOnFraction(double fx, double fy);
    void ZoomInStep();
    void ZoomOutStep();

    // Binding to a zoom bar.
    TZoomerPanel* ZoomerPanel() const { return FZoomerPanel; }
    void SetZoomerPanel(TZoomerPanel* panel);
    void SetZoom(int z);
    void ZoomBy(int z);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void PictozonesImageMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void PictozonesImageMouseMove(TShiftState shift, int x, int y);
    void PictozonesImageMouseUp(TMouseButton button, TShiftState shift, int x, int y);
    // A hotspot file's distinct lines, through FReadings when there is one.
    THotspotFileReadings::TReading ReadHotspotFile(const QString& path) const;
    // Keeps the readings the lines came from while they can be shared.
    void HoldReadings(std::vector<THotspotFileReadings::TReading> readings);
    // Holds the target name of a line, if it has one (for IsHotspotIn).
    void HoldName(const QString& line);
    // Where the unlabelled-picture rule changes a line: the character
    // before its first "."; -1 for none (or with Mute off).
    qsizetype MutePlace(const QString& line) const;
    void CentreOn(QPoint p);
    void EndDragCursor();

    TPictozones* FPictozones; // owned as the scrolled widget
    QStringList FHotSpotFiles;
    // Runs body; a line that does not decode then also names the files
    // (relative to PicturesDir) its lines came from.
    void NamingFiles(const QStringList& files, const std::function<void()>& body) const;
    // Target names of every line ever loaded: a name counts as held also
    // after the file it came from was replaced.
    FoldedTextSet FHeldNames;
    THotspotFileReadings* FReadings = nullptr;
    // The readings of the files the lines came from, held (only with
    // FReadings, and labelled lines) so that another reader of those files
    // shares their texts.
    std::vector<THotspotFileReadings::TReading> FHeldReadings;
    QString FImageFileName;
    QString FPicturePath;
    bool FMute = false;
    bool FLoaded = false;
    bool FNormalScroll = false;
    bool FDragging = false;
    bool FDragCursor = false;
    int FDragX = 0;
    int FDragY = 0;
    int FDragDX = 0;
    int FDragDY = 0;
    TZoomerPanel* FZoomerPanel = nullptr;
};
