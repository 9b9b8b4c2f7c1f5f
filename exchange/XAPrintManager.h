#pragma once
// Printing of the shown task list: the print preview and the print dialog
// over one printer (high resolution, 300 dpi) that "Page Setup..." shares.
// The manager owns the model copy it is given and frees the previous one.
// The page is an HTML document of the rows (title, dates, note preview)
// laid out by the four options of the print panel.
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class ActionModel;
class QPrinter;
#include <QPrintPreviewDialog>
class QWidget;

class XAPrintManager : public QObject
{
    Q_OBJECT
public:
    // printLayout 0 a list, 1 a checklist (a box before each task);
    // fontSize the task text in points; noteSize the note text in points
    // (0: no notes); noteBlack: notes in black instead of grey.
    struct Options {
        int printLayout = 0;
        int fontSize = 11;
        int noteSize = 9;
        bool noteBlack = false;
    };

    explicit XAPrintManager(QWidget *parent = nullptr);
    ~XAPrintManager() override;

    QPrinter *printer() const { return _printer.get(); }
    // Takes the model (a copy made for printing) and frees the one before.
    void setActionModel(ActionModel *model);
    ActionModel *actionModel() const { return _model; }
    Options options() const { return _options; }
    void setOptions(const Options &options) { _options = options; }

    // Stores the options and opens the print dialog "Print Document"; when
    // it is accepted, prints the model set.
    void printCurrentList(int printLayout, int fontSize, int noteSize, bool noteBlack);
    // Opens the print preview of the model set (not modal).
    void showPrintPreview();
    QPrintPreviewDialog *previewDialog() const { return _preview; }

    // The page's HTML for the model set and the options (escaped text).
    QString documentHtml() const;
    // Prints the document on a printer (the preview paints through it too).
    void printDocument(QPrinter *printer) const;

    // Replaces the print dialog (tests): true to print.
    using DialogRunner = std::function<bool(QPrinter *printer)>;
    static void setDialogRunner(DialogRunner runner);

private:
    std::unique_ptr<QPrinter> _printer;
    ActionModel *_model = nullptr;
    Options _options;
    QPointer<QPrintPreviewDialog> _preview;
};
