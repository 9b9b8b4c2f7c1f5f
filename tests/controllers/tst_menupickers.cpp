// The ribbon and backstage pickers of the work area: label mappings both
// ways (task filter, project and context sort, task style per view style),
// each choice's signal, the import and inspector option lists, the cloud
// account page's address (the e-mail as one encoded query value) and the
// sync reset, confirmed and cancelled; every way of closing the pickers
// writes the note being edited in place.
#include "MainWindowHarness.h"

#include "controllers/bars/PickersController.h"
#include "models/PickerActionObject.h"
#include "sync/XAPrivateCloudSyncController.h"

#include <QAction>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTimer>
#include <QTranslator>
#include <QUrlQuery>
#include <QtTest>

namespace {
// Returns -1 when the statement fails or gives no row, so a broken query can't pass for an empty
// table, which yields 0 from a select count(*).
int count(const QString &sql)
{
    QSqlQuery query(sql, QSqlDatabase::database("MASTER"));
    return query.next() ? query.value(0).toInt() : -1;
}

// Reduces picker entries to their action strings, in list order, so that a whole list can be
// compared at once. Each entry must be a PickerActionObject, because the result of the cast is
// dereferenced directly.
QStringList actions(const QList<QObject *> &list)
{
    QStringList out;
    for (QObject *o : list)
        out << qobject_cast<PickerActionObject *>(o)->action();
    return out;
}
} // namespace

