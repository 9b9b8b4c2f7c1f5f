import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0

// The twelve theme presets: one column per colour family (Light, Color,
// Image, Dark), one row per density (Single, Compact, Expanded), each with
// its thumbnail and titled by its density. The chosen preset is marked; a
// click reports themeChosen(name).
Column {
    id: grid

    property real sf: typeof qtPixelScaleFactor !== "undefined" ? qtPixelScaleFactor : 1
    property string currentTheme: ""
    readonly property var families: ["Light", "Color", "Image", "Dark"]
    readonly property var densities: ["Single", "Compact", "Expanded"]
    // The preset names in the order of the presets.
    readonly property var themeNames: {
        var names = []
        for (var d = 0; d < densities.length; ++d)
            for (var f = 0; f < families.length; ++f)
                names.push(families[f] + densities[d])
        return names
    }
    readonly property real cellWidth: Math.round(118 * sf)
    signal themeChosen(string name)

    function familyTitle(family) {
        switch (family) {
        case "Light": return qsTr("Light")
        case "Color": return qsTr("Color")
        case "Image": return qsTr("Image")
        default: return qsTr("Dark")
        }
    }

    function densityTitle(density) {
        switch (density) {
        case "Single": return qsTr("Single")
        case "Compact": return qsTr("Compact")
        default: return qsTr("Expanded")
        }
    }

    spacing: Math.round(6 * sf)

    Row {
        Repeater {
            model: grid.families
            Text {
                width: grid.cellWidth
                horizontalAlignment: Text.AlignHCenter
                text: grid.familyTitle(modelData)
                font: XATheme.sublabelFontForDialog()
                color: "#6b7280"
            }
        }
    }

    Grid {
        columns: grid.families.length
        rowSpacing: Math.round(6 * grid.sf)

        Repeater {
            model: grid.themeNames

            AbstractButton {
                id: cell
                objectName: "theme" + modelData
                readonly property string family: grid.families[index % grid.families.length]
                readonly property string density: grid.densities[Math.floor(index / grid.families.length)]
                readonly property bool chosen: grid.currentTheme === modelData
                width: grid.cellWidth
                height: Math.round(104 * grid.sf)
                hoverEnabled: true
                Accessible.name: grid.familyTitle(family) + " " + grid.densityTitle(density)
                Accessible.role: Accessible.RadioButton
                Accessible.checked: chosen
                onClicked: grid.themeChosen(modelData)

                Rectangle {
                    id: ring
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: Math.round(2 * grid.sf)
                    width: Math.round(74 * grid.sf)
                    height: width
                    radius: Math.round(14 * grid.sf)
                    color: cell.chosen ? Qt.rgba(0.26, 0.48, 0.98, 0.12) : cell.hovered ? "#eef0f4" : "transparent"
                    border.width: cell.chosen ? Math.max(2, Math.round(2 * grid.sf)) : 0
                    border.color: XATheme.signatureColor

                    Image {
                        anchors.centerIn: parent
                        width: Math.round(62 * grid.sf)
                        height: width
                        source: "qrc:/wallicons/QMLUI/Wallpapers/Themes2017/thumbs/" + cell.family.toLowerCase() + "_"
                                + cell.density.toLowerCase() + "_thumb44px.png"
                        sourceSize.width: width * 2
                        smooth: true
                        mipmap: true
                    }
                }

                Text {
                    anchors.top: ring.bottom
                    anchors.topMargin: Math.round(5 * grid.sf)
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: grid.densityTitle(cell.density)
                    font: XATheme.sublabelFontForDialog()
                    color: cell.chosen ? XATheme.signatureColor : "#3b414c"
                }
            }
        }
    }
}
