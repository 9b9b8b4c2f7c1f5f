#include "ui/XAMessageBox.h"

#include "core/XADebug.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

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
    _informativeLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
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

    _infoButton->setAutoDefault(false);
    _cancelButton->setAutoDefault(false);
    _confirmButton->setDefault(true);
    for (QPushButton *button : {_confirmButton, _infoButton, _cancelButton})
        button->setAttribute(Qt::WA_MacShowFocusRect, false);
    setFixedWidth(456);
    setFixedHeight(sizeHint().height());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setSizeGripEnabled(false);
    setModal(true);
}

QSize XAMessageBox::sizeHint() const
{
    return QSize(456, qMax(148, _informativeLabel->heightForWidth(330) + 100));
}

XAMessageBox::~XAMessageBox() = default;

void XAMessageBox::setText(const QString &text)
{
    _textLabel->setText(text);
}

void XAMessageBox::setInformativeText(const QString &text)
{
    _informativeLabel->setText(text);
    _informativeLabel->adjustSize();
    setFixedHeight(sizeHint().height());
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

QString XAMessageBox::text() const { return _textLabel->text(); }
QString XAMessageBox::informativeText() const { return _informativeLabel->text(); }
QString XAMessageBox::confirmButtonText() const { return _confirmButton->text(); }
QString XAMessageBox::infoButtonText() const { return _infoButton->isHidden() ? QString() : _infoButton->text(); }
QString XAMessageBox::cancelButtonText() const { return _cancelButton->isHidden() ? QString() : _cancelButton->text(); }

void XAMessageBox::infoButtonClicked()
{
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
        deleteLater();
        if (answered)
            answered(answer);
        return;
    }
    setAttribute(Qt::WA_DeleteOnClose);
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
