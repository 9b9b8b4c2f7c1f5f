/*
 * Runs a modal print dialog with a live preview and sends a task list to the preview, a printer or
 * a PDF file. These three targets share one drawing path: printCurrentList(QPrinter *) picks a row
 * delegate from _options, and printNextLine lays out the rows recursively, advancing _pageCursor
 * and _page. The controls write into _options and ask the preview to repaint, so what is printed
 * matches what was last chosen. Each run replaces _lastRun, _lastPageCount and _lastError, so they
 * describe the latest drawing only, a preview repaint included.
 */
#include "exchange/XAPrintManager.h"
#include "core/SpecialList.h"

#include "core/AppGlobals.h"
#include "core/ActionItem.h"
#include "core/XADebug.h"
#include "exchange/XAPrintChecklistViewDelegate.h"
#include "exchange/XAPrintTasklistViewDelegate.h"
#include "models/ActionModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyleOptionViewItem>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// One runner serves all managers, kept in a function-local static that is built on first use.
// While it is empty, openPrintDialog() shows the real print dialog.
XAPrintManager::DialogRunner &dialogRunner()
{
    static XAPrintManager::DialogRunner runner;
    return runner;
}

XAPrintManager::FileChooser &fileChooser()
{
    static XAPrintManager::FileChooser chooser;
    return chooser;
}

// The uids of the task rows of the model, depth first.
void collectUIDs(const QAbstractItemModel *model, const QModelIndex &parent, QStringList &uids)
{
    // A row whose uid starts with the internal prefix is left out itself, but its children are
    // still visited, because the recursion comes after the test. The uid is read from its own
    // column, while the recursion uses the column 0 index as parent.
    const int rows = model->rowCount(parent);
    for (int r = 0; r < rows; ++r) {
        const QModelIndex index = model->index(r, 0, parent);
        const QString uid = model->index(r, col(TaskColumn::UID), parent).data().toString();
        if (!uid.startsWith(SpecialList::InternalPrefix))
            uids << uid;
        collectUIDs(model, index, uids);
    }
}

// Each nesting level prints this much further right.
constexpr int kLevelIndent = 40;
} // namespace

