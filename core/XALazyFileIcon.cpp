/*
 * An icon engine that passes its work on to an inner QIcon. Drawing, measuring and adding images
 * go through loaded(), which fills the inner icon from the file list the first time; key() and
 * clone() leave the files unread.
 */
#include "core/XALazyFileIcon.h"

#include <QPainter>

QIcon XALazyFileIcon::icon(const QStringList &files)
{
    if (files.isEmpty())
        return QIcon();
    // The QIcon takes ownership of the engine.
    return QIcon(new XALazyFileIcon(files));
}

XALazyFileIcon::XALazyFileIcon(const QStringList &files)
    : _files(files)
{
}

QIcon &XALazyFileIcon::loaded() const
{
    if (!_loaded) {
        // Set whether or not a file can be read, so the list is gone through once per engine. The
        // members are mutable because const methods also load.
        _loaded = true;
        for (const QString &file : _files)
            _icon.addFile(file);
    }
    return _icon;
}

void XALazyFileIcon::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
}

QSize XALazyFileIcon::actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return loaded().actualSize(size, mode, state);
}

QPixmap XALazyFileIcon::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return loaded().pixmap(size, mode, state);
}

void XALazyFileIcon::addPixmap(const QPixmap &pixmap, QIcon::Mode mode, QIcon::State state)
{
    loaded().addPixmap(pixmap, mode, state);
}

void XALazyFileIcon::addFile(const QString &fileName, const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    loaded().addFile(fileName, size, mode, state);
}

QString XALazyFileIcon::key() const
{
    return QStringLiteral("XALazyFileIcon");
}

QIconEngine *XALazyFileIcon::clone() const
{
    // An engine not yet loaded gives a copy that reads the files itself when needed; a loaded one
    // hands over its icon, including images added later.
    auto *copy = new XALazyFileIcon(_files);
    copy->_icon = _icon;
    copy->_loaded = _loaded;
    return copy;
}

QList<QSize> XALazyFileIcon::availableSizes(QIcon::Mode mode, QIcon::State state) const
{
    return loaded().availableSizes(mode, state);
}

void XALazyFileIcon::virtual_hook(int id, void *data)
{
    switch (id) {
    // Asking the icon whether it is null also reads the files.
    case QIconEngine::IsNullHook:
        *static_cast<bool *>(data) = loaded().isNull();
        break;
    case QIconEngine::ScaledPixmapHook: {
        auto *arg = static_cast<QIconEngine::ScaledPixmapArgument *>(data);
        // The files' own @2x image serves a scale of 2 (QIcon picks by size).
        const QSize wanted = arg->size * arg->scale;
        arg->pixmap = loaded().pixmap(wanted, arg->mode, arg->state);
        break;
    }
    default:
        QIconEngine::virtual_hook(id, data);
        break;
    }
}
