#pragma once
// Loads every QML file of the program into an engine and collects each QML
// error and warning; used by `quenmark --self-test`.
#include <QObject>
#include <QStringList>

class QQmlEngine;

class QmlSelfTest : public QObject
{
    Q_OBJECT
public:
    explicit QmlSelfTest(QObject *parent = nullptr);
    ~QmlSelfTest() override;

    // Starts collecting warnings from Qt's message output.
    void install();
    // Compiles every QML file listed in the resources; returns the number checked.
    int compileAll(QQmlEngine *engine);
    QStringList problems() const;
    // Prints the summary to standard error; returns the exit code.
    int report() const;

    static QStringList qmlFiles();

private:
    int _checked = 0;
};
