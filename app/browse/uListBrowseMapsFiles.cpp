// The main window's hotspot-file commands: Edit Hotspots (and saving what
// the editor hands back), Add File and Delete file.

#include "browse/uListBrowseMaps.h"

#include "HotspotLines.h"
#include "PictozonesScrollBox.h"
#include "core/TextFile.h"
#include "gui/Dialogs.h"
#include "dialogs/uTxtField.h"
#include "settings/uZarnController.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTabBar>

namespace {

// A new hotspot file name must stay a plain name in the shown folder.
bool IsPlainFileName(const QString& name)
{
    return !name.trimmed().isEmpty() && !name.contains(u'/') && !name.contains(u'\\') &&
           !name.contains(QStringLiteral("..")) && name != u'.';
}

} // namespace

void TListBrowseMaps::HotSpotEditActionExecute()
{
    // Without a hotspot file there is nowhere to keep the edited lines.
    if (!CurrentPictozone() || !EditHotspots || FTabControl1->currentIndex() < 0)
        return;
    TPictozonesScrollBox& box = *CurrentPictozone();
    TPictozones& zones = *box.Pictozones();
    // The editor asks before its lines replace what another program wrote
    // to the file since the box read it.
    const QString name = CurrentHsfName();
    if (!EditHotspots(zones, true, zones.PicturesDir(), CurrentHsfPath(),
                      [&box, &name] { return box.HoldsHotSpotFile(name); }))
        return;
    DisconnectList();
    struct Reconnect {
        TListBrowseMaps& Self;
        ~Reconnect() { Self.ConnectList(); }
    } reconnect{*this};
    QStringList lines = zones.HotspotsDef().Lines();
    if (CurrentPictozone()->Mute()) {
        // The box holds the lines under the unlabelled pictures' names; the
        // file keeps the picture names it had.
        QHash<QString, QString> fileNames; // unlabelled name -> name in the file
        try {
            for (const QString& line : ReadDistinctLines(CurrentHsfPath(), ZarnController->InputLimits.MaxHotspotFileBytes).Lines) {
                QStringList converted{line};
                CurrentPictozone()->ConvertToMute(converted);
                fileNames.insert(TCustomPictozones::PictureOfKey(converted[0]), TCustomPictozones::PictureOfKey(line));
            }
        } catch (const EFOpenError&) {
        }
        for (QString& line : lines) {
            const QString picture = TCustomPictozones::PictureOfKey(line);
            const auto it = fileNames.constFind(picture);
            if (!picture.isEmpty() && it != fileNames.constEnd())
                line = *it + line.mid(picture.size());
        }
    }
    const QString path = CurrentHsfPath();
    WriteTextLines(path, lines, zones.HotspotsEncoding());
    FHotSpotList->SetFileName(path);
    FHotSpotList->FillItems(true);
}

std::optional<QString> TListBrowseMaps::AskFileNameByDialog()
{
    TTextFieldDialog dialog(this);
    dialog.exec();
    if (dialog.Canceled)
        return std::nullopt;
    return dialog.EnteredText;
}

void TListBrowseMaps::AddTabActionExecute()
{
    if (!CurrentPictozone() || !AskFileName)
        return;
    const std::optional<QString> answer = AskFileName();
    if (!answer)
        return;
    const QString name = answer->trimmed();
    if (!IsPlainFileName(name)) {
        Dialogs().MessageDlg(QStringLiteral("\"%1\" cannot be used as the name of a hotspot file.").arg(*answer),
                             TMsgDlgType::mtError, mbOK);
        return;
    }
    // An existing file is only selected, never emptied; and read once.
    for (int i = 0; i < FTabControl1->count(); ++i) {
        if (FTabControl1->tabText(i) == name) {
            {
                const QSignalBlocker quiet(FTabControl1);
                FTabControl1->setCurrentIndex(i);
            }
            TabControl1Change();
            return;
        }
    }
    {
        const QSignalBlocker quiet(FTabControl1);
        FTabControl1->setCurrentIndex(FTabControl1->addTab(name));
    }
    const QString path = CurrentHsfPath();
    if (!QFileInfo::exists(path))
        WriteTextLines(path, {});
    TabControl1Change();
}

void TListBrowseMaps::DeteteTabActionExecute()
{
    if (!FHotSpotList || FHotSpotList->count() > 0 || FTabControl1->currentIndex() < 0)
        return;
    if (Dialogs().MessageBox(QStringLiteral("Are you sure you want to remove this definition file? "),
                             QStringLiteral("Question"), mbOK | mbCancel) != mrOk)
        return;
    const QString path = CurrentHsfPath();
    // Only a readable file without a single definition line goes.
    try {
        bool named = false;
        VisitDistinctFileLines(path, ZarnController->InputLimits.MaxHotspotFileBytes,
                               [&named](QByteArrayView line, quint32, TextEncoding) { named = named || line.contains('='); });
        if (named)
            return;
    } catch (const EFOpenError&) {
        return;
    }
    if (!QFile::remove(path))
        return;
    {
        const QSignalBlocker quiet(FTabControl1);
        FTabControl1->removeTab(FTabControl1->currentIndex());
        if (FTabControl1->count() > 0)
            FTabControl1->setCurrentIndex(0);
    }
    // With no tab left this names no file and empties the list.
    TabControl1Change();
}
