// The ribbon at the window's widths: every command is inside the window or
// in the overflow menu, nothing overlaps, the search field keeps its usable
// width, and the overflow menu's entries do what the buttons do.
#include "MainWindowHarness.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

namespace {
struct Command
{
    const char *key;     // the ribbon's command key
    const char *button;  // the button's object name
    const char *picker;  // the picker it opens ("" for a view style)
};

// Every command of the ribbon with its button and what it opens.
const QList<Command> &commands()
{
    static const QList<Command> list = {
        {"view:2", "ribbonViewButton2", ""},
        {"view:0", "ribbonViewButton0", ""},
        {"view:1", "ribbonViewButton1", ""},
        {"view:4", "ribbonViewButton4", ""},
        {"view:5", "ribbonViewButton5", ""},
        {"group", "ribbonGroupingButton", "actionBarGroupStylePicker"},
        {"column", "ribbonColumnsButton", "actionBarColumnStylePicker"},
        {"scale", "ribbonZoomButton", "actionBarViewScalePicker"},
        {"sort", "ribbonSortButton", "actionBarViewFilterPicker"},
        {"taskstyle", "ribbonTaskStyleButton", "ribbonTaskStylePicker"},
        {"taskfilter", "ribbonButtonAIDFilter", "ribbonTaskFilterPicker"},
        {"automate", "ribbonAutomateButton", "ribbonAutomatePicker"},
        {"import", "ribbonImportButton", "ribbonImportPicker"},
    };
    return list;
}

// The ribbon's unit holding a command ("views" for the view styles).
QString unitOf(const QString &key)
{
    return key.startsWith("view:") ? QStringLiteral("views") : key;
}
} // namespace

class TestRibbonFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        qRegisterMetaType<ActionModel *>();
    }

    void init()
    {
        QVERIFY(m_window.open());
        m_ribbon = m_window.item("mapExtRibbonBar");
        QVERIFY(m_ribbon);
        // Every picker of the ribbon in use, so that all its buttons show.
        m_ribbon->setProperty("columnStyleSelectionEnabled", true);
        m_ribbon->setProperty("groupStyleSelectionEnabled", true);
    }

    void cleanup()
    {
        const QStringList warnings = m_window.warnings;
        m_window.close();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    void everyCommandReachable_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("library");
        QTest::newRow("1600") << 1600 << 280;
        QTest::newRow("1100") << 1100 << 280;
        QTest::newRow("820") << 820 << 280;
        QTest::newRow("minimum") << 0 << 280;
        QTest::newRow("minimum, widest library") << 0 << 600;
    }

    // Each command's button lies inside the window and the ribbon, or the
    // command is in the overflow menu, whose button lies inside; the
    // buttons and the search field do not overlap; the search field keeps
    // its usable width.
    void everyCommandReachable()
    {
        QFETCH(int, width);
        QFETCH(int, library);
        if (width == 0)
            width = m_window.root->minimumWidth();
        QVERIFY(width >= 800);
        resizeTo(width, library);

        const QStringList overflow = m_ribbon->property("overflowKeys").toStringList();
        QQuickItem *more = m_window.item("ribbonOverflowButton");
        QVERIFY(more);
        QCOMPARE(more->isVisible(), !overflow.isEmpty());
        if (!overflow.isEmpty())
            QVERIFY2(inside(more), qPrintable(rectText(more)));
        for (const Command &c : commands()) {
            QQuickItem *button = m_window.item(c.button);
            QVERIFY2(button, c.button);
            const bool inMenu = overflow.contains(unitOf(c.key));
            QCOMPARE(button->isVisible() && shown(button), !inMenu);
            if (!inMenu)
                QVERIFY2(inside(button), qPrintable(QString("%1 %2").arg(c.button, rectText(button))));
        }

        // Left to right, nothing overlaps, and the search field ends at
        // the ribbon's margin.
        QQuickItem *layout = m_window.item("ribbonLayoutItem");
        QList<QQuickItem *> row;
        for (QQuickItem *child : layout->childItems())
            if (child->isVisible() && child->width() > 0)
                row << child;
        std::sort(row.begin(), row.end(), [](QQuickItem *a, QQuickItem *b) { return a->x() < b->x(); });
        for (int i = 1; i < row.size(); ++i)
            QVERIFY2(row[i - 1]->x() + row[i - 1]->width() <= row[i]->x() + 0.5,
                     qPrintable(QString("%1 overlaps %2").arg(row[i - 1]->objectName(), row[i]->objectName())));
        QQuickItem *search = m_window.item("searchFieldFrame");
        QVERIFY(search);
        QVERIFY(inside(search));
        // (only a 200 pixel ribbon beside the widest library narrows it more)
        QVERIFY2(search->width() >= (library == 280 ? 140 : 28), qPrintable(QString::number(search->width())));

        // Wide, all labels show; at the smallest width the menu is in use.
        if (width == 1600) {
            QCOMPARE(m_ribbon->property("foldLevel").toInt(), 0);
            QVERIFY(overflow.isEmpty());
        }
        if (width == m_window.root->minimumWidth())
            QVERIFY(!overflow.isEmpty());
        if (library == 600)
            QCOMPARE(overflow.size(), m_ribbon->property("commandKeys").toStringList().size());
        if (qEnvironmentVariableIsSet("QUENMARK_SCREENSHOTS") && library == 280) {
            QTest::qWait(200);
            QVERIFY(m_window.root->grabWindow().save(QString("ribbon-%1.png").arg(width)));
            if (!overflow.isEmpty()) {
                QMetaObject::invokeMethod(more, "clicked");
                QObject *menu = m_window.item("mapLayoutItem")->findChild<QObject *>("ribbonOverflowPicker");
                QTRY_VERIFY(menu->property("visible").toBool());
                QTest::qWait(200);
                QVERIFY(m_window.root->grabWindow().save(QString("ribbon-%1-overflow.png").arg(width)));
                QMetaObject::invokeMethod(menu, "close");
            }
        }
    }

    // The overflow menu lists the commands that do not fit, the view style
    // on screen marked, and each entry opens the same picker or sets the
    // same view style as its button; a command that cannot be used now is
    // greyed out in the menu and does nothing, as its button.
    void overflowEntriesDoWhatTheButtonsDo()
    {
        QSignalSpy requests(m_ribbon, SIGNAL(pickerRequested(QString, QQuickItem *)));
        QObject *area = m_window.item("mapLayoutItem");

        // Wide: each button once.
        resizeTo(1600);
        QHash<QString, QVariant> byButton;
        for (const Command &c : commands()) {
            QQuickItem *button = m_window.item(c.button);
            QVERIFY2(button && button->isVisible(), c.button);
            byButton.insert(c.key, effect(c, [&]() { click(button); }));
            QVERIFY2(byButton.value(c.key).isValid(), c.key);
        }

        // Narrow: the same through the menu; beside the widest library
        // everything is in the menu, the view styles too.
        QSet<QString> tried;
        for (int library : {280, 600}) {
            resizeTo(m_window.root->minimumWidth(), library);
            const QStringList overflow = m_ribbon->property("overflowKeys").toStringList();
            QVERIFY(!overflow.isEmpty());
            if (library == 600)
                QCOMPARE(overflow, m_ribbon->property("commandKeys").toStringList());
            for (const Command &c : commands()) {
                if (!overflow.contains(unitOf(c.key)) || tried.contains(c.key))
                    continue;
                tried.insert(c.key);
                requests.clear();
                const QVariant got = effect(c, [&]() { chooseFromMenu(c.key); });
                QCOMPARE(requests.value(0).value(0).toString(), QStringLiteral("overflow"));
                QCOMPARE(got, byButton.value(c.key));
            }
        }
        QCOMPARE(tried.size(), commands().size());
        resizeTo(m_window.root->minimumWidth());
        const QStringList overflow = m_ribbon->property("overflowKeys").toStringList();
        QQuickItem *more = m_window.item("ribbonOverflowButton");
        QObject *menu = area->findChild<QObject *>("ribbonOverflowPicker");

        // A command that cannot be used: greyed out, and choosing it does
        // nothing.
        m_ribbon->setProperty("viewFilterSelectionEnabled", false);
        QVERIFY(overflow.contains("sort"));
        QMetaObject::invokeMethod(more, "clicked");
        QTRY_VERIFY(menu->property("visible").toBool());
        const QVariantList entries = menu->property("entries").toList();
        int sort = -1;
        for (int i = 0; i < entries.size(); ++i)
            if (entries.at(i).toMap().value("key").toString() == QLatin1String("sort"))
                sort = i;
        QVERIFY(sort >= 0);
        QCOMPARE(menu->property("enabledList").toList().value(sort).toBool(), false);
        QCOMPARE(menu->property("enabledList").toList().count(QVariant(false)), 1);
        requests.clear();
        QMetaObject::invokeMethod(menu, "choose", Q_ARG(QVariant, sort));
        QVERIFY(menu->property("visible").toBool());
        QVERIFY(requests.isEmpty());
        QMetaObject::invokeMethod(menu, "close");
    }

    // The view switcher keeps its labels in German (whose labels are
    // longer) at the size a first start on a 1600 by 1000 screen gives the
    // window: the pickers give up theirs first.
    void viewLabelsKeepTheirRoomInGerman()
    {
        const int width = 1360;
        resizeTo(width);
        QTranslator german;
        QVERIFY(german.load("plomvander_de", ":/i18n/i18n/"));
        QVERIFY(QCoreApplication::installTranslator(&german));
        auto remove = qScopeGuard([&german]() { QCoreApplication::removeTranslator(&german); });
        m_window.engine->retranslate();
        QTRY_VERIFY(!m_ribbon->property("commandLabels").toMap().value("group").toString().startsWith("Group"));
        QQuickItem *views = m_window.item("ribbonViewStyles");
        QVERIFY(views);
        QTRY_VERIFY2(!views->property("folded").toBool(),
                     qPrintable(QString("fold level %1 at %2").arg(m_ribbon->property("foldLevel").toInt()).arg(width)));
        QVERIFY(m_ribbon->property("overflowKeys").toStringList().isEmpty());
        if (qEnvironmentVariableIsSet("QUENMARK_SCREENSHOTS")) {
            QTest::qWait(200);
            QVERIFY(m_window.root->grabWindow().save("ribbon-de.png"));
        }
    }