XAPrintManager::XAPrintManager(QWidget *parent)
    : QDialog(parent)
    , _printer(new QPrinter(QPrinter::HighResolution))
{
    // The row delegates measure in pixels at 300 dots per inch, so the resolution that
    // HighResolution mode picks from the device must be replaced.
    _printer->setResolution(300);
    setWindowTitle(tr("Quenmark Print Manager"));
    setFixedSize(656, 600);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setSizeGripEnabled(false);
    setModal(true);
    setWindowModality(Qt::WindowModal);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    auto *upper = new QHBoxLayout;
    upper->setContentsMargins(0, 0, 0, 0);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    main->addLayout(upper);
    main->addLayout(buttons);
    main->addSpacing(12);

    auto *left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    auto *right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    upper->addSpacing(22);
    upper->addLayout(left, 100);
    upper->addSpacing(10);
    upper->addLayout(right, 0);
    upper->addSpacing(20);

    auto *host = new QWidget(this);
    host->setObjectName(QStringLiteral("printPreviewHost"));
    _previewLayout = new QVBoxLayout(host);
    _previewLayout->setContentsMargins(0, 0, 0, 0);
    left->addSpacing(20);
    left->addWidget(host);
    left->addSpacing(20);

    // The position of each entry in these boxes is the option value itself: 0 is the checklist and
    // any other layout value the task sheet. Reordering the entries would change what _options
    // means; the item data strings are not read in this file.
    _layoutBox = new QComboBox(this);
    _layoutBox->setObjectName(QStringLiteral("printListType"));
    _layoutBox->addItem(tr("Checklist"), QStringLiteral("CHECKLIST"));
    _layoutBox->addItem(tr("Tasksheet"), QStringLiteral("TASKSHEET"));
    _layoutBox->setCurrentIndex(_options.printLayout);
    _layoutBox->setAttribute(Qt::WA_MacShowFocusRect, false);
    _fontBox = new QComboBox(this);
    _fontBox->setObjectName(QStringLiteral("printFontSize"));
    _fontBox->addItem(tr("Large"), QStringLiteral("LARGE"));
    _fontBox->addItem(tr("Normal"), QStringLiteral("NORMAL"));
    _fontBox->addItem(tr("Small"), QStringLiteral("SMALL"));
    _fontBox->setCurrentIndex(_options.fontSize);
    _fontBox->setAttribute(Qt::WA_MacShowFocusRect, false);
    _noteBox = new QComboBox(this);
    _noteBox->setObjectName(QStringLiteral("printNoteSize"));
    _noteBox->addItem(tr("Large"), QStringLiteral("LARGE"));
    _noteBox->addItem(tr("Normal"), QStringLiteral("NORMAL"));
    _noteBox->addItem(tr("Small"), QStringLiteral("SMALL"));
    _noteBox->addItem(tr("None"), QStringLiteral("NONE"));
    _noteBox->setCurrentIndex(_options.noteSize);
    _contrastBox = new QCheckBox(tr("High Contrast"), this);
    _contrastBox->setObjectName(QStringLiteral("printHighContrast"));
    _contrastBox->setChecked(_options.noteBlack);

    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(tr("List Type:"), this), 0, 0, Qt::AlignRight);
    grid->addWidget(_layoutBox, 0, 1);
    grid->addWidget(new QLabel(tr("Font Size:"), this), 1, 0, Qt::AlignRight);
    grid->addWidget(_fontBox, 1, 1);
    grid->addWidget(new QLabel(tr("Note Size:"), this), 2, 0, Qt::AlignRight);
    grid->addWidget(_noteBox, 2, 1);
    grid->addWidget(_contrastBox, 3, 1);
    right->addSpacing(20);
    right->addLayout(grid);
    right->addStretch(100);

    _pdfButton = new QPushButton(tr("Save as PDF..."), this);
    _pdfButton->setObjectName(QStringLiteral("printSaveAsPDF"));
    _cancelButton = new QPushButton(tr("Cancel"), this);
    _cancelButton->setObjectName(QStringLiteral("printCancel"));
    _printButton = new QPushButton(tr("Print"), this);
    _printButton->setObjectName(QStringLiteral("printPrint"));
    buttons->addSpacing(20);
    buttons->addWidget(_pdfButton);
    buttons->addStretch(100);
    buttons->addWidget(_cancelButton);
    buttons->addWidget(_printButton);
    buttons->addSpacing(20);
    _pdfButton->setDefault(true);
    _printButton->setDefault(true);

    // Connected only after the initial values are set, so filling the controls does not run the
    // slots.
    connect(_layoutBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &XAPrintManager::layoutSelectionChanged);
    connect(_fontBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &XAPrintManager::fontSizeSelectionChanged);
    connect(_noteBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &XAPrintManager::noteSizeSelectionChanged);
    connect(_contrastBox, &QCheckBox::stateChanged, this, &XAPrintManager::noteColorSelectionChanged);
    connect(_pdfButton, &QPushButton::clicked, this, &XAPrintManager::saveAsPDF);
    // The overload without arguments is chosen on purpose: clicked(bool) would otherwise hand its
    // checked state, false for a plain button, to print(bool) as attachToWindow.
    connect(_printButton, &QPushButton::clicked, this, QOverload<>::of(&XAPrintManager::print));
    connect(_cancelButton, &QPushButton::clicked, this, &XAPrintManager::reject);

    verifyLayoutSelection();
}

XAPrintManager::~XAPrintManager()
{
    // A print dialog opened without a parent has no other owner, so it is deleted here. The
    // destructor body runs before the members are destroyed, so _printer, which the dialog points
    // to, still exists at this point.
    delete _printDialog;
    delete _model;
}

void XAPrintManager::setDialogRunner(DialogRunner runner)
{
    dialogRunner() = std::move(runner);
}

void XAPrintManager::setFileChooser(FileChooser chooser)
{
    fileChooser() = std::move(chooser);
}

// Takes ownership of the model and deletes the previous one. Passing the current model again must
// return early, or it would be deleted and then kept. Null is accepted and leaves nothing to
// print.
void XAPrintManager::setActionModel(ActionModel *model)
{
    if (model == _model)
        return;
    delete _model;
    _model = model;
}

// --- the dialog -------------------------------------------------------------

