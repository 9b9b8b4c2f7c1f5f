// The log stream writes nothing while off and exactly one message when on.
#include "TestEnvironment.h"

#include "core/XADebug.h"

#include <QDateTime>

namespace {
// The message handler is a plain function pointer and cannot carry state, so what it receives is
// gathered here.
QStringList captured;
void capture(QtMsgType, const QMessageLogContext &, const QString &msg) { captured << msg; }

// Counts how often it is formatted, which tells output that was skipped from output that was built
// and then dropped.
struct Counted {
    static int formatted;
};
int Counted::formatted = 0;
QDebug operator<<(QDebug d, const Counted &)
{
    ++Counted::formatted;
    return d << "counted";
}
} // namespace

class XADebugTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        XADebug::setGlobalEnabled(false);
        captured.clear();
        Counted::formatted = 0;
    }

    void offWritesAndFormatsNothing()
    {
        XADebug::setGlobalEnabled(false);
        QtMessageHandler old = qInstallMessageHandler(capture);
        xaDebug() << "text" << 42 << QDateTime(QDate(2024, 3, 5), QTime(12, 0), Qt::UTC) << Counted();
        XADebug(QtDebugMsg) << "direct" << Counted();
        // Put back before the checks, because a failing check returns at once and would leave the
        // capturing handler installed.
        qInstallMessageHandler(old);
        QVERIFY(captured.isEmpty());
        QCOMPARE(Counted::formatted, 0);
    }

    void onWritesOneMessage()
    {
        XADebug::setGlobalEnabled(true);
        QtMessageHandler old = qInstallMessageHandler(capture);
        // The message has to be out by the end of this statement, as the next one removes the
        // handler.
        xaDebug() << "text" << 42 << QString("value");
        qInstallMessageHandler(old);
        QCOMPARE(captured.size(), 1);
        // QDebug puts blanks between the items and quotes a QString, but not a plain literal.
        QCOMPARE(captured.first(), QString("text 42 \"value\""));
    }

    void macroIsOneStatement()
    {
        // The macro must not swallow an else branch that follows it.
        XADebug::setGlobalEnabled(false);
        bool elseRan = false;
        // The list is empty here, so the else branch must run.
        if (captured.size() > 100)
            xaDebug() << "never";
        else
            elseRan = true;
        QVERIFY(elseRan);
    }
};

QUENMARK_TEST_MAIN(XADebugTest)
#include "tst_xadebug.moc"
