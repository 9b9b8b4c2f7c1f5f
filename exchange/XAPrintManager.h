#pragma once
// The Print Manager: a window-modal dialog with a live preview of the shown
// list on the left and the print options on the right (list type, font
// size, note size, high contrast), and "Save as PDF...", "Cancel" and
// "Print" below. The page run prints the rows of the model copy depth first,
// 40 device pixels further right per level, each row whole on one page,
// through the row delegate of the chosen layout. One printer, shared with
// "Page Setup...", serves the preview and the print dialog; it is set to
// 300 dpi at every run. The manager owns the model copy it is given.
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>

class ActionModel;
class QCheckBox;
class QComboBox;
class QPainter;
#include <QPrintDialog>
#include <QPrintPreviewWidget>
class QPrinter;
class QPushButton;
class QStyleOptionViewItem;
class QVBoxLayout;
class XAPrintItemDelegate;
class QModelIndex;

class XAPrintManager : public QDialog
{
    Q_OBJECT
public:
    // printLayout 0 checklist, 1 task sheet; fontSize 0 Large, 1 Normal,
    // 2 Small; noteSize 0 Large, 1 Normal, 2 Small, 3 None; noteBlack: notes
    // in black instead of grey.
    struct Options {
        int printLayout = 0;
        int fontSize = 1;
        int noteSize = 1;
        bool noteBlack = false;
    };
    // Where the last page run put one row (device pixels, pages from 0).
    struct PrintedRow {
        QString uid;
        int page = 0;
        int top = 0;
        int left = 0;
        int height = 0;
    };

    explicit XAPrintManager(QWidget *parent = nullptr);
    ~XAPrintManager() override;

    QPrinter *printer() const { return _printer.get(); }
    // Takes the model (a copy made for printing) and frees the one before.
    void setActionModel(ActionModel *model);
    ActionModel *actionModel() const { return _model; }
    Options options() const { return _options; }

    // Opens the dialog with a fresh preview, the list type on Checklist.
    void showPrintPreview();
    // Enables the font size, note size and high contrast controls for the
    // task sheet only.
    void verifyLayoutSelection();

    QPrintPreviewWidget *previewWidget() const { return _preview; }
    QPrintDialog *printDialog() const { return _printDialog; }
    QComboBox *listTypeBox() const { return _layoutBox; }
    QComboBox *fontSizeBox() const { return _fontBox; }
    QComboBox *noteSizeBox() const { return _noteBox; }
    QCheckBox *highContrastBox() const { return _contrastBox; }

    // The rows of the last page run, in print order, and its page count.
    const QVector<PrintedRow> &lastRun() const { return _lastRun; }
    int lastPageCount() const { return _lastPageCount; }
    // Why the last page run failed (empty after a good run).
    QString lastError() const { return _lastError; }

    // Replaces the print dialog (tests): true to print.
    using DialogRunner = std::function<bool(QPrinter *printer)>;
    static void setDialogRunner(DialogRunner runner);
    // Replaces the file dialog of "Save as PDF..." (tests): the chosen name,
    // empty for cancelled.
    using FileChooser = std::function<QString(const QString &caption, const QString &folder, const QString &filter)>;
    static void setFileChooser(FileChooser chooser);

public slots:
    void saveAsPDF();
    void print(bool attachToWindow);
    void print();
    void printDialogConfirmed();
    // The print from the backstage panel: the options by index, then the
    // print dialog at once, without the preview.
    void printCurrentList(int printLayout, int fontSize, int noteSize, bool noteBlack);
    // The page run; false when nothing could be printed (lastError says why).
    bool printCurrentList(QPrinter *printer);
    void reject() override;

private slots:
    void layoutSelectionChanged(int newindex);
    void fontSizeSelectionChanged(int newindex);
    void noteSizeSelectionChanged(int newindex);
    void noteColorSelectionChanged(int newindex);

private:
    void printNextLine(QPrinter *printer, QPainter *painter, QStyleOptionViewItem &option,
                       XAPrintItemDelegate *delegate, const QModelIndex &index);
    void updatePreview();
    void releasePreview();
    void openPrintDialog(QWidget *parent);
    void showFailure(const QString &title, const QString &detail);
    void syncControls();

    ActionModel *_model = nullptr;
    std::unique_ptr<QPrinter> _printer;
    QVBoxLayout *_previewLayout = nullptr;
    QPointer<QPrintPreviewWidget> _preview;
    QPointer<QPrintDialog> _printDialog;
    QComboBox *_layoutBox = nullptr;
    QComboBox *_fontBox = nullptr;
    QComboBox *_noteBox = nullptr;
    QCheckBox *_contrastBox = nullptr;
    QPushButton *_printButton = nullptr;
    QPushButton *_cancelButton = nullptr;
    QPushButton *_pdfButton = nullptr;
    Options _options;
    int _pageCursor = 0;
    int _pageHeight = 0;
    int _page = 0;
    QVector<PrintedRow> _lastRun;
    int _lastPageCount = 0;
    QString _lastError;
};