void XAPrintManager::syncControls()
{
    // The controls show the options (the backstage panel may have changed
    // them) without repainting once per control.
    const QSignalBlocker a(_layoutBox), b(_fontBox), c(_noteBox), d(_contrastBox);
    // Signals are blocked here, so layoutSelectionChanged() does not run; the caller has to call
    // verifyLayoutSelection() itself.
    _layoutBox->setCurrentIndex(_options.printLayout);
    // Sizes set through printCurrentList(int, int, int, bool) are not checked there and may lie
    // outside the box. With three font entries, a fontSize of 7 is shown as 2 and written back as
    // 2 below, so that controls and options agree.
    _fontBox->setCurrentIndex(qBound(0, _options.fontSize, _fontBox->count() - 1));
    _noteBox->setCurrentIndex(qBound(0, _options.noteSize, _noteBox->count() - 1));
    _contrastBox->setChecked(_options.noteBlack);
    _options.fontSize = _fontBox->currentIndex();
    _options.noteSize = _noteBox->currentIndex();
}

void XAPrintManager::showPrintPreview()
{
    xaDebug() << "void XAPrintManager::showPrintPreview()";
    // A preview left from an earlier opening is removed first, otherwise two would sit in the
    // layout.
    releasePreview();
    _printer->setResolution(300);
    _preview = new QPrintPreviewWidget(_printer.get(), this);
    _preview->setObjectName(QStringLiteral("printPreview"));
    // The preview calls back with the printer to draw on, so it goes through the same routine as
    // real output and breaks pages by the same rule.
    connect(_preview, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter *printer) { printCurrentList(printer); });
    _previewLayout->addWidget(_preview);
    // Every opening starts on the checklist.
    _options.printLayout = 0;
    syncControls();
    verifyLayoutSelection();
    show();
    raise();
    _layoutBox->clearFocus();
    _fontBox->clearFocus();
    _noteBox->clearFocus();
}

void XAPrintManager::verifyLayoutSelection()
{
    // Font size, note size and contrast are handed only to the task sheet delegate, so they are
    // disabled while the checklist is selected.
    const bool sheet = _options.printLayout != 0;
    _fontBox->setEnabled(sheet);
    _noteBox->setEnabled(sheet);
    _contrastBox->setEnabled(sheet);
}

void XAPrintManager::layoutSelectionChanged(int)
{
    _options.printLayout = _layoutBox->currentIndex();
    verifyLayoutSelection();
    updatePreview();
    _layoutBox->clearFocus();
}

void XAPrintManager::fontSizeSelectionChanged(int)
{
    _options.fontSize = _fontBox->currentIndex();
    updatePreview();
    _fontBox->clearFocus();
}

void XAPrintManager::noteSizeSelectionChanged(int)
{
    _options.noteSize = _noteBox->currentIndex();
    updatePreview();
    _noteBox->clearFocus();
}

void XAPrintManager::noteColorSelectionChanged(int)
{
    _options.noteBlack = _contrastBox->isChecked();
    updatePreview();
    _contrastBox->clearFocus();
}

void XAPrintManager::updatePreview()
{
    if (_preview)
        _preview->updatePreview();
}

void XAPrintManager::releasePreview()
{
    if (!_preview)
        return;
    _previewLayout->removeWidget(_preview);
    _preview->hide();
    // Deletion waits for the event loop, but the pointer is cleared at once, so a later
    // updatePreview() or releasePreview() finds nothing to do.
    _preview->deleteLater();
    _preview = nullptr;
}

// QDialog also calls this for Escape and for closing the window, so the preview is released on
// those paths too. The manager is only hidden and can be shown again with showPrintPreview().
void XAPrintManager::reject()
{
    releasePreview();
    hide();
    setResult(QDialog::Rejected);
}

// --- printing -----------------------------------------------------------------

void XAPrintManager::print()
{
    print(true);
}

void XAPrintManager::print(bool attachToWindow)
{
    xaDebug() << "void XAPrintManager::print(bool)" << attachToWindow;
    openPrintDialog(attachToWindow ? this : nullptr);
}

// Prints without opening the preview window. The given options replace the current ones and stay
// in force afterwards; the print dialog gets no parent, since this window may not be visible.
void XAPrintManager::printCurrentList(int printLayout, int fontSize, int noteSize, bool noteBlack)
{
    xaDebug() << "void XAPrintManager::printCurrentList(int, int, int, bool)" << printLayout << fontSize << noteSize
              << noteBlack;
    _printer->setResolution(300);
    _options = {printLayout, fontSize, noteSize, noteBlack};
    openPrintDialog(nullptr);
}

