#include "trees/uZarnListView.h"

#include "HotspotLines.h"
#include "core/Exceptions.h"
#include "gui/Dialogs.h"
#include "gui/EventGuard.h"
#include "settings/uZarnController.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QPersistentModelIndex>
#include <QSet>
#include <QStyledItemDelegate>
#include <memory>
#include <optional>

namespace {

void RefuseName(const QString& name)
{
    Dialogs().MessageDlg(QStringLiteral("\"%1\" cannot be a hotspot name: a name must not be empty or "
                                        "contain \"=\" or a line break.")
                             .arg(name),
                         TMsgDlgType::mtError, mbOK);
}

// Counts a quiet stretch of the view, also when it ends by an exception.
class QuietScope {
public:
    explicit QuietScope(int& counter) : FCounter(counter) { ++FCounter; }
    ~QuietScope() { --FCounter; }
    QuietScope(const QuietScope&) = delete;
    QuietScope& operator=(const QuietScope&) = delete;

private:
    int& FCounter;
};

// Where the target part of a line lies: after the first "/" (or from the
// start without one) up to the first "=". Nothing for a line without "="
// or whose first "/" comes after it.
struct Span {
    qsizetype Start = 0;
    qsizetype End = 0;
};

std::optional<Span> TargetSpan(const QString& line)
{
    const qsizetype equals = line.indexOf(u'=');
    const qsizetype start = line.indexOf(u'/') + 1;
    if (equals < start)
        return std::nullopt;
    return Span{start, equals};
}

} // namespace

// --- TZarnListItem ---------------------------------------------------------

TZarnListItem::TZarnListItem(const QString& caption) : QListWidgetItem(caption, nullptr, ItemType)
{
    setFlags(flags() | Qt::ItemIsEditable);
}

TZarnListView* TZarnListItem::View() const
{
    return qobject_cast<TZarnListView*>(listWidget());
}

bool TZarnListItem::Checked() const
{
    return QListWidgetItem::data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

void TZarnListItem::SetChecked(bool checked)
{
    setData(Qt::CheckStateRole, checked ? Qt::Checked : Qt::Unchecked);
}

QVariant TZarnListItem::data(int role) const
{
    if (role == Qt::CheckStateRole) {
        // With check boxes on, every item shows one, unchecked until set.
        const TZarnListView* view = View();
        if (!view || !view->CheckBoxes())
            return {};
        return Checked() ? Qt::Checked : Qt::Unchecked;
    }
    if (role == Qt::SizeHintRole) {
        // One size for all: that of the longest name (see FitCellsToNames).
        if (const TZarnListView* view = View(); view && view->FCellSize.isValid())
            return view->FCellSize;
    }
    return QListWidgetItem::data(role);
}

void TZarnListItem::setData(int role, const QVariant& value)
{
    if (role == Qt::CheckStateRole) {
        const bool was = Checked();
        QListWidgetItem::setData(role, value.toInt() == Qt::Checked ? Qt::Checked : Qt::Unchecked);
        if (TZarnListView* view = View(); view && Checked() != was) {
            const TZarnListItem* outer = view->FCheckChanging;
            view->FCheckChanging = this;
            view->Notify(this, TItemChange::ctState);
            view->FCheckChanging = outer;
        }
        return;
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        const QString was = text();
        QListWidgetItem::setData(role, value);
        if (TZarnListView* view = View(); view && text() != was)
            view->Notify(this, TItemChange::ctText);
        return;
    }
    QListWidgetItem::setData(role, value);
}

// --- Caption editing -------------------------------------------------------

// Hands an edited caption to the view instead of writing it straight into
// the item, so it can be checked and passed to OnEdited first.
class TZarnListView::CaptionDelegate : public QStyledItemDelegate {
public:
    explicit CaptionDelegate(TZarnListView& view) : QStyledItemDelegate(&view), FView(view) {}

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        if (const auto* line = qobject_cast<QLineEdit*>(editor))
            FView.CommitCaption(index, line->text());
    }

private:
    TZarnListView& FView;
};

// --- TZarnListView ---------------------------------------------------------

