/*
 * The dialog lists the map sets a catalogue page links to and installs the chosen one. Showing it
 * starts a zero-delay timer whose RefreshList fetches the page with WIGetURL1 and parses it with
 * HTMLParser1; each tag goes through FLinks into FList, whose links then fill the table. Install
 * or a double-click hands the row's full location to Installer, which fetches with the same
 * getter. Every getter and installer callback runs KeepResponsive, which processes pending events
 * and throws ERetrievalCancelled once reject has set FCancelRequested, unwinding the fetch or the
 * install.
 */
#include "uMaplist.h"

#include "CatalogueAddress.h"
#include "CatalogueLinks.h"
#include "PictozUtils.h"
#include "ShownText.h"
#include "gui/ToolIcons.h"
#include "gui/Dialogs.h"
#include "gui/EventGuard.h"
#include "gui/Panel.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <limits>

TMaplistForm::TMaplistForm(QString programFolder, QString registryPath, QWidget* parent)
    : QDialog(parent), FProgramFolder(std::move(programFolder)), FRegistryPath(std::move(registryPath))
{
    setWindowTitle(QStringLiteral("Available Maps "));
    resize(544, 375);
    move(99, 0);

    TopPanel = new TCustomPanel(this);
    TopPanel->setObjectName(QStringLiteral("TopPanel"));
    TopPanel->setFixedHeight(57);

    InstallBitBtn = new QPushButton(ToolIcon(TToolGlyph::Check), QStringLiteral("Install"), TopPanel);
    InstallBitBtn->setObjectName(QStringLiteral("InstallBitBtn"));
    InstallBitBtn->setGeometry(40, 8, 75, 25);
    InstallBitBtn->setEnabled(false);
    NavigateBitBtn = new QPushButton(ToolIcon(TToolGlyph::Go), QStringLiteral("Navigate"), TopPanel);
    NavigateBitBtn->setObjectName(QStringLiteral("NavigateBitBtn"));
    NavigateBitBtn->setGeometry(128, 8, 75, 25);
    CancelBitBtn = new QPushButton(ToolIcon(TToolGlyph::Close), QStringLiteral("Cancel"), TopPanel);
    CancelBitBtn->setObjectName(QStringLiteral("CancelBitBtn"));
    CancelBitBtn->setGeometry(216, 8, 75, 25);
    // Without auto-default, Return does not press whichever button has the focus.
    for (QPushButton* button : {InstallBitBtn, NavigateBitBtn, CancelBitBtn})
        button->setAutoDefault(false);
    Label1 = new QLabel(TopPanel);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(312, 16, 200, 16);
    DownloadProgressBar = new QProgressBar(TopPanel);
    DownloadProgressBar->setObjectName(QStringLiteral("DownloadProgressBar"));
    DownloadProgressBar->setGeometry(24, 40, 489, 16);
    DownloadProgressBar->setRange(0, 100);
    DownloadProgressBar->setValue(0);
    DownloadProgressBar->setTextVisible(false);

    ListView1 = new QTableWidget(0, 2, this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setHorizontalHeaderLabels({QStringLiteral("Map"), QStringLiteral("Location")});
    ListView1->setColumnWidth(0, 120);
    ListView1->setColumnWidth(1, 300);
    ListView1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ListView1->verticalHeader()->hide();
    ListView1->setShowGrid(true);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setWordWrap(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(TopPanel);
    layout->addWidget(ListView1, 1);

    // Tab goes from Install to Cancel to Navigate, not in the order the buttons stand.
    setTabOrder(InstallBitBtn, CancelBitBtn);
    setTabOrder(CancelBitBtn, NavigateBitBtn);

    WIGetURL1.SetApplicationName(QStringLiteral("http generic"));
    WIGetURL1.OnHeaderReceived = [this](TWIGetURL& sender, void* handle, int status, bool& retrieveDoc) {
        WIGetURL1HeaderReceived(sender, handle, status, retrieveDoc);
    };
    WIGetURL1.OnIdle = [this](TWIGetURL& sender) { WIGetURL1Idle(sender); };
    // Before the first byte (name lookup, connecting, a server that is slow
    // to answer) the dialog stays live too.
    WIGetURL1.OnStatus = [this](TWIGetURL&, int, const void*, quint32) { KeepResponsive(); };
    WIGetURL1.OnWaiting = [this](TWIGetURL&) { KeepResponsive(); };
    // "Cancel" stops an unpacking between two entries, too.
    Installer.OnUnpacking = [this] { KeepResponsive(); };
    HTMLParser1.OnHTMLTag = [this](THTMLParser& sender, TTagNode& node) { HTMLParser1HTMLTag(sender, node); };

    FRefreshTimer.setSingleShot(true);
    FRefreshTimer.setInterval(0);
    // Zero-interval and single-shot: RefreshList runs once from the event loop after the show has
    // finished, not inside showEvent.
    connect(&FRefreshTimer, &QTimer::timeout, this, Guarded([this] { RefreshList(); }));
    connect(ListView1, &QTableWidget::itemSelectionChanged, this, Guarded([this] { ListView1SelectItem(); }));
    connect(ListView1, &QAbstractItemView::doubleClicked, this, Guarded([this] { ListView1DblClick(); }));
    connect(InstallBitBtn, &QPushButton::clicked, this, Guarded([this] { InstallBitBtnClick(); }));
    connect(NavigateBitBtn, &QPushButton::clicked, this, Guarded([this] { NavigateBitBtnClick(); }));
    connect(CancelBitBtn, &QPushButton::clicked, this, Guarded([this] { CancelBitBtnClick(); }));
}

TMaplistForm::~TMaplistForm()
{
    // The events point at this dialog's widgets.
    WIGetURL1.OnHeaderReceived = nullptr;
    WIGetURL1.OnIdle = nullptr;
    WIGetURL1.OnStatus = nullptr;
    WIGetURL1.OnWaiting = nullptr;
    HTMLParser1.OnHTMLTag = nullptr;
    Installer.OnUnpacking = nullptr;
}

void TMaplistForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    GuardEvent([&] {
        // Spontaneous shows come from the window system, such as restoring a minimised window;
        // only a show() reloads the list.
        if (!event->spontaneous())
            FormShow();
    });
}

void TMaplistForm::hideEvent(QHideEvent* event)
{
    // A dialog closed before its catalogue fetch began does not fetch.
    FRefreshTimer.stop();
    QDialog::hideEvent(event);
}

void TMaplistForm::FormShow()
{
    FMapsInstalled = false;
    FCancelRequested = false;
    // Each show sets the catalogue address afresh and empties the list before the deferred fetch.
    WIGetURL1.SetURL(CatalogueAddress(FRegistryPath));
    ListView1->setRowCount(0);
    FRefreshTimer.start();
}

namespace {

// Ends the parse once the list is full: nothing further of the page can
// be listed.
struct EListFull {};

} // namespace

void TMaplistForm::RefreshList()
{
    // Nothing is fetched for a hidden dialog or while the getter is already retrieving.
    if (!isVisible() || WIGetURL1.Retrieving())
        return;
    // Told once the list is there and the fetch has ended.
    QString message;
    TMsgDlgType type = TMsgDlgType::mtError;
    {
        FRefreshing = true;
        // Done clears FRefreshing on every way out of this block, the cancelled return and any
        // other exception included.
        struct Done {
            bool& Flag;
            ~Done() { Flag = false; }
        } done{FRefreshing};
        ListView1->setRowCount(0);
        try {
            const TProgressReset reset{*this};
            // Fetch answers 0 on success. The KeepResponsive after it lets a Cancel pressed during
            // the last block end the refresh here, through the catch below, before anything is
            // parsed.
            if (WIGetURL1.Fetch() == 0) {
                KeepResponsive();
            } else {
                // Clears the "Downloading ..." that the header event put there.
                Label1->clear();
                message = CatalogueNotListedMessage(WIGetURL1.URL(), WIGetURL1.ErrorMessage(), WIGetURL1.ErrorDetail());
            }
        } catch (const ERetrievalCancelled&) {
            return; // the user ended it: nothing to say
        }
        // Links are listed only after a good fetch; a page not read to its end gives a warning
        // naming how many rows were listed.
        if (message.isEmpty() && !ListLinks()) {
            message = CatalogueCutMessage(WIGetURL1.URL(), ListView1->rowCount());
            type = TMsgDlgType::mtWarning;
        }
    }
    // The message comes after FRefreshing was cleared, so the flag is already false while it is
    // shown.
    if (!message.isEmpty())
        Dialogs().MessageDlg(message, type, mbOK);
}

bool TMaplistForm::ListLinks()
{
    FLinks.Clear();
    FList.Clear();
    bool whole = true;
    try {
        // EListFull from the tag event ends Parse early; whole then stays true, and FList.Cut()
        // alone decides below.
        whole = HTMLParser1.Parse(std::string_view(WIGetURL1.Data().constData(), static_cast<std::size_t>(WIGetURL1.Data().size())));
    } catch (const EListFull&) {
    }
    // Nothing reads the page's nodes once its links are found.
    FLinks.Clear();
    HTMLParser1.Clear();
    whole = whole && !FList.Cut();

    const std::vector<TMapLink>& links = FList.Links();
    ListView1->setRowCount(static_cast<int>(links.size()));
    for (std::size_t i = 0; i < links.size(); ++i) {
        const int row = static_cast<int>(i);
        ListView1->setItem(row, 0, new QTableWidgetItem(links[i].Caption));
        // Shown cut as the messages are; installed whole.
        auto* location = new QTableWidgetItem(ShownText(links[i].Location));
        if (location->text().size() != links[i].Location.size())
            location->setData(kLocationRole, links[i].Location);
        ListView1->setItem(row, 1, location);
    }
    FList.Clear();
    return whole;
}

void TMaplistForm::HTMLParser1HTMLTag(THTMLParser&, TTagNode& node)
{
    std::optional<TMapLink> link = FLinks.Find(node);
    // A link FList refuses ends the parse through EListFull, caught in ListLinks.
    if (link && !FList.Add(*std::move(link)))
        throw EListFull();
}

void TMaplistForm::ListView1SelectItem()
{
    InstallBitBtn->setEnabled(true);
}

QString TMaplistForm::SelectedLocation() const
{
    // With single whole-row selection there is at most one row; its Location cell is read.
    const QModelIndexList rows = ListView1->selectionModel()->selectedRows(1);
    if (rows.isEmpty())
        return QString();
    const QTableWidgetItem* item = ListView1->item(rows.first().row(), 1);
    if (!item)
        return QString();
    const QVariant whole = item->data(kLocationRole);
    // The stored full address when the cell was cut, otherwise the cell's own text.
    return whole.isValid() ? whole.toString() : item->text();
}

void TMaplistForm::InstallBitBtnClick()
{
    if (ListView1->selectionModel()->hasSelection())
        InstallMap(SelectedLocation());
}

void TMaplistForm::ListView1DblClick()
{
    if (!ListView1->selectionModel()->hasSelection())
        return;
    InstallMap(SelectedLocation());
    Label1->clear();
}

void TMaplistForm::NavigateBitBtnClick()
{
    // The catalogue, also while an archive is being fetched.
    ShellOpen(Installer.Running() ? CatalogueAddress(FRegistryPath) : WIGetURL1.URL());
}

void TMaplistForm::CancelBitBtnClick()
{
    reject();
}

void TMaplistForm::reject()
{
    // Escape and closing the window also come here. A running fetch or install sees
    // FCancelRequested at its next KeepResponsive and unwinds with ERetrievalCancelled, while the
    // dialog closes at once.
    if (WIGetURL1.Retrieving() || Installer.Running())
        FCancelRequested = true;
    QDialog::reject();
}

void TMaplistForm::WIGetURL1HeaderReceived(TWIGetURL& sender, void*, int, bool& retrieveDoc)
{
    Label1->setText(QStringLiteral("Downloading ..."));
    bool ok = false;
    // The header's length as decimal text: "1234" gives a bar to 1234, while text that does not
    // parse, 0, a negative value or one above the int range, such as 3000000000, gives 0 and the
    // empty bar of ResetProgress.
    const qint64 length = sender.ContentLength().toLongLong(&ok, 10);
    FProgressMaximum = ok && length > 0 && length <= std::numeric_limits<int>::max() ? static_cast<int>(length) : 0;
    if (FProgressMaximum > 0) {
        DownloadProgressBar->setRange(0, FProgressMaximum);
        DownloadProgressBar->setValue(0);
    } else {
        ResetProgress();
    }
    retrieveDoc = true;
    KeepResponsive();
}

void TMaplistForm::WIGetURL1Idle(TWIGetURL& sender)
{
    KeepResponsive();
    if (FProgressMaximum > 0)
        DownloadProgressBar->setValue(static_cast<int>(std::min<qint64>(sender.TotalBytes(), FProgressMaximum)));
}

void TMaplistForm::ResetProgress()
{
    // An unknown length shows an empty bar: a range of 0 to 0 would be
    // Qt's endless "busy" bar.
    FProgressMaximum = 0;
    DownloadProgressBar->setRange(0, 100);
    DownloadProgressBar->reset();
}

void TMaplistForm::KeepResponsive()
{
    QApplication::processEvents();
    // processEvents can run the Cancel button's slot or Escape, which sets the flag; the throw
    // then leaves from inside the getter's or installer's callback.
    if (FCancelRequested)
        throw ERetrievalCancelled();
}

void TMaplistForm::InstallMap(const QString& location)
{
    if (Installer.Running() || WIGetURL1.Retrieving())
        return;
    // A cancelled catalogue fetch leaves the flag set; without clearing it here, the install's
    // first callback would throw.
    FCancelRequested = false;
    // The lambda ends reset's scope with the install, before any message box is shown.
    const TMapInstaller::TOutcome outcome = [&] {
        const TProgressReset reset{*this};
        return Installer.Install(location, FProgramFolder);
    }();
    switch (outcome.Result) {
    case TMapInstaller::TResult::Busy:
    // Busy and Cancelled leave without a message or accept; a cancel has already closed the dialog
    // through reject.
    case TMapInstaller::TResult::Cancelled:
        return;
    case TMapInstaller::TResult::DownloadFailed:
    case TMapInstaller::TResult::UnpackFailed:
        Dialogs().MessageDlg(outcome.Message, TMsgDlgType::mtError, mbOK);
        break;
    case TMapInstaller::TResult::Installed:
        break;
    }
    // Every other result, a failure after its message included, sets FMapsInstalled and closes the
    // dialog with accept.
    FMapsInstalled = true;
    accept();
}
