/*
 * Builds the report dialog in code, fills its template list from a property list, and sends the
 * chosen template's text and the target folder out through exportWithTemplateRequested. A listed
 * template and a file of the user's own both end in that signal followed by accept(); a failed
 * check shows a message and leaves the dialog open. The path field holds the target folder in
 * native separators, so code that reads it converts back first. The constructor sets the icon
 * style but loads no templates: loadTemplatesWithStyle has to run before the list offers anything.
 * A change of view calls setStyle before that load, because the entries carry fonts, sizes and
 * pictures made for one style.
 */
#include "exchange/XAExportManager.h"

#include <QDesktopServices>
#include <QDir>
#include <QDomDocument>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

#include "core/XADebug.h"
#include "core/XAQMLHelper.h"
#include "core/XAUIHelper.h"
#include "store/XADBHelper.h"

namespace {
// One chooser shared by all dialogs, made at the first call, so setting it does not depend on the
// order in which static objects are built. It stays empty until setFileChooser fills it, and
// choose() tests for that.
XAExportManager::FileChooser &fileChooser()
{
    static XAExportManager::FileChooser chooser;
    return chooser;
}

// The text of an element (its first child node's value).
QString elementText(const QDomElement &e)
{
    // An element without children gives a null node and so an empty text. Children after the first
    // are not read.
    return e.firstChild().nodeValue();
}
} // namespace

void XAExportManager::setFileChooser(FileChooser chooser)
{
    // Acts on dialogs that are already open too, since they share the chooser; an empty function
    // brings the real file dialogs back.
    fileChooser() = std::move(chooser);
}

