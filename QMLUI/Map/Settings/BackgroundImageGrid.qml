import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0

// The integrated background images as a scrolling grid of thumbnails with
// their titles, "None" first. The chosen title is marked; a click reports
// picked(title) ("" for "None").
GridView {
    id: grid

    property real sf: typeof qtPixelScaleFactor !== "undefined" ? qtPixelScaleFactor : 1
    property var handler: typeof QtPreferencesHandler !== "undefined" ? QtPreferencesHandler : null
    property string currentTitle: ""
    property int columns: 5
    signal picked(string title)

    function reload() {
        model = handler ? [""].concat(handler.integratedBackgroundImages()) : [""]
        showCurrent()
    }

    // Scrolls the chosen image into view.
    function showCurrent() {
        var index = model ? model.indexOf(currentTitle) : -1
        if (index >= 0)
            positionViewAtIndex(index, GridView.Contain)
    }

    onCurrentTitleChanged: showCurrent()

    implicitWidth: columns * cellWidth + Math.round(12 * sf)
    implicitHeight: Math.round(3.5 * cellHeight)
    cellWidth: Math.round(112 * sf)
    cellHeight: Math.round(100 * sf)
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { policy: grid.contentHeight > grid.height ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }
    Component.onCompleted: reload()

    delegate: AbstractButton {
        id: tile
        objectName: "backgroundTile" + index
        readonly property string title: modelData
        readonly property bool chosen: grid.currentTitle === title
        width: grid.cellWidth
        height: grid.cellHeight
        hoverEnabled: true
        Accessible.name: title === "" ? qsTr("None") : title
        Accessible.role: Accessible.RadioButton
        Accessible.checked: chosen
        onClicked: grid.picked(title)

        Rectangle {
            id: frame
            x: Math.round(6 * grid.sf)
            y: Math.round(4 * grid.sf)
            width: parent.width - 2 * x
            height: Math.round(62 * grid.sf)
            radius: Math.round(6 * grid.sf)
            color: "#f4f5f7"
            border.width: tile.chosen ? Math.max(2, Math.round(2 * grid.sf)) : 1
            border.color: tile.chosen ? XATheme.signatureColor : tile.hovered ? "#aeb5c0" : "#d5d9e0"

            Image {
                anchors.fill: parent
                anchors.margins: tile.chosen ? Math.round(4 * grid.sf) : 1
                visible: tile.title !== ""
                source: grid.handler && tile.title !== "" ? grid.handler.integratedBackgroundImageUrl(tile.title) : ""
                sourceSize.width: width * 2
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
                smooth: true
            }
            Text {
                anchors.centerIn: parent
                visible: tile.title === ""
                text: qsTr("None")
                font: XATheme.sublabelFontForDialog()
                color: "#6b7280"
            }
        }

        Text {
            anchors.top: frame.bottom
            anchors.topMargin: Math.round(5 * grid.sf)
            anchors.horizontalCenter: frame.horizontalCenter
            width: frame.width
            horizontalAlignment: Text.AlignHCenter
            text: tile.title === "" ? qsTr("None") : qsTranslate("XAIntegratedWallpapers", tile.title)
            font: XATheme.sublabelFontForDialog()
            color: tile.chosen ? XATheme.signatureColor : "#3b414c"
            elide: Text.ElideRight
        }
    }
}
