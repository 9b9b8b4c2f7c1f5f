import QtQuick 2.15
import QtQuick.Controls 2.15

// A segmented option: reads its settings key (with the page default) when
// shown, writes the chosen segment's stored value, calls its relay on the
// preferences handler, then reads the key again.
//   values        the stored value of each segment (default: the index)
//   indexForValue function(value) -> segment index, for other mappings
//   relay         the name of the handler's relay slot ("" for none)
//   relayWithValue the relay takes the stored value as its argument
SettingsOptionRow {
    id: option

    property string key: ""
    property var segments: []
    property var values: null
    property var indexForValue: null
    property var defaultValue: 0
    property string relay: ""
    property bool relayWithValue: false
    property int selectedIndex: -1
    // Set once the user changed the option on this visit of the page.
    property bool changedOnThisVisit: false
    property var handler: typeof QtPreferencesHandler !== "undefined" ? QtPreferencesHandler : null

    signal triggered(int index)
    signal changed(int value)

    function storedValueFor(index) {
        return values ? values[index] : index
    }

    function reload() {
        if (!handler || key === "")
            return
        var value = handler.getIntFromSettings(key, defaultValue)
        var index = indexForValue ? indexForValue(value) : (values ? values.indexOf(value) : value)
        selectedIndex = (index >= 0 && index < segments.length) ? index : -1
    }

    function choose(index) {
        if (!handler || index < 0 || index >= segments.length)
            return
        var value = storedValueFor(index)
        handler.setIntForSettings(key, value)
        if (relay !== "") {
            if (relayWithValue)
                handler[relay](value)
            else
                handler[relay]()
        }
        changedOnThisVisit = true
        changed(value)
        reload()
    }

    onTriggered: choose(index)
    onVisibleChanged: if (visible) reload()
    Component.onCompleted: reload()

    control: SettingsSegmentedControl {
        objectName: option.objectName + "Segments"
        model: option.segments
        currentIndex: option.selectedIndex
        sf: option.sf
        onActivated: option.triggered(index)
    }
}
