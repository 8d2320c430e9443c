#pragma once
// The distinct hotspot (target) names of one hotspot file, one item each.
// With CheckedItems, the items' check boxes stand for the current user's
// exclusions: unchecking a name excludes it from the quiz, checking it
// includes it again. It also renames a hotspot in its file.

#include "core/StringList.h"
#include "core/TextFile.h"

#include <QListWidget>
#include <functional>

class TZarnController;
class TZarnListView;

enum class TItemChange { ctText, ctImage, ctState };
enum class TListArrangement { arAlignTop, arAlignLeft };

class TZarnListItem : public QListWidgetItem {
public:
    static constexpr int ItemType = QListWidgetItem::UserType + 1;

    explicit TZarnListItem(const QString& caption);

    // The whole name. The item shows at most its first
    // kMaxTargetNameLength characters (ShownTargetName), and an edit starts
    // from those.
    QString Caption() const { return QListWidgetItem::data(Qt::DisplayRole).toString(); }
    // Kept whether or not the view shows check boxes. Changing it (from code
    // or by a click) runs the view's OnChange with ctState.
    bool Checked() const;
    void SetChecked(bool checked);

    static TZarnListItem* Of(QListWidgetItem* item)
    {
        return item && item->type() == ItemType ? static_cast<TZarnListItem*>(item) : nullptr;
    }

    QVariant data(int role) const override;
    void setData(int role, const QVariant& value) override;

private:
    TZarnListView* View() const;
};

using TLVChangeEvent = std::function<void(QObject* sender, TZarnListItem* item, TItemChange change)>;
// s: the new caption, which the handler may change; an exception keeps the
// old caption.
using TLVEditedEvent = std::function<void(QObject* sender, TZarnListItem* item, QString& s)>;

class TZarnListView : public QListWidget {
    Q_OBJECT
public:
    // The controller holds the exclusions the check boxes stand for.
    TZarnListView(QWidget* owner, TZarnController& controller);
    ~TZarnListView() override;

    // The hotspot file shown. Setting it reads the file into Lines and its
    // distinct names into Names; a file that cannot be opened leaves both
    // empty and FileName as it was. Items change only with FillItems.
    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& fileName);
    // SetFileName with the file's lines already read (ReadDistinctLines).
    void SetFileLines(const QString& fileName, const DistinctLines& read);
    // Whether FillItems and ItemChange tie the check boxes to the exclusions.
    bool CheckedItems() const { return FCheckedItems; }
    void SetCheckedItems(bool value) { FCheckedItems = value; }
    // Whether the items show their check boxes.
    bool CheckBoxes() const { return FCheckBoxes; }
    void SetCheckBoxes(bool value);
    // False: captions can be edited in place (F2 or a click on the
    // selected item); OnEdited then runs.
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);
    void Arrange(TListArrangement arrangement);

    // The file's lines: in file order until the first rename, sorted
    // (ignoring case, no repeats) from then on.
    TStringList Lines() const;
    // The distinct target names of Lines (ignoring case), each as written
    // in its first line, in the order of those lines.
    const QStringList& Names() const { return FNames; }
    // False while FillItems runs and before the first fill.
    bool Ready() const { return FReady; }

    // One item per name. With CheckedItems an item is checked exactly when
    // checked is true and the name is not excluded. Runs no OnChange.
    void FillItems(bool checked);
    // The view's own change handler: with Ready and CheckedItems, a change
    // of an item's check box includes its name when it is checked and
    // excludes it otherwise. Selection and focus changes change nothing.
    void ItemChange(QObject* sender, TZarnListItem* item, TItemChange change);
    // Renames the first line (in sorted order, as the picture box does)
    // whose target is oldName exactly and writes Lines to fileName,
    // atomically and in the encoding the file was read in. A new name that
    // is empty or holds "=", CR or LF is refused with a message. False, and
    // nothing written, when refused or when no line has that target.
    // Throws EFCreateError when the file cannot be written.
    bool RenameHotSpot(const QString& fileName, const QString& oldName, const QString& newName);
    static bool IsValidHotspotName(const QString& name);

    TZarnListItem* Item(int index) const { return TZarnListItem::Of(item(index)); }
    TZarnListItem* Selected() const { return TZarnListItem::Of(currentItem()); }

    // Every change of an item's state (check box, selection, focus) and
    // caption; starts as ItemChange. Silent while the view's signals are
    // blocked (QSignalBlocker) and while FillItems runs.
    TLVChangeEvent OnChange;
    // A caption edited in place, before it is taken.
    TLVEditedEvent OnEdited;

protected:
    void focusInEvent(QFocusEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    class CaptionDelegate;
    friend class TZarnListItem;

    // No file: no lines, no names.
    void ForgetFile();
    void Notify(QListWidgetItem* item, TItemChange change);
    // Adds one item per name, telling the model once.
    void AddItems(bool checked);
    void FitCellsToNames();
    QSize FCellSize; // of every item; invalid until a fill measures it
    void CommitCaption(const QModelIndex& index, const QString& text);

    TZarnController& FController;
    TStringList FLines;
    // True while the lines are those of FileName as it is, in file order:
    // then FLines is left empty and the file read again when needed.
    bool FLinesInFile = false;
    QStringList FNames;
    QString FFileName;
    TextEncoding FEncoding = TextEncoding::Utf8;
    bool FCheckedItems = false;
    bool FCheckBoxes = false;
    bool FReadOnly = true;
    bool FReady = false;
    int FQuiet = 0;             // > 0: no OnChange
    const TZarnListItem* FCheckChanging = nullptr; // whose check box is being reported
};
