#include "../trees/TreeFixtures.h"
#include "RecordingShell.h"
#include "CatalogueList.h"
#include "FakeDialogs.h"
#include "LoopbackHttpServer.h"
#include "PeakMemory.h"
#include "ShownText.h"
#include "ZipBuilder.h"
#include "browse/uListBrowseMaps.h"
#include "dialogs/uOptionsForm.h"
#include "gui/Shell.h"
#include "gui/Timer.h"
#include "settings/uZarnController.h"
#include "trees/uPictozonesTreeView.h"
#include "uMaplist.h"

#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace {

// A double click as the window system delivers one: press, release,
// press, double click, release.
void DoubleClick(QWidget* widget, QPoint at)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    QTest::mousePress(widget, Qt::LeftButton, {}, at);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(widget, &twice);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

std::string NotFound()
{
    return "HTTP/1.0 404 Not Found\r\nContent-Length: 9\r\n\r\nNot Found";
}

// A program folder below a scratch folder (so that anything written
// outside it shows), the settings, a loopback server answering from a
// table, ZARNPICK_CATALOGUE pointing at its /maps, and the dialog.
class MaplistForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"})
            ::unsetenv(name);
        ASSERT_TRUE(QDir().mkpath(Program() + "Components"));
        ASSERT_TRUE(QDir().mkpath(Temporary()));
        WriteIcon(Program() + "Components/map.bmp", kFolderFace, Qt::red);
        WriteIcon(Program() + "Components/hsf2.bmp", kHsfFace, Qt::black);
        WriteIcon(Program() + "Components/jpg.bmp", kJpgFace, Qt::black);
        ProgramScope.emplace(Program());
        Server = std::make_unique<LoopbackHttpServer>(
            [this](const std::string& head, LoopbackHttpServer::Connection& connection) { Respond(head, connection); });
        ::setenv("ZARNPICK_CATALOGUE", Server->Url("/maps").c_str(), 1);
        CreateSettings(RegistryPath(), Program());
        Form = std::make_unique<TMaplistForm>(Program(), RegistryPath());
        Form->Installer.SetTemporaryRoot(Temporary());
    }
    void TearDown() override
    {
        Window.reset();
        Form.reset();
        Server.reset();
        DestroySettings();
        ::unsetenv("ZARNPICK_CATALOGUE");
    }

    QString Program() const { return Scratch.filePath("program/"); }
    QString Temporary() const { return Scratch.filePath("tmp"); }
    QString RegistryPath() const { return Scratch.filePath("registry.reg"); }
    QString Url(const std::string& path) const { return QString::fromStdString(Server->Url(path)); }

    void SetResponse(const std::string& target, std::string response)
    {
        std::lock_guard lock(Mutex);
        Responses[target] = std::move(response);
    }
    // A handler of its own for one target (runs on the server's thread).
    void SetHandler(const std::string& target, LoopbackHttpServer::Handler handler)
    {
        std::lock_guard lock(Mutex);
        Handlers[target] = std::move(handler);
    }
    void Respond(const std::string& head, LoopbackHttpServer::Connection& connection)
    {
        const std::string target = LoopbackHttpServer::RequestTarget(head);
        LoopbackHttpServer::Handler handler;
        std::string response = NotFound();
        {
            std::lock_guard lock(Mutex);
            if (const auto it = Handlers.find(target); it != Handlers.end())
                handler = it->second;
            else if (const auto found = Responses.find(target); found != Responses.end())
                response = found->second;
        }
        if (handler)
            handler(head, connection);
        else
            connection.Send(response);
    }
    QStringList Targets() const
    {
        QStringList targets;
        for (const std::string& head : Server->Requests())
            targets << QString::fromStdString(LoopbackHttpServer::RequestTarget(head));
        return targets;
    }

    // A catalogue page linking each name to /mapsets/<name>.zip.
    void ServeCatalogue(const QStringList& sets)
    {
        std::string page = "<html><body><h1>Maps</h1><ul>\r\n";
        for (const QString& set : sets)
            page += "<li><a href=\"" + Server->Url("/mapsets/" + set.toStdString() + ".zip") + "\">" + set.toStdString() + "</a>\r\n";
        page += "</ul></body></html>\r\n";
        SetResponse("/maps", LoopbackHttpServer::Ok(page));
    }
    void ServeArchive(const QString& set, const QByteArray& zip)
    {
        SetResponse("/mapsets/" + set.toStdString() + ".zip", LoopbackHttpServer::Ok(zip.toStdString()));
    }
    // A set folder with a picture and a hotspot file naming one region.
    static QByteArray MapSet(const std::string& set, const std::string& target)
    {
        QTemporaryDir folder;
        WritePicture(folder.filePath("p.bmp"), 60, 40);
        const QByteArray picture = ReadBytes(folder.filePath("p.bmp"));
        return ZipBytes({ZipFolder(set + "/"), ZipFile(set + "/" + set + ".bmp", picture.toStdString()),
                         ZipFile(set + "/" + set + ".hsf", set + ".bmp/" + target + "=-1;5,5;30,30;\r\n")});
    }

    // Shows the dialog and lets its catalogue fetch run.
    void ShowAndList()
    {
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        QTRY_VERIFY(!Form->RefreshPending());
    }
    QStringList Rows() const
    {
        QStringList rows;
        for (int row = 0; row < Form->ListView1->rowCount(); ++row)
            rows << Form->ListView1->item(row, 0)->text() + " | " + Form->ListView1->item(row, 1)->text();
        return rows;
    }
    void Select(const QString& location)
    {
        for (int row = 0; row < Form->ListView1->rowCount(); ++row)
            if (Form->ListView1->item(row, 1)->text() == location) {
                Form->ListView1->selectRow(row);
                return;
            }
        FAIL() << "no row for " << location.toStdString();
    }
    // Runs check every few milliseconds, from inside whatever loop runs
    // (the modal dialog's, a retrieval's), until it returns true.
    void WhenReady(std::function<bool()> check)
    {
        auto* poll = new QTimer(Form.get());
        QObject::connect(poll, &QTimer::timeout, poll, [poll, check = std::move(check)] {
            if (check()) {
                poll->stop();
                poll->deleteLater();
            }
        });
        poll->start(5);
    }
    QStringList Left() const
    {
        QStringList names = TreeBelow(Scratch.path());
        names.removeAll("registry.reg");
        names.removeAll("registry.reg.lock");
        return names;
    }
    QStringList TreeTexts() const
    {
        QStringList texts;
        for (TTreeNode* node = Window->TreeView()->FirstNode(); node; node = node->GetNext())
            texts << node->Text();
        return texts;
    }

    QTemporaryDir Scratch;
    std::optional<ScopedProgramFolder> ProgramScope;
    FakeDialogs Dialogs;
    std::unique_ptr<LoopbackHttpServer> Server;
    std::mutex Mutex;
    std::map<std::string, std::string> Responses;
    std::map<std::string, LoopbackHttpServer::Handler> Handlers;
    std::unique_ptr<TMaplistForm> Form;
    ManualTimers Timers;
    TAppForms Forms;
    std::unique_ptr<TListBrowseMaps> Window;
};