void XAPrintManager::openPrintDialog(QWidget *parent)
{
    // An installed runner replaces the dialog: it is called synchronously, and true counts as
    // accepted. False ends the attempt without printing or a message.
    if (dialogRunner()) {
        if (dialogRunner()(_printer.get()))
            printDialogConfirmed();
        return;
    }
    // The dialog of the previous print is released when replaced.
    if (_printDialog)
        _printDialog->deleteLater();
    _printDialog = new QPrintDialog(_printer.get(), parent);
    _printDialog->setWindowTitle(tr("Print Document"));
    _printDialog->setModal(true);
    _printDialog->setWindowModality(Qt::WindowModal);
    connect(_printDialog, &QDialog::accepted, this, &XAPrintManager::printDialogConfirmed);
    // open() returns immediately; printing starts later, when accepted arrives. Callers must not
    // expect the output to be finished when this method returns.
    _printDialog->open();
}

void XAPrintManager::printDialogConfirmed()
{
    xaDebug() << "void XAPrintManager::printDialogConfirmed()";
    // The dialog has already written the user's choices into _printer, which is why the same
    // object is printed to here.
    if (!printCurrentList(_printer.get())) {
        // Nothing printed: the dialog stays as it was.
        const QString target = _printer->outputFormat() == QPrinter::PdfFormat ? _printer->outputFileName()
                                                                                : _printer->printerName();
        showFailure(tr("The list could not be printed"), target);
        return;
    }
    releasePreview();
    hide();
}

void XAPrintManager::saveAsPDF()
{
    xaDebug() << "void XAPrintManager::saveAsPDF()";
    const QString caption = tr("Save as PDF");
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString filter = tr("PDF (*.pdf)");
    QString name = fileChooser() ? fileChooser()(caption, folder, filter)
                                 : QFileDialog::getSaveFileName(this, caption, folder, filter);
    if (name.isEmpty())
        return;
    // Only a name without a suffix gets one: "list" becomes "list.pdf", while "list.txt" is kept
    // as typed.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".pdf");

    // Must be read before printing, since both the print run and the probe below can create the
    // file.
    const bool existed = QFileInfo::exists(name);
    // A separate printer keeps the PDF format and file name out of _printer, which the preview and
    // the Print button go on using.
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(name);
    pdf.setResolution(300);
    const bool printed = printCurrentList(&pdf);
    // Built after the run, so that existence and size reflect what is on disk now. A run that
    // reports success still counts as failed if the file is absent or empty.
    const QFileInfo written(name);
    if (!printed || !written.exists() || written.size() == 0) {
        // Nothing usable was written: say why, keep the dialog, open nothing.
        QString reason = _lastError;
        QFile probe(name);
        // Opening the target again yields the system's own error text. Append mode does not
        // truncate, so a file that was there before keeps its content. If the open succeeds, the
        // reason remains _lastError, which may be empty.
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Append))
            reason = probe.errorString();
        else {
            probe.close();
            // A file that did not exist before is removed, whether the failed run or the probe
            // created it.
            if (!existed)
                probe.remove();
        }
        showFailure(tr("The PDF file could not be written"),
                    reason.isEmpty() ? QDir::toNativeSeparators(name)
                                     : QDir::toNativeSeparators(name) + QStringLiteral("\n") + reason);
        return;
    }
    releasePreview();
    hide();
    QDesktopServices::openUrl(QUrl::fromLocalFile(written.absoluteFilePath()));
}

void XAPrintManager::showFailure(const QString &title, const QString &detail)
{
    XAMessageSink::Message message;
    message.text = title;
    // Escaping has to come before the line breaks are inserted, or the tags would be escaped as
    // well: "a&b", a newline and "full" become "a&amp;b<br>full".
    message.informativeText = detail.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    message.confirmButton = tr("OK");
    // A direct print can fail while this window is hidden; the message then gets no parent.
    globalShowMessage(message, isVisible() ? this : nullptr);
}