private:
    // Resizes the window and waits until the ribbon is laid out for it.
    void resizeTo(int width, int library = 280)
    {
        QQuickItem *dock = m_window.item("projectDock_");
        QVERIFY(dock);
        dock->setProperty("width", library);
        m_window.root->setWidth(width);
        QQuickItem *search = m_window.item("searchFieldFrame");
        QVERIFY(search);
        QTRY_VERIFY2(qAbs(m_ribbon->mapToItem(nullptr, QPointF()).x() - library) < 1
                         && qAbs(m_ribbon->width() + library - width) < 1
                         && qAbs(search->mapToItem(m_ribbon, QPointF(search->width(), 0)).x()
                                 - (m_ribbon->width() - m_ribbon->property("sideMargin").toReal())) < 1
                         && qAbs(search->width() - m_ribbon->property("searchWidth").toReal()) < 1,
                     qPrintable(QString("ribbon %1, search %2 fit %3 %4").arg(m_ribbon->width()).arg(rectText(search)).arg(m_ribbon->property("searchWidth").toInt()).arg(layoutText())));
    }

    // Shown: the item and all its parents are visible.
    static bool shown(QQuickItem *item)
    {
        for (QQuickItem *i = item; i; i = i->parentItem())
            if (!i->isVisible() || i->opacity() <= 0)
                return false;
        return true;
    }

    // Inside the window and the ribbon, with a size.
    bool inside(QQuickItem *item) const
    {
        const QRectF r = item->mapRectToItem(nullptr, QRectF(0, 0, item->width(), item->height()));
        const QRectF bar = m_ribbon->mapRectToItem(nullptr, QRectF(0, 0, m_ribbon->width(), m_ribbon->height()));
        return shown(item) && r.width() > 0 && r.height() > 0 && r.left() >= -0.5
               && r.right() <= m_window.root->width() + 0.5 && bar.adjusted(-0.5, -0.5, 0.5, 0.5).contains(r);
    }

    QString layoutText() const
    {
        QString out;
        for (QQuickItem *child : m_window.item("ribbonLayoutItem")->childItems())
            out += QString(" %1:%2+%3%4").arg(child->objectName()).arg(child->x()).arg(child->width()).arg(child->isVisible() ? "" : "h");
        return out;
    }
    static QString rectText(QQuickItem *item)
    {
        const QRectF r = item->mapRectToItem(nullptr, QRectF(0, 0, item->width(), item->height()));
        return QString("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }

    // Opens the overflow menu, checks its entries against its labels and
    // the marked view style, and chooses the entry of a command.
    void chooseFromMenu(const char *key)
    {
        QQuickItem *more = m_window.item("ribbonOverflowButton");
        QVERIFY(more);
        QVERIFY(more->isVisible());
        QMetaObject::invokeMethod(more, "clicked");
        // The menu is made when it first opens.
        QObject *menu = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((menu = m_window.item("mapLayoutItem")->findChild<QObject *>("ribbonOverflowPicker")) != nullptr, 60000);
        QTRY_VERIFY(menu->property("visible").toBool());
        const QVariantList entries = menu->property("entries").toList();
        const QStringList labels = menu->property("labelList").toStringList();
        QCOMPARE(labels.size(), entries.size());
        int index = -1;
        int current = -1;
        for (int i = 0; i < entries.size(); ++i) {
            const QVariantMap e = entries.at(i).toMap();
            if (e.value("key").toString() == QLatin1String(key))
                index = i;
            if (e.value("current").toBool())
                current = i;
            QCOMPARE(e.value("label").toString(), labels.at(i));
        }
        QVERIFY2(index >= 0, key);
        QCOMPARE(menu->property("currentIndex").toInt(), current);
        QMetaObject::invokeMethod(menu, "choose", Q_ARG(QVariant, index));
    }

    // A click as the mouse gives it: a view style's mouse area or a button.
    static void click(QQuickItem *button)
    {
        if (button->metaObject()->indexOfSignal("clicked()") >= 0) {
            QMetaObject::invokeMethod(button, "clicked");
            return;
        }
        QQuickWindow *window = button->window();
        const QPoint p = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, p);
    }

    // What a command did: the picker it opened (name and entry count) or
    // the view style on screen; the picker is closed again and the view
    // style put back to the list.
    QVariant effect(const Command &c, const std::function<void()> &run)
    {
        QObject *area = m_window.item("mapLayoutItem");
        if (!*c.picker) {
            const int style = QString::fromLatin1(c.key).mid(5).toInt();
            m_window.map()->actionBarViewStylesForSelectionChanged("VIEW_LIST", QString());
            run();
            QVariant out;
            auto current = [this, style]() {
                const int now = m_ribbon->property("viewStyle").toInt();
                return now == style || (style == 2 && now == 3);
            };
            if (QTest::qWaitFor(current, 60000))
                out = QStringLiteral("view %1").arg(style);
            m_window.map()->actionBarViewStylesForSelectionChanged("VIEW_LIST", QString());
            return out;
        }
        run();
        // The picker is made when it first opens.
        QObject *picker = nullptr;
        if (!QTest::qWaitFor([&]() {
                picker = area->findChild<QObject *>(QLatin1String(c.picker));
                return picker && picker->property("visible").toBool();
            }, 60000))
            return QVariant();
        const QVariant labels = picker->property("labelList");
        const int count = labels.isValid() ? labels.toStringList().size() : picker->property("actionList").toList().size();
        QMetaObject::invokeMethod(picker, "close");
        QTest::qWaitFor([picker]() { return !picker->property("visible").toBool(); }, 60000);
        return QStringLiteral("%1 %2").arg(QLatin1String(c.picker)).arg(count);
    }

    MainWindowHarness::Window m_window;
    QQuickItem *m_ribbon = nullptr;
};

QUENMARK_TEST_MAIN(TestRibbonFit)
#include "tst_ribbonfit.moc"
