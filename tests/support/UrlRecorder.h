#pragma once
// Stands in for the desktop's URL opener in tests (QDesktopServices::
// setUrlHandler): records the URLs handed to it instead of opening them.
#include <QList>
#include <QObject>
#include <QUrl>

class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url);
};
