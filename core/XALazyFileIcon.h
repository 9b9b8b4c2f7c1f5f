#pragma once
// An icon read from its image files when it is first drawn or measured, not
// when it is made. The menu commands carry icons that the menus of this
// platform do not show; reading their images at start-up cost the window
// its time for nothing. Behaves as QIcon with addFile() of each file.
#include <QIcon>
#include <QIconEngine>
#include <QStringList>

class XALazyFileIcon : public QIconEngine
{
public:
    // An icon of the given files (one image each, e.g. a size and its @2x).
    static QIcon icon(const QStringList &files);

    explicit XALazyFileIcon(const QStringList &files);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    void addPixmap(const QPixmap &pixmap, QIcon::Mode mode, QIcon::State state) override;
    void addFile(const QString &fileName, const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QString key() const override;
    QIconEngine *clone() const override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) const override;
    void virtual_hook(int id, void *data) override;

    // Whether the files have been read (for tests).
    bool isLoaded() const { return _loaded; }

private:
    QIcon &loaded() const;

    QStringList _files;
    mutable QIcon _icon;
    mutable bool _loaded = false;
};
