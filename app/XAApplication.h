#pragma once
// The application class; passes every event on unchanged.
#include <QApplication>

class XAApplication : public QApplication
{
    Q_OBJECT
public:
    XAApplication(int &argc, char **argv);
    bool event(QEvent *e) override;
};
