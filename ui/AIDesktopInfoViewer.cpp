/*
 * Shows a brief message in a frameless window that takes no focus and removes itself. The
 * constructor places and styles the panel, showToFade displays it and starts a timer, and fadeOut
 * closes it, which also deletes it. Create it with new and do not keep a plain pointer past the
 * fade.
 */
#include "ui/AIDesktopInfoViewer.h"

#include "core/XADebug.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

AIDesktopInfoViewer::AIDesktopInfoViewer(QWidget *parent, const QString &text)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool | Qt::WindowDoesNotAcceptFocus)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen the panel's own size stands in, which puts it at 0, 0.
    setGeometry(geometryForScreen(screen ? screen->geometry().size() : QSize(_width, _height)));
    _label = new QLabel(text, this);
    _label->setMinimumSize(_width, _height);
    _label->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch();
    layout->addWidget(_label, 0, Qt::AlignCenter);
    layout->addStretch();
    setStyleSheet(QStringLiteral("QFrame { background:transparent; } QLabel { background: rgba(0,0,0,180); "
                                 "color: white; border-radius: 10px; border-color: white; border-width: 1px; "
                                 "border-style: inset; }"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // One message each: a closed viewer is freed, not kept hidden.
    setAttribute(Qt::WA_DeleteOnClose);
}

QRect AIDesktopInfoViewer::geometryForScreen(const QSize &screen)
{
    // On 1920 x 1080, x is 1240 / 2.3, cut to 539, and y is 980 * 0.5 = 490.
    const int x = int(std::trunc((screen.width() - 680) / 2.3));
    const int y = int(std::trunc((screen.height() - 100) * 0.5));
    return QRect(x, y, 680, 100);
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
    // Bound to this object, so the timer does nothing if the viewer is destroyed first.
    QTimer::singleShot(fadeDelay(), this, &AIDesktopInfoViewer::fadeOut);
}

void AIDesktopInfoViewer::fadeOut()
{
    hide();
    // Closing is what triggers the deletion; hiding alone would keep the object.
    close();
}
