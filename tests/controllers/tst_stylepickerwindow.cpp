// The style picker as a user reaches it: the action bar's Style button and
// the ribbon's command menu open it over the work area (the input pickers
// close first), Escape and Done close it, and a preset clicked there writes its settings and shows
// on every view: the list (frame, note lines, background, library and top
// bar), the board and the dashboard (background, library). Under X the
// picker and a preset on the list, the board, the dashboard and My Day are
// saved as pictures (stylepicker-*.png, preset-*.png).
#include "MainWindowHarness.h"

#include "ui/MyDayWindow.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
QPoint centre(QQuickItem *item) { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint(); }
} // namespace

class TestStylePickerWindow : public QObject
{
    Q_OBJECT

    MainWindowHarness::Window m_window;

    QObject *popup() const
    {
        QQuickItem *host = m_window.item("mapLayoutItem");
        return host ? host->findChild<QObject *>("uiStylePickerPopup") : nullptr;
    }
    bool pickerOpen() const { return popup() && popup()->property("opened").toBool(); }
    void click(QQuickItem *item)
    {
        QVERIFY(item);
        QVERIFY2(item->isVisible(), qPrintable(item->objectName()));
        QTest::mouseClick(m_window.root, Qt::LeftButton, Qt::NoModifier, centre(item));
    }
    // Opens the picker with the action bar's Style button.
    bool openPicker()
    {
        // (a narrow work area leaves it out: the window's new width first)
        QQuickItem *button = m_window.item("uiStylePickerButton");
        if (!button || !QTest::qWaitFor([button]() { return button->isVisible(); }, 60000))
            return false;
        QTest::mouseClick(m_window.root, Qt::LeftButton, Qt::NoModifier, centre(button));
        // its pages and their rows are made as it opens
        return QTest::qWaitFor([this]() { return pickerOpen() && m_window.item("themeLightSingle"); }, 60000);
    }
    // Chooses a preset in the open picker with the mouse and closes it with Done.
    bool choosePreset(const QString &name)
    {
        QQuickItem *cell = m_window.item(qPrintable("theme" + name));
        if (!cell)
            return false;
        QTest::mouseClick(m_window.root, Qt::LeftButton, Qt::NoModifier, centre(cell));
        if (QSettings().value("displayUIThemeIntegratedSelection").toString() != name)
            return false;
        QTest::mouseClick(m_window.root, Qt::LeftButton, Qt::NoModifier, centre(m_window.item("styleDone")));
        return QTest::qWaitFor([this]() { return !pickerOpen(); }, 60000);
    }
    static QQuickItem *segment(QQuickItem *control, int index)
    {
        return XAQMLHelper::findVisualItem(control, QStringLiteral("segment%1").arg(index));
    }
    bool darkWorkArea() const { return m_window.item("mapContainer")->property("darkBackground").toBool(); }
    bool darkLibrary() const { return m_window.item("mapLayoutItem")->property("libraryDarkUIStyle").toBool(); }
    bool darkTopBar() const { return m_window.item("mapLayoutItem")->property("topBarDarkUIStyle").toBool(); }

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        qRegisterMetaType<ActionModel *>();
        XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 0; });
    }

    void cleanupTestCase() { XAQMLHelper::setResponder(nullptr); }

    void init()
    {
        QVERIFY(m_window.open());
        m_window.root->resize(1400, 880);
    }

    void cleanup()
    {
        const QStringList warnings = m_window.warnings;
        m_window.close();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    // The Style button opens the picker on its presets after the input
    // pickers were asked to close; Escape and Done close it.
    void styleButtonOpensThePicker()
    {
        QSignalSpy closing(m_window.dock(), &AIActionDockWidget::closeInputPickerRequested);
        QSignalSpy requested(m_window.map(), &AIActionMapWidget::uistylePickerRequested);
        QVERIFY(!popup());
        QVERIFY(openPicker());
        QCOMPARE(requested.count(), 1);
        QCOMPARE(closing.count(), 1);
        QCOMPARE(m_window.item("pickerUIStyle2")->property("view").toInt(), 0);
        QVERIFY(m_window.item("applyThemeView")->isVisible());
        QTest::keyClick(m_window.root, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!pickerOpen(), 60000);

        QVERIFY(openPicker());
        QCOMPARE(closing.count(), 2);
        // The custom view's frame style row writes the key the frame reads
        // ("Light", segment 4) and no preset is marked any more.
        click(segment(m_window.item("styleViews"), 1));
        QTRY_VERIFY_WITH_TIMEOUT(m_window.item("customizeThemeView")->isVisible(), 60000);
        QSettings().setValue("displayUIThemeIntegratedSelection", "DarkSingle");
        QTest::qWait(50);
        click(segment(m_window.item("displayLibraryUIWindowsStyleV5Selection"), 4));
        QCOMPARE(QSettings().value("displayLibraryUIWindowsStyleV5Selection").toInt(), 4);
        QCOMPARE(QSettings().value("displayUIThemeIntegratedSelection").toString(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(darkLibrary(), false, 60000);
        click(m_window.item("styleDone"));
        QTRY_VERIFY_WITH_TIMEOUT(!pickerOpen(), 60000);

        // The ribbon's command menu opens it too ("STYLE"; a narrow work
        // area leaves the action bar's button out), on its presets again.
        click(m_window.item("ribbonFullMenuButton"));
        QObject *menu = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((menu = m_window.item("mapLayoutItem")->findChild<QObject *>("ribbonFullMenuPicker"))
                                     && menu->property("opened").toBool(),
                                 60000);
        QCOMPARE(menu->property("labelList").toStringList().value(5), QStringLiteral("STYLE"));
        QVERIFY(QMetaObject::invokeMethod(menu, "choose", Q_ARG(QVariant, 5)));
        QTRY_VERIFY_WITH_TIMEOUT(pickerOpen(), 60000);
        QCOMPARE(closing.count(), 3);
        QVERIFY(m_window.item("applyThemeView")->isVisible());
        click(m_window.item("styleDone"));
        QTRY_VERIFY_WITH_TIMEOUT(!pickerOpen(), 60000);
    }

    void presetReachesEveryView_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("before"); // a preset of the other kind, applied first
        QTest::addColumn<bool>("dark");      // frame, bars and work area
        QTest::addColumn<int>("nodeFrame");  // the list rows' frame (taskViewNodeBorderStyle)
        QTest::addColumn<int>("noteLines");  // the list's preview lines
        QTest::newRow("Dark Single") << "DarkSingle" << "LightExpanded" << true << 2 << -1;
        QTest::newRow("Light Expanded") << "LightExpanded" << "DarkSingle" << false << 1 << 2;
    }

    void presetReachesEveryView()
    {
        QFETCH(QString, preset);
        QFETCH(QString, before);
        QFETCH(bool, dark);
        QFETCH(int, nodeFrame);
        QFETCH(int, noteLines);
        _preferencesHandler->applyTheme(before, true);
        m_window.controller->goToProject(QStringLiteral("pA"));
        QTRY_VERIFY_WITH_TIMEOUT(m_window.node(QStringLiteral("t1")), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(darkWorkArea(), !dark, 60000);

        QVERIFY(openPicker());
        QVERIFY(choosePreset(preset));
        QCOMPARE(QSettings().value("displayLibraryUIWindowsStyleV5Selection").toInt(), dark ? 5 : 4);
        QCOMPARE(QSettings().value("taskViewNodeBorderStyle").toInt(), nodeFrame);

        // The list.
        QTRY_COMPARE_WITH_TIMEOUT(darkWorkArea(), dark, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(darkLibrary(), dark, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(darkTopBar(), dark, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(m_window.map()->numberOfPreviewLines(), noteLines, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(m_window.node(QStringLiteral("t1"))
                                     && m_window.node(QStringLiteral("t1"))->property("nodeStyle").toInt() == nodeFrame,
                                 60000);
        // The board of the same project.
        m_window.dock()->viewAsMap(AIActionMapWidget::XA_MapStyle_KANBAN);
        QCOMPARE(m_window.map()->mapStyle(), AIActionMapWidget::XA_MapStyle_KANBAN);
        QTRY_COMPARE_WITH_TIMEOUT(darkWorkArea(), dark, 60000);
        QCOMPARE(darkLibrary(), dark);
        // The dashboard.
        m_window.controller->goToProjectDashboard();
        QTRY_COMPARE_WITH_TIMEOUT(m_window.map()->mapStyle(), AIActionMapWidget::XA_MapStyle_Dashboard, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(darkWorkArea(), dark, 60000);
        QCOMPARE(darkTopBar(), dark);
    }

    // Under X: the picker's two views, and one preset on the list, the
    // board, the dashboard and My Day.
    void screenshots()
    {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QSKIP("pictures are taken under X");
        QSqlDatabase db = QSqlDatabase::database("MASTER");
        LibraryFixture::task(db, "s1", "pA", {{"name", "Buy soil"}, {"super_uid", "t1"}, {"review_dt", "2024-03-13 09:00:00 +0000"}});
        LibraryFixture::task(db, "s2", "pA", {{"name", "Answer the mail"}, {"super_uid", "t1"}, {"flagged", 2}, {"duration", "60"}});
        m_window.controller->goToProject(QStringLiteral("pA"));
        QTRY_VERIFY_WITH_TIMEOUT(m_window.node(QStringLiteral("t1")), 60000);
        QVERIFY(openPicker());
        QTest::qWait(300);
        QVERIFY(m_window.root->grabWindow().save(QStringLiteral("stylepicker-presets.png")));
        click(segment(m_window.item("styleViews"), 1));
        QTest::qWait(300);
        QVERIFY(m_window.root->grabWindow().save(QStringLiteral("stylepicker-custom.png")));
        click(segment(m_window.item("styleViews"), 0));
        QTest::qWait(100);
        for (const QString &preset : {QStringLiteral("ColorCompact"), QStringLiteral("LightExpanded")}) {
            if (!pickerOpen())
                QVERIFY(openPicker());
            QVERIFY(choosePreset(preset));
            m_window.controller->goToProject(QStringLiteral("pA"));
            m_window.dock()->viewAsList();
            QTRY_VERIFY_WITH_TIMEOUT(m_window.node(QStringLiteral("t1")), 60000);
            QTest::qWait(400);
            QVERIFY(m_window.root->grabWindow().save(QStringLiteral("preset-%1-list.png").arg(preset)));
            m_window.dock()->viewAsMap(AIActionMapWidget::XA_MapStyle_KANBAN);
            QTest::qWait(600);
            QVERIFY(m_window.root->grabWindow().save(QStringLiteral("preset-%1-board.png").arg(preset)));
            m_window.controller->goToProjectDashboard();
            QTest::qWait(800);
            QVERIFY(m_window.root->grabWindow().save(QStringLiteral("preset-%1-dashboard.png").arg(preset)));
            initMyDayView();
            globalShowMyDayView(QString());
            QVERIFY(QTest::qWaitFor([]() { return _mydayView->isVisible(); }, 60000));
            QTest::qWait(600);
            QVERIFY(_mydayView->grabWindow().save(QStringLiteral("preset-%1-myday.png").arg(preset)));
            globalHideMyDayView();
            m_window.controller->goToProject(QStringLiteral("pA"));
        }
    }
};

QUENMARK_TEST_MAIN(TestStylePickerWindow)
#include "tst_stylepickerwindow.moc"
