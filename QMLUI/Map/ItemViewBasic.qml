import QtQuick 2.15

// A node of the mind map and the work breakdown: the list row drawn as a
// card of fixed width, in the node style of the settings (rounded,
// transparent or square).
ItemViewTree {
    id: card
    width: Math.round(300 * pixelScaleFactor)
    radius: nodeStyle === 2 ? 0 : Math.round(8 * pixelScaleFactor)
    clip: true
    sharedFrame: false
    color: isSelected ? "#dde8fb"
                      : (isHeader ? "#2f3b52"
                                  : (hasMarker && colorMarkerStyle === 0
                                     ? Qt.tint(nodeStyle === 1 ? "transparent" : "#ffffff",
                                               Qt.rgba(markerColor.r, markerColor.g, markerColor.b, 0.28))
                                     : (nodeStyle === 1 ? "transparent" : "#ffffff")))
    // the card's own fill, over the work area where it lets it through
    surfaceColor: color.a >= 1 ? color
                               : Qt.tint(typeof mapContainer !== "undefined" && mapContainer && mapContainer.backgroundShown !== undefined
                                         ? mapContainer.backgroundShown : "#ffffff", color)
    border.width: nodeStyle === 1 && !isHeader && !isSelected ? 0 : 1
    border.color: isSelected ? accent : (isHeader ? "#2f3b52" : "#d5d9e0")
}
