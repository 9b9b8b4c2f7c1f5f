// Every button the main window shows, clicked in each view, and every entry
// of what they open: no click may end in a QML error or warning (a method
// QML cannot call, a missing property, a script error; binding loops are
// printed), and the window stays usable. Popups and windows a click opens are closed
// before the next; links go to a recorder, not a browser.
#include "MainWindowHarness.h"
#include "UrlRecorder.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMenu>
#include <QGuiApplication>
#include <QNetworkProxy>
#include <QPointer>
#include <QSet>
#include <functional>
#include <QtTest>

class TestButtonWalk : public QObject
{
    Q_OBJECT

    MainWindowHarness::Window m_window;
    UrlRecorder m_urls;

    // Visible, enabled buttons inside the window, in tree order.
    static void buttons(QQuickItem *item, const QRectF &window, QList<QPointer<QQuickItem>> &out)
    {
        if (!item || !item->isVisible() || !item->isEnabled() || item->opacity() <= 0)
            return;
        if (item->inherits("QQuickAbstractButton") && item->width() > 0 && item->height() > 0) {
            const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
            if (window.contains(centre))
                out << item;
        }
        for (QQuickItem *child : item->childItems())
            buttons(child, window, out);
    }

    // The buttons in view, each with its key: text, names and place.
    QList<QPair<QString, QPointer<QQuickItem>>> keyedButtons() const
    {
        QList<QPointer<QQuickItem>> list;
        buttons(m_window.root->contentItem(), QRectF(0, 0, m_window.root->width(), m_window.root->height()), list);
        QList<QPair<QString, QPointer<QQuickItem>>> out;
        for (const QPointer<QQuickItem> &b : qAsConst(list)) {
            const QPointF at = b->mapToScene(QPointF(b->width() / 2, b->height() / 2));
            out.append({describe(b) + QStringLiteral(" at %1,%2").arg(qRound(at.x())).arg(qRound(at.y())), b});
        }
        return out;
    }

