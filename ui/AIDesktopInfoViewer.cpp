#include "ui/AIDesktopInfoViewer.h"

#include "core/XADebug.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

AIDesktopInfoViewer::AIDesktopInfoViewer(QWidget *parent, const QString &text)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(680, 100);
    _label = new QLabel(text, this);
    _label->setAlignment(Qt::AlignCenter);
    _label->setWordWrap(true);
    _label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    QFont font = _label->font();
    font.setPixelSize(24);
    _label->setFont(font);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 10, 20, 10);
    layout->addWidget(_label);
    _fadeTimer = new QTimer(this);
    _fadeTimer->setSingleShot(true);
    connect(_fadeTimer, &QTimer::timeout, this, [this]() {
        hide();
        close();
    });
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void AIDesktopInfoViewer::setFont(const QFont &font)
{
    _label->setFont(font);
}

QString AIDesktopInfoViewer::text() const
{
    return _label->text();
}

void AIDesktopInfoViewer::showToFade(const QString &text)
{
    xaDebug() << "void AIDesktopInfoViewer::showToFade(QString text)" << text;
    if (!text.isEmpty())
        _label->setText(text);
    show();
    raise();
    _fadeTimer->start(fadeDelay());
}

void AIDesktopInfoViewer::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 10, 10);
    painter.fillPath(path, QColor(0, 0, 0, 180));
}