TEST_F(MaplistForm, ListsTheLinksOfTheCataloguePage)
{
    const std::string europe = Server->Url("/mapsets/europe-map.zip");
    const std::string page = "<html><body><ul>\r\n"
                             "<li><A HREF=\"" + europe + "\">Europe &amp; Asia</A>\r\n"
                             "<li><a href=\"http://127.0.0.1/sets/Map.zip\">Capital M only</a>\r\n"
                             "<li><a href =\"http://127.0.0.1/maps/blank.zip\">blank before =</a>\r\n"
                             "<li><a href=  http://127.0.0.1/maps/after.zip>blanks after =</a>\r\n"
                             "<li><a href=\"maps/europe.zip\">relative</a>\r\n"
                             "<li><a href=\"" + europe + "\">Europe &amp; Asia</a>\r\n"
                             "</ul></body></html>\r\n";
    SetResponse("/maps", LoopbackHttpServer::Ok(page));
    ShowAndList();
    EXPECT_EQ(Form->windowTitle(), "Available Maps ");
    EXPECT_EQ(Form->ListView1->horizontalHeaderItem(0)->text(), "Map");
    EXPECT_EQ(Form->ListView1->horizontalHeaderItem(1)->text(), "Location");
    const QString e = QString::fromStdString(europe);
    // In the order the links close; the duplicate stays.
    EXPECT_EQ(Rows(), (QStringList{"Europe &amp; Asia | " + e, "blanks after = | http://127.0.0.1/maps/after.zip",
                                   "relative | maps/europe.zip", "Europe &amp; Asia | " + e}));
    EXPECT_FALSE(Form->InstallBitBtn->isEnabled());
    EXPECT_EQ(Form->Label1->text(), "Downloading ...");
    EXPECT_FALSE(Form->MapsInstalled());
    EXPECT_TRUE(Dialogs.Messages.empty());
    ASSERT_EQ(Targets(), QStringList{"/maps"});
    EXPECT_NE(Server->Requests()[0].find("User-Agent: http generic\r\n"), std::string::npos);

    // Selecting enables "Install" for good.
    Form->ListView1->selectRow(0);
    EXPECT_TRUE(Form->InstallBitBtn->isEnabled());
    Form->ListView1->clearSelection();
    EXPECT_TRUE(Form->InstallBitBtn->isEnabled());
}