    void click(QQuickItem *button)
    {
        const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        QTest::mouseClick(m_window.root, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        QTest::qWait(30);
    }

    // A warning fails the walk; a binding loop, which depends on the order
    // in which a busy machine delivers the window's events, is printed.
    static void note(QStringList &failures, const QString &warning)
    {
        if (warning.contains(QLatin1String("Binding loop detected")))
            qInfo("%s", qPrintable(warning));
        else
            failures << warning;
    }

    static QString describe(QQuickItem *button)
    {
        QString text = button->property("text").toString();
        if (text.isEmpty())
            text = button->property("tip").toString();
        QStringList path;
        for (QQuickItem *p = button; p; p = p->parentItem())
            if (!p->objectName().isEmpty()) {
                path.prepend(p->objectName());
                if (path.size() == 3)
                    break;
            }
        return QStringLiteral("\"%1\" (%2)").arg(text, path.join(QLatin1Char('/')));
    }

    // Closes what the last click opened: popups of the main window and the
    // windows that were not there before.
    void closeWhatOpened(const QList<QWindow *> &before)
    {
        QTest::keyClick(m_window.root, Qt::Key_Escape);
        const QList<QObject *> all = m_window.root->findChildren<QObject *>();
        for (QObject *o : all)
            if (o->inherits("QQuickPopup") && o->property("opened").toBool())
                QMetaObject::invokeMethod(o, "close");
        for (QWindow *w : QGuiApplication::topLevelWindows())
            if (!before.contains(w) && w->isVisible())
                w->close();
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 0; });
        for (const char *scheme : {"http", "https", "file", "mailto"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), &m_urls, "open");
        // Requests a click sends (an update check, say) go to a closed
        // port here, never out of the machine.
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 9));
        QVERIFY(m_window.open());
        QTRY_VERIFY_WITH_TIMEOUT(m_window.rowTexts().size() > 0, 60000);
    }

    void cleanupTestCase()
    {
        for (const char *scheme : {"http", "https", "file", "mailto"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
        m_window.close();
        XAQMLHelper::setResponder(nullptr);
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    }

    void everyButtonClicksWithoutAnError_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("dashboard");
        QTest::newRow("list") << int(AIActionMapWidget::XA_MapStyle_Tree) << false;
        QTest::newRow("mind map") << int(AIActionMapWidget::XA_MapStyle_LRDiagram) << false;
        QTest::newRow("work breakdown") << int(AIActionMapWidget::XA_MapStyle_WBS) << false;
        QTest::newRow("board") << int(AIActionMapWidget::XA_MapStyle_KANBAN) << false;
        QTest::newRow("matrix") << int(AIActionMapWidget::XA_MapStyle_Eisenhower) << false;
        QTest::newRow("dashboard") << int(AIActionMapWidget::XA_MapStyle_Dashboard) << true;
    }

    // Shows the inbox in a view style, or the dashboard.
    void showView(int style, bool dashboard)
    {
        if (dashboard) {
            m_window.controller->goToProjectDashboard();
        } else {
            m_window.controller->goToInbox();
            m_window.map()->setMapStyle(AIActionMapWidget::XA_MapStyles(style), true);
        }
    }

    void everyButtonClicksWithoutAnError()
    {
        QFETCH(int, style);
        QFETCH(bool, dashboard);
        showView(style, dashboard);
        QTRY_COMPARE_WITH_TIMEOUT(int(m_window.map()->mapStyle()), style, 60000);
        const QString shownList = m_window.map()->currentModelUID();
        QTest::qWait(200);
        m_window.warnings.clear();
        const QList<QWindow *> before = QGuiApplication::topLevelWindows();
        const QRectF window(0, 0, m_window.root->width(), m_window.root->height());
        // Each button once, named by its text, names and place: a click may
        // rebuild the view, so the buttons are read again after each.
        QSet<QString> visited;
        QStringList failures;
        for (int step = 0; step < 300; ++step) {
            QList<QPointer<QQuickItem>> list;
            buttons(m_window.root->contentItem(), window, list);
            QPointer<QQuickItem> button;
            QString key;
            for (const QPointer<QQuickItem> &candidate : qAsConst(list)) {
                // (hiding the ribbon would hide the buttons still to come)
                if (candidate->objectName() == QLatin1String("toolbarToggleRibbonUI"))
                    continue;
                const QPointF at = candidate->mapToScene(QPointF(candidate->width() / 2, candidate->height() / 2));
                key = describe(candidate) + QStringLiteral(" at %1,%2").arg(qRound(at.x())).arg(qRound(at.y()));
                if (!visited.contains(key)) {
                    button = candidate;
                    break;
                }
            }
            if (!button)
                break;
            visited.insert(key);
            const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
            QTest::mouseClick(m_window.root, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
            QTest::qWait(30);
            closeWhatOpened(before);
            for (const QString &w : qAsConst(m_window.warnings))
                note(failures, key + QLatin1String(": ") + w);
            m_window.warnings.clear();
            // Back to the view walked when a click went elsewhere (the
            // history, a view button, a list of the library).
            if (int(m_window.map()->mapStyle()) != style || m_window.map()->currentModelUID() != shownList) {
                showView(style, dashboard);
                QTest::qWait(30);
            }
        }
        qInfo("%d buttons clicked", visited.size());
        QVERIFY2(visited.size() > 20, qPrintable(QString::number(visited.size())));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
        // The window still answers: the inbox shows its rows.
        m_window.controller->goToInbox();
        m_window.map()->setMapStyle(AIActionMapWidget::XA_MapStyle_Tree, true);
        QTRY_VERIFY_WITH_TIMEOUT(m_window.rowTexts().size() > 0, 60000);
    }

    // The entries of what the buttons open (menus, pickers, the backstage),
    // each clicked once after opening it again.
    void openedEntriesClickWithoutAnError_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("dashboard");
        QTest::newRow("list") << int(AIActionMapWidget::XA_MapStyle_Tree) << false;
        QTest::newRow("board") << int(AIActionMapWidget::XA_MapStyle_KANBAN) << false;
        QTest::newRow("dashboard") << int(AIActionMapWidget::XA_MapStyle_Dashboard) << true;
    }

private:
    // Something that opens a menu, a picker or a pane: a button or a right
    // click, found again each time.
    struct Opener
    {
        QString name;
        std::function<bool()> open;
    };

    // Opens each opener again for each entry it showed and clicks that
    // entry; returns the entries clicked, failures gathered.
    int walkEntries(const QList<Opener> &openers, int style, bool dashboard, const QString &shownList,
                    QStringList &failures)
    {
        const QList<QWindow *> before = QGuiApplication::topLevelWindows();
        // Entries that end the program or its window are left out, and the
        // style picker's presets, which change the look and the default
        // view of every list shown after (tst_stylepickerwindow clicks them).
        const QStringList skipped = {QStringLiteral("Quit"), QStringLiteral("Close Window"),
                                     QStringLiteral("Minimize"), QStringLiteral("Toggle Ribbon"),
                                     QStringLiteral("defaultThemesGrid")};
        const auto isSkipped = [&](const QString &key) {
            for (const QString &s : skipped)
                if (key.contains(s))
                    return true;
            return false;
        };
        const auto find = [&](const QString &key) -> QPointer<QQuickItem> {
            for (const auto &b : keyedButtons())
                if (b.first == key)
                    return b.second;
            return nullptr;
        };
        int clicked = 0;
        for (const Opener &opener : openers) {
            if (isSkipped(opener.name))
                continue;
            QSet<QString> shownBefore;
            for (const auto &b : keyedButtons())
                shownBefore.insert(b.first);
            if (!opener.open())
                continue;
            QStringList entries;
            for (const auto &b : keyedButtons())
                if (!shownBefore.contains(b.first) && !isSkipped(b.first))
                    entries << b.first;
            closeWhatOpened(before);
            for (const QString &entry : qAsConst(entries).mid(0, 20)) {
                if (!opener.open())
                    break;
                if (QPointer<QQuickItem> item = find(entry)) {
                    click(item);
                    ++clicked;
                }
                closeWhatOpened(before);
                closeWhatOpened(before);
                for (const QString &w : qAsConst(m_window.warnings))
                    note(failures, opener.name + QLatin1String(" > ") + entry + QLatin1String(": ") + w);
                m_window.warnings.clear();
                if (int(m_window.map()->mapStyle()) != style || m_window.map()->currentModelUID() != shownList) {
                    showView(style, dashboard);
                    QTest::qWait(30);
                }
            }
        }
        return clicked;
    }

    // The menu a right-click pops up (a widget menu), once it shows.
    static QMenu *poppedUpMenu()
    {
        QMenu *menu = nullptr;
        (void)QTest::qWaitFor(
            [&]() {
                menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                return menu && menu->isVisible();
            },
            20000);
        return menu && menu->isVisible() ? menu : nullptr;
    }

    // The entries of the menus the openers pop up (plain entries, not the
    // submenus), each clicked in a menu opened again for it; returns the
    // entries clicked, failures gathered.
    int walkMenuEntries(const QList<Opener> &openers, const QString &shownList, QStringList &failures)
    {
        const QList<QWindow *> before = QGuiApplication::topLevelWindows();
        int clicked = 0;
        for (const Opener &opener : openers) {
            if (!opener.open())
                continue;
            QMenu *menu = poppedUpMenu();
            QStringList entries;
            if (menu) {
                for (QAction *a : menu->actions())
                    if (!a->isSeparator() && !a->menu() && a->isEnabled() && a->isVisible()
                        && !a->text().contains(QLatin1String("Quit")))
                        entries << a->text();
                menu->close();
            }
            closeWhatOpened(before);
            for (const QString &entry : qAsConst(entries).mid(0, 20)) {
                // The entry before may have reloaded the list or left a page
                // open: the menu is asked for again until it shows.
                menu = nullptr;
                bool opened = false;
                for (int attempt = 0; attempt < 3 && !menu; ++attempt) {
                    if (attempt > 0)
                        closeWhatOpened(before);
                    if (!opener.open())
                        break;
                    opened = true;
                    menu = poppedUpMenu();
                }
                if (!opened)
                    break;
                if (!menu) {
                    note(failures, opener.name + QLatin1String(" > ") + entry + QLatin1String(": the menu did not open again"));
                    break;
                }
                for (QAction *a : menu->actions())
                    if (a->text() == entry && a->isEnabled()) {
                        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
                        ++clicked;
                        break;
                    }
                QTest::qWait(30);
                closeWhatOpened(before);
                closeWhatOpened(before);
                for (const QString &w : qAsConst(m_window.warnings))
                    note(failures, opener.name + QLatin1String(" > ") + entry + QLatin1String(": ") + w);
                m_window.warnings.clear();
                if (int(m_window.map()->mapStyle()) != int(AIActionMapWidget::XA_MapStyle_Tree)
                    || m_window.map()->currentModelUID() != shownList) {
                    showView(int(AIActionMapWidget::XA_MapStyle_Tree), false);
                    QTest::qWait(30);
                }
            }
        }
        return clicked;
    }

private slots:
    void openedEntriesClickWithoutAnError()
    {
        QFETCH(int, style);
        QFETCH(bool, dashboard);
        showView(style, dashboard);
        QTRY_COMPARE_WITH_TIMEOUT(int(m_window.map()->mapStyle()), style, 60000);
        const QString shownList = m_window.map()->currentModelUID();
        if (!dashboard)
            m_window.map()->selectItemByUID(m_window.model()->getItemsUIDListForModel().value(0), false);
        QTest::qWait(200);
        m_window.warnings.clear();
        QList<Opener> openers;
        for (const auto &b : keyedButtons()) {
            const QString key = b.first;
            openers.append({key, [this, key]() {
                                for (const auto &now : keyedButtons())
                                    if (now.first == key) {
                                        click(now.second);
                                        return true;
                                    }
                                return false;
                            }});
        }
        QStringList failures;
        const int clicked = walkEntries(openers, style, dashboard, shownList, failures);
        qInfo("%d entries clicked", clicked);
        QVERIFY(clicked > 0);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
        showView(int(AIActionMapWidget::XA_MapStyle_Tree), false);
        QTRY_VERIFY_WITH_TIMEOUT(m_window.rowTexts().size() > 0, 60000);
    }

    // The right-click menus of a task row, of the library's entries and of
    // the work area's free space, each entry clicked.
    void rightClickMenusClickWithoutAnError()
    {
        showView(int(AIActionMapWidget::XA_MapStyle_Tree), false);
        QTRY_VERIFY_WITH_TIMEOUT(m_window.rowTexts().size() > 0, 60000);
        const QString shownList = m_window.map()->currentModelUID();
        const QString task = m_window.model()->getItemsUIDListForModel().value(0);
        QTest::qWait(200);
        m_window.warnings.clear();
        const auto rightClick = [this](QQuickItem *item, QPointF at) {
            if (!item || !item->isVisible())
                return false;
            QTest::mouseClick(m_window.root, Qt::RightButton, Qt::NoModifier, item->mapToScene(at).toPoint());
            QTest::qWait(30);
            return true;
        };
        QList<Opener> openers;
        openers.append({QStringLiteral("task row"), [this, task, rightClick]() {
                            QQuickItem *n = m_window.node(task);
                            return rightClick(n, n ? QPointF(n->width() / 2, n->height() / 2) : QPointF());
                        }});
        // The walks before may have hidden the library (its buttons and
        // the View menu's entry show and hide it): shown again.
        m_window.dock()->setLibraryVisible(true);
        QTRY_VERIFY_WITH_TIMEOUT(m_window.map()->projectDockIsVisible(), 60000);
        QTest::qWait(100);
        QStringList libraryNames;
        const std::function<void(QQuickItem *)> gather = [&](QQuickItem *item) {
            if (item->objectName().startsWith(QLatin1String("libraryEntry_")) && item->isVisible())
                libraryNames << item->objectName();
            for (QQuickItem *child : item->childItems())
                gather(child);
        };
        gather(m_window.root->contentItem());
        QVERIFY(!libraryNames.isEmpty());
        for (const QString &name : libraryNames.mid(0, 6))
            openers.append({name, [this, name, rightClick]() {
                                QQuickItem *e = m_window.item(qPrintable(name));
                                return rightClick(e, e ? QPointF(e->width() / 2, e->height() / 2) : QPointF());
                            }});
        openers.append({QStringLiteral("free space"), [this, rightClick]() {
                            QQuickItem *view = m_window.item("mapScrollView");
                            return rightClick(view, view ? QPointF(view->width() / 2, view->height() - 10) : QPointF());
                        }});
        QStringList failures;
        const int clicked = walkEntries(openers, int(AIActionMapWidget::XA_MapStyle_Tree), false, shownList, failures);
        const int menuClicked = walkMenuEntries(openers, shownList, failures);
        qInfo("%d entries clicked, %d menu entries clicked", clicked, menuClicked);
        QVERIFY(menuClicked > 0);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
        showView(int(AIActionMapWidget::XA_MapStyle_Tree), false);
        QTRY_VERIFY_WITH_TIMEOUT(m_window.rowTexts().size() > 0, 60000);
    }
};

QUENMARK_TEST_MAIN(TestButtonWalk)
#include "tst_buttonwalk.moc"