// Draws the whole list on the given printer and returns false, with _lastError set, if painting
// cannot begin or end. Without a model, or with an empty one, it still succeeds: the result is one
// blank page and a page count of 1.
bool XAPrintManager::printCurrentList(QPrinter *printer)
{
    _lastRun.clear();
    _lastPageCount = 0;
    _lastError.clear();
    // Has to precede QPainter::begin() to take effect. It is repeated here because the printer may
    // come from the preview or have been changed by the print dialog.
    printer->setResolution(300);
    QPainter painter;
    if (!painter.begin(printer)) {
        _lastError = tr("The printer could not be started.");
        return false;
    }
    const int rows = _model ? _model->rowCount(QModelIndex()) : 0;
    _pageCursor = 0;
    _page = 0;
    // Page size is read from the printer for every run, since paper and orientation can change
    // between runs.
    _pageHeight = printer->height();
    const int pageWidth = printer->width();

    // A new delegate for each run means its cached names, contexts and counts cannot outlive the
    // model state they were read from.
    std::unique_ptr<XAPrintItemDelegate> delegate;
    if (_options.printLayout != 0) {
        auto *sheet = new XAPrintTasklistViewDelegate(nullptr);
        sheet->setFontSize(_options.fontSize);
        sheet->setNoteSize(_options.noteSize);
        sheet->setNoteColorBlack(_options.noteBlack);
        sheet->setPageHeight(_pageHeight);
        delegate.reset(sheet);
    } else {
        delegate.reset(new XAPrintChecklistViewDelegate(nullptr));
    }
    if (_model) {
        QStringList uids;
        collectUIDs(_model, QModelIndex(), uids);
        delegate->prefetch(_model, uids);
    }
    QStyleOptionViewItem option;
    for (int i = 0; i < rows; ++i) {
        const QModelIndex index = _model->index(i, 0, QModelIndex());
        // Each top-level row starts again at the full page width. QRect's right edge is inclusive,
        // so a width of 2400 gives left 0 and right 2399.
        option.rect.setLeft(0);
        option.rect.setRight(pageWidth - 1);
        printNextLine(printer, &painter, option, delegate.get(), index);
    }
    // _page counts from 0, so a run that ends on _page 2 has used 3 pages.
    _lastPageCount = _page + 1;
    // Some output errors show only when the painter finishes, so its result decides success as
    // well.
    if (!painter.end()) {
        _lastError = tr("The output could not be completed.");
        return false;
    }
    return true;
}

void XAPrintManager::printNextLine(QPrinter *printer, QPainter *painter, QStyleOptionViewItem &option,
                                   XAPrintItemDelegate *delegate, const QModelIndex &index)
{
    // The height is asked for before the row is placed: left and right are already valid, but the
    // rectangle's top and height are still those of the previous row.
    const int h = delegate->painterSizeHint(painter, option, index).height();
    // A row is never split: one that would reach the page's end starts the next page.
    if (_pageCursor + h >= _pageHeight && _pageCursor > 0) {
        // With a page height of 3000, a row of 100 at 2900 moves to the next page, because
        // reaching the end exactly counts as too far. The _pageCursor > 0 test lets a row taller
        // than the page be drawn at the top instead of leaving a blank page before it.
        printer->newPage();
        ++_page;
        _pageCursor = 0;
    }
    option.rect.moveTop(_pageCursor);
    option.rect.setHeight(h);
    delegate->paint(painter, option, index);
    // The cast relies on the index coming straight from the ActionModel, whose internal pointer is
    // the item; an index from a proxy model would break it.
    const auto *item = static_cast<const ActionItem *>(index.internalPointer());
    // Records where the row landed: uid, zero-based page, top, left and height in device pixels.
    _lastRun.append(
        {item ? item->data(col(TaskColumn::UID)).toString() : QString(), _page, _pageCursor, option.rect.left(), h});
    _pageCursor += h;

    if (!item || item->childCount() == 0)
        return;
    // Moving the left edge keeps the right one, so each level is 40 pixels narrower: a grandchild
    // of a top-level row starts at 80.
    option.rect.setLeft(option.rect.left() + kLevelIndent);
    for (int i = 0; i < item->childCount(); ++i) {
        if (!item->child(i))
            continue;
        // The child's position in the item doubles as its row in the model, so both must keep the
        // same order. The recursion moves _pageCursor and may turn the page before the next
        // sibling is placed.
        printNextLine(printer, painter, option, delegate, index.model() ? index.model()->index(i, 0, index)
                                                                        : QModelIndex());
    }
    // The option is shared by the whole recursion, so the indent is taken back here for the
    // siblings that follow.
    option.rect.setLeft(option.rect.left() - kLevelIndent);
}
