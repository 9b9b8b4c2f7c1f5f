#pragma once
// Page set-up and printing of the shown list: the print preview of the
// File menu and the work area's print button, and the print panel's
// direct print. Owned by the main window controller, which keeps the
// print commands by name as one-line forwarders.
#include <QObject>

class MainWindowQMLIntegrated;
class XAPrintManager;

class MainWindowPrinting : public QObject
{
    Q_OBJECT
public:
    explicit MainWindowPrinting(MainWindowQMLIntegrated *window);
    ~MainWindowPrinting() override;

    // The print manager (made on first use); "&Page Setup..." shares its printer.
    XAPrintManager *printManager();

public slots:
    void printPageSetup();
    // The print preview of a copy of the shown list.
    void print();
    // Prints a copy of the shown list with the print panel's choices.
    void printCurrentList(int printLayout, int fontSize, int noteSize, bool noteBlack);

private:
    MainWindowQMLIntegrated *_w;
    XAPrintManager *_printManager = nullptr;
};
