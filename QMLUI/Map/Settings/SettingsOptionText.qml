import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0

// A text option: one line of text, stored under its key when editing ends
// (titleUpdated), followed by the relay. masked hides what is typed.
SettingsOptionRow {
    id: option

    property string key: ""
    property string relay: ""
    property bool masked: false
    property string placeholder: ""
    property real fieldWidth: Math.round(240 * sf)
    property alias text: field.text
    property var handler: typeof QtPreferencesHandler !== "undefined" ? QtPreferencesHandler : null

    signal titleUpdated(string title)

    function reload() {
        if (!handler || key === "")
            return
        field.text = handler.getStringFromSettings(key, "")
    }

    function store(value) {
        if (!handler || key === "")
            return
        handler.setStringForSettings(key, value)
        if (relay !== "")
            handler[relay]()
        reload()
    }

    onTitleUpdated: store(title)
    onVisibleChanged: if (visible) reload()
    Component.onCompleted: reload()

    control: TextField {
        id: field
        objectName: option.objectName + "Field"
        width: option.fieldWidth
        height: Math.round(28 * option.sf)
        font: XATheme.labelFontForDialog()
        selectByMouse: true
        echoMode: option.masked ? TextInput.Password : TextInput.Normal
        placeholderText: option.placeholder
        onEditingFinished: option.titleUpdated(text)
    }
}
