import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0

// The small capitals that head a section of the task inspector.
Label {
    property real sf: 1.0
    font.family: XATheme.baseFontFamily
    font.pixelSize: Math.round(10 * sf)
    font.bold: true
    font.letterSpacing: 0.6
}