// The bar as the getter's idle event leaves it, block by block:
// "value/maximum", "busy" for Qt's endless bar (a range of 0 to 0), "-"
// for an empty bar.
QString BarState(const QProgressBar& bar)
{
    if (bar.minimum() == 0 && bar.maximum() == 0)
        return QStringLiteral("busy");
    if (bar.value() <= bar.minimum())
        return QStringLiteral("-");
    return QStringLiteral("%1/%2").arg(bar.value()).arg(bar.maximum());
}

// A page of 16 MB can offer a million links, or a hundred thousand
// captions of a thousand characters each. The list keeps the first that
// fit (100,000 rows; 16 million characters of captions and addresses) and
// says it was cut; the memory the listing takes stays bounded.
TEST_F(MaplistForm, AHugeCatalogueIsListedInPartAndSaysSo)
{
    struct Case {
        const char* Label;
        std::string Page;
        int Rows;
        QString Caption;
    };
    std::string text;
    while (text.size() < 1000)
        text += "Caption text of the nested links. ";
    text.resize(1000);
    // 1,000 x (div, 998 nested links around 1,000 characters, end of div):
    // 998,000 links of 1,000-character captions in 13 MB.
    std::string nested;
    {
        std::string div = "<div>";
        for (int i = 0; i < 998; ++i)
            div += "<a href=map>";
        div += text + "</div>";
        for (int i = 0; i < 1000; ++i)
            nested += div;
    }
    std::string plain;
    for (int i = 0; i < 1000 * 1000; ++i)
        plain += "<a href=map></a>";
    const std::vector<Case> cases{
        {"nested links", std::move(nested), int(qsizetype(16) * 1024 * 1024 / (1000 + 3)), QString::fromStdString(text)},
        {"a million plain links", std::move(plain), 100000, QString()},
    };
    for (const Case& c : cases) {
        ASSERT_LE(c.Page.size(), 16u * 1024 * 1024) << c.Label;
        SetResponse("/maps", LoopbackHttpServer::Ok(c.Page));
        Dialogs.Messages.clear();
        // Weighed from a dialog that holds no page and no list yet.
        Form = std::make_unique<TMaplistForm>(Program(), RegistryPath());
        std::size_t used = 0;
        {
            const PeakMemory peak;
            ShowAndList();
            used = peak.Peak();
        }
        ASSERT_EQ(Form->ListView1->rowCount(), c.Rows) << c.Label;
        for (const int row : {0, c.Rows - 1}) {
            EXPECT_TRUE(Form->ListView1->item(row, 0)->text() == c.Caption) << c.Label << " row " << row;
            EXPECT_EQ(Form->ListView1->item(row, 1)->text(), "map") << c.Label << " row " << row;
        }
        ASSERT_EQ(Dialogs.Messages.size(), 1u) << c.Label;
        EXPECT_EQ(Dialogs.Messages[0].Text, CatalogueCutMessage(Url("/maps"), c.Rows)) << c.Label;
        EXPECT_EQ(Dialogs.Messages[0].Type, TMsgDlgType::mtWarning) << c.Label;
        EXPECT_EQ(Form->Label1->text(), "Downloading ...") << c.Label;
        // The program rests at about 60 MB and may take 300 MB in all.
        if (PeakMemory::Available()) {
            EXPECT_LE(used, std::size_t(100) << 20) << c.Label;
        }
        Form->hide();
    }
}

