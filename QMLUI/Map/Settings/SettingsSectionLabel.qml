import QtQuick 2.15
import com.plomvander.XATheme 1.0

// A wrapped note under the rows of a section.
Text {
    property real sf: typeof qtPixelScaleFactor !== "undefined" ? qtPixelScaleFactor : 1
    width: parent ? parent.width : implicitWidth
    leftPadding: Math.round(14 * sf)
    rightPadding: Math.round(14 * sf)
    topPadding: Math.round(2 * sf)
    bottomPadding: Math.round(10 * sf)
    wrapMode: Text.WordWrap
    font: XATheme.sublabelFontForDialog()
    color: "#6b7280"
}
