import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0
import com.plomvander.XASymbol 1.0

// The formatting ribbon of a rich-text comment editor: font, size, bold,
// italic, underline, lists, indent, alignment, date, link and clear format.
// Every command goes to the comment handler with the editor's document and
// selection; refresh() shows the formatting at the selection.
Flow {
    id: ribbon
    objectName: "commentRibbon"

    // The TextArea edited and its comment handler (QtCommentHandler).
    property var editor: null
    property var handler: null
    property real sf: 1
    property color textColor: "#1f232a"
    property bool _refreshing: false

    spacing: 2 * sf

    function doc() { return editor ? editor.textDocument : null }

    function refresh() {
        if (!handler || !editor)
            return
        _refreshing = true
        var d = editor.textDocument, s = editor.selectionStart, e = editor.selectionEnd
        boldButton.checked = handler.formatIsBold(d, s, e)
        italicButton.checked = handler.formatIsItalic(d, s, e)
        underlineButton.checked = handler.formatIsUnderlined(d, s, e)
        bulletButton.checked = handler.formatIsBulletList(d, s, e)
        numberButton.checked = handler.formatIsNumberedList(d, s, e)
        var align = handler.formatAlignment(d, s, e)
        alignLeft.checked = (align & 1) !== 0
        alignCenter.checked = (align & 4) !== 0
        alignRight.checked = (align & 2) !== 0
        alignJustify.checked = (align & 8) !== 0
        var family = handler.formatFontFamily(d, s, e)
        var fi = familyBox.find(family)
        familyBox.currentIndex = fi >= 0 ? fi : -1
        var si = sizeBox.find("" + handler.formatFontSize(d, s, e))
        sizeBox.currentIndex = si >= 0 ? si : 0
        _refreshing = false
    }

    component RibbonButton: ToolButton {
        property string tip: ""
        focusPolicy: Qt.NoFocus
        implicitWidth: 26 * ribbon.sf
        implicitHeight: 26 * ribbon.sf
        font.family: XATheme.baseFontFamily
        font.pixelSize: 13 * ribbon.sf
        palette.buttonText: ribbon.textColor
        ToolTip.visible: hovered && tip !== ""
        ToolTip.text: tip
        ToolTip.delay: 600
    }
    // A button showing a symbol (drawn as a shape, not as text).
    component SymbolButton: RibbonButton {
        contentItem: XASymbol {
            text: parent.text; font: parent.font; color: parent.palette.buttonText
            horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
        }
    }

    ComboBox {
        id: familyBox
        objectName: "ribbonFontFamily"
        focusPolicy: Qt.NoFocus
        width: 150 * ribbon.sf
        height: 26 * ribbon.sf
        font.family: XATheme.baseFontFamily
        font.pixelSize: 12 * ribbon.sf
        model: ribbon.handler ? ribbon.handler.getFontFamilyList() : []
        // "Default" until the cursor's text names a family of the list.
        currentIndex: -1
        displayText: currentIndex >= 0 ? currentText : qsTr("Default")
        onActivated: if (ribbon.handler && ribbon.editor)
                         ribbon.handler.formatSetFontFamily(ribbon.doc(), currentText, ribbon.editor.selectionStart,
                                                            ribbon.editor.selectionEnd, true)
    }
    ComboBox {
        id: sizeBox
        objectName: "ribbonFontSize"
        focusPolicy: Qt.NoFocus
        width: 74 * ribbon.sf
        height: 26 * ribbon.sf
        font.family: XATheme.baseFontFamily
        font.pixelSize: 12 * ribbon.sf
        model: ribbon.handler ? ribbon.handler.getFontSizeList() : []
        onActivated: {
            if (!ribbon.handler || !ribbon.editor || index <= 0)
                return
            ribbon.handler.formatSetFontSize(ribbon.doc(), parseInt(currentText), ribbon.editor.selectionStart,
                                             ribbon.editor.selectionEnd, true)
        }
    }
    RibbonButton {
        id: boldButton
        objectName: "ribbonBold"
        text: "B"
        font.bold: true
        checkable: true
        tip: qsTr("Bold")
        onClicked: ribbon.handler.formatSetBold(ribbon.doc(), ribbon.editor.selectionStart,
                                                ribbon.editor.selectionEnd, checked, true)
    }
    RibbonButton {
        id: italicButton
        objectName: "ribbonItalic"
        text: "I"
        font.italic: true
        checkable: true
        tip: qsTr("Italic")
        onClicked: ribbon.handler.formatSetItalic(ribbon.doc(), ribbon.editor.selectionStart,
                                                  ribbon.editor.selectionEnd, checked)
    }
    RibbonButton {
        id: underlineButton
        objectName: "ribbonUnderline"
        text: "U"
        font.underline: true
        checkable: true
        tip: qsTr("Underline")
        onClicked: ribbon.handler.formatSetUnderlined(ribbon.doc(), ribbon.editor.selectionStart,
                                                      ribbon.editor.selectionEnd, checked)
    }
    RibbonButton {
        id: bulletButton
        objectName: "ribbonBulletList"
        text: "\u2022"
        checkable: true
        tip: qsTr("Bulleted List")
        onClicked: ribbon.handler.formatSetBulletList(ribbon.doc(), ribbon.editor.selectionStart,
                                                      ribbon.editor.selectionEnd, checked)
    }
    RibbonButton {
        id: numberButton
        objectName: "ribbonNumberedList"
        text: "1."
        checkable: true
        tip: qsTr("Numbered List")
        onClicked: ribbon.handler.formatSetNumberedList(ribbon.doc(), ribbon.editor.selectionStart,
                                                        ribbon.editor.selectionEnd, checked)
    }
    SymbolButton {
        objectName: "ribbonOutdent"
        text: "\u21e4"
        tip: qsTr("Decrease Indent")
        onClicked: ribbon.handler.formatOutdent(ribbon.doc(), ribbon.editor.selectionStart, ribbon.editor.selectionEnd)
    }
    SymbolButton {
        objectName: "ribbonIndent"
        text: "\u21e5"
        tip: qsTr("Increase Indent")
        onClicked: ribbon.handler.formatIndent(ribbon.doc(), ribbon.editor.selectionStart, ribbon.editor.selectionEnd)
    }
    SymbolButton {
        id: alignLeft
        objectName: "ribbonAlignLeft"
        text: "\u2263"
        checkable: true
        tip: qsTr("Align Left")
        onClicked: ribbon.handler.formatSetAlignment(ribbon.doc(), ribbon.editor.selectionStart,
                                                     ribbon.editor.selectionEnd, Qt.AlignLeft)
    }
    SymbolButton {
        id: alignCenter
        objectName: "ribbonAlignCenter"
        text: "\u2261"
        checkable: true
        tip: qsTr("Center")
        onClicked: ribbon.handler.formatSetAlignment(ribbon.doc(), ribbon.editor.selectionStart,
                                                     ribbon.editor.selectionEnd, Qt.AlignHCenter)
    }
    SymbolButton {
        id: alignRight
        objectName: "ribbonAlignRight"
        text: "\u2262"
        checkable: true
        tip: qsTr("Align Right")
        onClicked: ribbon.handler.formatSetAlignment(ribbon.doc(), ribbon.editor.selectionStart,
                                                     ribbon.editor.selectionEnd, Qt.AlignRight)
    }
    SymbolButton {
        id: alignJustify
        objectName: "ribbonAlignJustify"
        text: "\u2630"
        checkable: true
        tip: qsTr("Justify")
        onClicked: ribbon.handler.formatSetAlignment(ribbon.doc(), ribbon.editor.selectionStart,
                                                     ribbon.editor.selectionEnd, Qt.AlignJustify)
    }
    RibbonButton {
        objectName: "ribbonInsertDate"
        text: qsTr("Date")
        implicitWidth: 44 * ribbon.sf
        tip: qsTr("Insert Date")
        onClicked: ribbon.handler.formatInsertDate(ribbon.doc(), ribbon.editor.selectionStart,
                                                   ribbon.editor.selectionEnd)
    }
    RibbonButton {
        objectName: "ribbonInsertLink"
        text: qsTr("Link")
        implicitWidth: 44 * ribbon.sf
        tip: qsTr("Insert Link")
        onClicked: {
            linkPopup.selectionStart = ribbon.editor.selectionStart
            linkPopup.selectionEnd = ribbon.editor.selectionEnd
            linkField.text = ""
            linkPopup.open()
            linkField.forceActiveFocus()
        }
    }
    RibbonButton {
        objectName: "ribbonClearFormat"
        text: qsTr("Clear")
        implicitWidth: 48 * ribbon.sf
        tip: qsTr("Clear Format")
        onClicked: ribbon.handler.formatClearFormat(ribbon.doc(), ribbon.editor.selectionStart,
                                                    ribbon.editor.selectionEnd, true)
    }

    Popup {
        id: linkPopup
        objectName: "ribbonLinkPopup"
        property int selectionStart: 0
        property int selectionEnd: 0
        y: ribbon.height
        width: 300 * ribbon.sf
        padding: 8 * ribbon.sf
        function insert() {
            if (ribbon.handler && linkField.text !== "")
                ribbon.handler.formatInsertLink(ribbon.doc(), selectionStart, selectionEnd, linkField.text)
            close()
        }
        contentItem: RowLayout {
            spacing: 6 * ribbon.sf
            TextField {
                id: linkField
                objectName: "ribbonLinkField"
                Layout.fillWidth: true
                placeholderText: "https://"
                selectByMouse: true
                font.family: XATheme.baseFontFamily
                font.pixelSize: 12 * ribbon.sf
                onAccepted: linkPopup.insert()
            }
            Button {
                text: qsTr("Insert")
                font.family: XATheme.baseFontFamily
                font.pixelSize: 12 * ribbon.sf
                onClicked: linkPopup.insert()
            }
        }
    }
}
