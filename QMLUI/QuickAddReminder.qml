import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0
import com.plomvander.LocaleHelper 1.0

// The reminder of a quick-add task: a day and a time, reported as the
// stored date text ("yyyy-MM-dd HH:mm:ss +0000", UTC); "Remove" reports an
// empty text.
ColumnLayout {
    id: reminder

    property real sf: 1
    property bool isSet: false
    property date day: new Date()

    signal dateSelected(string sqldts)

    function sqlText(d) {
        var iso = d.toISOString()
        return iso.substr(0, 10) + " " + iso.substr(11, 8) + " +0000"
    }
    function chosen() {
        var d = new Date(day.getFullYear(), day.getMonth(), day.getDate(), hours.value, minutes.value, 0)
        return d
    }
    function report() {
        isSet = true
        dateSelected(sqlText(chosen()))
    }
    function reset() {
        isSet = false
        day = new Date()
        hours.value = 9
        minutes.value = 0
    }

    spacing: 6 * sf

    LocaleHelper { id: localeHelper }

    Label {
        objectName: "quickAddReminderText"
        Layout.fillWidth: true
        text: reminder.isSet ? reminder.chosen().toLocaleString(Qt.locale(), localeHelper.shortDateTimeFormat()) : qsTr("No reminder")
        font: XATheme.labelFontForDialog()
        color: "#1f232a"
    }
    RowLayout {
        spacing: 6 * reminder.sf
        Button {
            text: "\u2039"
            focusPolicy: Qt.NoFocus
            onClicked: reminder.day = new Date(reminder.day.getFullYear(), reminder.day.getMonth(),
                                               reminder.day.getDate() - 1)
        }
        Label {
            Layout.preferredWidth: 150 * reminder.sf
            horizontalAlignment: Text.AlignHCenter
            text: Qt.formatDate(reminder.day, Qt.DefaultLocaleLongDate)
            font: XATheme.labelFontForDialog()
            color: "#1f232a"
        }
        Button {
            text: "\u203a"
            focusPolicy: Qt.NoFocus
            onClicked: reminder.day = new Date(reminder.day.getFullYear(), reminder.day.getMonth(),
                                               reminder.day.getDate() + 1)
        }
    }
    RowLayout {
        spacing: 6 * reminder.sf
        SpinBox { id: hours; from: 0; to: 23; value: 9; editable: true }
        Label { text: ":"; color: "#1f232a" }
        SpinBox { id: minutes; from: 0; to: 59; value: 0; stepSize: 5; editable: true }
    }
    RowLayout {
        spacing: 6 * reminder.sf
        Button {
            objectName: "quickAddReminderSet"
            text: qsTr("Set Reminder")
            font: XATheme.buttonFontForDialog()
            onClicked: reminder.report()
        }
        Button {
            objectName: "quickAddReminderRemove"
            text: qsTr("Remove")
            enabled: reminder.isSet
            font: XATheme.buttonFontForDialog()
            onClicked: {
                reminder.isSet = false
                reminder.dateSelected("")
            }
        }
    }
    Item { Layout.fillHeight: true }
}
