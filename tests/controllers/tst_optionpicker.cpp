// The option picker (QMLUI/Map/PickerForActionList.qml) offscreen over a
// list of option entries: separators, a colour row preset from its option
// and buttons that report index, label and action; and the progress entry
// of the task panel with empty values.
#include "MainWindowHarness.h"

#include "models/PickerActionObject.h"

#include <QQmlComponent>
#include <QQmlEngine>

namespace {

// Builds one QML window holding a picker and a progress entry, then drives both through
// properties, signals and simulated clicks on items found by object name. The search walks the
// visual tree and counts visible items only, so an empty result means that nothing of that name is
// on show. Both test functions use the same window, so the first one empties the picker's list
// before it ends.
void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &out)
{
    if (!item)
        return;
    if (item->objectName() == name && item->isVisible())
        out << item;
    // A match does not end the walk: its children are searched too, so a parent comes before its
    // children in the result.
    for (QQuickItem *child : item->childItems())
        collect(child, name, out);
}

QList<QQuickItem *> itemsNamed(QQuickItem *item, const QString &name)
{
    QList<QQuickItem *> out;
    collect(item, name, out);
    return out;
}

} // namespace

class TestOptionPicker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        MainWindowHarness::createGlobals();
        // The test object owns the engine, so the engine is still there when cleanupTestCase()
        // deletes the window.
        m_engine = new QQmlEngine(this);
        XAQMLHelper::setAppImportPath(m_engine);
        QQmlComponent component(m_engine);
        component.setData("import QtQuick 2.15\nimport QtQuick.Window 2.15\nimport \"qrc:/QMLUI/Map\"\n"
                          "Window { width: 400; height: 500; visible: true\n"
                          "  PickerForActionList { objectName: \"picker\" }\n"
                          "  MapExtProgressHistoryItemView { objectName: \"entry\"; y: 400; width: 300 } }",
                          QUrl("qrc:/tests/optionpicker.qml"));
        // The caller owns the created window, which outlives the local component. A QML error
        // gives null, and the next check then prints the error text.
        m_window = qobject_cast<QQuickWindow *>(component.create());
        QVERIFY2(m_window, qPrintable(component.errorString()));
        QVERIFY(QTest::qWaitForWindowExposed(m_window, 60000));
        m_picker = m_window->findChild<QObject *>("picker");
        QVERIFY(m_picker);
    }

    void cleanupTestCase()
    {
        delete m_window;
    }

    // Separator, colour row preset from the option, buttons that report.
    void entriesByAction()
    {
        QObject owner;
        // Positions count from 0 and include the separators, which sit at 1 and 3; "Delete List"
        // is therefore entry 4.
        const QList<QObject *> list = PickerActionObject::makeList(
            &owner, "lane",
            {{"Rename List", "RENAME_LIST"}, {"", "-"}, {"Background Color", "COLOR_PICKER", "3"}, {"", "-"},
             {"Delete List", "REMOVE_LIST"}});
        m_picker->setProperty("actionList", QVariant::fromValue(list));
        QMetaObject::invokeMethod(m_picker, "open");
        QVERIFY(QTest::qWaitFor([this]() { return m_picker->property("opened").toBool(); }, 60000));
        QQuickItem *root = m_window->contentItem();
        QCOMPARE(itemsNamed(root, "pickerSeparator").size(), 2);
        QCOMPARE(itemsNamed(root, "pickerColourRow").size(), 1);
        // The preset "3" shows as a border of width 2 on colour 3, while colour 1 keeps width 1.
        QCOMPARE(itemsNamed(root, "pickerColour3").value(0)->property("border").value<QObject *>()->property("width").toInt(), 2);
        QCOMPARE(itemsNamed(root, "pickerColour1").value(0)->property("border").value<QObject *>()->property("width").toInt(), 1);

        QSignalSpy chosen(m_picker, SIGNAL(selectionChanged(int,QString,QString)));
        click(itemsNamed(root, "pickerEntry_REMOVE_LIST").value(0));
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first(), QVariantList({4, QString("Delete List"), QString("REMOVE_LIST")}));
        QVERIFY(QTest::qWaitFor([this]() { return !m_picker->property("opened").toBool(); }, 60000));

        // A colour is reported as its number; a separator cannot be chosen.
        QMetaObject::invokeMethod(m_picker, "open");
        QVERIFY(QTest::qWaitFor([this]() { return m_picker->property("opened").toBool(); }, 60000));
        QSignalSpy colour(m_picker, SIGNAL(colorSelected(int)));
        click(itemsNamed(root, "pickerColour5").value(0));
        QCOMPARE(colour.size(), 1);
        QCOMPARE(colour.first().first().toInt(), 5);
        // Entry 1 is the first separator. The count of 1 is still the click on "Delete List", so
        // neither the colour nor the separator was reported as a selection.
        QMetaObject::invokeMethod(m_picker, "choose", Q_ARG(QVariant, 1));
        QCOMPARE(chosen.size(), 1);
        // Cleared while owner is still alive, so the picker does not hold the entries past the end
        // of this function.
        m_picker->setProperty("actionList", QVariantList());
    }

    // A report without percentage, results or author shows only its date.
    void progressEntryWithEmptyValues()
    {
        QQuickItem *entry = m_window->findChild<QQuickItem *>("entry");
        QVERIFY(entry);
        entry->setProperty("entrydts", "13.03.24 10:00");
        // Empty here means not visible; a hidden item of that name would be skipped as well.
        QVERIFY(itemsNamed(entry, "progressEntryPercent").isEmpty());
        QVERIFY(itemsNamed(entry, "progressEntryResults").isEmpty());
        QVERIFY(itemsNamed(entry, "progressEntryBy").isEmpty());
        entry->setProperty("progresspercent", "40");
        entry->setProperty("results", "Half done");
        QCOMPARE(itemsNamed(entry, "progressEntryPercent").value(0)->property("text").toString(), QStringLiteral("40%"));
        QCOMPARE(itemsNamed(entry, "progressEntryResults").value(0)->property("text").toString(), QStringLiteral("Half done"));
    }

private:
    // Clicks the middle of the item in scene coordinates. A null item fails the check and returns
    // from this helper only, so the caller still runs on to its own comparisons.
    void click(QQuickItem *item)
    {
        QVERIFY(item);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    QQmlEngine *m_engine = nullptr;
    QQuickWindow *m_window = nullptr;
    QObject *m_picker = nullptr;
};

QUENMARK_TEST_MAIN(TestOptionPicker)
#include "tst_optionpicker.moc"
