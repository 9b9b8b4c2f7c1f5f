// Page set-up and printing of the shown list.
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"

#include "controllers/tasklist/AIActionDockWidget.h"
#include "core/XADebug.h"
#include "exchange/XAPrintManager.h"
#include "models/ActionModel.h"

#include <QPageSetupDialog>

// Sends the list on screen to one print manager, which is made on first use and kept in
// _printManager, so that the page set-up and both ways of printing share it. Each way of printing
// first hands it a model made by duplicateCoreModel from the dock's current model, and does
// nothing while there is no dock or no model.
XAPrintManager *MainWindowQMLIntegrated::printManager()
{
    if (!_printManager)
        _printManager = new XAPrintManager(nullptr);
    return _printManager;
}

void MainWindowQMLIntegrated::printPageSetup()
{
    xaDebug() << "void MainWindowQMLIntegrated::printPageSetup()";
    // The page set-up of the printer that printing uses.
    auto *dialog = new QPageSetupDialog(printManager()->printer(), nullptr);
    // The dialog has no parent and show() returns at once, so it must delete itself when closed:
    // no pointer to it is kept here.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("quenmarkPageSetup"));
    dialog->show();
}

void MainWindowQMLIntegrated::print()
{
    xaDebug() << "void MainWindowQMLIntegrated::print()";
    ActionModel *model = _actionDockWidget ? _actionDockWidget->model() : nullptr;
    if (!model)
        return;
    printManager()->setActionModel(model->duplicateCoreModel(false));
    printManager()->showPrintPreview();
}

void MainWindowQMLIntegrated::printCurrentList(int printLayout, int fontSize, int noteSize, bool noteBlack)
{
    xaDebug() << "void MainWindowQMLIntegrated::printCurrentList(int, int, int, bool)" << printLayout << fontSize
              << noteSize << noteBlack;
    ActionModel *model = _actionDockWidget ? _actionDockWidget->model() : nullptr;
    if (!model)
        return;
    printManager()->setActionModel(model->duplicateCoreModel(false));
    printManager()->printCurrentList(printLayout, fontSize, noteSize, noteBlack);
}