// An address longer than 8,000 bytes is not listed; a shorter one that is
// still long is shown cut, as the messages cut texts, and installed whole.
TEST_F(MaplistForm, LongAddressesAreLeftOutOrShownCut)
{
    const std::string huge = Server->Url("/mapsets/") + std::string(std::size_t(15.9 * 1024 * 1024), 'h') + ".zip";
    const std::string longer = Server->Url("/mapsets/") + std::string(2000, 'l') + ".zip";
    const std::string fine = Server->Url("/mapsets/fine.zip");
    SetResponse("/maps", LoopbackHttpServer::Ok("<ul><li><a href=\"" + huge + "\">Huge</a><li><a href=\"" + longer + "\">Longer</a>"
                                                "<li><a href=\"" + fine + "\">Fine</a></ul>"));
    ShowAndList();
    const QString shown = ShownText(QString::fromStdString(longer));
    ASSERT_EQ(shown.size(), kMaxShownText + 1);
    EXPECT_EQ(Rows(), (QStringList{"Longer | " + shown, "Fine | " + QString::fromStdString(fine)}));
    EXPECT_TRUE(Dialogs.Messages.empty());

    Select(shown);
    EXPECT_EQ(Form->SelectedLocation(), QString::fromStdString(longer));
    Form->InstallBitBtn->click();
    EXPECT_EQ(Targets(), (QStringList{"/maps", QString::fromStdString("/mapsets/" + std::string(2000, 'l') + ".zip")}));
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Text, "The map set could not be downloaded from " + shown + ": Not Found.");
}

struct NotListedCase {
    const char* Label;
    LoopbackHttpServer::Handler Handler;
    const char* Reason;
    // What libcurl or the getter said, on a line of its own: the text when
    // it is fixed, "*" for any text, null for none.
    const char* Detail;
};

// Named in a failure by its label.
void PrintTo(const NotListedCase& c, std::ostream* os)
{
    *os << c.Label;
}

class CatalogueNotListed : public MaplistForm, public ::testing::WithParamInterface<NotListedCase> {};

// A catalogue that cannot be listed says why, as an archive that cannot be
// downloaded does, and "Downloading ..." goes.
TEST_P(CatalogueNotListed, SaysWhy)
{
    const NotListedCase& c = GetParam();
    SetHandler("/maps", c.Handler);
    ShowAndList();
    EXPECT_EQ(Form->ListView1->rowCount(), 0);
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    const QString detail = Form->WIGetURL1.ErrorDetail();
    if (!c.Detail)
        EXPECT_TRUE(detail.isEmpty()) << detail.toStdString();
    else if (std::string(c.Detail) != "*")
        EXPECT_EQ(detail, c.Detail);
    else
        EXPECT_FALSE(detail.isEmpty());
    EXPECT_EQ(Dialogs.Messages[0].Text, CatalogueNotListedMessage(Url("/maps"), c.Reason, detail));
    EXPECT_EQ(Dialogs.Messages[0].Type, TMsgDlgType::mtError);
    EXPECT_EQ(Form->Label1->text(), "");
    EXPECT_EQ(BarState(*Form->DownloadProgressBar), "-");
    EXPECT_TRUE(Dialogs.Errors.isEmpty());
    EXPECT_TRUE(Form->isVisible());
}

std::string Page(std::size_t bytes)
{
    std::string page;
    while (page.size() < bytes)
        page += "<p>" + std::string(1000, 'y') + "\n";
    page.resize(bytes);
    return page;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CatalogueNotListed,
    ::testing::Values(
        // Pages are made when asked for, not when the tests are listed.
        NotListedCase{"OverSixteenMegabytesAnnounced",
                      [](const std::string&, LoopbackHttpServer::Connection& connection) {
                          connection.Send(LoopbackHttpServer::Ok(Page(16 * 1024 * 1024 + 1)));
                      },
                      "Document too large", "16777217 bytes announced, at most 16777216 taken"},
        NotListedCase{"OverSixteenMegabytesUnannounced",
                      [](const std::string&, LoopbackHttpServer::Connection& connection) {
                          const std::string page = Page(16 * 1024 * 1024 + 1);
                          if (connection.Send("HTTP/1.0 200 OK\r\n\r\n"))
                              for (std::size_t at = 0; at < page.size(); at += 1 << 20)
                                  if (!connection.Send(std::string_view(page).substr(at, 1 << 20)))
                                      return;
                      },
                      "Document too large", "More than 16777216 bytes"},
        NotListedCase{"RedirectLoop", LoopbackHttpServer::Reply("HTTP/1.0 302 Found\r\nLocation: /maps\r\n\r\n"),
                      "Unable to Send HTTP Request", "More than 10 redirects"},
        NotListedCase{"ConnectionCut", LoopbackHttpServer::Reply("HTTP/1.0 200 OK\r\nContent-Length: 1000\r\n\r\n<a href=map>"),
                      "Retrieval Interrupted", "*"},
        NotListedCase{"BadHeader", LoopbackHttpServer::Reply("HTTP/1.0 200 OK\r\nContent-Length: ten\r\n\r\n<a href=map>A</a>"),
                      "Invalid HTTP Response", "*"},
        NotListedCase{"NotFound", LoopbackHttpServer::Reply(NotFound()), "Not Found", nullptr}),
    [](const auto& info) { return std::string(info.param.Label); });

