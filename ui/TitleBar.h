#pragma once
// The label row a popup notification keeps as a child: icon, title and the
// close mark "X", all hidden at first. Transparent for the mouse.
#include <QWidget>

class QLabel;

class TitleBar : public QWidget
{
    Q_OBJECT
public:
    explicit TitleBar(QWidget *parent = nullptr);

    QLabel *iconLabel() const { return _icon; }
    QLabel *titleLabel() const { return _title; }
    QLabel *closeLabel() const { return _close; }

private:
    QLabel *_icon = nullptr;
    QLabel *_title = nullptr;
    QLabel *_close = nullptr;
};
