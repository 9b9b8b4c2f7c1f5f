import QtQuick 2.15

// A node of the mind map and the work breakdown: the list row drawn as a
// card of fixed width.
ItemViewTree {
    id: card
    width: Math.round(300 * pixelScaleFactor)
    radius: Math.round(8 * pixelScaleFactor)
    color: isSelected ? "#dde8fb" : (isHeader ? "#2f3b52" : "#ffffff")
    border.width: 1
    border.color: isSelected ? accent : (isHeader ? "#2f3b52" : "#d5d9e0")
}