// The bar follows a response of known length and is emptied when the
// transfer ends; without a length it shows nothing, and never Qt's busy bar.
TEST_F(MaplistForm, TheProgressBarShowsOnlyAKnownLengthAndIsEmptiedAfterwards)
{
    struct Case {
        const char* Label;
        std::string Response;
        QString Last; // at the last block (the empty read that ends the body)
    };
    const std::string body = "<a href=\"http://127.0.0.1/maps/a.zip\">A</a>";
    const QString whole = QStringLiteral("%1/%1").arg(body.size());
    for (const Case& c : {Case{"known", LoopbackHttpServer::Ok(body), whole}, Case{"unknown", "HTTP/1.0 200 OK\r\n\r\n" + body, "-"}}) {
        SetResponse("/maps", c.Response);
        QStringList during;
        Form->WIGetURL1.OnIdle = [this, &during](TWIGetURL& sender) {
            Form->WIGetURL1Idle(sender);
            during << BarState(*Form->DownloadProgressBar);
        };
        ShowAndList();
        Form->WIGetURL1.OnIdle = nullptr;
        EXPECT_EQ(Rows(), QStringList{"A | http://127.0.0.1/maps/a.zip"}) << c.Label;
        ASSERT_FALSE(during.isEmpty()) << c.Label;
        EXPECT_EQ(during.last(), c.Last) << c.Label;
        EXPECT_FALSE(during.contains("busy")) << c.Label;
        EXPECT_EQ(BarState(*Form->DownloadProgressBar), "-") << c.Label;
        Form->hide();
    }
}

TEST_F(MaplistForm, InstallWithNothingSelectedDoesNothing)
{
    ServeCatalogue({"Oceania"});
    ServeArchive("Oceania", MapSet("Oceania", "Fiji"));
    ShowAndList();
    Form->ListView1->selectRow(0);
    Form->ListView1->clearSelection();
    ASSERT_TRUE(Form->InstallBitBtn->isEnabled());
    Form->InstallBitBtn->click();
    // A double click on the empty part of the list.
    QWidget* viewport = Form->ListView1->viewport();
    DoubleClick(viewport, QPoint(10, viewport->height() - 5));
    EXPECT_TRUE(Form->isVisible());
    EXPECT_FALSE(Form->MapsInstalled());
    EXPECT_EQ(Targets(), QStringList{"/maps"});
    EXPECT_EQ(Left(), (QStringList{"program/", "program/Components/", "program/Components/hsf2.bmp",
                                   "program/Components/jpg.bmp", "program/Components/map.bmp", "tmp/"}));
}

