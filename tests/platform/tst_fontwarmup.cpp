// The system's fonts are read on workers at start while the window thread
// goes on, and may already use fonts: the database it then sees is whole
// and the same as one filled on the window thread.
#include "TestEnvironment.h"
#include "platform/XAFontWarmUp.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>

class TestFontWarmUp : public QObject
{
    Q_OBJECT
private slots:
    void fontsUsedWhileTheDatabaseFills();
};

void TestFontWarmUp::fontsUsedWhileTheDatabaseFills()
{
    XAFontWarmUp warmUp;
    warmUp.startConfig();
    warmUp.startDatabase();
    // Starting again changes nothing.
    warmUp.startConfig();
    warmUp.startDatabase();
    // The window thread measures text meanwhile (the font database locks).
    int width = 0;
    for (int i = 0; i < 50; ++i)
        width += QFontMetrics(QFont(QStringLiteral("Open Sans"), 10 + i % 5)).horizontalAdvance(QStringLiteral("Inbox"));
    QVERIFY(width > 0);
    warmUp.wait();
    const QStringList families = QFontDatabase().families();
    QVERIFY(!families.isEmpty());
    // The program's interface font (a package the project installs).
    QVERIFY2(families.contains(QStringLiteral("Open Sans")), qPrintable(families.join(", ")));
    QVERIFY(!QFontDatabase().styles(QStringLiteral("Open Sans")).isEmpty());
}

QUENMARK_TEST_MAIN(TestFontWarmUp)
#include "tst_fontwarmup.moc"
