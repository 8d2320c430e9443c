#pragma once
// A tree node's picture box, made the first time it is needed: when its
// node is shown or asked for its box. A fill hangs one on every node; a
// program folder of a thousand map sets would otherwise make thousands of
// hidden scroll areas at every start and refresh, most of them never shown.
// What the box takes from the settings and the window is taken at the fill
// (TPictozoneRecipe), so a box made later is the box the fill would have
// made.

#include "PictozonesScrollBox.h"
#include "core/FoldedTextSet.h"
#include "core/InputLimits.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

struct TPictozoneRecipe {
    QString Dir;      // the pictures folder, ending with "/"
    QString FileName; // the picture; empty for a folder's own box
    QStringList HotSpotFiles; // relative to Dir
    bool Mute = false;
    bool NormalScroll = false;
    TInputLimits Limits;
    int Scale = 100;

    QString PicturePath() const { return Dir + FileName; }
};

class TLazyPictozone : public QObject {
    Q_OBJECT
public:
    using TMaker = std::function<TPictozonesScrollBox*(const TPictozoneRecipe&)>;

    TLazyPictozone(TPictozoneRecipe recipe, TMaker maker);
    // Frees the box it made, if that is still there.
    ~TLazyPictozone() override;
    TLazyPictozone(const TLazyPictozone&) = delete;
    TLazyPictozone& operator=(const TLazyPictozone&) = delete;

    const TPictozoneRecipe& Recipe() const { return FRecipe; }
    // A file is at the picture path: only then can the box show a picture.
    bool HasPictureFile() const;
    // The box, made now when it was not yet (an error of the making passes
    // on, and the next call tries again).
    TPictozonesScrollBox* Box();
    // The box if it was made; null otherwise.
    TPictozonesScrollBox* MadeBox() const { return FBox.data(); }
    // The zoom the box has, or would have.
    int Scale() const;
    // Whether the box holds, or would hold, a hotspot of that name (any
    // case): a box not made yet reads the names of its files once, and is
    // not made for that.
    bool IsHotspotIn(const QString& name);

private:
    TPictozoneRecipe FRecipe;
    TMaker FMaker;
    QPointer<TPictozonesScrollBox> FBox;
    std::optional<FoldedTextSet> FNames; // for a box not made
};