TZarnListView::TZarnListView(QWidget* owner, TZarnController& controller)
    : QListWidget(owner), FController(controller)
{
    OnChange = [this](QObject* sender, TZarnListItem* item, TItemChange change) { ItemChange(sender, item, change); };
    setItemDelegate(new CaptionDelegate(*this));
    setViewMode(QListView::ListMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);

    // A selection change reports the item that loses it before the one
    // that gains it.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                for (const QModelIndex& index : deselected.indexes())
                    Notify(itemFromIndex(index), TItemChange::ctState);
                for (const QModelIndex& index : selected.indexes())
                    Notify(itemFromIndex(index), TItemChange::ctState);
            });
    connect(this, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* current, QListWidgetItem* previous) {
        Notify(previous, TItemChange::ctState);
        Notify(current, TItemChange::ctState);
    });
}

TZarnListView::~TZarnListView()
{
    // Nothing the base classes do while they are torn down may reach this
    // class any more.
    ++FQuiet;
    disconnect(selectionModel(), nullptr, this, nullptr);
    disconnect(this, nullptr, this, nullptr);
    clear();
}

void TZarnListView::focusInEvent(QFocusEvent* event)
{
    // Qt makes the first item current when a list without one gets the
    // focus (by Tab, or from a widget that went away). Here the current
    // item is the name the user chose: the focus alone chooses none.
    const bool hadCurrent = currentIndex().isValid();
    {
        const QuietScope quiet(FQuiet);
        QListWidget::focusInEvent(event);
        if (!hadCurrent && currentIndex().isValid())
            selectionModel()->clearCurrentIndex();
    }
}

QModelIndex TZarnListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // Without a current item (the focus chooses none) Qt answers every move
    // with the first item; End still goes to the last.
    if (action == MoveEnd && !currentIndex().isValid())
        for (int row = count() - 1; row >= 0; --row)
            if (!isRowHidden(row) && (item(row)->flags() & Qt::ItemIsEnabled))
                return indexFromItem(item(row));
    return QListWidget::moveCursor(action, modifiers);
}

void TZarnListView::SetCheckBoxes(bool value)
{
    if (value == FCheckBoxes)
        return;
    FCheckBoxes = value;
    doItemsLayout();
    viewport()->update();
}

