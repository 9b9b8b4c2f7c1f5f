import QtQuick 2.15
import com.plomvander.XAGraphicsLineItem 1.0

// A connector line of the diagrams.
XAGraphicsLineItem {
    id: connectionView
    color: "#444444"
    function remove() { connectionView.destroy() }
}
