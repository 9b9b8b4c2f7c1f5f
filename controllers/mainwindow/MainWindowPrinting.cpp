// Page set-up and printing of the shown list.
#include "controllers/mainwindow/MainWindowPrinting.h"
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"

#include "controllers/tasklist/AIActionDockWidget.h"
#include "core/XADebug.h"
#include "exchange/XAPrintManager.h"
#include "models/ActionModel.h"

#include <QPageSetupDialog>

// Prints the list shown in the action dock through one print manager, created on first use and
// deleted with this object. Page set-up edits that manager's printer, so its choices apply to
// later printing. Both print methods fetch the dock's model, hand a duplicate to the manager and
// then start the preview or the direct print; without a dock or model they do nothing.
MainWindowPrinting::MainWindowPrinting(MainWindowQMLIntegrated *window)
    : _w(window)
{
}

MainWindowPrinting::~MainWindowPrinting()
{
    // The print dialog has no parent.
    delete _printManager;
}

XAPrintManager *MainWindowPrinting::printManager()
{
    if (!_printManager)
        _printManager = new XAPrintManager(nullptr);
    return _printManager;
}

void MainWindowPrinting::printPageSetup()
{
    xaDebug() << "void MainWindowPrinting::printPageSetup()";
    // The page set-up of the printer that printing uses.
    auto *dialog = new QPageSetupDialog(printManager()->printer(), nullptr);
    // The dialog is shown without blocking and deletes itself on closing. It works on the
    // manager's printer, so the manager must outlive it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("quenmarkPageSetup"));
    dialog->show();
}

void MainWindowPrinting::print()
{
    xaDebug() << "void MainWindowPrinting::print()";
    AIActionDockWidget *dock = _w->actionDockWidget();
    ActionModel *model = dock ? dock->model() : nullptr;
    if (!model)
        return;
    // The model has to be set before the preview opens, and is duplicated anew for each print.
    printManager()->setActionModel(model->duplicateCoreModel(false));
    printManager()->showPrintPreview();
}

void MainWindowPrinting::printCurrentList(int printLayout, int fontSize, int noteSize, bool noteBlack)
{
    xaDebug() << "void MainWindowPrinting::printCurrentList(int, int, int, bool)" << printLayout << fontSize
              << noteSize << noteBlack;
    AIActionDockWidget *dock = _w->actionDockWidget();
    ActionModel *model = dock ? dock->model() : nullptr;
    if (!model)
        return;
    printManager()->setActionModel(model->duplicateCoreModel(false));
    printManager()->printCurrentList(printLayout, fontSize, noteSize, noteBlack);
}
