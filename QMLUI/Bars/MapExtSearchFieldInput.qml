import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0
import "../Map"

// The search field of the ribbon: Return searches the list for the text,
// Escape or the clear button ends the search.
Rectangle {
    id: searchFieldFrame
    objectName: "searchFieldFrame"

    property var handler: null
    property real s: 1.0
    property bool dark: false
    property alias text: searchFieldInputDesktop.text
    // The bars' controller keeps the field's text: the field shows what it
    // is given and reports what is typed.
    readonly property QtObject bars: typeof Bars !== "undefined" && Bars ? Bars : null
    Connections {
        target: searchFieldFrame.bars
        function onSearchTextChanged() {
            if (searchFieldInputDesktop.text !== searchFieldFrame.bars.searchText)
                searchFieldInputDesktop.text = searchFieldFrame.bars.searchText
        }
    }
    // The search mode changed (a search was started or ended).
    signal searchStateChanged(bool active)

    function activate() { searchFieldInputDesktop.forceActiveFocus(); searchFieldInputDesktop.selectAll() }
    function endSearch() {
        searchFieldInputDesktop.text = ""
        searchStateChanged(false)
        if (handler)
            handler.resetSearch()
    }

    radius: height / 2
    color: dark ? "#3a404a" : "#f1f3f6"
    border.color: searchFieldInputDesktop.activeFocus ? XATheme.signatureColor : (dark ? "#4a515c" : "#dfe2e7")

    // a magnifier
    Item {
        id: glass
        anchors { left: parent.left; leftMargin: Math.round(9 * searchFieldFrame.s); verticalCenter: parent.verticalCenter }
        width: Math.round(12 * searchFieldFrame.s)
        height: width
        Rectangle {
            width: parent.width * 0.75
            height: width
            radius: width / 2
            color: "transparent"
            border.color: searchFieldFrame.dark ? "#aab2bf" : "#8a93a0"
            border.width: Math.max(1, Math.round(1.5 * searchFieldFrame.s))
        }
        Rectangle {
            x: parent.width * 0.62
            y: parent.height * 0.62
            width: parent.width * 0.45
            height: Math.max(1, Math.round(1.5 * searchFieldFrame.s))
            rotation: 45
            transformOrigin: Item.Left
            color: searchFieldFrame.dark ? "#aab2bf" : "#8a93a0"
        }
    }

    TextField {
        id: searchFieldInputDesktop
        objectName: "searchFieldInputDesktop"
        anchors { left: glass.right; leftMargin: Math.round(4 * searchFieldFrame.s); right: clearButton.left
                  top: parent.top; bottom: parent.bottom }
        placeholderText: qsTr("Search")
        font.family: XATheme.baseFontFamily
        font.pixelSize: Math.round(12 * searchFieldFrame.s)
        color: searchFieldFrame.dark ? "#f2f4f7" : "#1f2430"
        placeholderTextColor: searchFieldFrame.dark ? "#aab0bb" : "#60677a"
        background: Item { }
        selectByMouse: true
        onTextChanged: {
            if (searchFieldFrame.bars && searchFieldFrame.bars.searchText !== text)
                searchFieldFrame.bars.searchText = text
        }
        onAccepted: {
            searchFieldFrame.searchStateChanged(text !== "")
            if (searchFieldFrame.handler)
                searchFieldFrame.handler.startSearch(text)
        }
        Keys.onEscapePressed: searchFieldFrame.endSearch()
    }

    ToolButton {
        id: clearButton
        objectName: "searchFieldClearButton"
        anchors { right: parent.right; rightMargin: Math.round(4 * searchFieldFrame.s); verticalCenter: parent.verticalCenter }
        visible: searchFieldInputDesktop.text !== ""
        width: visible ? Math.round(20 * searchFieldFrame.s) : 0
        height: width
        text: "\u00d7"
        font.pixelSize: Math.round(14 * searchFieldFrame.s)
        palette.buttonText: searchFieldFrame.dark ? "#aab2bf" : "#6b7380"
        onClicked: searchFieldFrame.endSearch()
    }
}
