import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0
import com.plomvander.XASymbol 1.0
import "Editor"

// The quick-add window (and the tray popover): a title, or several lines
// for several tasks, with a note, a reminder and contexts. The window
// (QtHandler / QtWindowHandler) emits the add; this file only collects.
Item {
    id: root
    objectName: "dialogQuickAddInspector"

    property real sf: typeof qtPixelScaleFactor !== "undefined" ? qtPixelScaleFactor : 1
    property var handler: typeof QtHandler !== "undefined" ? QtHandler : null
    // 0 window, 1 popover (set by the window).
    readonly property int inspectorStyle: handler && handler.inspectorStyle !== undefined ? handler.inspectorStyle : 0
    property string projectTitle: ""
    // The last date reported to the window.
    readonly property string itemSQLDTS: handler && handler.itemSQLDTS !== undefined ? handler.itemSQLDTS : ""
    // The popover's handle and where it points (x in this item; the middle
    // until the window says).
    readonly property bool pickerShowHandle: handler ? handler.pickerShowHandle === true : false
    readonly property int pickerPointToX: handler && handler.pickerPointToX >= 0 ? handler.pickerPointToX : width / 2
    property int statusBarTopInset: 0
    property int navigationBarHeaderHeight: titleBar.height
    property int navigationBarBottomInset: footer.height
    readonly property int handleDepth: pickerShowHandle ? 8 * sf : 0
    readonly property color textColor: "#1f232a"

    function setProjectTitle(title) { projectTitle = title }
    function activateInputFocus() { titleField.forceActiveFocus() }
    // "clear" resets the typed title and note, the reminder and the picked
    // contexts after an add.
    function doOp(opcode, operation) {
        if (opcode !== "clear")
            return
        titleField.text = ""
        noteEditor.clear()
        reminder.reset()
        if (handler)
            handler.removeQuickAddTemps(true)
        contextPicker.reload()
        tabs.currentIndex = 0
    }
    // What is typed and not added yet (kept when the program ends), and
    // the kept text put back in the next run.
    function draftTitle() { return titleField.text }
    function draftNote() { return noteEditor.commentHtml() }
    function restoreDraft(title, note) {
        titleField.text = title
        if (note !== "")
            noteEditor.setComment(note)
    }
    function add() {
        if (!handler)
            return
        var text = titleField.text
        // Two lines or more are a list, one task per line. Line ends around
        // a single line (a copied line brings its own) make no list: that
        // line is the one task, with the note, reminder and contexts typed
        // for it.
        var lines = text.split("\n").filter(function(line) { return line.replace(/\r$/, "").length > 0 })
        if (lines.length > 1)
            handler.quickAddRequested(text)
        else
            handler.quickAddTaskRequested(lines.length === 1 ? lines[0].replace(/\r$/, "") : "",
                                          noteEditor.commentHtml())
    }

    Keys.onEscapePressed: if (handler) handler.hide()

    // The balloon's handle (popover) and the card.
    Rectangle {
        visible: root.pickerShowHandle
        width: 16 * root.sf
        height: width
        rotation: 45
        x: root.pickerPointToX - width / 2
        y: root.handleDepth - height / 2
        color: "#f7f8fa"
        border.color: "#c9ced6"
    }
    Rectangle {
        id: card
        anchors.fill: parent
        anchors.topMargin: root.handleDepth
        radius: 8 * root.sf
        color: "#f7f8fa"
        border.color: "#c9ced6"

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 12 * root.sf
            spacing: 8 * root.sf

            // Title bar: drags the frameless window.
            Item {
                id: titleBar
                objectName: "quickAddTitleBar"
                Layout.fillWidth: true
                implicitHeight: heading.implicitHeight + target.implicitHeight + 2 * root.sf
                MouseArea {
                    anchors.fill: parent
                    enabled: root.inspectorStyle === 0
                    onPressed: if (root.handler) root.handler.startMoveTrigger(mouse.x, mouse.y)
                    onPositionChanged: if (root.handler) root.handler.moveTrigger(mouse.x, mouse.y)
                }
                Label {
                    id: heading
                    anchors.left: parent.left
                    anchors.top: parent.top
                    text: qsTr("Add Task")
                    font: XATheme.headerFontForDialog()
                    color: root.textColor
                }
                Label {
                    id: target
                    objectName: "quickAddTarget"
                    anchors.left: parent.left
                    anchors.right: closeButton.left
                    anchors.top: heading.bottom
                    text: qsTr("Add to: ") + root.projectTitle
                    elide: Text.ElideRight
                    font: XATheme.sublabelFontForDialog()
                    color: "#5b6270"
                }
                ToolButton {
                    id: closeButton
                    objectName: "quickAddClose"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: "\u2715"
                    contentItem: XASymbol {
                        text: parent.text; font: parent.font; color: parent.palette.buttonText
                        horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                    }
                    focusPolicy: Qt.NoFocus
                    onClicked: if (root.handler) root.handler.hide()
                }
            }

            ScrollView {
                Layout.fillWidth: true
                Layout.preferredHeight: 64 * root.sf
                TextArea {
                    id: titleField
                    objectName: "quickAddTitle"
                    placeholderText: qsTr("Task title (one task per line)")
                    wrapMode: TextEdit.Wrap
                    selectByMouse: true
                    color: root.textColor
                    font.family: XATheme.baseFontFamily
                    font.pixelSize: 15 * root.sf
                    background: Rectangle {
                        color: "#ffffff"
                        radius: 4 * root.sf
                        border.color: titleField.activeFocus ? XATheme.signatureColor : "#d5d9e0"
                    }
                    // Return adds; Shift+Return starts another line (another task).
                    Keys.onReturnPressed: {
                        if (event.modifiers & Qt.ShiftModifier) {
                            event.accepted = false
                            return
                        }
                        root.add()
                    }
                    Keys.onEnterPressed: root.add()
                    Keys.onEscapePressed: if (root.handler) root.handler.hide()
                }
            }

            TabBar {
                id: tabs
                objectName: "quickAddTabs"
                Layout.fillWidth: true
                font: XATheme.tabFontForDialog()
                TabButton { text: qsTr("Note"); focusPolicy: Qt.NoFocus }
                TabButton { text: qsTr("Reminder"); focusPolicy: Qt.NoFocus }
                TabButton { text: qsTr("Context"); focusPolicy: Qt.NoFocus }
            }

            StackLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                currentIndex: tabs.currentIndex

                RichCommentEditor {
                    id: noteEditor
                    objectName: "quickAddNote"
                    sf: root.sf
                    placeholderText: qsTr("Note")
                }

                QuickAddReminder {
                    id: reminder
                    objectName: "quickAddReminder"
                    sf: root.sf
                    onDateSelected: if (root.handler) root.handler.dateChanged("review_dt", sqldts, false)
                }

                QuickAddContextPicker {
                    id: contextPicker
                    objectName: "quickAddContextPicker"
                    sf: root.sf
                    handler: root.handler
                }
            }

            RowLayout {
                id: footer
                Layout.fillWidth: true
                spacing: 8 * root.sf
                Item { Layout.fillWidth: true }
                Button {
                    objectName: "quickAddClear"
                    text: qsTr("Clear")
                    font: XATheme.buttonFontForDialog()
                    onClicked: root.doOp("clear", "")
                }
                Button {
                    objectName: "quickAddAdd"
                    text: qsTr("Add")
                    highlighted: true
                    font: XATheme.buttonFontForDialog()
                    palette.highlight: XATheme.signatureColor
                    onClicked: root.add()
                }
            }
        }
    }
}
