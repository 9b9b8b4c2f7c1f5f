import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0
import com.plomvander.XASymbol 1.0

// The template picker over the main window: the included project templates
// of the interface language (templateModel: title, uid, image, template),
// each with its picture, and the user's own templates (userTemplates: title,
// file); choosing one imports it as a project through the controller
// (QtHandler). "Choose File..." imports any template file.
Item {
    id: browser
    objectName: "applicationTemplatePicker_"

    property var handler: typeof QtHandler !== "undefined" ? QtHandler : null
    // The pickers' controller fills the lists and asks for the picker.
    readonly property QtObject pickers: handler ? handler.pickers : null
    readonly property var templateModel: pickers ? pickers.templateModel : null
    readonly property string userDefinedTemplatesFolder: pickers ? pickers.userDefinedTemplatesFolder : ""
    readonly property bool userDefinedTemplatesFolderExists: pickers ? pickers.userDefinedTemplatesFolderExists : false
    readonly property var userTemplates: pickers ? pickers.userTemplates : []
    Connections {
        target: browser.pickers
        function onTemplatePickerShowRequested() { browser.show() }
        function onTemplatePickerHideRequested() { browser.hide() }
    }
    property real sf: typeof qtPixelScaleFactor !== "undefined" ? qtPixelScaleFactor : 1.0

    function show() { visible = true; grid.forceActiveFocus() }
    function hide() { visible = false }
    // Imports the template of a row (as a click on it does).
    function chooseRow(row) {
        var item = grid.itemAtIndex(row)
        if (item && handler)
            handler.importProjectFromIncludedTemplateRequested(item.templateFile)
    }

    // Imports the user's template of a row.
    function chooseUserTemplate(row) {
        var entry = userTemplates[row]
        if (entry && handler)
            handler.importProjectFromTemplateFileRequested(entry.file)
    }

    visible: false
    z: 1000

    Rectangle {
        anchors.fill: parent
        color: "#000000"
        opacity: 0.25
        MouseArea { anchors.fill: parent; onClicked: browser.hide() }
    }

    Rectangle {
        id: card
        anchors.centerIn: parent
        width: Math.min(parent.width - Math.round(40 * browser.sf), Math.round(560 * browser.sf))
        height: Math.min(parent.height - Math.round(40 * browser.sf), layout.implicitHeight + Math.round(40 * browser.sf))
        radius: Math.round(8 * browser.sf)
        color: "#ffffff"
        border.color: "#d5d9e0"
        MouseArea { anchors.fill: parent }

        ColumnLayout {
            id: layout
            anchors { fill: parent; margins: Math.round(20 * browser.sf) }
            spacing: Math.round(12 * browser.sf)

            Label {
                text: qsTr("Add Project from Template")
                font: XATheme.headerFontForDialog()
                color: "#1f2430"
            }
            Label {
                Layout.fillWidth: true
                text: qsTr("Choose a template; its project is added to the library.")
                wrapMode: Text.Wrap
                font: XATheme.sublabelFontForDialog()
                color: "#4b5563"
            }

            GridView {
                id: grid
                objectName: "templateBrowserGrid"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredHeight: Math.ceil(count / Math.max(1, Math.floor(width / cellWidth))) * cellHeight
                Layout.minimumHeight: cellHeight
                clip: true
                cellWidth: Math.round(128 * browser.sf)
                cellHeight: Math.round(112 * browser.sf)
                model: browser.templateModel
                keyNavigationEnabled: true
                delegate: ItemDelegate {
                    id: cell
                    objectName: "templateBrowserEntry"
                    readonly property string templateFile: model.template !== undefined ? model.template : ""
                    readonly property string templateUID: model.uid !== undefined ? model.uid : ""
                    width: grid.cellWidth - Math.round(8 * browser.sf)
                    height: grid.cellHeight - Math.round(8 * browser.sf)
                    hoverEnabled: true
                    highlighted: GridView.isCurrentItem
                    background: Rectangle {
                        radius: Math.round(6 * browser.sf)
                        color: cell.hovered || cell.highlighted ? "#eef3fc" : "transparent"
                        border.color: cell.hovered ? "#c9d8f5" : "transparent"
                    }
                    contentItem: ColumnLayout {
                        spacing: Math.round(6 * browser.sf)
                        Image {
                            objectName: "templateBrowserImage"
                            Layout.alignment: Qt.AlignHCenter
                            Layout.preferredWidth: Math.round(48 * browser.sf)
                            Layout.preferredHeight: Math.round(48 * browser.sf)
                            source: model.image !== undefined && model.image !== "" ? model.image + "48px.png" : ""
                            sourceSize: Qt.size(Math.round(48 * browser.sf), Math.round(48 * browser.sf))
                            fillMode: Image.PreserveAspectFit
                        }
                        Label {
                            Layout.fillWidth: true
                            text: model.title !== undefined ? model.title : ""
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            font: XATheme.labelFontForDialog()
                            color: "#1f2430"
                        }
                    }
                    onClicked: browser.chooseRow(index)
                }
                Keys.onReturnPressed: browser.chooseRow(currentIndex)
                Keys.onEscapePressed: browser.hide()
            }

            Label {
                visible: userList.count > 0
                text: qsTr("My Templates")
                font: XATheme.sublabelFontForDialog()
                color: "#6b7280"
            }
            ListView {
                id: userList
                objectName: "templateBrowserUserList"
                visible: count > 0
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(count, 4) * Math.round(32 * browser.sf)
                clip: true
                model: browser.userTemplates
                ScrollBar.vertical: ScrollBar {}
                delegate: ItemDelegate {
                    id: userCell
                    objectName: "templateBrowserUserEntry"
                    width: userList.width
                    height: Math.round(32 * browser.sf)
                    hoverEnabled: true
                    background: Rectangle {
                        radius: Math.round(4 * browser.sf)
                        color: userCell.hovered ? "#eef3fc" : "transparent"
                    }
                    contentItem: RowLayout {
                        spacing: Math.round(8 * browser.sf)
                        XASymbol {
                            text: "\u25a4"
                            color: "#2f6fde"
                            font.pixelSize: Math.round(18 * browser.sf)
                        }
                        Label {
                            objectName: "templateBrowserUserTitle"
                            Layout.fillWidth: true
                            text: modelData.title
                            textFormat: Text.PlainText
                            elide: Text.ElideMiddle
                            font: XATheme.labelFontForDialog()
                            color: "#1f2430"
                        }
                    }
                    onClicked: browser.chooseUserTemplate(index)
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: Math.round(8 * browser.sf)
                Button {
                    objectName: "templateBrowserChooseFile"
                    text: qsTr("Choose File...")
                    font: XATheme.buttonFontForDialog()
                    onClicked: if (browser.handler) browser.handler.importProjectFromChosenTemplateFile()
                }
                Button {
                    objectName: "templateBrowserRevealFolder"
                    visible: browser.userDefinedTemplatesFolderExists
                    text: qsTr("Show My Templates")
                    font: XATheme.buttonFontForDialog()
                    onClicked: if (browser.handler) browser.handler.revealTemplateFolder()
                }
                Item { Layout.fillWidth: true }
                Button {
                    objectName: "templateBrowserCancel"
                    text: qsTr("Cancel")
                    font: XATheme.buttonFontForDialog()
                    onClicked: browser.hide()
                }
            }
        }
    }
}