void TZarnListView::SetReadOnly(bool value)
{
    FReadOnly = value;
    setEditTriggers(value ? QAbstractItemView::NoEditTriggers
                          : QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
}

void TZarnListView::Arrange(TListArrangement arrangement)
{
    setFlow(arrangement == TListArrangement::arAlignTop ? QListView::LeftToRight : QListView::TopToBottom);
    doItemsLayout();
}

void TZarnListView::SetFileName(const QString& fileName)
{
    FNames.clear();
    const bool sorted = FLines.Sorted();
    FLines.Clear();
    FLinesInFile = false;
    QSet<QString> seen;
    const auto takeName = [&](const QString& line) {
        const std::optional<QString> name = TargetNameOfLine(line);
        if (!name)
            return;
        const qsizetype before = seen.size();
        seen.insert(name->toCaseFolded());
        if (seen.size() != before)
            FNames.push_back(*name);
    };
    const qint64 maxBytes = FController.InputLimits.MaxHotspotFileBytes;
    try {
        if (sorted) {
            // After a rename the lines are held sorted, without repeats.
            const TextLines read = ReadTextLines(fileName, maxBytes);
            FEncoding = read.Encoding;
            FLines.AddStrings(read.Lines);
            for (int i = 0; i < FLines.Count(); ++i)
                takeName(FLines[i]);
        } else {
            // Lines in file order are the file itself: only the names are
            // kept, and the file is read again when a rename needs it (the
            // picture box holds the lines already).
            FEncoding = VisitTextFileLines(fileName, maxBytes, takeName);
            FLinesInFile = true;
        }
    } catch (const EFOpenError&) {
        FNames.clear();
        FLines.Clear();
        FLinesInFile = false;
        return; // a missing file shows no names
    }
    FFileName = fileName;
}

TStringList TZarnListView::Lines() const
{
    TStringList lines(FLines.Sorted());
    if (!FLinesInFile) {
        lines.AssignFrom(FLines);
        return lines;
    }
    try {
        lines.AddStrings(ReadTextLines(FFileName, FController.InputLimits.MaxHotspotFileBytes).Lines);
    } catch (const EFOpenError&) {
        // gone since: nothing to show
    }
    return lines;
}

void TZarnListView::FillItems(bool checked)
{
    FReady = false;
    {
        const QuietScope quiet(FQuiet);
        clear();
        for (const QString& name : std::as_const(FNames)) {
            auto item = std::make_unique<TZarnListItem>(name);
            if (FCheckedItems)
                item->SetChecked(checked && !FController.IsExcluded(name));
            addItem(item.release());
        }
    }
    FitCellsToNames();
    FReady = true;
}

void TZarnListView::FitCellsToNames()
{
    // Every cell as wide as the item of the longest name needs, so that
    // names which start alike can be told apart; the items wrap into
    // columns of that width.
    const QFontMetrics metrics(font());
    int widestItem = -1;
    int widest = -1;
    for (int i = 0; i < count(); ++i) {
        const int width = metrics.horizontalAdvance(item(i)->text());
        if (width > widest) {
            widest = width;
            widestItem = i;
        }
    }
    FCellSize = QSize();
    if (widestItem < 0) {
        setGridSize(QSize());
        return;
    }
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    FCellSize = itemDelegate()->sizeHint(option, indexFromItem(item(widestItem)));
    setGridSize(QSize(FCellSize.width() + 4, FCellSize.height() + 2));
    doItemsLayout();
}

void TZarnListView::ItemChange(QObject*, TZarnListItem* item, TItemChange change)
{
    // Only a check box speaks for the exclusions: merely selecting a name
    // of an unchecked file must not exclude it.
    if (change != TItemChange::ctState || !FReady || !FCheckedItems || !item || item != FCheckChanging)
        return;
    if (item->Checked())
        FController.IncludeTarget(item->Caption());
    else
        FController.ExcludeTarget(item->Caption());
}

bool TZarnListView::IsValidHotspotName(const QString& name)
{
    return !name.isEmpty() && !name.contains(u'=') && !name.contains(u'\r') && !name.contains(u'\n');
}

bool TZarnListView::RenameHotSpot(const QString& fileName, const QString& oldName, const QString& newName)
{
    if (!IsValidHotspotName(newName)) {
        RefuseName(newName);
        return false;
    }
    // Sorted before the line is chosen, so this file and the picture box
    // (which keeps its lines sorted the same way) rename the same line.
    if (FLinesInFile) {
        FLines = Lines();
        FLinesInFile = false;
    }
    FLines.SetSorted(true);
    for (int i = 0; i < FLines.Count(); ++i) {
        const QString line = FLines[i];
        const std::optional<Span> span = TargetSpan(line);
        if (!span || QStringView(line).mid(span->Start, span->End - span->Start) != oldName)
            continue;
        const QString renamed = line.left(span->Start) + newName + line.mid(span->End);
        FLines.Delete(i);
        FLines.Add(renamed);
        WriteTextLines(fileName, FLines.Lines(), FEncoding);
        return true;
    }
    return false;
}

void TZarnListView::Notify(QListWidgetItem* item, TItemChange change)
{
    // Blocking the view's signals silences every report, as it does for
    // those that come by signal.
    TZarnListItem* listItem = TZarnListItem::Of(item);
    if (FQuiet > 0 || signalsBlocked() || !listItem)
        return;
    GuardEvent([&] {
        const auto handler = OnChange; // may be reassigned while it runs
        if (handler)
            handler(this, listItem, change);
    });
}

void TZarnListView::CommitCaption(const QModelIndex& index, const QString& text)
{
    GuardEvent([&] {
        TZarnListItem* edited = TZarnListItem::Of(itemFromIndex(index));
        if (!edited || text == edited->Caption())
            return;
        if (!IsValidHotspotName(text)) {
            RefuseName(text);
            return;
        }
        QString caption = text;
        const QPersistentModelIndex place(index);
        const auto handler = OnEdited;
        if (handler)
            handler(this, edited, caption);
        // The handler may have refilled the list.
        if (TZarnListItem* still = TZarnListItem::Of(itemFromIndex(place)); still == edited)
            edited->setText(caption);
    });
}
