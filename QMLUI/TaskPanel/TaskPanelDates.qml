import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0
import "../Map"

// The reminder, start and due dates of the task; a click opens the date
// editor below them (typed text, quick days, and the wheels or a month
// calendar).
ColumnLayout {
    id: dates
    property Item inspector
    property alias editorField: dateEditorField
    spacing: Math.round(6 * inspector.sf)

    function localTextForField(field) {
        return field === "review_dt" ? inspector.panel.reviewLocal : (field === "start_dt" ? inspector.panel.startLocal : inspector.panel.endLocal)
    }

    function openDateEditor(field) {
        if (!inspector.editable)
            return
        if (inspector.editedDateField === field) {
            inspector.editedDateField = ""
            return
        }
        inspector.editedDateField = field
        dateEditorField.text = localTextForField(field)
        dateEditorField.invalid = false
    }

    // Sets the edited date to a day from today, keeping its time of day.
    function setDateInDays(days) {
        var current = localTextForField(inspector.editedDateField)
        var time = current.length >= 16 ? current.substr(11, 5) : "09:00"
        var d = new Date()
        d.setDate(d.getDate() + days)
        writeDateText(Qt.formatDate(d, "yyyy-MM-dd") + " " + time)
    }

    function writeDateText(text) {
        if (inspector.editedDateField === "")
            return
        if (inspector.panel.setField(inspector.editedDateField, text)) {
            dateEditorField.invalid = false
            inspector.editedDateField = ""
        } else {
            dateEditorField.invalid = true
        }
    }

    InspectorSectionLabel { text: qsTr("DATES"); sf: inspector.sf; color: inspector.sectionColor }
    Repeater {
        model: [
            { field: "review_dt", label: inspector.rowLabels[0], name: "inspectorDateReview" },
            { field: "start_dt", label: inspector.rowLabels[1], name: "inspectorDateStart" },
            { field: "end_dt", label: inspector.rowLabels[2], name: "inspectorDateEnd" }
        ]
        delegate: RowLayout {
            Layout.fillWidth: true
            spacing: Math.round(6 * inspector.sf)
            readonly property string shown: modelData.field === "review_dt" ? inspector.panel.reviewText
                                            : (modelData.field === "start_dt" ? inspector.panel.startText : inspector.panel.endText)
            Label {
                Layout.preferredWidth: inspector.labelWidth
                text: modelData.label
                wrapMode: Text.Wrap
                font: XATheme.labelFontForDialog()
                color: inspector.secondaryTextColor
            }
            Button {
                objectName: modelData.name
                Layout.fillWidth: true
                Layout.preferredHeight: inspector.rowHeight
                flat: true
                enabled: inspector.editable
                checked: inspector.editedDateField === modelData.field
                readonly property string shownText: parent.shown
                text: shownText !== "" ? shownText : qsTr("None")
                font: XATheme.labelFontForDialog()
                leftPadding: Math.round(6 * inspector.sf)
                // The date being edited is marked, its text stays readable.
                background: Rectangle {
                    radius: Math.round(4 * inspector.sf)
                    color: parent.checked || parent.hovered ? inspector.hoverColor : "transparent"
                }
                contentItem: Label {
                    text: parent.text
                    font: parent.font
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    verticalAlignment: Text.AlignVCenter
                    color: parent.shownText !== "" ? inspector.textColor : inspector.mutedTextColor
                }
                onClicked: dates.openDateEditor(modelData.field)
            }
        }
    }
    ColumnLayout {
        objectName: "inspectorDateEditor"
        Layout.fillWidth: true
        visible: inspector.editedDateField !== ""
        spacing: Math.round(4 * inspector.sf)
        TextField {
            id: dateEditorField
            objectName: "inspectorDateEditorField"
            property bool invalid: false
            Layout.fillWidth: true
            placeholderText: qsTr("YYYY-MM-DD HH:MM")
            placeholderTextColor: inspector.mutedTextColor
            // The field's own colour follows the panel's (light text on
            // the style's white field was unreadable in dark styles).
            palette.base: inspector.dark ? "#2b2f36" : "#ffffff"
            selectByMouse: true
            font: XATheme.labelFontForDialog()
            color: invalid ? "#c62828" : inspector.textColor
            onTextEdited: invalid = false
            onAccepted: dates.writeDateText(text)
            Keys.onEscapePressed: inspector.editedDateField = ""
        }
        // Each button as wide as its text; those that do not fit
        // beside the others go to the next line.
        Flow {
            objectName: "inspectorDateQuickButtons"
            Layout.fillWidth: true
            spacing: Math.round(4 * inspector.sf)
            Repeater {
                model: [
                    { label: qsTr("Today"), days: 0 },
                    { label: qsTr("Tomorrow"), days: 1 },
                    { label: qsTr("Next Week"), days: 7 }
                ]
                delegate: Button {
                    objectName: "inspectorDateQuick" + modelData.days
                    implicitWidth: Math.max(Math.round(48 * inspector.sf),
                                            implicitContentWidth + leftPadding + rightPadding)
                    text: modelData.label
                    font: XATheme.sublabelFontForDialog()
                    onClicked: dates.setDateInDays(modelData.days)
                }
            }
            Button {
                objectName: "inspectorDateClear"
                implicitWidth: Math.max(Math.round(48 * inspector.sf),
                                        implicitContentWidth + leftPadding + rightPadding)
                text: qsTr("Clear")
                font: XATheme.sublabelFontForDialog()
                onClicked: dates.writeDateText("")
            }
        }
        // The reminder on wheels (a tumbler, or inline wheels when
        // the preferences ask for pickers in place), start and due
        // dates from a month calendar.
        Loader {
            id: datePickerLoader
            objectName: "inspectorDatePicker"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: Math.round(4 * inspector.sf)
            active: inspector.editedDateField !== ""
            sourceComponent: inspector.editedDateField === "review_dt"
                             ? (inspector.panel.useInPlacePickers ? reviewInlinePicker : reviewTumblerPicker)
                             : calendarDatePicker
        }
    }

    // --- the date pickers of the date editor ---------------------------------
    Component {
        id: reviewTumblerPicker
        PickerReviewDateTumbler {
            width: Math.min(Math.round(300 * inspector.sf), dates.width)
            handler: inspector.handler
            s: inspector.sf
            dark: inspector.dark
            readOnly: !inspector.editable
            Component.onCompleted: {
                var d = inspector.dateFromLocalText(inspector.panel.reviewLocal)
                if (d) {
                    presetStored(inspector.panel.reviewLocal, d.getHours(), d.getMinutes())
                    return
                }
                // No reminder yet: the next sensible time, never one past.
                var start = datePickers ? datePickers.reminderStart() : null
                if (start)
                    preset(start.dayIndex - 700, start.hour, start.minute)
            }
            onDone: inspector.editedDateField = ""
        }
    }
    Component {
        id: reviewInlinePicker
        PickerReviewDateInlineForRT {
            handler: inspector.handler
            s: inspector.sf
            dark: inspector.dark
            readOnly: !inspector.editable
            width: implicitWidth
            height: implicitHeight
            Component.onCompleted: {
                var d = inspector.dateFromLocalText(inspector.panel.reviewLocal)
                if (d) {
                    preset(d.getFullYear(), d.getMonth() + 1, d.getDate(), d.getHours(), d.getMinutes())
                    return
                }
                // No reminder yet: the next sensible time, never one past.
                var start = inspector.handler && inspector.handler.datePickers ? inspector.handler.datePickers.reminderStart() : null
                if (start)
                    preset(start.year, start.month, start.day, start.hour, start.minute)
            }
        }
    }
    Component {
        id: calendarDatePicker
        PickerCalendarDate {
            handler: inspector.handler
            s: inspector.sf
            dark: inspector.dark
            readOnly: !inspector.editable
            fieldIndex: inspector.editedDateField
            pickedDate: dates.localTextForField(inspector.editedDateField).substr(0, 10)
            onDone: inspector.editedDateField = ""
        }
    }
}
