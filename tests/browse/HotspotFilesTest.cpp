// Hotspot files as the main window shows them: a file with a line that does
// not decode, a file in the old single-byte encoding saved again, and the
// files from the web that cost far more than their size (many equal lines,
// a name of megabytes, a hundred thousand names).

#include "MainWindowFixture.h"
#include "HotspotLines.h"
#include "PeakMemory.h"

#include <QFile>
#include <QStyleOptionViewItem>

namespace {

class HotspotFiles : public MainWindow {
protected:
    // The window again, over the files as they are now.
    void Reopen()
    {
        window.reset();
        Open();
    }
    // Adds a tab for Europe/<name>.hsf (which exists) and selects it.
    void AddTab(const QString& name)
    {
        window->AskFileName = [name] { return std::optional<QString>(name); };
        window->AddTabActionExecute();
    }
    TTreeNode* AsiaPicture() const { return window->TreeView()->Item(2); }
};

// The map is shown with its tabs, and its list has what was read of the
// file, whatever line of it does not decode; the error says which.
TEST_F(HotspotFiles, ABadLineIsToldAndTheListShowsTheNewFilesNames)
{
    WriteBytes(icons.FilePath("Asia/Asia.hsf"), "Asia.bmp/Nepal=-1;10,10;50,50;\r\n"
                                                "Asia.bmp/Tibet=-1;1O,10;50,50;\r\n"
                                                "Asia.bmp/Laos=-1;60,60;90,90;\r\n");
    Reopen();
    ASSERT_EQ(ListNames(), (QStringList{"France", "Spain"}));
    ASSERT_EQ(AsiaPicture()->Text(), "Asia");

    // Chosen the first time (the picture is loaded then) and again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        dialogs.Errors.clear();
        window->TreeView()->SetSelected(AsiaPicture());
        ASSERT_EQ(dialogs.Errors.size(), 1u);
        EXPECT_TRUE(dialogs.Errors[0].contains("Asia.bmp/Tibet=-1;1O,10;50,50;")) << dialogs.Errors[0].toStdString();
        EXPECT_TRUE(dialogs.Errors[0].contains(Folder() + "Asia/Asia.hsf")) << dialogs.Errors[0].toStdString();
        ASSERT_NE(window->CurrentPictozone(), nullptr);
        EXPECT_EQ(window->CurrentPictozone()->ImageFileName(), "Asia.bmp");
        EXPECT_EQ(Tabs(), QStringList{"Asia"});
        EXPECT_EQ(ListNames(), (QStringList{"Nepal", "Tibet", "Laos"}));
        EXPECT_EQ(window->HsfFileName(), Folder() + "Asia/Asia.hsf");

        window->TreeView()->SetSelected(window->TreeView()->Item(4)); // Europe again
        EXPECT_EQ(ListNames(), (QStringList{"France", "Spain"}));
    }

    // A tab whose file does not decode: its names, not those of the tab
    // before.
    WriteBytes(icons.FilePath("Europe/Bad.hsf"), "Europe.bmp/Alps=-1;1,1;5,5;\r\nEurope.bmp/Po=4;1,x;\r\n");
    dialogs.Errors.clear();
    EXPECT_THROW(AddTab("Bad"), EConvertError);
    EXPECT_EQ(ListNames(), (QStringList{"Alps", "Po"}));
    // A file too large to be read shows no names.
    ZarnController->InputLimits.MaxHotspotFileBytes = 8;
    window->CurrentPictozone()->SetInputLimits(ZarnController->InputLimits);
    window->TabControl1()->setCurrentIndex(0);
    ASSERT_EQ(dialogs.Errors.size(), 1u);
    EXPECT_TRUE(dialogs.Errors[0].contains("is too large")) << dialogs.Errors[0].toStdString();
    EXPECT_TRUE(ListNames().isEmpty());
}