// From the main window's "Download Maps" to the new set in its tree.
TEST_F(MaplistForm, AnInstalledSetAppearsInTheMainWindow)
{
    QDir().mkpath(Program() + "Europe");
    WritePicture(Program() + "Europe/Europe.bmp", 80, 60);
    WriteBytes(Program() + "Europe/Europe.hsf", "Europe.bmp/France=-1;5,5;30,30;\r\n");
    ServeCatalogue({"Europe", "Oceania"});
    ServeArchive("Oceania", MapSet("Oceania", "Fiji"));
    // Wired as at start-up: the selected-hotspots dialog scans the map files.
    TOptionsForm options(*ZarnController, *AppRegistry);
    Forms.OptionsForm = &options;
    Forms.RefreshMapFiles = [&options] { options.RefreshMapFiles(); };
    Forms.MaplistForm = Form.get();
    Window = std::make_unique<TListBrowseMaps>(Forms, Timers);
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    EXPECT_EQ(TreeTexts(), (QStringList{"Maps", "Europe", "Europe"}));
    Dialogs.Messages.clear(); // the test folder has no pointer.cur, which the window tells

    // Inside the dialog's modal run: once the list is there, a double click
    // on the set's row.
    QStringList listed;
    WhenReady([&] {
        if (!Form->isVisible() || Form->RefreshPending())
            return false;
        listed = Rows();
        Select(Url("/mapsets/Oceania.zip"));
        const QRect cell = Form->ListView1->visualRect(Form->ListView1->model()->index(1, 0));
        DoubleClick(Form->ListView1->viewport(), cell.center());
        return true;
    });
    Window->SpeedButton8Click();

    EXPECT_EQ(listed, (QStringList{"Europe | " + Url("/mapsets/Europe.zip"), "Oceania | " + Url("/mapsets/Oceania.zip")}));
    EXPECT_FALSE(Form->isVisible());
    EXPECT_TRUE(Form->MapsInstalled());
    EXPECT_TRUE(Form->Label1->text().isEmpty());
    EXPECT_TRUE(Dialogs.Messages.empty());
    EXPECT_TRUE(Dialogs.Errors.isEmpty()) << Dialogs.Errors.join("; ").toStdString();
    EXPECT_EQ(Targets(), (QStringList{"/maps", "/mapsets/Oceania.zip"}));
    EXPECT_EQ(ReadBytes(Program() + "Oceania/Oceania.hsf"), "Oceania.bmp/Fiji=-1;5,5;30,30;\r\n");
    EXPECT_TRUE(QFileInfo(Program() + "Oceania/Oceania.bmp").isFile());
    EXPECT_EQ(TreeBelow(Temporary()), QStringList());
    EXPECT_EQ(TreeTexts(), (QStringList{"Maps", "Europe", "Europe", "Oceania", "Oceania"}));
    // The quiz's lists know the new file too.
    EXPECT_TRUE(ZarnController->AllHsfFiles.contains(Program() + "Oceania/Oceania.hsf"))
        << ZarnController->AllHsfFiles.join("; ").toStdString();

    // The next showing starts afresh.
    ShowAndList();
    EXPECT_FALSE(Form->MapsInstalled());
    EXPECT_EQ(Rows().size(), 2);
    EXPECT_EQ(Targets(), (QStringList{"/maps", "/mapsets/Oceania.zip", "/maps"}));
    Form->hide();
    Window.reset();
}

struct FailedCase {
    const char* Label;
    std::function<std::string(const QByteArray& zip)> Response; // null: the link is relative
    const char* Message; // %1: the location
    // Followed by a line of what libcurl said.
    bool Detail = false;
};

class FailedInstalls : public MaplistForm, public ::testing::WithParamInterface<FailedCase> {};

// One message, nothing written, the temporary archive gone; the install
// has run through its steps, so the main window will rescan.
TEST_P(FailedInstalls, SayWhyOnceAndLeaveNothing)
{
    const FailedCase& c = GetParam();
    const QByteArray zip = ZipBytes({ZipFolder("Asia/"), ZipFile("Asia/Asia.hsf", std::string(30000, 'x'))});
    QString location = Url("/mapsets/Asia.zip");
    if (c.Response) {
        ServeCatalogue({"Asia"});
        SetResponse("/mapsets/Asia.zip", c.Response(zip));
    } else {
        location = "maps/Asia.zip";
        SetResponse("/maps", LoopbackHttpServer::Ok("<a href=\"maps/Asia.zip\">Asia</a>"));
    }
    const QStringList before = Left();
    ShowAndList();
    Select(location);
    Form->InstallBitBtn->click();
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    const QString detail = Form->WIGetURL1.ErrorDetail();
    EXPECT_EQ(detail.isEmpty(), !c.Detail);
    EXPECT_EQ(Dialogs.Messages[0].Text, QString::fromUtf8(c.Message).arg(location) + (c.Detail ? u'\r' + detail : QString()));
    EXPECT_EQ(Dialogs.Messages[0].Type, TMsgDlgType::mtError);
    EXPECT_EQ(BarState(*Form->DownloadProgressBar), "-");
    EXPECT_TRUE(Form->MapsInstalled());
    EXPECT_FALSE(Form->isVisible());
    EXPECT_EQ(Left(), before);
    EXPECT_EQ(Form->WIGetURL1.URL(), Url("/maps"));
    EXPECT_EQ(Targets(), c.Response ? (QStringList{"/maps", "/mapsets/Asia.zip"}) : QStringList{"/maps"});
}

INSTANTIATE_TEST_SUITE_P(
    Table, FailedInstalls,
    ::testing::Values(
        FailedCase{"NotFound", [](const QByteArray&) { return NotFound(); },
                   "The map set could not be downloaded from %1: Not Found."},
        FailedCase{"ConnectionCut",
                   [](const QByteArray& zip) {
                       return "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(zip.size()) + "\r\n\r\n" +
                              zip.left(zip.size() / 2).toStdString();
                   },
                   "The map set could not be downloaded from %1: Retrieval Interrupted.", true},
        FailedCase{"TruncatedArchive",
                   [](const QByteArray& zip) { return LoopbackHttpServer::Ok(zip.left(zip.size() - 40).toStdString()); },
                   "The map set from %1 could not be installed.\r"
                   "The download is not a map set: it is no zip archive, or a damaged one (Not a zip archive)."},
        FailedCase{"Relative", nullptr, "The map set could not be downloaded from %1: it is not an http address."}),
    [](const auto& info) { return std::string(info.param.Label); });

