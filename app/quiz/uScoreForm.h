#pragma once
// The high-score list of this installation, common to all users: kept in
// memory for the run and in "score.dat" in the program folder (one
// "name=score" line per entry, best first), and shown in its own window.

#include "quiz/ScoreFile.h"
#include "core/TextFile.h"

#include <QDialog>
#include <QString>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

class TScoreForm : public QDialog {
    Q_OBJECT
public:
    // Reads "score.dat" of programFolder (which ends with "/").
    explicit TScoreForm(QString programFolder, QWidget* parent = nullptr);

    // The most entries that adding a score keeps.
    int MaxScores() const { return FMaxScores; }
    const std::vector<TScoreEntry>& Entries() const { return FEntries; }
    QString FileName() const { return FProgramFolder + QStringLiteral("score.dat"); }

    // A score above 0 joins the list, which is sorted; then, when the list
    // holds more than MaxScores entries, its last one goes (one, never more).
    // The entry is kept for the next SaveScores.
    void AddScore(const QString& name, int score);
    // Another copy of the program may have saved scores since this one read
    // the file: under a lock on the program folder, the file is read again,
    // the entries added here since the last save join it by AddScore's rule
    // (sorted as the list here is), and the result is written, unless the
    // file holds it already; the list here becomes that result. Throws
    // EFCreateError (or EFOpenError for a file that is there but cannot be
    // read) on failure: the entries stay in memory and the file as it was.
    void SaveScores();
    // Replaces the entries by the lines of "score.dat", in file order and
    // without limit; a file that cannot be read gives an empty list.
    void LoadScores();

    QLabel* BestLabel;
    QTreeWidget* ListView1;
    QPushButton* OkButton;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SortScores();
    void FillListView();
    void OkButtonClick();

    QString FProgramFolder;
    int FMaxScores = 30;
    std::vector<TScoreEntry> FEntries;
    // Added since the last save, for the file as it is then.
    std::vector<TScoreEntry> FAdded;
    // The list has been sorted since it was read.
    bool FSorted = false;
    TextEncoding FEncoding = TextEncoding::Utf8;
};
