/*
 * Checks that an exception thrown in a widget's event handler, or in a callback wrapped by
 * Guarded, reaches the error box as its message and does not stop later events. FakeDialogs
 * records each message shown, in order, in its Errors list.
 */
#include "FakeDialogs.h"
#include "QtPrinters.h"
#include "core/Exceptions.h"
#include "gui/EventGuard.h"
#include "gui/PaintBox.h"

#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <utility>
#include <vector>
#include <gtest/gtest.h>

namespace {

TEST(EventGuard, AnExceptionInAnEventShowsTheErrorBoxAndTheProgramGoesOn)
{
    FakeDialogs dialogs;
    TPaintBox box;
    box.resize(50, 50);
    box.show();
    int presses = 0;
    box.OnMouseDown = [&](QObject*, TMouseButton, TShiftState, int, int) {
        ++presses;
        throw EConvertError("'x' is not a valid integer value");
    };
    QTest::mousePress(&box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(&box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // A second press after the throwing one must reach the handler again, so both presses count
    // and two messages are recorded.
    QTest::mousePress(&box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(dialogs.Errors, (QStringList{"'x' is not a valid integer value", "'x' is not a valid integer value"}));
}

TEST(EventGuard, GuardedCallbacksForTimersAndSlots)
{
    FakeDialogs dialogs;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, Guarded([] { throw std::runtime_error("timer broke"); }));
    timer.start(0);
    // The zero-interval timer fires only once the event loop runs, which this wait allows.
    QTest::qWait(20);
    EXPECT_EQ(dialogs.Errors, QStringList{"timer broke"});

    int value = 0;
    // A Guarded callable passes its arguments through and can be called directly, not only from a
    // signal.
    auto add = Guarded([&](int n) { value += n; });
    add(3);
    EXPECT_EQ(value, 3);
}

TEST(EventGuard, GuardedSlotsTakeEveryArgumentOfTheSignal)
{
    QTreeWidget tree;
    auto* first = new QTreeWidgetItem(&tree, QStringList{"first"});
    auto* second = new QTreeWidgetItem(&tree, QStringList{"second"});
    std::vector<std::pair<QTreeWidgetItem*, QTreeWidgetItem*>> changes;
    QObject::connect(&tree, &QTreeWidget::currentItemChanged,
                     Guarded([&](QTreeWidgetItem* current, QTreeWidgetItem* previous) {
                         changes.emplace_back(current, previous);
                     }));
    tree.setCurrentItem(first);
    tree.setCurrentItem(second);
    // The first change has no previous item, so nullptr comes second; the next change names the
    // first item as previous.
    EXPECT_EQ(changes, (std::vector<std::pair<QTreeWidgetItem*, QTreeWidgetItem*>>{{first, nullptr}, {second, first}}));
}

} // namespace