TEST_F(MaplistForm, FilesThatExistStayAsTheyAre)
{
    QDir().mkpath(Program() + "Europe");
    WriteBytes(Program() + "Europe/Europe.hsf", "mine\r\n");
    ServeCatalogue({"Europe"});
    ServeArchive("Europe", ZipBytes({ZipFile("Europe/Europe.hsf", "theirs\r\n"), ZipFile("Europe/Lakes.hsf", "lakes\r\n")}));
    ShowAndList();
    Select(Url("/mapsets/Europe.zip"));
    Form->InstallBitBtn->click();
    EXPECT_TRUE(Dialogs.Messages.empty());
    EXPECT_TRUE(Form->MapsInstalled());
    EXPECT_EQ(ReadBytes(Program() + "Europe/Europe.hsf"), "mine\r\n");
    EXPECT_EQ(ReadBytes(Program() + "Europe/Lakes.hsf"), "lakes\r\n");
}

TEST_F(MaplistForm, AHostileArchiveWritesNothingAnywhere)
{
    const bool absoluteExisted = QFileInfo::exists("/tmp/abs");
    ServeCatalogue({"Hostile"});
    ServeArchive("Hostile", ZipBytes({ZipFile("Hostile/ok.hsf", "ok\r\n"), ZipFile("../e1", "e1"), ZipFile("/tmp/abs", "abs"),
                                      ZipFile("a/../../e2", "e2"), ZipFile("..\\e3", "e3"), ZipFile("C:\\e4", "e4"),
                                      {"Hostile/link", "/etc/passwd", ZipEntry::Kind::SymbolicLink, false},
                                      {"Hostile/dev", "", ZipEntry::Kind::Device, false}}));
    const QStringList before = Left();
    ShowAndList();
    Select(Url("/mapsets/Hostile.zip"));
    Form->InstallBitBtn->click();
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Text, QStringLiteral("The map set from %1 could not be installed.\r"
                                                       "The archive holds an entry that may not be unpacked: \"../e1\" (a \"..\" part).")
                                            .arg(Url("/mapsets/Hostile.zip")));
    EXPECT_EQ(Left(), before);
    if (!absoluteExisted) {
        EXPECT_FALSE(QFileInfo::exists("/tmp/abs"));
    }
    EXPECT_TRUE(Form->MapsInstalled());
}

// The server takes the request and answers nothing: "Cancel" ends the
// wait, long before the getter would give up.
TEST_F(MaplistForm, CancelEndsACatalogueFetchThatWaits)
{
    // The handler returns only when the server stops in TearDown, after
    // this body has ended: it shares the flag, it does not borrow it.
    const auto answered = std::make_shared<std::atomic<bool>>(false);
    SetHandler("/maps", [answered](const std::string&, LoopbackHttpServer::Connection& connection) {
        connection.WaitForStop(120000);
        *answered = true;
    });
    WhenReady([&] {
        if (Targets().isEmpty())
            return false;
        Form->CancelBitBtn->click();
        return true;
    });
    Form->show();
    QTRY_VERIFY(!Form->RefreshPending() && !Form->WIGetURL1.Retrieving());
    EXPECT_FALSE(Form->isVisible());
    EXPECT_FALSE(*answered);
    EXPECT_EQ(Form->ListView1->rowCount(), 0);
    EXPECT_TRUE(Dialogs.Messages.empty());
    EXPECT_TRUE(Dialogs.Errors.isEmpty());
}