XAExportManager::XAExportManager(QWidget *parent)
    : QDialog(parent)
{
    auto *title = new QLabel(tr("Create Report"), this);
    title->setStyleSheet(QStringLiteral("font-size: 16px; padding-left: 8px;"));
    viewModeLabel1 = new QLabel(this);
    viewModeLabel1->setPixmap(QPixmap(QStringLiteral(":/Elements/png/ToolbarListModeButton20px.png")));
    viewModeLabel1->setToolTip(tr("List"));
    viewModeLabel2 = new QLabel(this);
    viewModeLabel2->setPixmap(QPixmap(QStringLiteral(":/Elements/png/ToolbarIconModeButton20px.png")));
    viewModeLabel2->setToolTip(tr("Icons"));

    auto *headerRow = new QHBoxLayout;
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(0);
    headerRow->addWidget(title);
    headerRow->addStretch(100);
    headerRow->addSpacing(6);
    headerRow->addWidget(viewModeLabel1, 1, Qt::AlignRight | Qt::AlignBottom);
    headerRow->addSpacing(6);
    headerRow->addWidget(viewModeLabel2, 1, Qt::AlignRight | Qt::AlignBottom);
    headerRow->addSpacing(6);

    _list = new QListWidget(this);
    _list->setAttribute(Qt::WA_MacShowFocusRect, false);
    _list->setFocusPolicy(Qt::NoFocus);
    _list->setObjectName(QStringLiteral("reportTemplateList"));

    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->addSpacing(12);
    column->addLayout(headerRow);
    column->addSpacing(4);
    column->addWidget(_list, 100);
    column->addSpacing(8);

    _pathField = new QLineEdit(this);
    // The user cannot type here; a folder picked in selectExportPath replaces the text. The folder
    // need not exist yet.
    _pathField->setEnabled(false);
    _pathField->setText(QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
    auto *pathLabel = new QLabel(tr("Report Path:"), this);
    // At least 80 pixels, and wider when the translated label needs more: a hint of 95 gives 95, a
    // hint of 60 gives 80.
    pathLabel->setFixedWidth(qMax(80, pathLabel->sizeHint().width()));
    pathLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *reveal = new QPushButton(tr("Reveal"), this);
    auto *select = new QPushButton(tr("Select..."), this);
    auto *group = new QGroupBox(this);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->setContentsMargins(8, 8, 8, 8);
    auto *pathRow = new QHBoxLayout;
    pathRow->addSpacing(12);
    pathRow->addWidget(pathLabel);
    pathRow->addSpacing(12);
    pathRow->addWidget(_pathField);
    auto *pathButtons = new QHBoxLayout;
    pathButtons->addStretch();
    pathButtons->addWidget(reveal);
    pathButtons->addWidget(select);
    groupLayout->addLayout(pathRow);
    groupLayout->addLayout(pathButtons);
    auto *groupRow = new QHBoxLayout;
    groupRow->addSpacing(12);
    groupRow->addWidget(group);
    groupRow->addSpacing(12);

    _udtButton = new QPushButton(tr("User Defined Template..."), this);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    _createButton = new QPushButton(tr("Create Report"), this);
    _createButton->setDefault(true);
    auto *bottomRow = new QHBoxLayout;
    bottomRow->addSpacing(20);
    bottomRow->addWidget(_udtButton);
    bottomRow->addStretch(100);
    bottomRow->addWidget(cancel);
    bottomRow->addWidget(_createButton);
    bottomRow->addSpacing(20);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(column);
    layout->addLayout(groupRow);
    layout->addSpacing(12);
    layout->addLayout(bottomRow);
    layout->addSpacing(12);

    setFixedSize(656, 600);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setSizeGripEnabled(false);
    // Set before setModal(true), which picks application modality when none is set yet; this way
    // the dialog blocks just its parent window.
    setWindowModality(Qt::WindowModal);
    setModal(true);
    setWindowTitle(tr("Report Manager"));

    connect(select, &QPushButton::clicked, this, &XAExportManager::selectExportPath);
    connect(reveal, &QPushButton::clicked, this, &XAExportManager::revealExportPath);
    connect(_udtButton, &QPushButton::clicked, this, &XAExportManager::chooseUDT);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(_createButton, &QPushButton::clicked, this, &XAExportManager::exportList);

    // Works on _list, so it comes after the widgets are built. It also replaces the initial -1 in
    // _style, which loadTemplatesWithStyle(-1) relies on.
    setStyle(0);
}

// Changes the look of the list itself; entries already in it keep the font, size and picture of
// their old style until loadTemplatesWithStyle builds them again.
void XAExportManager::setStyle(int style)
{
    _style = style;
    const bool listView = style == 1;
    _list->setViewMode(listView ? QListView::ListMode : QListView::IconMode);
    _list->setFlow(listView ? QListView::TopToBottom : QListView::LeftToRight);
    _list->setWrapping(!listView);
    _list->setUniformItemSizes(true);
    _list->setSelectionRectVisible(true);
    // Icon mode would by itself let the user drag entries around; Static pins them in both views.
    _list->setMovement(QListView::Static);
    _list->setIconSize(listView ? QSize(14, 16) : QSize(147, 168));
    if (listView) {
        // One entry per row: the cell takes the width the list has at this call less 20 pixels, so
        // a list 656 pixels wide gets cells of 636 by 42.
        _list->setGridSize(QSize(_list->width() - 20, 42));
        _list->setSpacing(0);
        _list->setContentsMargins(10, 2, 10, 2);
    } else {
        // An empty size turns the grid off again after the list view; the icon view then places
        // entries by their size hints and the spacing.
        _list->setGridSize(QSize());
        _list->setSpacing(10);
        _list->setContentsMargins(10, 10, 0, 10);
    }
    // This part leaves the rule's brace open and the shared end below closes it, so the pieces
    // must be joined in this order.
    const QString item = listView
        ? QStringLiteral("QListWidget::item { padding-top: 7px; padding-bottom: 0px; padding-left: 6px; "
                         "padding-right: 6px; margin-left: 2px; margin-right: 2px; ")
        : QStringLiteral("QListWidget::item { padding-top: 2px; padding-bottom: 6px; padding-left: 6px; "
                         "padding-right: 6px; margin-left: 2px; margin-bottom: 20px; ");
    // An unselected item has a transparent border as wide as the coloured one of the selected
    // item, so selecting does not shift its content.
    _list->setStyleSheet(
        QStringLiteral("QListWidget { border: none; border-top: 1px solid #1a1a1a; border-bottom: 1px solid #1a1a1a; "
                       "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3c3c3c, stop:1 #2b2b2b); "
                       "show-decoration-selected: 0; }")
        + item
        + QStringLiteral("background: transparent; color: white; border: 2px solid transparent; } "
                         "QListWidget::item:selected { border: 2px solid #f89320; background: transparent; }"));
}

// The style given here shapes the entries but is not stored and does not switch the view, so a
// style other than the current one needs setStyle first.
void XAExportManager::loadTemplatesWithStyle(int style)
{
    if (style == -1)
        style = _style;
    const bool listView = style == 1;
    QFont font(QStringLiteral("Open Sans"), listView ? 12 : 10, QFont::Normal);
    // In the icon view the title needs its line below the preview.
    const QSize hint = listView ? QSize(28, 32) : QSize(147, 168 + 2 * QFontMetrics(font).height());
    // Cleared before the file is read: the early returns below leave an empty list, which
    // exportList then reports as a missing template.
    _list->clear();

    const QString text = XADBHelper::getFileFromExportTemplateFolder(QStringLiteral("Templates.plist"));
    if (text.isEmpty()) {
        xaDebug() << "Error reading plist from ressource file.";
        return;
    }
    QDomDocument doc;
    QString error;
    int line = 0;
    int col = 0;
    if (!doc.setContent(text, false, &error, &line, &col)) {
        xaDebug() << "Error parsing Plist File - no valid document." << error << "Line: " << line << " Column: " << col;
        return;
    }
    const QDomElement root = doc.documentElement();
    if (root.tagName() != QLatin1String("plist")) {
        xaDebug() << "Found wrong document root - no valid document.";
        return;
    }
    // A root without the attribute passes; a version that is given must be 1.0.
    if (root.hasAttribute(QStringLiteral("version")) && root.attribute(QStringLiteral("version")) != QLatin1String("1.0")) {
        xaDebug() << "Found wrong document root version - no valid document.";
        return;
    }
    xaDebug() << "Plist File parsed.";
    for (QDomElement array = root.firstChildElement(QStringLiteral("array")); !array.isNull();
         array = array.nextSiblingElement(QStringLiteral("array"))) {
        for (QDomElement dict = array.firstChildElement(QStringLiteral("dict")); !dict.isNull();
             dict = dict.nextSiblingElement(QStringLiteral("dict"))) {
            QString title, uid, comment, image, templ;
            // A dict is a flat run of pairs, a key element followed by its value element. Other
            // elements found in key position are passed over, a key with nothing after it ends the
            // entry, and of two equal keys the later one wins.
            for (QDomElement key = dict.firstChildElement(); !key.isNull(); key = key.nextSiblingElement()) {
                if (key.tagName() != QLatin1String("key"))
                    continue;
                const QDomElement value = key.nextSiblingElement();
                if (value.isNull())
                    break;
                const QString name = elementText(key);
                const QString v = elementText(value);
                if (name == QLatin1String("title"))
                    title = v;
                else if (name == QLatin1String("uid"))
                    uid = v;
                else if (name == QLatin1String("comment"))
                    comment = v;
                else if (name == QLatin1String("image"))
                    image = v;
                else if (name == QLatin1String("template"))
                    templ = v;
                // Steps onto the value, so that the loop's own advance lands on the next key. This
                // also skips the value of a key whose name is not known here.
                key = value;
            }
            xaDebug() << "TEMPLATE" << uid << comment;
            auto *entry = new QListWidgetItem(title);
            entry->setFont(font);
            entry->setForeground(Qt::white);
            entry->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            entry->setSizeHint(hint);
            // The template's file name, which exportList reads back. An entry without one holds an
            // empty text here.
            entry->setData(Qt::UserRole, templ);
            entry->setToolTip(comment);
            if (listView) {
                entry->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            } else {
                entry->setTextAlignment(Qt::AlignHCenter);
                // The same picture when selected (the border marks the selection).
                const QPixmap preview =
                    XAUIHelper::composeImageWithReflection(XADBHelper::getPathFromExportTemplateFolder(image));
                QIcon icon(preview);
                icon.addPixmap(preview, QIcon::Selected);
                entry->setIcon(icon);
            }
            // The list takes ownership of the entry, and the next clear() deletes it.
            _list->addItem(entry);
        }
    }
    // Gives "Create Report" an entry to work on at once. A reload, such as a change of view, also
    // moves the selection back to the first entry.
    if (_list->count() > 0)
        _list->setCurrentRow(0);
}

// The two labels are no buttons: they leave the press unhandled, so it travels on to the dialog.
// Both are direct children of the dialog, so their geometry and event->pos() use the same
// coordinates.
void XAExportManager::mousePressEvent(QMouseEvent *event)
{
    int style = -1;
    if (viewModeLabel1->geometry().contains(event->pos()))
        style = 1;
    else if (viewModeLabel2->geometry().contains(event->pos()))
        style = 0;
    if (style < 0) {
        QDialog::mousePressEvent(event);
        return;
    }
    setStyle(style);
    loadTemplatesWithStyle(style);
    event->accept();
}

// An installed chooser is asked first, so it still answers when the environment variable rules out
// blocking dialogs. With the variable set and no chooser, the result is the same empty text as a
// cancelled dialog.
QString XAExportManager::choose(const QString &caption, bool folder) const
{
    const QString start = QDir::fromNativeSeparators(_pathField->text());
    if (fileChooser())
        return fileChooser()(caption, start, folder);
    if (qEnvironmentVariableIsSet("QUENMARK_NO_BLOCKING_DIALOGS"))
        return QString();
    if (folder)
        return QFileDialog::getExistingDirectory(nullptr, caption, start,
                                                 QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    return QFileDialog::getOpenFileName(nullptr, caption, start);
}

void XAExportManager::tell(const QString &title, const QString &text) const
{
    XAQMLHelper helper(nullptr);
    helper.quickInfoDialog(title, text, tr("Close"));
}

void XAExportManager::selectExportPath()
{
    // A cancelled choice keeps the folder that was set before.
    const QString folder = choose(tr("Open Directory"), true);
    if (!folder.isEmpty())
        _pathField->setText(QDir::toNativeSeparators(folder));
}

void XAExportManager::revealExportPath()
{
    const QString folder = QDir::fromNativeSeparators(_pathField->text());
    // A plain file at that path counts as missing as well. Nothing is created here.
    if (QFileInfo(folder).isDir()) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
        return;
    }
    tell(tr("Report Folder does not exist"),
         tr("The currently selected folder to save your reports does not exist. It will be automatically created "
            "when you create a report."));
}

void XAExportManager::exportList()
{
    QListWidgetItem *entry = _list->currentItem();
    const QString name = entry ? entry->data(Qt::UserRole).toString() : QString();
    // No entry (the template list could not be read) is the same as an
    // entry that names no template.
    if (name.isEmpty()) {
        tell(tr("Report Template does not exist"),
             tr("The currently selected Report Template does not exist. Please check your installation."));
        return;
    }
    // The signal carries the template's text, not its name. An empty file is treated like a
    // missing one, so a receiver does not get an empty template.
    const QString html = XADBHelper::getFileFromExportTemplateFolder(name);
    if (html.isEmpty()) {
        tell(tr("Report Template file not found"),
             tr("The currently selected Report Template file cannot be found. Please check your installation."));
        return;
    }
    // Sent before the dialog closes: a directly connected receiver has finished by the time
    // accept() runs.
    emit exportWithTemplateRequested(html, QDir::fromNativeSeparators(_pathField->text()));
    accept();
}

// Works without the template list: the selected entry plays no part, so this way stays open when
// Templates.plist could not be read. The file dialog starts in the report folder, since choose()
// takes its start from the path field.
void XAExportManager::chooseUDT()
{
    const QString file = choose(tr("Choose User Defined Template"), false);
    if (file.isEmpty())
        return;
    const QString html = XADBHelper::getFileFromPath(file);
    if (html.isEmpty()) {
        tell(tr("User defined file does not contain template"),
             tr("The currently selected Report Template file cannot be used. Please check the selected template file."));
        return;
    }
    emit exportWithTemplateRequested(html, QDir::fromNativeSeparators(_pathField->text()));
    accept();
}
