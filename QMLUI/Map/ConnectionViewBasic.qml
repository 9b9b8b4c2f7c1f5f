import QtQuick 2.15
import com.plomvander.XAGraphicsLineItem 1.0

// A connector line of the diagrams, in the work area's line colour (it
// lies straight on the background).
XAGraphicsLineItem {
    id: connectionView
    color: typeof mapContainer !== "undefined" && mapContainer && mapContainer.lineColor !== undefined
           ? mapContainer.lineColor : "#444444"
    function remove() { connectionView.destroy() }
}
