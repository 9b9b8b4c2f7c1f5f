import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0
import com.plomvander.XAPopOverItem 1.0
import com.plomvander.XASymbol 1.0

// The label picker: a small popover over a list of translated labels from
// the controller, the current one marked; choosing reports the label's
// position and closes the picker.
Popup {
    id: picker

    property var labelList: []
    // the marked position (-1 none)
    property int currentIndex: -1
    property real sf: 1.0
    property string title: ""
    // false at a position greyed out and not chosen (empty: all usable)
    property var enabledList: []
    signal selected(int index)

    function isEnabledAt(index) { return enabledList.length <= index || enabledList[index] !== false }

    // Opens the picker below anchorItem (kept inside its parent; above the
    // item when there is no room below).
    function showForList(list, current, anchorItem) {
        labelList = list
        currentIndex = current
        anchor = anchorItem
        place()
        open()
    }
    property Item anchor: null
    // Turning the handle changes the paddings and so, for a moment, the
    // height: a placement does not start another one.
    property bool _placing: false
    function place() {
        if (!anchor || !parent || _placing)
            return
        _placing = true
        var p = anchor.mapToItem(parent, anchor.width / 2, anchor.height)
        var left = p.x - width / 2
        x = parent.width > width ? Math.max(0, Math.min(left, parent.width - width)) : Math.max(0, left)
        var h = Math.max(height, implicitHeight)
        y = p.y + Math.round(2 * sf)
        handleDirection = 1
        // Above the item when there is no room below it.
        if (y + h > parent.height) {
            y = Math.max(0, p.y - anchor.height - h - Math.round(2 * sf))
            handleDirection = 2
        }
        _placing = false
    }
    // (after the height's binding has settled: the placement turns the
    // handle, which changes the paddings that height is bound to)
    onImplicitHeightChanged: if (visible) Qt.callLater(place)
    onOpened: place()
    // Reports a choice as a click would (keyboard and tests).
    function choose(index) {
        if (index < 0 || index >= labelList.length || !isEnabledAt(index))
            return
        close()
        selected(index)
    }

    padding: Math.round(6 * sf)
    width: Math.round(220 * sf)
    modal: false
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    // The balloon's handle points at the control: up from below it (1),
    // down from above it (2).
    property int handleDirection: 1
    topPadding: padding + (handleDirection === 1 ? 8 : 0)
    bottomPadding: padding + (handleDirection === 2 ? 8 : 0)
    background: XAPopOverItem {
        objectName: "pickerBalloon"
        color: "#ffffff"
        direction: picker.handleDirection
        showHandle: true
    }

    contentItem: Column {
        spacing: 0
        Label {
            objectName: "pickerTitle"
            visible: picker.title !== ""
            width: parent.width
            height: visible ? implicitHeight + Math.round(8 * picker.sf) : 0
            leftPadding: Math.round(8 * picker.sf)
            topPadding: Math.round(2 * picker.sf)
            text: picker.title
            font.family: XATheme.baseFontFamily
            font.pixelSize: Math.round(12 * picker.sf)
            font.weight: Font.DemiBold
            color: "#6b7280"
        }
        Repeater {
            objectName: "pickerForLabelListEntries"
            model: picker.labelList
            delegate: ItemDelegate {
                objectName: "pickerLabel" + index
                width: parent ? parent.width : 0
                height: Math.round(28 * picker.sf)
                text: modelData
                enabled: picker.isEnabledAt(index)
                font: XATheme.labelFontForDialog()
                leftPadding: Math.round(26 * picker.sf)
                onClicked: picker.choose(index)
                XASymbol {
                    anchors { left: parent.left; leftMargin: Math.round(8 * picker.sf); verticalCenter: parent.verticalCenter }
                    visible: index === picker.currentIndex
                    text: "\u2713"
                    color: XATheme.signatureColor
                    font.pixelSize: Math.round(12 * picker.sf)
                }
            }
        }
    }
}
