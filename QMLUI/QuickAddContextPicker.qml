import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0

// The contexts of a quick-add task: the window gives this picker a context
// model (property contextModel) for the placeholder item; a filter text asks
// for a fresh one.
ColumnLayout {
    id: picker

    property real sf: 1
    property var handler: null
    property var contextModel: null

    function reload() {
        if (handler)
            handler.resetContextModelForSelector(objectName, "", filterField.text, true)
    }

    spacing: 6 * sf
    Component.onCompleted: reload()

    TextField {
        id: filterField
        objectName: "quickAddContextFilter"
        Layout.fillWidth: true
        placeholderText: qsTr("Filter Contexts")
        selectByMouse: true
        font: XATheme.labelFontForDialog()
        onTextChanged: if (picker.handler) picker.handler.filterDisplayContentBy(picker.objectName, "", text, true)
    }
    ListView {
        id: list
        objectName: "quickAddContextList"
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        model: picker.contextModel
        delegate: CheckDelegate {
            objectName: "quickAddContextRow"
            width: list.width
            leftPadding: (8 + 16 * (model.level !== undefined ? model.level : 0)) * picker.sf
            text: model.subject !== undefined ? model.subject : ""
            font: XATheme.labelFontForDialog()
            checked: model.isSelected === true
            onToggled: {
                if (picker.contextModel)
                    picker.contextModel.switchSelectionOnItem(index)
                if (picker.handler) {
                    picker.handler.contextAssignmentChanged(model.uid !== undefined ? model.uid : "")
                    picker.handler.setContextModelInvalidated()
                }
            }
        }
        Label {
            anchors.centerIn: parent
            visible: list.count === 0
            text: qsTr("No contexts")
            font: XATheme.labelFontForDialog()
            color: "#7a8190"
        }
    }
}
