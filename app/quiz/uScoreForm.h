#pragma once
// The high-score list of this installation, common to all users: kept in
// memory for the run and in "score.dat" in the program folder (one
// "name=score" line per entry, best first), and shown in its own window.

#include "quiz/ScoreLines.h"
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
    void AddScore(const QString& name, int score);
    // Writes the entries in list order, unless the file holds them already;
    // throws EFCreateError on failure, the entries stay in memory and the
    // file as it was.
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
    TextEncoding FEncoding = TextEncoding::Utf8;
};
