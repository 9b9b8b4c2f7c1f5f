import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0

// A text option: one line of text, stored under its key when editing ends
// (titleUpdated), followed by the relay. masked hides what is typed. A
// secret key (a password) is read without waiting for the keyring: the text
// comes when the handler answers.
SettingsOptionRow {
    id: option

    property string key: ""
    property string relay: ""
    property bool masked: false
    property bool secret: false
    property string placeholder: ""
    property real fieldWidth: Math.round(240 * sf)
    property alias text: field.text
    property var handler: typeof QtPreferencesHandler !== "undefined" ? QtPreferencesHandler : null

    signal titleUpdated(string title)

    function reload() {
        if (!handler || key === "")
            return
        if (secret)
            handler.readSecretLater(key, "")
        else
            field.text = handler.getStringFromSettings(key, "")
    }

    Connections {
        target: option.secret ? option.handler : null
        ignoreUnknownSignals: true
        function onSecretRead(key, value) {
            // What the user is typing is not overwritten.
            if (key === option.key && !field.activeFocus)
                field.text = value
        }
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
