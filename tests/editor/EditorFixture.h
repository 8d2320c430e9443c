#pragma once
// A small map set on disk, a picture component showing it as the main
// window's do, and a way to run the real editor on it with the steps of a
// test inside the editor's modal run.

#include "FakeDialogs.h"
#include "HSEdit.h"
#include "Pictoz.h"
#include "QtPrinters.h"
#include "TestFiles.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// Runs steps once the editor is on screen with its tree filled. An editor
// still open afterwards is cancelled, so a failing test cannot hang.
inline bool RunEditor(TCustomPictozones& zones, const std::function<void(THSEditForm&)>& steps, bool withSave = true)
{
    auto attempts = std::make_shared<int>(0);
    auto attempt = std::make_shared<std::function<void()>>();
    *attempt = [&steps, attempts, attempt] {
        THSEditForm* editor = HSEditForm;
        if (!editor || !editor->isVisible() || editor->ProgressForm()) {
            if (*attempt && ++*attempts < 1000)
                QTimer::singleShot(0, *attempt);
            return;
        }
        steps(*editor);
        QTimer::singleShot(0, [mine = QPointer<THSEditForm>(editor)] {
            if (mine && mine->isVisible()) {
                mine->ClosingByButton = true;
                mine->close();
            }
        });
    };
    QTimer::singleShot(0, *attempt);
    struct Done {
        std::function<void()>& Attempt;
        ~Done() { Attempt = nullptr; } // breaks the cycle of the shared pointers
    } done{*attempt};
    return EditHotspots(zones, withSave, zones.PicturesDir());
}

inline QStringList TreeTexts(THSEditForm& editor)
{
    QStringList texts;
    for (int n = 0; n < editor.Tree().Count(); ++n) {
        const THSTreeNode* node = editor.Tree().Item(n);
        texts << QString::number(node->ImageIndex()) + u' ' + node->Text();
    }
    return texts;
}

// A picture of 200 x 100 with three hotspots and a second picture of
// 60 x 40 with one, shown at 100 %.
class EditorOnMap : public ::testing::Test {
protected:
    void SetUp() override
    {
        WritePicture(dir.filePath("map.bmp"), 200, 100, Qt::white);
        WritePicture(dir.filePath("other.bmp"), 60, 40, Qt::white);
        zones.HotspotsDef().AddStrings(Lines());
        zones.SetPicturesDir(dir.path());
        zones.SetAutoScalePanel(true);
        zones.LoadPicture("map.bmp");
    }
    static QStringList Lines()
    {
        return {"map.bmp/Lake=-1;10,10;50,40;", "map.bmp/Reef=-3;100,20;140,60;",
                "map.bmp/Cape=-2;150,50;190,90;10,10;", "other.bmp/Hill=4;0,0;30,0;30,30;0,30;"};
    }

    FakeDialogs dialogs;
    QTemporaryDir dir;
    TPictozones zones;
};
