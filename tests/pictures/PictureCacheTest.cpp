// Decoded pictures of hidden boxes are dropped, oldest shown first, once
// their bytes pass the budget, and come back when the box is shown again.

#include "FakeDialogs.h"
#include "PictozonesScrollBox.h"
#include "PictureCache.h"
#include "TestFiles.h"

#include <QTemporaryDir>
#include "QtPrinters.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

class PictureCache : public ::testing::Test {
protected:
    // Four boxes with a 100 x 100 picture each (40,000 bytes decoded).
    void SetUp() override
    {
        for (int i = 0; i < 4; ++i) {
            const QString name = QStringLiteral("m%1.bmp").arg(i);
            WritePicture(dir.filePath(name), 100, 100);
            WriteBytes(dir.filePath(QStringLiteral("m%1.hsf").arg(i)), (name + "/Lake=-1;1,1;50,50;\r\n").toUtf8());
            auto box = std::make_unique<TPictozonesScrollBox>();
            box->SetPicturesDir(dir.path());
            box->SetHotSpotFiles({QStringLiteral("m%1.hsf").arg(i)});
            box->SetPicturePath(dir.filePath(name));
            boxes.push_back(std::move(box));
        }
    }

    // Shows box i as a window does: decoded if need be, then told.
    void Show(int i)
    {
        ASSERT_TRUE(boxes[size_t(i)]->EnsureImageLoaded());
        cache.Shown(boxes[size_t(i)].get());
    }
    std::vector<bool> Held() const
    {
        std::vector<bool> held;
        for (const auto& box : boxes)
            held.push_back(box->PictureBytes() > 0);
        return held;
    }

    static constexpr qint64 kPicture = 100 * 100 * 4;
    QTemporaryDir dir;
    FakeDialogs dialogs;
    TPictureCache cache{2 * kPicture + kPicture / 2}; // room for two
    std::vector<std::unique_ptr<TPictozonesScrollBox>> boxes;
};

TEST_F(PictureCache, HiddenPicturesGoOldestFirstAndComeBackWhenShown)
{
    Show(0);
    Show(1);
    EXPECT_EQ(Held(), (std::vector<bool>{true, true, false, false}));
    Show(2); // 0 was shown longest ago
    EXPECT_EQ(Held(), (std::vector<bool>{false, true, true, false}));
    Show(1);
    Show(3); // now 2 is the oldest
    EXPECT_EQ(Held(), (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(cache.HeldBytes(), 2 * kPicture);

    Show(0); // decoded again, with its regions
    EXPECT_EQ(Held(), (std::vector<bool>{true, false, false, true}));
    QStringList names;
    EXPECT_TRUE(boxes[0]->Pictozones()->HotspotsAt(10, 10, names));
    EXPECT_EQ(boxes[0]->Pictozones()->Picture().Width(), 100);
}

TEST_F(PictureCache, TheBoxShownKeepsItsPictureHoweverLargeAndFreedBoxesAreForgotten)
{
    TPictureCache tiny(1);
    ASSERT_TRUE(boxes[0]->EnsureImageLoaded());
    tiny.Shown(boxes[0].get());
    EXPECT_GT(boxes[0]->PictureBytes(), 0);
    ASSERT_TRUE(boxes[1]->EnsureImageLoaded());
    tiny.Shown(boxes[1].get());
    EXPECT_EQ(boxes[0]->PictureBytes(), 0);
    boxes[1].reset();
    ASSERT_TRUE(boxes[2]->EnsureImageLoaded());
    tiny.Shown(boxes[2].get()); // no dangling box on the way
    EXPECT_EQ(tiny.HeldBytes(), kPicture);
}

} // namespace
