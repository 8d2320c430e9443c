#include "trees/uZarnListView.h"

#include "HotspotLines.h"
#include "core/CaselessText.h"
#include "core/Exceptions.h"
#include "core/FoldedTextSet.h"
#include "gui/Dialogs.h"
#include "gui/EventGuard.h"
#include "settings/uZarnController.h"

#include <QFontMetrics>
#include <QHash>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QPersistentModelIndex>
#include <QSet>
#include <QStyledItemDelegate>
#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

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
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        const QString caption = Caption();
        if (caption.size() > kMaxTargetNameLength)
            return role == Qt::DisplayRole ? ShownTargetName(caption) : caption.left(kMaxTargetNameLength);
        return caption;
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
        const QString was = Caption();
        QListWidgetItem::setData(role, value);
        if (TZarnListView* view = View(); view && Caption() != was)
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

void TZarnListView::ForgetFile()
{
    FNames.clear();
    FLines.Clear();
    FLinesInFile = false;
}

void TZarnListView::SetFileName(const QString& fileName)
{
    ForgetFile();
    const qint64 maxBytes = FController.InputLimits.MaxHotspotFileBytes;
    try {
        if (FLines.Sorted()) {
            SetFileLines(fileName, ReadDistinctLines(fileName, maxBytes));
            return;
        }
        // Lines in file order are the file itself: only the names are
        // kept, and the file is read again when a rename needs it (the
        // picture box holds the lines already). Only the names are
        // decoded.
        FoldedTextSet seen;
        FEncoding = VisitDistinctFileLines(fileName, maxBytes, [&](QByteArrayView line, quint32, TextEncoding encoding) {
            if (const std::optional<QByteArrayView> name = TargetNameBytes(line)) {
                QString text = DecodeTextLine(*name, encoding);
                if (seen.Insert(text, 0, text.size()))
                    FNames.push_back(std::move(text));
            }
        });
        FLinesInFile = true;
    } catch (const EFOpenError&) {
        ForgetFile();
        return; // a missing file shows no names
    }
    FFileName = fileName;
}

void TZarnListView::SetFileLines(const QString& fileName, const DistinctLines& read)
{
    ForgetFile();
    FEncoding = read.Encoding;
    FoldedTextSet seen;
    seen.Reserve(read.Lines.size(), 0);
    const auto takeNameOf = [&](const QString& line) {
        if (const std::optional<TTextSpan> name = TargetNameSpan(line); name && seen.Insert(line, name->Start, name->Size))
            FNames.push_back(line.mid(name->Start, name->Size));
    };
    if (FLines.Sorted()) {
        // After a rename the lines are held sorted, without repeats.
        FLines.AddStrings(read.Lines);
        for (int i = 0; i < FLines.Count(); ++i)
            takeNameOf(FLines[i]);
    } else {
        for (const QString& line : read.Lines)
            takeNameOf(line);
        FLinesInFile = true;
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
        AddItems(checked);
    }
    FitCellsToNames();
    FReady = true;
}

void TZarnListView::AddItems(bool checked)
{
    if (FNames.isEmpty())
        return;
    {
        // Told of each item in turn, the view would lay out and account for
        // every one of a hundred thousand names; the list is new, so it
        // hears of them as of a new model, once.
        const QSignalBlocker silentModel(model());
        // The exclusions looked up as IsExcluded compares, without a walk
        // through all of them for every name.
        CaselessNumbering excluded;
        if (FCheckedItems && checked) {
            excluded.Reserve(FController.ExcludedTargets.size());
            for (const QString& name : std::as_const(FController.ExcludedTargets))
                excluded.Add(name);
        }
        for (const QString& name : std::as_const(FNames)) {
            auto item = std::make_unique<TZarnListItem>(name);
            if (FCheckedItems)
                item->SetChecked(checked && !excluded.Contains(name));
            addItem(item.release());
        }
    }
    reset();
}

namespace {

// The advance of each character of a font, asked once per character: a
// name's width estimated from them leaves out only kerning and shaping.
class CharAdvances {
public:
    explicit CharAdvances(const QFontMetrics& metrics) : FMetrics(metrics) { FLatin1.fill(-1); }

    qint64 Estimate(QStringView text)
    {
        qint64 width = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            if (c < FLatin1.size()) {
                int& advance = FLatin1[c];
                if (advance < 0)
                    advance = FMetrics.horizontalAdvance(QChar(c));
                width += advance;
                continue;
            }
            // Other characters (a pair of surrogates as one) by their text.
            const qsizetype length = QChar::isHighSurrogate(c) && i + 1 < text.size() ? 2 : 1;
            const QString character = text.sliced(i, length).toString();
            auto found = FOther.constFind(character);
            if (found == FOther.constEnd())
                found = FOther.insert(character, FMetrics.horizontalAdvance(character));
            width += *found;
            i += length - 1;
        }
        return width;
    }

private:
    const QFontMetrics& FMetrics;
    std::array<int, 256> FLatin1;
    QHash<QString, int> FOther;
};

} // namespace

void TZarnListView::FitCellsToNames()
{
    // Every cell as wide as the item of the widest name needs, so that
    // names which start alike can be told apart; the items wrap into
    // columns of that width. Laying out the text of every name would cost
    // more than all the rest of a fill of 100,000 names: each shown name
    // is estimated from its characters' advances, and only those that come
    // near the widest estimate are measured as they are drawn.
    constexpr size_t kMeasured = 16;
    const QFontMetrics metrics(font());
    CharAdvances advances(metrics);
    std::vector<std::pair<qint64, int>> widest; // estimate, row; the largest kMeasured
    const auto narrower = [](const std::pair<qint64, int>& a, const std::pair<qint64, int>& b) { return a.first > b.first; };
    // The items show the names, in order (FillItems).
    for (int i = 0; i < count() && i < FNames.size(); ++i) {
        const QString& name = FNames[i];
        const qint64 estimate = advances.Estimate(name.size() > kMaxTargetNameLength ? ShownTargetName(name) : name);
        if (widest.size() == kMeasured && estimate <= widest.front().first)
            continue;
        if (widest.size() == kMeasured) {
            std::pop_heap(widest.begin(), widest.end(), narrower);
            widest.pop_back();
        }
        widest.emplace_back(estimate, i);
        std::push_heap(widest.begin(), widest.end(), narrower);
    }
    FCellSize = QSize();
    if (widest.empty()) {
        setGridSize(QSize());
        return;
    }
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QSize cell;
    for (const auto& [estimate, row] : widest) {
        const QModelIndex index = indexFromItem(item(row));
        QSize hint = itemDelegate()->sizeHint(option, index);
        // Never narrower than the estimate: a name left out above is at
        // most as wide as that.
        const qint64 measured = metrics.horizontalAdvance(item(row)->text());
        if (estimate > measured)
            hint.rwidth() += int(std::min<qint64>(estimate - measured, std::numeric_limits<int>::max() / 2));
        cell = cell.expandedTo(hint);
    }
    FCellSize = cell;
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
    // Sorting drops repeated lines: each text of the file is read once.
    if (FLinesInFile) {
        TStringList sorted(true);
        try {
            sorted.AddStrings(ReadDistinctLines(FFileName, FController.InputLimits.MaxHotspotFileBytes).Lines);
        } catch (const EFOpenError&) {
            // gone since: nothing to rename
        }
        FLines = std::move(sorted);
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
        // A long name is edited from its shown part: left as it was, that
        // part changes nothing.
        if (!edited || text == edited->Caption() || text == edited->data(Qt::EditRole).toString())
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
