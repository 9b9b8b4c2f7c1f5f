/*
 * Gathers QML trouble from two sources into one process-wide list: Qt's message output, once the
 * handler is installed, and the errors of components compiled from the resource list. The exit
 * code is then derived from that list, so install() has to run before the QML whose warnings
 * should count is loaded.
 */
#include "app/QmlSelfTest.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTextStream>
#include <cstdio>

namespace {
QStringList &collected()
{
    static QStringList list;
    return list;
}

// A plain function serves as message handler and has no object to ask, so the handler to forward
// to is kept in a static.
QtMessageHandler &previousHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

void selfTestMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    if (type != QtDebugMsg && type != QtInfoMsg) {
        // Everything QML reports, and any warning that names a QML source.
        const QString category = context.category ? QString::fromLatin1(context.category) : QString();
        if (category.startsWith("qml") || category == "default" || msg.contains("qrc:/"))
            collected().append(msg);
    }
    if (previousHandler())
        previousHandler()(type, context, msg);
}
} // namespace

QmlSelfTest::QmlSelfTest(QObject *parent)
    : QObject(parent)
{
}

QmlSelfTest::~QmlSelfTest()
{
    // Without a prior install() this passes null, which gives Qt its default handler back.
    qInstallMessageHandler(previousHandler());
}

void QmlSelfTest::install()
{
    previousHandler() = qInstallMessageHandler(selfTestMessageHandler);
}

QStringList QmlSelfTest::qmlFiles()
{
    QStringList files;
    QFile list(":/selftest/qmlfiles.txt");
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        return files;
    QTextStream in(&list);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (!line.isEmpty())
            files << line;
    }
    return files;
}

int QmlSelfTest::compileAll(QQmlEngine *engine)
{
    for (const QString &file : qmlFiles()) {
        QQmlComponent component(engine, QUrl("qrc:///" + file));
        if (component.isLoading()) {
            // Recorded as a problem but not counted as checked.
            collected().append(file + ": still loading");
            continue;
        }
        if (component.isError()) {
            for (const QQmlError &e : component.errors())
                collected().append(e.toString());
        }
        // Files with errors count too; the total grows across calls.
        ++_checked;
    }
    return _checked;
}

QStringList QmlSelfTest::problems() const
{
    return collected();
}

int QmlSelfTest::report() const
{
    const QStringList list = collected();
    for (const QString &p : list)
        fprintf(stderr, "QML PROBLEM: %s\n", qPrintable(p));
    fprintf(stderr, "self-test: %d QML files checked, %d problems\n", _checked, int(list.size()));
    // An empty or unreadable file list leaves the count at 0 and so yields 1, even with no
    // problems.
    return list.isEmpty() && _checked > 0 ? 0 : 1;
}
