/*
 * Builds a fixed-width dialog and fits its height again whenever one of its two texts changes. The
 * text setters keep the given string for the getters, hand a copy with break opportunities to the
 * label and then call fitHeight(). The outcome reaches the caller as 1, 2 or 0, either from the
 * blocking exec() or through the callback of showWithoutWaiting(). A responder, shared by all
 * boxes, replaces the user on both paths, and its code is passed on unchanged.
 */
#include "ui/XAMessageBox.h"

#include "core/XADebug.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTextDocument>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The text with a break opportunity (a zero-width space) in its long
// unbroken runs (paths, addresses): after a separator once a run is 12
// characters long, and after 30 characters of a run without one. A label
// then wraps them inside its width instead of cutting them off. Tags and
// entities of a rich text stay whole.
QString breakableText(const QString &text, bool rich)
{
    const QChar breakHere(0x200B);
    const QString separators = QStringLiteral("/\\_-.?=&;,:@+");
    QString out;
    out.reserve(text.size() + text.size() / 8);
    bool inTag = false;
    bool inEntity = false;
    int run = 0;
    for (const QChar c : text) {
        out += c;
        if (inTag) {
            inTag = c != QLatin1Char('>');
            continue;
        }
        // The run restarts at a tag, so the text before and after it is counted separately.
        if (rich && c == QLatin1Char('<')) {
            inTag = true;
            run = 0;
            continue;
        }
        if (inEntity) {
            if (c != QLatin1Char(';'))
                continue;
            // The closing semicolon falls through to the count, so a whole entity adds 1 to the
            // run. As the semicolon is a separator, a break may follow it but not split it.
            inEntity = false;
        } else if (rich && c == QLatin1Char('&')) {
            inEntity = true;
            continue;
        }
        if (c.isSpace()) {
            run = 0;
            continue;
        }
        ++run;
        // In /usr/share/applications/x the slash at 11 comes too early and the one at 24 gets the
        // break; the count then restarts at 0.
        if ((run >= 12 && separators.contains(c)) || run >= 30) {
            out += breakHere;
            run = 0;
        }
    }
    return out;
}
} // namespace