// While an archive comes in, the progress bar moves, a second install
// does not start, and "Cancel" ends the download: nothing is unpacked and
// nothing changed, so no rescan is asked for.
TEST_F(MaplistForm, DuringADownloadTheDialogStaysLive)
{
    const QByteArray zip = ZipBytes({ZipFile("Slow/Slow.hsf", std::string(400000, 'x'), true)});
    ServeCatalogue({"Slow"});
    SetHandler("/mapsets/Slow.zip", [zip](const std::string&, LoopbackHttpServer::Connection& connection) {
        connection.Send("HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(zip.size()) + "\r\n\r\n");
        connection.Send(zip.left(zip.size() / 2).toStdString());
        connection.WaitForStop(120000);
    });
    ShowAndList();
    Select(Url("/mapsets/Slow.zip"));
    int seen = 0;
    WhenReady([&] {
        if (Form->DownloadProgressBar->maximum() != zip.size() || Form->DownloadProgressBar->value() < zip.size() / 2)
            return false;
        seen = Form->DownloadProgressBar->value();
        Form->InstallBitBtn->click();
        const QRect cell = Form->ListView1->visualRect(Form->ListView1->model()->index(0, 0));
        DoubleClick(Form->ListView1->viewport(), cell.center());
        Form->CancelBitBtn->click();
        return true;
    });
    Form->InstallBitBtn->click();
    EXPECT_EQ(seen, zip.size() / 2);
    EXPECT_FALSE(Form->isVisible());
    EXPECT_FALSE(Form->MapsInstalled());
    EXPECT_FALSE(Form->WIGetURL1.Retrieving());
    EXPECT_EQ(Targets(), (QStringList{"/maps", "/mapsets/Slow.zip"}));
    EXPECT_FALSE(QFileInfo::exists(Program() + "Slow"));
    EXPECT_EQ(TreeBelow(Temporary()), QStringList());
    EXPECT_TRUE(Dialogs.Messages.empty());
    EXPECT_TRUE(Dialogs.Errors.isEmpty());
    EXPECT_EQ(Form->WIGetURL1.URL(), Url("/maps"));
}

// "Cancel" while the archive is unpacked ends the install between two
// entries: what was unpacked goes again, and no rescan is asked for.
TEST_F(MaplistForm, CancelEndsAnInstallWhileUnpacking)
{
    std::vector<ZipEntry> entries;
    for (int i = 0; i < 50; ++i)
        entries.push_back(ZipFile("Many/" + std::to_string(i) + ".hsf", "x\r\n"));
    ServeCatalogue({"Many"});
    ServeArchive("Many", ZipBytes(entries));
    const QStringList before = Left();
    ShowAndList();
    Select(Url("/mapsets/Many.zip"));
    // The dialog's own step runs after the test's, which presses "Cancel"
    // once ten files are there.
    const std::function<void()> dialogStep = Form->Installer.OnUnpacking;
    ASSERT_TRUE(dialogStep);
    int files = 0;
    Form->Installer.OnUnpacking = [&] {
        files = static_cast<int>(QDir(Program() + "Many").entryList(QDir::Files).size());
        if (files == 10 && Form->isVisible())
            Form->CancelBitBtn->click();
        dialogStep();
    };
    Form->InstallBitBtn->click();
    EXPECT_EQ(files, 10);
    EXPECT_FALSE(Form->isVisible());
    EXPECT_FALSE(Form->MapsInstalled());
    EXPECT_FALSE(Form->Installer.Running());
    EXPECT_EQ(Left(), before);
    EXPECT_TRUE(Dialogs.Messages.empty());
    EXPECT_TRUE(Dialogs.Errors.isEmpty());
    EXPECT_EQ(Form->WIGetURL1.URL(), Url("/maps"));
}

// No server: an empty list, a message that says why, and "Cancel" closes
// the dialog. The address comes from the registry when the environment
// names none; "Navigate" opens it.
TEST_F(MaplistForm, WithoutAServerTheListStaysEmptyAndSaysWhy)
{
    int closedPort = 0;
    {
        LoopbackHttpServer gone(LoopbackHttpServer::Reply(""));
        closedPort = gone.Port();
    }
    const QString address = QStringLiteral("http://127.0.0.1:%1/maps").arg(closedPort);
    ::unsetenv("ZARNPICK_CATALOGUE");
    WriteBytes(RegistryPath(), "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick]\r\n\"CatalogueURL\"=\"" +
                                   address.toUtf8() + "\"\r\n");
    ShowAndList();
    EXPECT_EQ(Form->WIGetURL1.URL(), address);
    EXPECT_EQ(Form->ListView1->rowCount(), 0);
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_TRUE(Dialogs.Messages[0].Text.startsWith("The catalogue could not be downloaded from " + address +
                                                    ": Unable to Send HTTP Request.\rFailed to connect to 127.0.0.1 port"))
        << Dialogs.Messages[0].Text.toStdString();
    RecordingShell shell;
    Form->NavigateBitBtn->click();
    EXPECT_EQ(shell.Opened, QStringList{address});
    Form->CancelBitBtn->click();
    EXPECT_FALSE(Form->isVisible());
    EXPECT_FALSE(Form->MapsInstalled());
}

} // namespace
