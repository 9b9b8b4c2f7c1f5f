#pragma once
// User-interface helpers that controllers call: the rich-text tooltip of a
// task row and a picture with a mirrored, fading copy below it. Static only.
// The tooltip reads the task model: its source is models/XAUIHelperToolTips.cpp.
#include <QModelIndex>
#include <QObject>
#include <QPixmap>
#include <QString>

class XAUIHelper : public QObject
{
public:
    explicit XAUIHelper(QObject *parent = nullptr);

    // The HTML tooltip of the task row at index (a task model index), for
    // the setting displayTaskListToolTips: 0 full, 1 the project path only,
    // 2 or more none. Empty for section header rows (type "I"). Names are
    // HTML-escaped; the note is rich text and stays as it is.
    static QString toolTipForIndex(const QModelIndex &index, int toolTipStyle);

    // The picture with its reflection: W x int(H * 1.25), the picture on
    // top and, 2 pixels below, the fading mirror of its bottom quarter.
    // A null pixmap when the file cannot be read.
    static QPixmap composeImageWithReflection(const QString &imagePath);
};
