#pragma once
// The dialog "Available Maps ": lists the map sets the catalogue page
// offers as links and installs the one the user picks into the program
// folder. Shown modally by the main window, which rescans the program
// folder when MapsInstalled is set afterwards.
//
// Retrievals and the unpacking run on the user-interface thread; the
// getter's events and the installer's let window messages run, so the
// progress bar moves and "Cancel" (or the close box, or Escape) ends a
// running retrieval at its next event and an unpacking between two entries
// (taking back what it wrote).
//
// A catalogue that cannot be fetched is told with the getter's reason; a
// page that offers more than the list holds (CatalogueList.h) is listed
// in part, and told so.

#include "CatalogueLinks.h"
#include "CatalogueList.h"
#include "GetURL.h"
#include "HTMLParser.h"
#include "MapInstaller.h"

#include <QDialog>
#include <QTimer>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class TCustomPanel;

class TMaplistForm : public QDialog {
    Q_OBJECT
    Q_PROPERTY(bool MapsInstalled READ MapsInstalled)
public:
    // programFolder: where map sets are unpacked (ends with "/");
    // registryPath: the registry file that may hold the catalogue address
    // (CatalogueAddress.h), read at each showing.
    TMaplistForm(QString programFolder, QString registryPath, QWidget* parent = nullptr);
    ~TMaplistForm() override;

    // False when the dialog is shown; True once an install has run through
    // its steps, whether or not the download and the unpacking worked.
    bool MapsInstalled() const { return FMapsInstalled; }

    TCustomPanel* TopPanel = nullptr;
    QTableWidget* ListView1 = nullptr;
    QPushButton* InstallBitBtn = nullptr;
    QPushButton* NavigateBitBtn = nullptr;
    QPushButton* CancelBitBtn = nullptr;
    QLabel* Label1 = nullptr;
    QProgressBar* DownloadProgressBar = nullptr;
    THTMLParser HTMLParser1;
    TWIGetURL WIGetURL1;
    TMapInstaller Installer{WIGetURL1};

    void FormShow();
    void RefreshList();
    void HTMLParser1HTMLTag(THTMLParser& sender, TTagNode& node);
    void ListView1SelectItem();
    void InstallBitBtnClick();
    void ListView1DblClick();
    void NavigateBitBtnClick();
    void CancelBitBtnClick();
    void WIGetURL1HeaderReceived(TWIGetURL& sender, void* requestHandle, int statusCode, bool& retrieveDoc);
    void WIGetURL1Idle(TWIGetURL& sender);
    void InstallMap(const QString& location);

    // The Location of the selected row, whole; empty when none is selected.
    QString SelectedLocation() const;
    // The whole Location of a row whose shown text is cut (ShownText.h).
    static constexpr int kLocationRole = Qt::UserRole;
    // The dialog is shown and its catalogue fetch has not ended yet.
    bool RefreshPending() const { return FRefreshTimer.isActive() || FRefreshing; }

public slots:
    // Ends a running retrieval too.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Lets window messages run; ends the retrieval when the user cancelled.
    void KeepResponsive();
    // An empty bar, until the next response of known length.
    void ResetProgress();
    // Parses the fetched page into the list; false when the list was cut:
    // the page offers more than it holds.
    bool ListLinks();
    // The bar shows nothing once a retrieval has ended, however it ended.
    struct TProgressReset {
        TMaplistForm& Form;
        ~TProgressReset() { Form.ResetProgress(); }
    };

    QString FProgramFolder;
    QString FRegistryPath;
    bool FMapsInstalled = false;
    bool FCancelRequested = false;
    bool FRefreshing = false;
    // The length of the response coming in; 0 when it is not known.
    int FProgressMaximum = 0;
    TMapLinkFinder FLinks;
    // The rows of the page being parsed.
    TCatalogueList FList;
    // The catalogue is fetched once the dialog is on screen.
    QTimer FRefreshTimer;
};
