/*
 * Adds nothing to QApplication, which needs argc and argv to outlive it.
 */
#include "app/XAApplication.h"

XAApplication::XAApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool XAApplication::event(QEvent *e)
{
    return QApplication::event(e);
}
