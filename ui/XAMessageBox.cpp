#include "ui/XAMessageBox.h"

#include "core/XADebug.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

XAMessageBox::XAMessageBox(QWidget *parent)
    : QDialog(parent)
{
    setModal(true);
    setFixedWidth(456);

    _textLabel = new QLabel(this);
    _textLabel->setWordWrap(true);
    QFont bold = _textLabel->font();
    bold.setBold(true);
    _textLabel->setFont(bold);

    _informativeLabel = new QLabel(this);
    _informativeLabel->setWordWrap(true);
    _informativeLabel->setTextFormat(Qt::RichText);

    _confirmButton = new QPushButton(tr("OK"), this);
    _confirmButton->setDefault(true);
    _infoButton = new QPushButton(this);
    _infoButton->hide();
    _cancelButton = new QPushButton(this);
    _cancelButton->hide();

    connect(_confirmButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(_infoButton, &QPushButton::clicked, this, &XAMessageBox::infoClicked);
    connect(_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(_infoButton);
    buttons->addStretch(1);
    buttons->addWidget(_cancelButton);
    buttons->addWidget(_confirmButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(_textLabel);
    layout->addWidget(_informativeLabel);
    layout->addLayout(buttons);
}

XAMessageBox::~XAMessageBox() = default;

void XAMessageBox::setText(const QString &text)
{
    _textLabel->setText(text);
}

void XAMessageBox::setInformativeText(const QString &text)
{
    _informativeLabel->setText(text);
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

void XAMessageBox::infoClicked()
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
