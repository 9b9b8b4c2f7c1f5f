// Option picker entries signal only real changes; the picker item model
// lists label and action per row, announces its inserts, never edits or
// removes rows, and empties on reload.
#include "TestEnvironment.h"

#include "ModelContract.h"
#include "models/PickerActionObject.h"
#include "models/PickerModel.h"

#include <QtTest>

// Exercises PickerActionObject and PickerModel directly, with no state shared between the slots:
// each one builds its own objects, so they can run in any order. The entry tests count signals
// with QSignalSpy and follow object lifetime through QPointer. The model tests attach
// ModelContract::watch before the first insert, so it is in place for each later change, and then
// read rows back through the roles.
class TestPickerModel : public QObject
{
    Q_OBJECT

private slots:
    void entrySignalsOnlyOnChange();
    void separatorAndColourEntries();
    void listsReleasedWhenReplaced();
    void modelRows();
    void reloadEmpties();
};

void TestPickerModel::entrySignalsOnlyOnChange()
{
    PickerActionObject entry("Delete", "TASK_DELETE", QString());
    QSignalSpy label(&entry, &PickerActionObject::labelChanged);
    QSignalSpy action(&entry, &PickerActionObject::actionChanged);
    QSignalSpy option(&entry, &PickerActionObject::optionChanged);
    entry.setLabel("Delete");
    entry.setAction("TASK_DELETE");
    entry.setOption(QString());
    // Signal counts cannot be negative, so a zero sum proves that none of the three setters
    // emitted for an unchanged value.
    QCOMPARE(label.size() + action.size() + option.size(), 0);
    entry.setLabel("Remove");
    entry.setAction("TASK_REMOVE");
    entry.setOption("3");
    QCOMPARE(label.size(), 1);
    QCOMPARE(action.size(), 1);
    QCOMPARE(option.size(), 1);
    // QML reads and writes through the properties.
    QCOMPARE(entry.property("label").toString(), QString("Remove"));
    // setProperty() returns true only for a declared property, and the second option signal shows
    // that this path notifies as setOption() does.
    QVERIFY(entry.setProperty("option", "4"));
    QCOMPARE(option.size(), 2);
    QCOMPARE(entry.option(), QString("4"));
}

void TestPickerModel::separatorAndColourEntries()
{
    PickerActionObject separator(QString(), "-", QString());
    QCOMPARE(separator.label(), QString());
    QCOMPARE(separator.action(), QString("-"));
    PickerActionObject colour("Background Color", "COLOR_PICKER", "3");
    QCOMPARE(colour.option().toInt(), 3);
    PickerActionObject parent;
    auto *child = new PickerActionObject("x", "X", QString(), &parent);
    QCOMPARE(child->parent(), &parent);
}

void TestPickerModel::listsReleasedWhenReplaced()
{
    QObject owner;
    const auto live = [&owner]() { return owner.findChildren<PickerActionObject *>().size(); };
    QList<QPointer<QObject>> first;
    // QPointer turns null when its object is destroyed, so the entries can still be checked after
    // deletion, where raw pointers would dangle.
    for (QObject *entry : PickerActionObject::makeList(&owner, "task", {{"Add", "ADD"}, {"", "-"}, {"Color", "COLOR_PICKER", "3"}}))
        first << entry;
    QCOMPARE(qobject_cast<PickerActionObject *>(first.at(2))->option(), QString("3"));
    QCOMPARE(qobject_cast<PickerActionObject *>(first.at(1))->action(), QString("-"));
    // Another list keeps the first; a new list of the same name replaces it.
    PickerActionObject::makeList(&owner, "lane", {{"Rename", "RENAME_LIST"}});
    // Each round replaces the "task" list of the round before; the single "lane" entry has to
    // survive all twenty.
    for (int i = 0; i < 20; ++i)
        PickerActionObject::makeList(&owner, "task", {{"Add", "ADD"}, {"Delete", "TASK_DELETE"}});
    // The entries stay usable until the event loop runs.
    QVERIFY(!first.at(0).isNull());
    // No event loop runs inside this slot, so the pending deferred deletions have to be delivered
    // by hand before the entries can disappear.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first.at(0).isNull());
    // Two entries of the last "task" list plus one "lane" entry remain; the 3 + 19 * 2 = 41
    // replaced ones are gone.
    QCOMPARE(live(), 3);
}

void TestPickerModel::modelRows()
{
    PickerModel model;
    ModelContract::watch(&model);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.addPickerAction("Delete", "TASK_DELETE");
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(model.rowCount(), 1);
    const QModelIndex row = model.index(0, 0);
    QCOMPARE(row.data(PickerModel::LabelRole).toString(), QString("Delete"));
    QCOMPARE(row.data(PickerModel::ActionRole).toString(), QString("TASK_DELETE"));
    // The display role gives the action and the edit role the label, so a plain view would show
    // "TASK_DELETE" rather than "Delete".
    QCOMPARE(row.data(Qt::DisplayRole).toString(), QString("TASK_DELETE"));
    QCOMPARE(row.data(Qt::EditRole).toString(), QString("Delete"));
    QVERIFY(row.data(Qt::DecorationRole).value<QPixmap>().isNull());
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString("label"));
    QCOMPARE(model.roleNames(), (QHash<int, QByteArray>{{21, "label"}, {22, "action"}}));
    // The true result does not mean that the value was stored: the label read next is still
    // "Delete".
    QVERIFY(model.setData(row, "Other"));
    QCOMPARE(row.data(PickerModel::LabelRole).toString(), QString("Delete"));
    QVERIFY(!model.removeRows(0, 1, QModelIndex()));
    QCOMPARE(model.rowCount(), 1);
    QVERIFY(model.flags(row) & Qt::ItemIsEditable);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setNeedsRefresh();
    QCOMPARE(changed.size(), 1);
}

void TestPickerModel::reloadEmpties()
{
    PickerModel model;
    ModelContract::watch(&model);
    model.addPickerAction("One", "ONE");
    model.addPickerAction(QString(), "-");
    model.addPickerAction("Three", "THREE");
    QCOMPARE(model.rowCount(), 3);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.reloadItems();
    QCOMPARE(model.rowCount(), 0);
    // Three rows go in one reset, so views must drop their indexes instead of expecting row
    // removals.
    QCOMPARE(reset.size(), 1);
}

QUENMARK_TEST_MAIN(TestPickerModel)
#include "tst_pickermodel.moc"