// Qt Test runs the private slots in the order of their declaration and calls init() and cleanup()
// around each test function and each of its data rows. A slot ending in _data fills the table that
// the test of the same name reads with QFETCH. The tests therefore share m_window but start on a
// newly opened one.
class TestMenuPickers : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first window exists. A type must be known to the meta-type system
    // before a queued connection or a signal spy can carry values of it.
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        qRegisterMetaType<ActionModel *>();
    }

    // The responder is in place before the window opens, so a question raised while opening
    // already gets an answer. The answer 0 is the one that leaves the data alone in the sync reset
    // test; a test that wants something else sets its own responder.
    void init()
    {
        XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 0; });
        QVERIFY(m_window.open());
    }

    // Runs after a failed test as well. The responder goes first, because a test may have
    // installed a lambda that holds a reference to one of its locals, and that local is gone by
    // now; closing the window must not call it.
    void cleanup()
    {
        XAQMLHelper::setResponder(nullptr);
        m_window.close();
    }

    // Several masks share a position, and some masks have more than one bit set. For 9 (8 + 1) bit
    // 8 decides and gives position 1, not the 2 of bit 1; for 6 (2 + 4) bit 2 decides and gives
    // position 3, not 4. A mask without a known bit falls back to position 0, as 0 and 7 do.
    void taskFilterBothWays_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("position");
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("7") << 7 << 0;
        QTest::newRow("9: bits 8 and 1") << 9 << 1;
        QTest::newRow("1") << 1 << 2;
        QTest::newRow("6: bits 2 and 4") << 6 << 3;
        QTest::newRow("4") << 4 << 4;
        QTest::newRow("16: no known bit") << 16 << 0;
    }

    void taskFilterBothWays()
    {
        QFETCH(int, mask);
        QFETCH(int, position);
        AIActionMapWidget *map = m_window.map();
        // The mask is a plain field, so writing it emits nothing; the selection is worked out from
        // it when asked for.
        map->AIDFilterMask = mask;
        QCOMPARE(map->taskFilterPickerSelection(), position);
        QSignalSpy masks(map, &AIActionMapWidget::aidFilterChanged);
        // Positions 0 to 4 are the real entries; 5 and -1 lie outside the list. Those two still
        // send a signal, with mask 0, so the expected list has exactly seven values: 0 gives 7, 1
        // gives 8, 2 gives 1, 3 gives 2, 4 gives 4.
        for (int p : {0, 1, 2, 3, 4, 5, -1})
            map->taskFilterPickerSelectionChanged(p);
        QList<int> sent;
        for (const auto &args : masks)
            sent << args.at(0).toInt();
        QCOMPARE(sent, (QList<int>{7, 8, 1, 2, 4, 0, 0}));
    }

    void librarySortBothWays()
    {
        AIActionMapWidget *map = m_window.map();
        QSignalSpy projects(map, &AIActionMapWidget::projectSortOrderChanged);
        QSignalSpy contexts(map, &AIActionMapWidget::contextSortOrderChanged);
        // The index is the picker position and the value is the sort code, and the two differ:
        // position 1 sends code 5, and position 5 sends code 0. Inserting or moving a picker entry
        // means changing this table too.
        const QList<int> projectCodes{1, 5, 2, 3, 4, 0};
        for (int p = 0; p < 6; ++p) {
            map->sortProjectsPickerSelectionChanged(p);
            QCOMPARE(projects.last().at(0).toInt(), projectCodes.at(p));
            // Feeds the code just sent back in and expects the same position, so both directions
            // of the mapping must agree. For p = 1, the choice sends 5, and presetting 5 marks
            // position 1 again.
            map->presetProjectSortOrder(projectCodes.at(p));
            QCOMPARE(map->sortProjectsPickerSelection(), p);
        }
        // An unknown code marks the first entry instead of none.
        map->presetProjectSortOrder(42);
        QCOMPARE(map->sortProjectsPickerSelection(), 0);
        // Contexts have their own codes, so a project code can't be used here.
        const QList<int> contextCodes{6, 7, 8, 0};
        for (int p = 0; p < 4; ++p) {
            map->sortContextsPickerSelectionChanged(p);
            QCOMPARE(contexts.last().at(0).toInt(), contextCodes.at(p));
            map->presetContextSortOrder(contextCodes.at(p));
            QCOMPARE(map->sortContextsPickerSelection(), p);
        }
        // Code 3 is valid for projects, where it stands at position 4, but it isn't a context code
        // and so falls back to position 0.
        map->presetContextSortOrder(3);
        QCOMPARE(map->sortContextsPickerSelection(), 0);
    }

    // The library's sort button opens the sort picker of its tab with the
    // current order marked.
    void librarySortPickers()
    {
        AIActionMapWidget *map = m_window.map();
        // Cuts the signal from all its receivers so that the choice below doesn't run the real
        // sort. It has to come before the spy is created, because it would disconnect the spy as
        // well.
        QObject::disconnect(map, &AIActionMapWidget::contextSortOrderChanged, nullptr, nullptr);
        QSignalSpy contexts(map, &AIActionMapWidget::contextSortOrderChanged);
        // Code 8 is the third context order, hence the marked index 2 expected further down.
        map->presetContextSortOrder(8);
        map->selectLibraryTab(2);
        QQuickItem *menu = m_window.item("menu_content_");
        QTRY_COMPARE(menu->property("selectedTab").toInt(), 2);
        QQuickItem *button = m_window.item("librarySortButton");
        QTRY_VERIFY(button->isVisible());
        QMetaObject::invokeMethod(button, "clicked");
        QObject *picker = menu->findChild<QObject *>("sortContextsPicker");
        QTRY_VERIFY(picker->property("visible").toBool());
        QCOMPARE(picker->property("labelList").toStringList(), map->sortContextsPickerList());
        QCOMPARE(picker->property("currentIndex").toInt(), 2);
        // The picker stays inside the library.
        QVERIFY(picker->property("y").toReal() + picker->property("height").toReal() <= menu->height());
        // The argument is wrapped in a QVariant because untyped parameters of a QML function are
        // QVariants to the meta-object system; with a plain int the method wouldn't be found.
        // Position 0 sends context code 6.
        QMetaObject::invokeMethod(picker, "choose", Q_ARG(QVariant, 0));
        QCOMPARE(contexts.count(), 1);
        QCOMPARE(contexts.at(0).at(0).toInt(), 6);
    }

    void taskStyleStoredPerView()
    {
        AIActionMapWidget *map = m_window.map();
        QSignalSpy single(map, &AIActionMapWidget::showActionsSingleLine);
        QSignalSpy expanded(map, &AIActionMapWidget::showActionsExpanded);
        // In this view the choice is stored under the view's own settings key as the picker
        // position, and position 2 also asks for the expanded style.
        map->setMapStyle(AIActionMapWidget::XA_MapStyle_WBS, false);
        map->taskStylePickerSelectionChanged(2);
        QCOMPARE(QSettings().value("displayWBSShowPreviewLastSelection").toInt(), 2);
        QCOMPARE(expanded.count(), 1);
        // The dashboard stores nothing but still asks for the style.
        map->setMapStyle(AIActionMapWidget::XA_MapStyle_Dashboard, false);
        // Chooses a position other than the stored one on purpose: if the dashboard wrote to the
        // other view's key, the 2 read back below would have become 0.
        map->taskStylePickerSelectionChanged(0);
        QCOMPARE(single.count(), 1);
        QCOMPARE(QSettings().value("displayWBSShowPreviewLastSelection").toInt(), 2);
        QVERIFY(!QSettings().contains("displayTaskShowPreviewLastSelection"));
    }

    void automateAndImportChoices()
    {
        AIActionMapWidget *map = m_window.map();
        // The receivers of these two signals are cut before the spies attach, so the tasks of the
        // open library aren't moved or deleted by the choices below.
        QObject::disconnect(map, &AIActionMapWidget::automateMoveAllOverdueToToday, nullptr, nullptr);
        QObject::disconnect(map, &AIActionMapWidget::automateEmptyTrash, nullptr, nullptr);
        QSignalSpy convert(map, &AIActionMapWidget::convertItemToProjectRequested);
        QSignalSpy overdue(map, &AIActionMapWidget::automateMoveAllOverdueToToday);
        QSignalSpy trash(map, &AIActionMapWidget::automateEmptyTrash);
        // Positions 0, 1 and 3 each trigger one command. Position 9 is beyond the list and must
        // trigger none of the three, which is why each count stays at 1.
        map->automatePickerSelectionChanged(0);
        map->automatePickerSelectionChanged(1);
        map->automatePickerSelectionChanged(3);
        map->automatePickerSelectionChanged(9);
        QCOMPARE(convert.count(), 1);
        // Chosen from the picker, the conversion names no particular item: the signal carries an
        // empty string.
        QCOMPARE(convert.at(0).at(0).toString(), QString());
        QCOMPARE(overdue.count(), 1);
        QCOMPARE(trash.count(), 1);

        // The order matters beyond display: "-" marks a separator, and separators take up
        // positions. The list has eight entries, five of them real, so IMPORT_CSV is at position
        // 7, the index the ribbon test chooses.
        QCOMPARE(actions(map->importPickerList()),
                 (QStringList{"IMPORT_MACOS_REMINDERS", "-", "IMPORT_GOOGLE_TASKS", "-", "IMPORT_MM", "IMPORT_MMAP", "-",
                              "IMPORT_CSV"}));
        QCOMPARE(qobject_cast<PickerActionObject *>(map->importPickerList().first())->label(),
                 QStringLiteral("Import Reminders (.ics)..."));
        // Every entry is shown in the language of the program.
        {
            // The list is asked for after the translator is installed, because the labels are
            // translated when the list is built. The translator is removed before the checks,
            // since a failing check leaves the function at once.
            QTranslator german;
            QVERIFY(german.load("plomvander_de", ":/i18n/i18n/"));
            QVERIFY(QCoreApplication::installTranslator(&german));
            QStringList labels;
            for (QObject *entry : map->importPickerList())
                if (!qobject_cast<PickerActionObject *>(entry)->label().isEmpty())
                    labels << qobject_cast<PickerActionObject *>(entry)->label();
            QCoreApplication::removeTranslator(&german);
            // Separators have empty labels and were skipped, so five labels remain and index 1 is
            // the Google Tasks entry, although it is at position 2 in the full list.
            QCOMPARE(labels.size(), 5);
            QCOMPARE(labels.at(1), QStringLiteral("Google Tasks importieren..."));
            for (const QString &label : qAsConst(labels))
                QVERIFY2(!label.startsWith("Import "), qPrintable(label));
        }
        // The imports themselves open file choosers: only the signals are checked.
        QObject::disconnect(map, &AIActionMapWidget::importTaskListCSVButtonPressed, nullptr, nullptr);
        QObject::disconnect(map, &AIActionMapWidget::importFromOSXReminderButtonPressed, nullptr, nullptr);
        // Created after the disconnects above, which would otherwise have cut the spies off too.
        QSignalSpy csv(map, &AIActionMapWidget::importTaskListCSVButtonPressed);
        QSignalSpy reminders(map, &AIActionMapWidget::importFromOSXReminderButtonPressed);
        // Import entries are chosen by their action string, not by position. An unknown string
        // sends neither signal, so both counts stay at 1.
        map->importPickerSelectionChanged("IMPORT_CSV");
        map->importPickerSelectionChanged("IMPORT_MACOS_REMINDERS");
        map->importPickerSelectionChanged("NOTHING");
        QCOMPARE(csv.count(), 1);
        QCOMPARE(reminders.count(), 1);
        QCOMPARE(actions(map->projectAutomateActionList()), (QStringList{"PROJECT_SAVE_AS_TEMPLATE", "PROJECT_DELETE"}));
        QCOMPARE(actions(map->contextAutomateActionList()), QStringList{"CONTEXT_DELETE"});
    }

    void cloudAccountPage()
    {
        AIActionMapWidget *map = m_window.map();
        // No stored connection: no server, nothing to open.
        QVERIFY(!map->pickers()->manageCloudWebPageURL("a@x.org").isValid());
        // QSettings objects for the same store share their data within a process, so values set
        // here are seen at once by code that opens its own QSettings.
        QSettings settings;
        settings.setValue("prefPrivateCloudServer", "cloud.example.org");
        settings.setValue("prefPrivateCloudAccessUID", "acc-1");
        settings.setValue("prefPrivateCloudUseSSL", true);
        settings.setValue("prefPrivateCloudEmail", "stored@x.org");
        // The address passed in takes precedence over the stored one. It contains "+", "&" and "@"
        // because these have a meaning of their own in URLs: an unescaped "&" would end the value
        // after "a+b" and start a second query item.
        const QUrl url = map->pickers()->manageCloudWebPageURL("a+b&c@x.org");
        QCOMPARE(url.scheme(), QStringLiteral("https"));
        QCOMPARE(url.host(), QStringLiteral("cloud.example.org"));
        QCOMPARE(url.path(), QStringLiteral("/manage/"));
        const QUrlQuery query(url);
        QCOMPARE(query.queryItems().size(), 1);
        QCOMPARE(query.queryItemValue("EMAIL", QUrl::FullyDecoded), QStringLiteral("a+b&c@x.org"));
        // Checks the encoded text itself. QUrlQuery leaves a "+" as it is, so the decoded
        // comparison above would also pass with a bare "+", which a server that decodes form data
        // reads as a space.
        QVERIFY(url.toString(QUrl::FullyEncoded).contains("EMAIL=a%2Bb%26c%40x.org"));
        // An empty argument falls back to the stored address.
        QCOMPARE(QUrlQuery(map->pickers()->manageCloudWebPageURL(QString())).queryItemValue("EMAIL", QUrl::FullyDecoded),
                 QStringLiteral("stored@x.org"));
        // With neither an argument nor a stored address the query is left out altogether, so the
        // whole URL can be compared. Turning off the SSL setting changes only the scheme to http.
        settings.remove("prefPrivateCloudEmail");
        settings.setValue("prefPrivateCloudUseSSL", false);
        QCOMPARE(map->pickers()->manageCloudWebPageURL(QString()).toString(), QStringLiteral("http://cloud.example.org/manage/"));
        // The server setting may carry a port, which must end up as the port of the URL and not as
        // part of the host name.
        settings.setValue("prefPrivateCloudServer", "cloud.example.org:8443");
        QCOMPARE(map->pickers()->manageCloudWebPageURL(QString()).port(), 8443);
        // A server text that can't be a host gives an invalid URL instead of a partly repaired
        // one.
        settings.setValue("prefPrivateCloudServer", "bad host/");
        QVERIFY(!map->pickers()->manageCloudWebPageURL(QString()).isValid());
    }

    void resetSyncConfirmedAndCancelled()
    {
        AIActionMapWidget *map = m_window.map();
        XAPrivateCloudSyncController *cloud = map->privateCloudSyncController();
        QVERIFY(cloud);
        QSqlQuery q(QSqlDatabase::database("MASTER"));
        // Puts one row in the dispatch table so that its count can show the difference: it must
        // stay 1 after cancelling and become 0 after confirming.
        QVERIFY(q.exec("insert into aisyncdispatch (action, tablename, uid) values ('INSERT', 'aiitems', 't1')"));
        QSettings settings;
        // Three keys have to disappear on a reset: the plain one and two with a suffix. The suffix
        // 5 is the value stored under the plain key.
        settings.setValue("prefPrivateCloudLastSyncID", "5");
        settings.setValue("prefPrivateCloudLastSyncID5", "6");
        settings.setValue("prefPrivateCloudLastAttachmentSyncID5", "7");
        // The library must already have members, otherwise the 0 expected after the reset would
        // prove nothing.
        const int members = count("select count(*) from aisyncmembers");
        QVERIFY(members > 0);

        QStringList asked;
        // Records the first text of each question and answers 0, which cancels. The lambda refers
        // to a local list, so it must not be called after this function returns; it is replaced
        // further down, and cleanup() drops it if a check fails before that.
        XAQMLHelper::setResponder([&asked](const QString &, const QStringList &texts) {
            asked << texts.value(0);
            return 0;
        });
        // Position 1 of the cloud picker leads to the reset. The comparison below also shows that
        // exactly one question was asked.
        map->manageCloudPickerSelectionChanged(1);
        QCOMPARE(asked, QStringList{"Reset Sync"});
        QCOMPARE(count("select count(*) from aisyncdispatch"), 1);
        QCOMPARE(count("select count(*) from aisyncmembers"), members);
        QVERIFY(settings.contains("prefPrivateCloudLastSyncID5"));

        // The answer 1 confirms. This time the reset is called directly rather than through the
        // picker, and it must still ask, since only the answer differs from the cancelled run.
        XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; });
        map->manageCloudResetSync();
        // count() gives -1 for a failed query, so 0 here means that the table is still there and
        // is empty.
        QCOMPARE(count("select count(*) from aisyncdispatch"), 0);
        QCOMPARE(count("select count(*) from aisyncmembers"), 0);
        QVERIFY(!settings.contains("prefPrivateCloudLastSyncID"));
        QVERIFY(!settings.contains("prefPrivateCloudLastSyncID5"));
        QVERIFY(!settings.contains("prefPrivateCloudLastAttachmentSyncID5"));
    }

    // A picker is made the first time it opens (none exists before), with
    // the list and the marked choice it showed when it was made at start;
    // it is kept and opens again as the same object with fresh values.
    void pickerMadeOnDemand_data()
    {
        QTest::addColumn<QString>("opener"); // button objectName ("tab:N/button" picks a library tab first)
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("list");   // which controller list it shows
        QTest::newRow("task style") << "ribbonTaskStyleButton" << "ribbonTaskStylePicker" << "taskStyle";
        QTest::newRow("task kinds") << "ribbonButtonAIDFilter" << "ribbonTaskFilterPicker" << "taskFilter";
        QTest::newRow("import (options)") << "ribbonImportButton" << "ribbonImportPicker" << "import";
        QTest::newRow("scope") << "scopeBarPickerButton" << "scopeBarPicker" << "scope";
        QTest::newRow("library context sort") << "tab:2/librarySortButton" << "sortContextsPicker" << "sortContexts";
        QTest::newRow("library project sort") << "tab:1/librarySortButton" << "sortProjectsPicker" << "sortProjects";
    }

    // Opens the same picker twice and compares it with the controller's lists each time. The first
    // round shows that the picker is made by the click, the second that it is reused and
    // refreshed.
    void pickerMadeOnDemand()
    {
        QFETCH(QString, opener);
        QFETCH(QString, picker);
        QFETCH(QString, list);
        AIActionMapWidget *map = m_window.map();
        // These values are chosen so that the marked entry differs between the rounds. Mask 2 is
        // position 3 and later 4 becomes position 4; context code 8 is position 2 and later 6
        // becomes 0; project code 5 is position 1 and later 0 becomes 5.
        map->AIDFilterMask = 2;
        map->presetContextSortOrder(8);
        map->presetProjectSortOrder(5);
        map->setCurrentFilterSelector(0);
        map->currentViewProjectNameList();
        QString button = opener;
        // "tab:2/librarySortButton" splits into tab 2 and the button name after the slash. Only
        // one character is read for the tab, so the number must be a single digit.
        if (opener.startsWith(QLatin1String("tab:"))) {
            const int tab = opener.mid(4, 1).toInt();
            button = opener.section('/', 1);
            map->selectLibraryTab(tab);
            QTRY_COMPARE_WITH_TIMEOUT(m_window.item("menu_content_")->property("selectedTab").toInt(), tab, 60000);
        }
        QObject *root = m_window.root;
        // Checked after the tab switch and before the click, so showing the library tab must not
        // make the picker either.
        QVERIFY2(!root->findChild<QObject *>(picker), "made before it was asked for");

        // Only the import row fills actions; the others fill labels and current. Whether actions
        // is empty decides below which properties of the picker are compared.
        struct Expected
        {
            QStringList labels;
            QStringList actions;
            int current = -1;
        };
        // Asks the controller anew on each call, so the second round compares with the values
        // changed after the first. The last branch serves the project sort and would also catch a
        // misspelt list name.
        auto expected = [&]() {
            Expected e;
            if (list == QLatin1String("taskStyle")) {
                e.labels = map->taskStylePickerList();
                e.current = map->taskStylePickerSelection();
            } else if (list == QLatin1String("taskFilter")) {
                e.labels = map->taskFilterPickerList();
                e.current = map->taskFilterPickerSelection();
            } else if (list == QLatin1String("import")) {
                e.actions = actions(map->importPickerList());
            } else if (list == QLatin1String("scope")) {
                e.labels = map->scopePickerList();
                e.current = map->currentFilterIndex();
            } else if (list == QLatin1String("sortContexts")) {
                e.labels = map->sortContextsPickerList();
                e.current = map->sortContextsPickerSelection();
            } else {
                e.labels = map->sortProjectsPickerList();
                e.current = map->sortProjectsPickerSelection();
            }
            return e;
        };
        // A QPointer turns null when its object is destroyed. If the first picker were deleted and
        // a new one made at the same address, a raw pointer could still compare equal; this one
        // can't.
        QPointer<QObject> first;
        for (int round = 0; round < 2; ++round) {
            QQuickItem *item = m_window.item(button.toLatin1().constData());
            QVERIFY2(item, qPrintable(button));
            if (opener.startsWith(QLatin1String("tab:")))
                QTRY_VERIFY_WITH_TIMEOUT(item->isVisible(), 60000);
            QMetaObject::invokeMethod(item, "clicked");
            // The lookup is part of the retried condition, because the picker may not exist yet
            // right after the click. "opened" is stricter than "visible": it turns true only when
            // the opening transition has finished.
            QObject *popup = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((popup = root->findChild<QObject *>(picker)) && popup->property("opened").toBool(),
                                     60000);
            const Expected e = expected();
            if (e.actions.isEmpty()) {
                QVERIFY(!e.labels.isEmpty());
                QCOMPARE(popup->property("labelList").toStringList(), e.labels);
                QCOMPARE(popup->property("currentIndex").toInt(), e.current);
            } else {
                QStringList shown;
                // The QML list arrives as variants holding object pointers, so each is unwrapped
                // and its action read by property name.
                for (const QVariant &v : popup->property("actionList").toList())
                    shown << qvariant_cast<QObject *>(v)->property("action").toString();
                QCOMPARE(shown, e.actions);
            }
            // Its parent is the item it was declared in before: it places
            // itself in the same area.
            QVERIFY(qobject_cast<QQuickItem *>(popup->parent()));
            // This is the visual parent, which places the popup on the screen. It is separate from
            // the QObject parent checked above, which owns it and makes findChild() reach it, so
            // both are needed.
            QVERIFY(popup->property("parent").value<QQuickItem *>());
            QMetaObject::invokeMethod(popup, "close");
            // Waits for the closing transition, so the second click doesn't meet a picker that is
            // still on its way out.
            QTRY_VERIFY_WITH_TIMEOUT(!popup->property("visible").toBool(), 60000);
            if (round == 0) {
                first = popup;
                // The second opening shows the choice made meanwhile.
                map->AIDFilterMask = 4;
                map->presetContextSortOrder(6);
                map->presetProjectSortOrder(0);
            } else {
                QCOMPARE(popup, first.data());
                // Finding the first object again isn't enough: a second picker with the same name
                // must not have been added beside it.
                QCOMPARE(root->findChildren<QObject *>(picker).size(), 1);
            }
        }
    }

    void scopePickerFollowsTheScopeBar()
    {
        AIActionMapWidget *map = m_window.map();
        // The selector decides which names the picker offers: 0 gives the projects, 1 the
        // contexts, and another value such as 5 gives none.
        map->setCurrentFilterSelector(0);
        const QStringList projects = map->currentViewProjectNameList();
        QCOMPARE(map->scopePickerList(), projects);
        map->setCurrentFilterSelector(1);
        const QStringList contexts = map->currentViewContextNameList();
        QCOMPARE(map->scopePickerList(), contexts);
        QCOMPARE(contexts.mid(0, 2), (QStringList{"All", "None"}));
        // The choice moves the index within the current selector and leaves the selector itself
        // alone. Index 1 is "None" in the context list.
        map->scopePickerSelectionChanged(1);
        QCOMPARE(map->currentFilterSelector(), 1);
        QCOMPARE(map->currentFilterIndex(), 1);
        map->setCurrentFilterSelector(5);
        QVERIFY(map->scopePickerList().isEmpty());
        // With no list to choose from the choice is ignored: the index stays 1, although position
        // 0 was passed.
        map->scopePickerSelectionChanged(0);
        QCOMPARE(map->currentFilterIndex(), 1);
        // The scope bar's button opens the picker over the same names.
        map->setCurrentFilterSelector(0);
        map->currentViewProjectNameList();
        QMetaObject::invokeMethod(m_window.item("scopeBarPickerButton"), "clicked");
        QObject *picker = m_window.item("mapLayoutItem")->findChild<QObject *>("scopeBarPicker");
        QVERIFY(picker);
        QTRY_VERIFY(picker->property("visible").toBool());
        QCOMPARE(picker->property("labelList").toStringList(), projects);
        QMetaObject::invokeMethod(picker, "choose", Q_ARG(QVariant, 0));
        // Checked without waiting: choosing an entry must hide this picker by the time the call
        // returns.
        QVERIFY(!picker->property("visible").toBool());
        QCOMPARE(map->currentFilterSelector(), 0);
        QCOMPARE(map->currentFilterIndex(), 0);
    }

    // The actions button of the project and context settings panes.
    void settingsPaneActions()
    {
        AIActionMapWidget *map = m_window.map();
        // The selection reaches the dock later, so the test waits for it before opening the
        // inspector, which has to show the settings of this context.
        map->contextSelectionChanged("cB", true);
        QTRY_COMPARE(m_window.dock()->currentSelectionUID(), QStringLiteral("cB"));
        map->setReadOnlyMode(false);
        map->showLibraryInspector();
        // The button is looked up once and only its visibility is retried, so it must exist as
        // soon as showLibraryInspector() returns.
        QQuickItem *button = m_window.item("contextSettingsActionsButton");
        QTRY_VERIFY(button && button->isVisible());
        QMetaObject::invokeMethod(button, "clicked");
        QObject *picker = m_window.item("mapLayoutItem")->findChild<QObject *>("detailsContextAutomatePicker");
        QVERIFY(picker);
        QTRY_VERIFY(picker->property("visible").toBool());
        const QVariantList shown = picker->property("actionList").toList();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(qvariant_cast<QObject *>(shown.first())->property("action").toString(), QStringLiteral("CONTEXT_DELETE"));
        QMetaObject::invokeMethod(picker, "close");
        // The project pane's picker is made when first asked for.
        QVERIFY(!m_window.item("mapLayoutItem")->findChild<QObject *>("detailsProjectAutomatePicker"));
    }

    // The backstage opens at its information page or at a settings page,
    // every settings page loads without a warning, the calendar reload
    // reads the Integration page again, and it closes.
    void backstageOpensAndCloses()
    {
        AIActionMapWidget *map = m_window.map();
        // The backstage is made when first asked for.
        QVERIFY(QMetaObject::invokeMethod(m_window.item("mapLayoutItem"), "ribbonBackstage"));
        // Making the backstage doesn't show it: the item exists now but must stay hidden until
        // showBackstage().
        QQuickItem *backstage = m_window.item("mapExtRibbonBackstage");
        QVERIFY(backstage);
        QVERIFY(!backstage->isVisible());
        map->showBackstage();
        QTRY_VERIFY(backstage->isVisible());
        QCOMPARE(backstage->property("currentMenu").toString(), QStringLiteral("INFO"));
        // Pictures are saved only when this environment variable is set; normal runs skip the wait
        // and write no file.
        if (qEnvironmentVariableIsSet("QUENMARK_SCREENSHOTS")) {
            QTest::qWait(200);
            QVERIFY(m_window.root->grabWindow().save("backstage.png"));
        }
        // Drops warnings collected earlier, so the check after the loop covers only the settings
        // pages.
        m_window.warnings.clear();
        // The section name changes at once, but a page may finish loading later. INTEGRATION has
        // to stay last, because the wait for panelIntegration below relies on it being the page
        // left open.
        for (const char *section : {"GENERAL", "LIBRARY", "TASKLIST", "REVIEW", "STORAGE", "NETWORK", "SECURITY",
                                    "INTEGRATION"}) {
            map->showBackstageSettingsPanel(QLatin1String(section));
            QCOMPARE(backstage->property("currentSettingsSection").toString(), QLatin1String(section));
        }
        QQuickItem *page = nullptr;
        QTRY_VERIFY((page = m_window.item("panelIntegration")) != nullptr);
        QVERIFY2(m_window.warnings.isEmpty(), qPrintable(m_window.warnings.join("\n")));
        if (qEnvironmentVariableIsSet("QUENMARK_SCREENSHOTS")) {
            QTest::qWait(200);
            QVERIFY(m_window.root->grabWindow().save("backstage-settings.png"));
        }
        // Proves that the reload builds a new page: the pointer turns null only when the old page
        // has been destroyed, which refreshing it in place wouldn't do.
        const QPointer<QQuickItem> before(page);
        map->reloadBackstageSettingsForCalendar();
        QTRY_VERIFY(before.isNull());
        QVERIFY(m_window.item("panelIntegration"));
        // An unknown section keeps the page shown.
        map->showBackstageSettingsPanel("NOWHERE");
        QCOMPARE(backstage->property("currentSettingsSection").toString(), QStringLiteral("INTEGRATION"));
        map->hideBackstage();
        QVERIFY(!backstage->isVisible());
        // Hidden: the calendar reload leaves it alone.
        map->reloadBackstageSettingsForCalendar();
    }

    // Keys, menus, timers and clicks that close the pickers close an open
    // one and first write the note being edited in place.
    void closingPickersSavesThePendingNote_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("Escape key") << "escape";
        QTest::newRow("Window menu: Minimize") << "minimize";
        QTest::newRow("full reload from a timer") << "timer";
        QTest::newRow("a list picked in the library") << "library";
        QTest::newRow("direct") << "direct";
    }

    void closingPickersSavesThePendingNote()
    {
        QFETCH(QString, path);
        AIActionMapWidget *map = m_window.map();
        m_window.controller->goToInbox();
        // The note is set through a model index further down, so the inbox, the list in which t7
        // is looked up, must be loaded first.
        QTRY_COMPARE(m_window.model()->selectedProjectUID(), QStringLiteral("GLOBAL INBOX"));
        QQuickItem *area = m_window.item("mapLayoutItem");
        QQuickItem *button = m_window.item("ribbonButtonAIDFilter");
        QVERIFY(button);
        QMetaObject::invokeMethod(button, "clicked");
        // The picker is made when it first opens.
        QObject *filter = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((filter = area->findChild<QObject *>(QStringLiteral("ribbonTaskFilterPicker"))) != nullptr, 60000);
        QTRY_VERIFY(filter->property("visible").toBool());
        map->cachedCommentChangedByIndex(m_window.model()->indexForUID("t7", QString()),
                                         QStringLiteral("<p>typed in place</p>"));
        // Without a pending edit at this point the later checks would say nothing about the
        // closing paths.
        QVERIFY(map->hasPendingCommentEdit());

        // Each path ends up closing the pickers by a different route. All but the timer act before
        // the call returns. The timer fires from the event loop, so only that path waits for the
        // note below; its slot is named as a string and looked up at run time, so a renamed slot
        // fails there and not when compiling.
        if (path == QLatin1String("escape"))
            map->keysEscapePressed();
        else if (path == QLatin1String("minimize"))
            m_window.controller->menuAction(MainWindowQMLIntegrated::CmdMinimize)->trigger();
        else if (path == QLatin1String("timer"))
            QTimer::singleShot(1, map, SLOT(_requestFullReload()));
        else if (path == QLatin1String("library"))
            map->projectSelectionChangedInLibrary(QStringLiteral("pA"), true);
        else
            map->closeAllPickers();

        // The note is written before anything else happens.
        if (path == QLatin1String("timer"))
            QTRY_VERIFY_WITH_TIMEOUT(!map->hasPendingCommentEdit(), 60000);
        QVERIFY(!map->hasPendingCommentEdit());
        // Reads the table directly instead of asking the model, so a note that is held only in
        // memory fails the test. The text is searched and not compared, because the note is stored
        // as markup.
        QSqlQuery query(QSqlDatabase::database("MASTER"));
        QVERIFY(query.exec("select comment from aiitems where uid='t7'") && query.next());
        QVERIFY2(query.value(0).toString().contains("typed in place"), qPrintable(query.value(0).toString()));
        // The picker closes (after its closing transition).
        QTRY_VERIFY_WITH_TIMEOUT(!filter->property("visible").toBool(), 60000);
    }

    // Escape closes the picker that is open, whatever opened it and wherever
    // the focus is (the work area, or a picker's own empty filter), and
    // only that picker: the task panel stays.
    void escapeClosesEachPicker_data()
    {
        QTest::addColumn<QString>("opener"); // a button, a work-area function or a panel switch
        QTest::addColumn<QString>("picker"); // objectName; a panel property for the panel's own pickers
        QTest::addColumn<QString>("focus");  // objectName of the item with the focus; "" the work area
        QTest::newRow("task filter") << "button:ribbonButtonAIDFilter" << "ribbonTaskFilterPicker" << "";
        QTest::newRow("task style") << "button:ribbonTaskStyleButton" << "ribbonTaskStylePicker" << "";
        QTest::newRow("automate") << "button:ribbonAutomateButton" << "ribbonAutomatePicker" << "";
        QTest::newRow("import") << "button:ribbonImportButton" << "ribbonImportPicker" << "";
        QTest::newRow("command menu") << "button:ribbonFullMenuButton" << "ribbonFullMenuPicker" << "";
        QTest::newRow("scope") << "button:scopeBarPickerButton" << "scopeBarPicker" << "";
        QTest::newRow("sort") << "sort" << "actionBarViewFilterPicker" << "";
        QTest::newRow("task options") << "panel:showTaskOptions" << "inspectorTaskOptionsPicker" << "";
        QTest::newRow("task project, in the work area") << "flag:projectPickerOpen" << "panel:projectPickerOpen" << "";
        QTest::newRow("task project, in its filter")
            << "flag:projectPickerOpen" << "panel:projectPickerOpen" << "extInspectorProjectInPlacePickerSelectorFilter";
        QTest::newRow("task list lane") << "flag:lanePickerOpen" << "panel:lanePickerOpen" << "";
        QTest::newRow("task date, in the work area") << "date" << "panel:editedDateField" << "";
        QTest::newRow("task date, in its field") << "date" << "panel:editedDateField" << "inspectorDateEditorField";
    }

    void escapeClosesEachPicker()
    {
        QFETCH(QString, opener);
        QFETCH(QString, picker);
        QFETCH(QString, focus);
        AIActionMapWidget *map = m_window.map();
        // Each step waits for the one before: the project is selected, then its node for t1
        // exists, then t1 can be selected and its panel is filled. Selecting earlier could miss
        // the node.
        m_window.controller->goToProject("pA");
        QTRY_COMPARE_WITH_TIMEOUT(m_window.dock()->currentSelectionUID(), QStringLiteral("pA"), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(map->nodeForUID("t1"), 60000);
        map->selectItemByUID("t1", false);
        QQuickItem *panel = m_window.item("mapExtInspector");
        QVERIFY(panel);
        QTRY_COMPARE_WITH_TIMEOUT(m_window.taskPanel()->property("uid").toString(), QStringLiteral("t1"), 60000);
        // Focus changes still under way are finished first, so they can't take the focus from the
        // work area again. Rows with an empty focus column depend on the container keeping it.
        QVERIFY(m_window.settleFocus());
        QQuickItem *container = m_window.item("mapContainer");
        container->forceActiveFocus();

        QQuickItem *area = m_window.item("mapLayoutItem");
        // "button:ribbonImportButton" gives the kind "button" and the name after the colon. "sort"
        // and "date" have no colon, so their name is empty and isn't used; "date" is handled by
        // the last branch.
        const QString kind = opener.section(':', 0, 0);
        const QString what = opener.section(':', 1);
        if (kind == QLatin1String("button")) {
            QQuickItem *button = m_window.item(what.toLatin1().constData());
            QVERIFY2(button, qPrintable(what));
            QMetaObject::invokeMethod(button, "clicked");
        } else if (kind == QLatin1String("sort")) {
            QMetaObject::invokeMethod(area, "showActionBarPicker", Q_ARG(QVariant, "sort"),
                                      Q_ARG(QVariant, QVariant::fromValue<QObject *>(m_window.item("ribbonSortButton"))));
        } else if (kind == QLatin1String("panel")) {
            QMetaObject::invokeMethod(panel, what.toLatin1().constData());
        } else if (kind == QLatin1String("flag")) {
            panel->setProperty(what.toLatin1().constData(), true);
        } else {
            QMetaObject::invokeMethod(panel, "openDateEditor", Q_ARG(QVariant, "due_dt"));
        }
        // Open: a popover shows, a panel picker's switch is on.
        auto open = [&]() {
            // "panel:projectPickerOpen" is cut after its six-character prefix and read as a
            // property of the panel. A boolean is taken as it is; editedDateField is text and
            // counts as open while it isn't empty, for example "due_dt". Other names are popovers,
            // and one that hasn't been made yet counts as closed.
            if (picker.startsWith(QLatin1String("panel:"))) {
                const QVariant v = panel->property(picker.mid(6).toLatin1().constData());
                return v.type() == QVariant::Bool ? v.toBool() : !v.toString().isEmpty();
            }
            QObject *popup = area->findChild<QObject *>(picker);
            return popup && popup->property("opened").toBool();
        };
        QTRY_VERIFY_WITH_TIMEOUT(open(), 60000);
        // Moves the focus into the picker's own field and waits until it has arrived, since the
        // key press below goes to whatever holds the focus.
        if (!focus.isEmpty()) {
            QQuickItem *field = m_window.item(focus.toLatin1().constData());
            QVERIFY2(field, qPrintable(focus));
            field->forceActiveFocus();
            QTRY_VERIFY_WITH_TIMEOUT(field->hasActiveFocus(), 60000);
        }
        // The key is sent to the window and not to the picker, so it takes the same way through
        // the focused item as a real key press.
        QTest::keyClick(m_window.root, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!open(), 60000);
        // One Escape must close one thing. Had it gone on to the task panel too, the panel would
        // have lost t1 or been hidden.
        QCOMPARE(m_window.taskPanel()->property("uid").toString(), QStringLiteral("t1"));
        QVERIFY(m_window.item("mapExtInspector")->isVisible());
    }

    // The ribbon's buttons open their pickers with the current choice
    // marked, and each choice reaches its command.
    void ribbonPickers()
    {
        AIActionMapWidget *map = m_window.map();
        QQuickItem *area = m_window.item("mapLayoutItem");
        // The picture needs the window laid out.
        if (qEnvironmentVariableIsSet("QUENMARK_SCREENSHOTS"))
            QTRY_VERIFY(area->width() > 600);
        // Looks the picker up when called, so it has to be called after the press that makes the
        // picker.
        auto picker = [area](const char *name) { return area->findChild<QObject *>(QLatin1String(name)); };
        // A failed check inside a lambda leaves only the lambda: a missing button is recorded as a
        // failure, but the test function itself goes on.
        auto press = [this](const char *button) {
            QQuickItem *item = m_window.item(button);
            QVERIFY2(item, button);
            QMetaObject::invokeMethod(item, "clicked");
        };
        // The receivers are cut before any of the spies below is created, so the choices don't
        // change tasks or open a file chooser, and the spies stay connected.
        for (auto signal : {&AIActionMapWidget::automateMoveAllOverdueToToday, &AIActionMapWidget::automateEmptyTrash})
            QObject::disconnect(map, signal, nullptr, nullptr);
        QObject::disconnect(map, &AIActionMapWidget::importTaskListCSVButtonPressed, nullptr, nullptr);

        // Mask 2 is position 3 in the filter list, the index expected below; choosing position 1
        // then sends mask 8.
        map->AIDFilterMask = 2;
        QSignalSpy masks(map, &AIActionMapWidget::aidFilterChanged);
        press("ribbonButtonAIDFilter");
        QObject *filter = picker("ribbonTaskFilterPicker");
        QTRY_VERIFY(filter->property("visible").toBool());
        QCOMPARE(filter->property("labelList").toStringList(), map->taskFilterPickerList());
        QCOMPARE(filter->property("currentIndex").toInt(), 3);
        QMetaObject::invokeMethod(filter, "choose", Q_ARG(QVariant, 1));
        QCOMPARE(masks.count(), 1);
        QCOMPARE(masks.at(0).at(0).toInt(), 8);

        QSignalSpy expanded(map, &AIActionMapWidget::showActionsExpanded);
        press("ribbonTaskStyleButton");
        QObject *style = picker("ribbonTaskStylePicker");
        QTRY_VERIFY(style->property("visible").toBool());
        QCOMPARE(style->property("currentIndex").toInt(), map->taskStylePickerSelection());
        QMetaObject::invokeMethod(style, "choose", Q_ARG(QVariant, 2));
        QCOMPARE(expanded.count(), 1);

        QSignalSpy overdue(map, &AIActionMapWidget::automateMoveAllOverdueToToday);
        press("ribbonAutomateButton");
        QObject *automate = picker("ribbonAutomatePicker");
        QTRY_VERIFY(automate->property("visible").toBool());
        QCOMPARE(automate->property("labelList").toStringList().size(), 4);
        if (qEnvironmentVariableIsSet("QUENMARK_SCREENSHOTS")) {
            QTest::qWait(200);
            QVERIFY(m_window.root->grabWindow().save("ribbon-automate.png"));
        }
        // Position 1 is the overdue command, the same position the automation test passes to the
        // controller directly.
        QMetaObject::invokeMethod(automate, "choose", Q_ARG(QVariant, 1));
        QCOMPARE(overdue.count(), 1);

        QSignalSpy csv(map, &AIActionMapWidget::importTaskListCSVButtonPressed);
        press("ribbonImportButton");
        QObject *import = picker("ribbonImportPicker");
        QTRY_VERIFY(import->property("visible").toBool());
        QCOMPARE(import->property("actionList").toList().size(), 8);
        // Positions count the separators, so the last of the eight entries, the CSV import, is 7
        // and not 4.
        QMetaObject::invokeMethod(import, "choose", Q_ARG(QVariant, 7));
        QCOMPARE(csv.count(), 1);

        // The command menu: "TASKS" opens the automation picker, "SHARE"
        // the share commands, "HELP" the backstage's help page.
        press("ribbonFullMenuButton");
        QObject *menu = picker("ribbonFullMenuPicker");
        QTRY_VERIFY(menu->property("visible").toBool());
        QCOMPARE(menu->property("labelList").toStringList(), map->tabBarMenuPickerList());
        QMetaObject::invokeMethod(menu, "choose", Q_ARG(QVariant, 0));
        // The pointer from the earlier step is still good because the picker is kept after
        // closing; the menu opens that same object again.
        QTRY_VERIFY(automate->property("visible").toBool());
        QMetaObject::invokeMethod(automate, "close");
        press("ribbonFullMenuButton");
        QTRY_VERIFY(menu->property("visible").toBool());
        QMetaObject::invokeMethod(menu, "choose", Q_ARG(QVariant, 2));
        QObject *share = picker("ribbonSharePicker");
        QTRY_VERIFY(share->property("visible").toBool());
        QStringList shareLabels;
        for (const QVariant &entry : share->property("actionList").toList())
            shareLabels << entry.value<QObject *>()->property("label").toString();
        // The empty label is an entry of its own and counts as a position, as the separators in
        // the import list do.
        QCOMPARE(shareLabels, QStringList({"As Email", "Create Report", "As Image", "As CSV", "", "Share Project..."}));
        QMetaObject::invokeMethod(share, "close");
        press("ribbonFullMenuButton");
        QTRY_VERIFY(menu->property("visible").toBool());
        QMetaObject::invokeMethod(menu, "choose", Q_ARG(QVariant, 4));
        QQuickItem *backstage = m_window.item("mapExtRibbonBackstage");
        QTRY_VERIFY(backstage->isVisible());
        QCOMPARE(backstage->property("currentMenu").toString(), QStringLiteral("HELP"));
        map->hideBackstage();
        // The backstage was last shown at its help page. Opening it with its own button must start
        // at the information page again and not where it was left.
        press("ribbonBackstageButton");
        QTRY_VERIFY(backstage->isVisible());
        QCOMPARE(backstage->property("currentMenu").toString(), QStringLiteral("INFO"));
        map->hideBackstage();
    }

private:
    // One object serves the whole run; init() opens it and cleanup() closes it, so nothing looked
    // up in the window may be kept from one test to the next.
    MainWindowHarness::Window m_window;
};

// The include after this line brings in the generated meta-object code, which is needed because
// the class with Q_OBJECT is declared in a source file and not in a header.
QUENMARK_TEST_MAIN(TestMenuPickers)
#include "tst_menupickers.moc"
