// Escape closes a window unless one of its items takes the key: no focus,
// a field that lets Escape pass, an item that takes it, an open popup.
#include "TestEnvironment.h"

#include "core/XAEscapeCloser.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtTest>

namespace {
// The rows of the test find these items by objectName, so a name changed here must change there
// too. The popup starts closed and takes Escape only once it has been opened.
const char kView[] = R"QML(
import QtQuick 2.15
import QtQuick.Controls 2.15
Item {
    width: 300; height: 200
    TextField { objectName: "field"; width: 200 }
    Item {
        objectName: "taker"; y: 60; width: 10; height: 10
        Keys.onEscapePressed: event.accepted = true
    }
    Popup { objectName: "popup"; y: 80; width: 100; height: 50; closePolicy: Popup.CloseOnEscape }
}
)QML";
} // namespace

class TestEscapeCloser : public QObject
{
    Q_OBJECT

private slots:
    void escape_data()
    {
        QTest::addColumn<QString>("focus"); // "", an item's name, or "popup"
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closes");
        QTest::newRow("nothing focused") << "" << int(Qt::Key_Escape) << true;
        QTest::newRow("a text field") << "field" << int(Qt::Key_Escape) << true;
        QTest::newRow("an item that takes Escape") << "taker" << int(Qt::Key_Escape) << false;
        QTest::newRow("an open popup") << "popup" << int(Qt::Key_Escape) << false;
        QTest::newRow("another key") << "field" << int(Qt::Key_A) << false;
    }

    // Each row loads the scene into a view of its own, installs the closer, puts the focus where
    // the row says, sends one key and counts the calls to close.
    void escape()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(bool, closes);
        QQuickView view;
        // The X's become a unique part of the name, while the .qml ending stays in place.
        QTemporaryFile file(QDir::tempPath() + "/escapeXXXXXX.qml");
        QVERIFY(file.open());
        file.write(kView);
        // The view opens the file by name while it is still open here, so buffered text has to
        // reach the disk first.
        file.flush();
        view.setSource(QUrl::fromLocalFile(file.fileName()));
        QVERIFY2(view.errors().isEmpty(), qPrintable(view.errors().value(0).toString()));
        // A count rather than a flag, so that closing twice for one key fails as well.
        int closed = 0;
        QVERIFY(XAEscapeCloser::install(&view, [&closed]() { ++closed; }));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view, 60000));
        view.requestActivate();
        QObject *popup = view.rootObject()->findChild<QObject *>("popup");
        if (focus == QLatin1String("popup")) {
            QMetaObject::invokeMethod(popup, "open");
            // The key must wait for this: "opened" turns true only when the popup has finished
            // opening.
            QTRY_VERIFY_WITH_TIMEOUT(popup->property("opened").toBool(), 60000);
        } else if (!focus.isEmpty()) {
            auto *item = view.rootObject()->findChild<QQuickItem *>(focus);
            QVERIFY(item);
            item->forceActiveFocus();
            QTRY_VERIFY_WITH_TIMEOUT(item->hasActiveFocus(), 60000);
        }
        QTest::keyClick(&view, Qt::Key(key));
        QCOMPARE(closed, closes ? 1 : 0);
        // The window staying open is half of it: the same Escape must have closed the popup.
        if (focus == QLatin1String("popup"))
            QTRY_VERIFY_WITH_TIMEOUT(!popup->property("visible").toBool(), 60000);
    }
};

QUENMARK_TEST_MAIN(TestEscapeCloser)
#include "tst_escapecloser.moc"
