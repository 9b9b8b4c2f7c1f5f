#pragma once
// The base of the two print row layouts (checklist and task sheet). A
// delegate is made for one page run: it owns the run's theme for the fonts
// and caches, by uid, the project names, context lists and attachment
// counts it asks the task model for, so that each is read once per run.
// All measures are device pixels of a printer at 300 dots per inch.
#include "core/XATheme.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QList>
#include <QSize>
#include <QStringList>
#include <QStyledItemDelegate>

#include <functional>

class ActionModel;

class XAPrintItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit XAPrintItemDelegate(QObject *parent = nullptr);

    // The row's size on the page; each layout answers with its own rule.
    virtual QSize painterSizeHint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const;

    // The values of one row, read as text from the model's columns.
    struct RowValues {
        QString name;
        QString type;
        QString uid;
        QString projectUID;
        int priority = 0;
        QString completed;
        int flagged = 0;
        bool richNote = false;
        QString comment;
        QString review;
        bool isSection() const { return type == QLatin1String("I"); }
    };
    // The note is the whole note (a loaded row keeps only the start of a
    // long one); without withNote it is left empty.
    static RowValues rowValues(const QModelIndex &index, bool withNote = true);

    // The colour of the priority meter's filled squares.
    static QColor priorityColour(int priority);
    // Reads the attachment counts and context lists of these tasks in a few
    // statements before a run, so that rows do not ask one by one.
    void prefetch(ActionModel *model, const QStringList &uids);

    // A printed mark from the resources (loaded once).
    static QImage printImage(const QString &path);
    // The same mark as a pixmap, which a page drawn for the preview keeps
    // as it is (an image is converted to a pixmap at every drawing).
    static QPixmap printPixmap(const QString &path);

    // An icon pill: a circle in the colour with the image centred on it;
    // returns the rectangle's width.
    static float paintPillBarIcon(QPainter *painter, const QRect &rect, const QString &colour,
                                  const QString &iconPath);
    // One pill entry: uid, type and text.
    static QList<QStringList> packPillBarItem(const QString &uid, const QString &type, const QString &text);
    // A pill bar in the light font of the checklist (36 px); returns the
    // width used.
    static float paintPillBar(QPainter *painter, const QRect &rect, const QList<QStringList> &entries);

protected:
    // What one layout draws differently; positions are absolute.
    struct Layout {
        double u = 4;
        bool frame = true;
        double checkTop = 0;
        QColor checkColour;
        double nameHeight = 0;
        double pillTop = 0;
        QFont titleFont;
        QFont sectionFont;
        QFont pillFont;
    };
    // Draws the section label, or the task row without its note; returns
    // false for a section row.
    bool paintRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index,
                  const RowValues &values, const Layout &layout) const;
    // The pill bar in the given font: one pill per entry, cut at the bar's
    // right edge; returns the width used. A page recorded for the preview
    // gets the pills as stamps, a printer or PDF file their shapes.
    float paintPillBarInFont(QPainter *painter, const QRect &rect, const QList<QStringList> &entries,
                             const QFont &font) const;
    static float paintPillBarShapes(QPainter *painter, const QRect &rect, const QList<QStringList> &entries,
                                    const QFont &font);

    // True while the painter records a page for the preview.
    static bool recordsForPreview(QPainter *painter);
    // A stamp: shapes drawn once per run into a pixmap at the printer's
    // resolution (room answers its size in device pixels, asked only when
    // the stamp is made; draw answers the size it used, or an invalid size
    // for all of it) and kept under key. A page being
    // recorded keeps a reference to the pixmap, where each shape drawn on
    // it is kept as a path with its pens, brushes and fonts. Null once the
    // run's stamps hold their limit of pixels.
    const QPixmap *stamp(const QString &key, const std::function<QSize()> &room,
                         const std::function<QSize(QPainter *)> &draw) const;

    // The run's fonts (one theme for the whole run).
    enum class FontKind { Label, Preview, Light };
    QFont runFont(FontKind kind, int pixelSize) const;

    // The row's task model answers, cached for the run.
    QString projectName(ActionModel *model, const QString &projectUID) const;
    QList<QStringList> contexts(ActionModel *model, const QString &uid) const;
    int attachmentCount(ActionModel *model, const QString &uid) const;

private:
    float stampPillBar(QPainter *painter, const QRect &rect, const QList<QStringList> &entries,
                       const QFont &font) const;

    mutable XATheme m_theme;
    mutable QHash<QString, QPixmap> m_stamps;
    mutable qint64 m_stampBytes = 0;
    mutable QHash<quint64, QFont> m_fonts;
    mutable QHash<QString, QString> m_projectNames;
    mutable QHash<QString, QList<QStringList>> m_contexts;
    mutable QHash<QString, int> m_attachmentCounts;
};
