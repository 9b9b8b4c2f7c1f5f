import QtQuick 2.15

// A card of the kanban board.
ItemViewTree {
    property var subtasksModel: null
    property string thumbnailImageSource: ""
    radius: Math.round(6 * pixelScaleFactor)
}
