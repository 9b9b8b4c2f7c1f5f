/*
 * Builds one row without outer margins for icon, title and "X"; the title takes the spare width,
 * and users of the row show the labels they need through the accessors.
 */
#include "ui/TitleBar.h"

#include <QHBoxLayout>
#include <QLabel>

TitleBar::TitleBar(QWidget *parent)
    : QWidget(parent)
{
    // Mouse events go to the widget underneath, so the "X" receives no clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *inner = new QHBoxLayout();
    inner->setSpacing(6);
    _icon = new QLabel(this);
    _title = new QLabel(this);
    _close = new QLabel(QStringLiteral("X"), this);
    inner->addWidget(_icon);
    inner->addWidget(_title, 1);
    inner->addWidget(_close);
    outer->addLayout(inner);
    _icon->hide();
    _title->hide();
    _close->hide();
}
