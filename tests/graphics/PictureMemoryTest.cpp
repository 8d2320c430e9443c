// Pictures on memory of their own (large ones on whole huge pages) behave
// as any QImage: size, layout, every pixel writable, copies independent.
#include "graphics/PictureMemory.h"
#include "ProcessStatus.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cstdint>

namespace {

struct Shape {
    const char* Name;
    int Width;
    int Height;
    QImage::Format Format;
};

std::ostream& operator<<(std::ostream& out, const Shape& s)
{
    return out << s.Name;
}

const Shape Shapes[] = {
    {"Small", 64, 48, QImage::Format_RGB32},
    {"JustOneHugePage", 1024, 512, QImage::Format_RGB32}, // exactly 2 MiB: ordinary memory
    {"Map", 2400, 1019, QImage::Format_RGB32},
    {"OddWidthIndexed", 4097, 1021, QImage::Format_Indexed8},
    {"OneBitRows", 20001, 1700, QImage::Format_Mono},
};

class PictureMemory : public testing::TestWithParam<Shape> {};

TEST_P(PictureMemory, MatchesAnOrdinaryImage)
{
    const Shape& s = GetParam();
    QImage image = NewPictureImage(s.Width, s.Height, s.Format);
    const QImage ordinary(s.Width, s.Height, s.Format);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), ordinary.size());
    EXPECT_EQ(image.format(), ordinary.format());
    EXPECT_EQ(image.bytesPerLine(), ordinary.bytesPerLine());
    // Every byte is ours to write (AddressSanitizer and the kernel watch).
    for (int y = 0; y < image.height(); ++y)
        std::memset(image.scanLine(y), y & 0xFF, static_cast<size_t>(image.bytesPerLine()));
    if (image.sizeInBytes() > (qsizetype(2) << 20)) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(image.constBits()) % (std::uintptr_t(2) << 20), 0u);
    }
}

// (That the last copy gives the memory back is LeakSanitizer's part.)
TEST_P(PictureMemory, CopiesAreIndependent)
{
    const Shape& s = GetParam();
    QImage image = NewPictureImage(s.Width, s.Height, s.Format);
    ASSERT_FALSE(image.isNull());
    image.scanLine(0)[0] = 0x11;
    const uchar* pixels = image.constBits();
    QImage copy = image;
    copy.scanLine(0)[0] = 0x22; // detaches the copy
    EXPECT_EQ(image.constScanLine(0)[0], 0x11);
    EXPECT_EQ(copy.constScanLine(0)[0], 0x22);
    EXPECT_EQ(image.constBits(), pixels);
    image = QImage(); // the copy outlives the original
    EXPECT_EQ(copy.constScanLine(0)[0], 0x22);
}

INSTANTIATE_TEST_SUITE_P(Shapes, PictureMemory, testing::ValuesIn(Shapes),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(PictureMemoryRefusal, ImpossibleSizesGiveANullImage)
{
    EXPECT_TRUE(NewPictureImage(0, 100, QImage::Format_RGB32).isNull());
    EXPECT_TRUE(NewPictureImage(100, -1, QImage::Format_RGB32).isNull());
    EXPECT_TRUE(NewPictureImage(100, 100, QImage::Format_Invalid).isNull());
}

} // namespace

namespace {

// A picture given up (the picture cache drops hidden maps) gives its memory
// back to the system, also after other pictures came and went before it:
// otherwise the program grows with every map viewed.
TEST(PictureMemoryRelease, AFreedPictureLeavesResidentMemory)
{
    constexpr int Width = 2800, Height = 1850; // about 20 MB, as the biggest sample map
    for (int round = 0; round < 3; ++round) {
        const long before = ResidentKiB();
        {
            QImage picture = NewPictureImage(Width, Height, QImage::Format_RGB32);
            ASSERT_FALSE(picture.isNull());
            picture.fill(Qt::darkGreen); // every page touched
            EXPECT_GT(ResidentKiB() - before, 15 * 1024) << "round " << round;
        }
        EXPECT_LT(ResidentKiB() - before, 4 * 1024) << "round " << round;
    }
}

} // namespace