// Saved after Edit Hotspots, a file keeps the encoding it was read in.
TEST_F(HotspotFiles, EditedHotspotsAreSavedInTheFilesEncoding)
{
    struct Case {
        const char* Name;
        QByteArray File;
        QByteArray Saved;
    };
    const Case cases[] = {
        {"Windows-1252", "Europe.bmp/K\xf6ln=-1;1,1;5,5;\r\n",
         "Europe.bmp/K\xf6ln=-1;1,1;5,5;\r\nEurope.bmp/M\xfcnster=-1;6,6;9,9;\r\n"},
        {"UTF-8", "Europe.bmp/K\xc3\xb6ln=-1;1,1;5,5;\r\n",
         "Europe.bmp/K\xc3\xb6ln=-1;1,1;5,5;\r\nEurope.bmp/M\xc3\xbcnster=-1;6,6;9,9;\r\n"},
        {"UTF-8 with a byte-order mark", "\xef\xbb\xbf" "Europe.bmp/K\xc3\xb6ln=-1;1,1;5,5;\r\n",
         "\xef\xbb\xbf" "Europe.bmp/K\xc3\xb6ln=-1;1,1;5,5;\r\nEurope.bmp/M\xc3\xbcnster=-1;6,6;9,9;\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteBytes(icons.FilePath("Europe/Europe.hsf"), c.File);
        Reopen();
        ASSERT_EQ(ListNames(), QStringList{QStringLiteral("Köln")});
        // The editor hands back one hotspot more.
        window->EditHotspots = [](TCustomPictozones& zones, bool, const QString&, const QString&,
                                  const std::function<bool()>&) {
            zones.HotspotsDef().Add(QStringLiteral("Europe.bmp/Münster=-1;6,6;9,9;"));
            return true;
        };
        window->HotSpotEditActionExecute();
        EXPECT_EQ(ReadBytes(Folder() + "Europe/Europe.hsf"), c.Saved);
        EXPECT_EQ(ListNames(), (QStringList{QStringLiteral("Köln"), QStringLiteral("Münster")}));
    }
}

// A small download that holds one line millions of times, or one name of
// megabytes: what the window takes to show it follows what the file
// holds, never its number of lines, and a name is shown by its first
// characters.
TEST_F(HotspotFiles, AFileOfRepeatedLinesOrOfALongNameCostsLittleToShow)
{
    if (!PeakMemory::Available())
        GTEST_SKIP() << "memory is weighed under the address sanitizer only";
    const QString longName = QString(1 << 21, u'N');
    struct Case {
        const char* Name;
        QByteArray File;
        QStringList Names;
    };
    const Case cases[] = {
        {"a line of one letter", QByteArray("a\n").repeated(1 << 21), {}},
        {"one hotspot", QByteArray("Europe.bmp/Lake=-1;1,1;5,5;\r\n").repeated(1 << 17), {"Lake"}},
        {"a long name", "Europe.bmp/" + longName.toLatin1() + "=-1;1,1;5,5;\r\n", {longName}},
    };
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString name = "Big" + QString::number(file++);
        WriteBytes(icons.FilePath("Europe/" + name + ".hsf"), c.File);
        {
            const PeakMemory peak;
            AddTab(name);
            window->repaint();
            EXPECT_LE(peak.Peak(), 10 * size_t(c.File.size()));
        }
        // (Compared, not printed: a name of megabytes.)
        EXPECT_TRUE(ListNames() == c.Names) << ListNames().size() << " names";
        EXPECT_TRUE(dialogs.Errors.isEmpty());
        if (c.Names.isEmpty())
            continue;
        // Chosen, the name is shown, centred and highlighted; the list and
        // the status bar show at most its first 128 characters.
        TZarnListItem* item = window->HotSpotList()->Item(0);
        EXPECT_LE(item->text().size(), kMaxTargetNameLength + 1);
        EXPECT_TRUE(c.Names[0].startsWith(item->text().chopped(item->text().endsWith(QChar(0x2026)) ? 1 : 0)));
        window->HotSpotList()->setCurrentItem(item);
        EXPECT_TRUE(window->StatusText(0) == ShownTargetName(c.Names[0])) << window->StatusText(0).size();
        EXPECT_GE(window->CurrentPictozone()->Pictozones()->HotIndex(), 0);
    }
}

// Every line of a file of many names on the shown map is a region, a held
// name and an item of the list: what a line costs to show is bounded, and
// showing the file again and again holds nothing more.
TEST_F(HotspotFiles, ManyNamesCostABoundedAmountALine)
{
    if (!PeakMemory::Available())
        GTEST_SKIP() << "memory is weighed under the address sanitizer only";
    constexpr int kLines = 20000;
    QByteArray bytes;
    for (int i = 0; i < kLines; ++i)
        bytes += "Europe.bmp/Place " + QByteArray::number(i) + "=-1;" + QByteArray::number(i % 390) + ",10;" +
                 QByteArray::number(i % 390 + 9) + ",40;\r\n";
    WriteBytes(icons.FilePath("Europe/Places.hsf"), bytes);
    {
        const PeakMemory peak;
        AddTab("Places");
        window->repaint();
        ASSERT_EQ(window->HotSpotList()->count(), kLines);
        ASSERT_EQ(window->CurrentPictozone()->Pictozones()->Regions().size(), size_t(kLines));
        EXPECT_LE(peak.Peak() / kLines, 900u);
    }
    window->TabControl1()->setCurrentIndex(0);
    const PeakMemory held;
    for (int round = 0; round < 3; ++round) {
        window->TabControl1()->setCurrentIndex(2);
        window->repaint();
        ASSERT_EQ(window->HotSpotList()->count(), kLines);
        window->TabControl1()->setCurrentIndex(0);
        window->repaint();
    }
    EXPECT_LE(held.Now(), 64 * 1024);
}

} // namespace
