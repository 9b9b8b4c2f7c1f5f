// One web page captured as a task's thumbnail: the page is loaded into a
// 512 x 512 web view (Widgets/AIAttachmentsWebView.qml) under the work
// area's container, outside its visible part. The view binds to this
// object (context property "ThumbnailCapture") for the address, the task
// and the time limit, and answers through QtHandler's
// _setAttachmentAsThumbnailForCurrentTaskLoaderFinised with the picture
// and itself. The object lives as a child of the view.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>
#include <QVariant>

class QQmlEngine;
class QQuickItem;

class ThumbnailCapture : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString url READ url CONSTANT)
    Q_PROPERTY(QString taskUID READ taskUID CONSTANT)
    Q_PROPERTY(int timeoutMs READ timeoutMs CONSTANT)

public:
    ThumbnailCapture(const QString &link, const QString &taskUID, int timeoutMs);

    QString url() const { return _url; }
    QString taskUID() const { return _taskUID; }
    int timeoutMs() const { return _timeoutMs; }

    // Makes the web view for the link under container and starts the load;
    // null when the link is no web page or no view could be made. handler
    // is the view's QtHandler (the work area).
    static QQuickItem *start(QQmlEngine *engine, QQuickItem *container, QObject *handler, const QString &link,
                             const QString &taskUID, int timeoutMs);
    // The capture a view made by start() carries; null for any other object.
    static ThumbnailCapture *of(QObject *view);

    // True for a picture of one colour only (a page not drawn yet).
    Q_INVOKABLE bool isBlankPicture(const QVariant &picture) const;
    static bool isBlankCapture(const QImage &image);
    // Only http and https pages with a host are loaded: a synced "file:"
    // (or any other) link never renders something of this computer into a
    // stored picture.
    static bool isWebPageAddress(const QString &link);
    static QByteArray pngBytes(const QImage &image);

private:
    QString _url;
    QString _taskUID;
    int _timeoutMs;
};