XAMessageBox::XAMessageBox(QWidget *parent)
    : QDialog(parent)
{
    setWindowModality(Qt::WindowModal);

    QFont titleFont(QStringLiteral("Open Sans SemiBold"), 12);
    // The heaviest weight Qt knows.
    titleFont.setWeight(QFont::Black);
    const QFont textFont(QStringLiteral("Open Sans SemiBold"), 11);

    _iconLabel = new QLabel(this);
    _iconLabel->setPixmap(QPixmap(QStringLiteral(":/DialogAndEditorIcons/png/DialogIcon72px.png")));
    _iconLabel->setFixedSize(72, 72);
    _iconLabel->setScaledContents(true);
    auto *iconColumn = new QVBoxLayout;
    iconColumn->setContentsMargins(0, 0, 0, 0);
    iconColumn->addSpacing(16);
    iconColumn->addWidget(_iconLabel);
    iconColumn->addStretch(100);

    _textLabel = new QLabel(QStringLiteral("Title"), this);
    _textLabel->setFont(titleFont);
    _textLabel->setMargin(0);
    _textLabel->setIndent(0);
    _textLabel->setWordWrap(true);
    _informativeLabel = new QLabel(QStringLiteral("Informative Text"), this);
    _informativeLabel->setFont(textFont);
    _informativeLabel->setWordWrap(true);
    _informativeLabel->setMargin(0);
    _informativeLabel->setIndent(0);
    _informativeLabel->setTextFormat(Qt::RichText);
    // Vertically at least its hint, and as high as its text needs at the
    // width it gets (a fixed height capped long texts at the hint's height).
    _informativeLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    _informativeLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *textColumn = new QVBoxLayout;
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->addSpacing(20);
    textColumn->addWidget(_textLabel);
    textColumn->addWidget(_informativeLabel, 100);

    auto *topRow = new QHBoxLayout;
    topRow->setContentsMargins(0, 0, 0, 0);
    topRow->addSpacing(22);
    topRow->addLayout(iconColumn);
    topRow->addSpacing(10);
    topRow->addLayout(textColumn, 100);
    topRow->addSpacing(20);

    _confirmButton = new QPushButton(QStringLiteral("B1"), this);
    _infoButton = new QPushButton(QStringLiteral("B2"), this);
    _infoButton->hide();
    _cancelButton = new QPushButton(QStringLiteral("B3"), this);
    _cancelButton->hide();
    connect(_confirmButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(_infoButton, &QPushButton::clicked, this, &XAMessageBox::infoButtonClicked);
    connect(_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->addSpacing(22);
    buttonRow->addWidget(_infoButton);
    buttonRow->addStretch(100);
    buttonRow->addWidget(_cancelButton);
    buttonRow->addWidget(_confirmButton);
    buttonRow->addSpacing(20);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(topRow);
    layout->addLayout(buttonRow);
    layout->addSpacing(12);

    // A push button in a dialog is auto-default and would take over Enter while it has the focus.
    // With that off for these two, Enter stays with the confirm button.
    _infoButton->setAutoDefault(false);
    _cancelButton->setAutoDefault(false);
    _confirmButton->setDefault(true);
    for (QPushButton *button : {_confirmButton, _infoButton, _cancelButton})
        button->setAttribute(Qt::WA_MacShowFocusRect, false);
    setFixedWidth(456);
    setFixedHeight(sizeHint().height());
    _text = _textLabel->text();
    _informativeText = _informativeLabel->text();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setSizeGripEnabled(false);
    setModal(true);
}

QSize XAMessageBox::sizeHint() const
{
    // An informative text up to 48 high gives the floor of 148; one 90 high gives 190. The fixed
    // width of 330 keeps the hint independent of the current layout.
    return QSize(456, qMax(148, _informativeLabel->heightForWidth(330) + 100));
}

XAMessageBox::~XAMessageBox() = default;

void XAMessageBox::setText(const QString &text)
{
    _text = text;
    // The title label keeps automatic format detection, so the same test decides here whether <
    // and & begin markup or count as plain characters.
    _textLabel->setText(breakableText(text, Qt::mightBeRichText(text)));
    fitHeight();
}

void XAMessageBox::setInformativeText(const QString &text)
{
    _informativeText = text;
    _informativeLabel->setText(breakableText(text, true));
    _informativeLabel->adjustSize();
    fitHeight();
}

// The whole text inside the box: the height the texts need, also with a
// title of several lines; at least sizeHint().
void XAMessageBox::fitHeight()
{
    // A changed text only marks the layout as outdated; it is redone at once, before the height is
    // measured.
    layout()->activate();
    const int needed = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width())
                                                     : layout()->totalSizeHint().height();
    setFixedHeight(qMax(sizeHint().height(), needed));
}

void XAMessageBox::setConfirmButton(QString text)
{
    _confirmButton->setText(text);
    _confirmButton->show();
}

void XAMessageBox::setInfoButton(QString text)
{
    _infoButton->setText(text);
    _infoButton->show();
}

void XAMessageBox::setCancelButton(QString text)
{
    _cancelButton->setText(text);
    _cancelButton->show();
}

QString XAMessageBox::text() const { return _text; }
QString XAMessageBox::informativeText() const { return _informativeText; }
QString XAMessageBox::confirmButtonText() const { return _confirmButton->text(); }
// isHidden() turns false as soon as setInfoButton() calls show(), even while the box itself is not
// on screen yet; isVisible() would still be false then.
QString XAMessageBox::infoButtonText() const { return _infoButton->isHidden() ? QString() : _infoButton->text(); }
QString XAMessageBox::cancelButtonText() const { return _cancelButton->isHidden() ? QString() : _cancelButton->text(); }

void XAMessageBox::infoButtonClicked()
{
    // QDialog uses 1 for accepted and 0 for rejected, so 2 stays distinct for exec() and for the
    // finished signal.
    done(2);
}

int XAMessageBox::exec()
{
    xaDebug() << "int XAMessageBox::exec" << text();
    if (responder())
        return responder()(*this);
    const int result = QDialog::exec();
    if (result == QDialog::Accepted)
        return 1;
    if (result == 2)
        return 2;
    return 0;
}

void XAMessageBox::showWithoutWaiting(std::function<void(int answer)> answered)
{
    xaDebug() << "void XAMessageBox::showWithoutWaiting" << text();
    if (responder()) {
        const int answer = responder()(*this);
        // A box that is never shown is never closed, so it has to delete itself here. The deletion
        // is deferred, which keeps the box valid during the callback. Both paths need a box
        // created with new.
        deleteLater();
        if (answered)
            answered(answer);
        return;
    }
    setAttribute(Qt::WA_DeleteOnClose);
    // Takes back the modality set by the constructor, so other windows stay usable while the box
    // is open.
    setModal(false);
    setWindowModality(Qt::NonModal);
    connect(this, &QDialog::finished, this, [answered](int result) {
        if (answered)
            answered(result == QDialog::Accepted ? 1 : (result == 2 ? 2 : 0));
    });
    show();
    raise();
}

XAMessageBox::Responder &XAMessageBox::responder()
{
    // Created at first use, so it does not depend on the initialisation order of other statics.
    static Responder r;
    return r;
}

void XAMessageBox::setResponder(Responder r)
{
    responder() = std::move(r);
}

bool XAMessageBox::hasResponder()
{
    return bool(responder());
}
