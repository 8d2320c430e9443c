/*
 * Builds the high-score dialog and loads the saved list when constructed. It keeps three pieces of
 * state in step: FEntries is what the list view shows, FAdded holds the scores added since the
 * last save, and FSorted records whether the list has been sorted since it was read. Adding a
 * score refills the view at once, and showing the dialog sorts and refills it. OK saves through
 * SaveScoreFile, takes the merged result from the file, and closes.
 */
#include "quiz/uScoreForm.h"

#include "core/Exceptions.h"
#include "gui/EventGuard.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>

namespace {

QFont PixelFont(const QFont& base, int pixels)
{
    QFont font = base;
    font.setPixelSize(pixels);
    return font;
}

} // namespace

TScoreForm::TScoreForm(QString programFolder, QWidget* parent)
    : QDialog(parent), FProgramFolder(std::move(programFolder))
{
    setWindowTitle(QStringLiteral("High Scores"));
    setFixedSize(306, 458);

    BestLabel = new QLabel(QStringLiteral("THE BEST"), this);
    BestLabel->setFont(PixelFont(font(), 24));
    BestLabel->move(80, 8);
    BestLabel->adjustSize();

    ListView1 = new QTreeWidget(this);
    ListView1->setGeometry(0, 56, 305, 329);
    ListView1->setFont(PixelFont(font(), 19));
    ListView1->setRootIsDecorated(false);
    ListView1->setItemsExpandable(false);
    ListView1->setSortingEnabled(false); // the list keeps the order of SortScores
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setHeaderLabels({QStringLiteral("Player"), QStringLiteral("Score")});
    ListView1->header()->setSectionsMovable(false);
    ListView1->header()->setStretchLastSection(false);
    ListView1->setColumnWidth(0, 150);
    ListView1->setColumnWidth(1, 150);

    OkButton = new QPushButton(QStringLiteral("OK"), this);
    OkButton->setGeometry(96, 400, 105, 33);
    OkButton->setFont(PixelFont(font(), 16));
    OkButton->setDefault(true);
    connect(OkButton, &QPushButton::clicked, this, Guarded([this] { OkButtonClick(); }));

    LoadScores();
}

void TScoreForm::AddScore(const QString& name, int score)
{
    // Zero and negative scores never reach FEntries or FAdded, so they never change the saved
    // file.
    if (score <= 0)
        return;
    const TScoreEntry entry{name, QString::number(score)};
    AddScoreEntry(FEntries, entry, FMaxScores);
    FSorted = true;
    // The entry is also kept apart so that SaveScores can merge it into a file that another copy
    // of the program may have rewritten.
    FAdded.push_back(entry);
    FillListView();
}

void TScoreForm::SaveScores()
{
    // FAdded is cleared only after SaveScoreFile returns, so a throw keeps the added entries in
    // memory for a later save.
    TScoreFile saved = SaveScoreFile(FileName(), FAdded, FSorted, FMaxScores, FEncoding);
    FEntries = std::move(saved.Entries);
    FEncoding = saved.Encoding;
    FAdded.clear();
    FillListView();
}

void TScoreForm::LoadScores()
{
    FEntries.clear();
    FAdded.clear();
    FSorted = false;
    try {
        TScoreFile file = ReadScoreFile(FileName());
        FEntries = std::move(file.Entries);
        FEncoding = file.Encoding;
    } catch (const EFOpenError&) {
        // No list yet.
    }
    FillListView();
}

void TScoreForm::SortScores()
{
    SortScoreEntries(FEntries);
    FSorted = true;
}

void TScoreForm::FillListView()
{
    ListView1->clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(FEntries.size()));
    for (const TScoreEntry& entry : FEntries)
        rows.push_back(new QTreeWidgetItem(QStringList{entry.Name, entry.ScoreText}));
    ListView1->addTopLevelItems(rows); // the list view owns the rows
}

void TScoreForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    GuardEvent([&] {
        // The list is loaded in file order, so sorting it on each show makes it display best
        // first.
        SortScores();
        FillListView();
    });
}

void TScoreForm::OkButtonClick()
{
    SaveScores();
    close();
}
