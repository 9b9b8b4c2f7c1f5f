import QtQuick 2.15

// Page "Review": the preselected date and duration lists and which dates
// bring tasks into the date lists.
SettingsPage {
    objectName: "panelReview"

    SettingsSection {
        title: qsTr("Next Actions")
        SettingsOptionSegmented {
            objectName: "reviewPreSelection"
            label: qsTr("Preselection")
            key: "reviewPreSelection"
            segments: [qsTr("Month"), qsTr("Week"), qsTr("Overdue"), qsTr("Upcoming"), qsTr("Yesterday"),
                       qsTr("Today"), qsTr("Tomorrow"), qsTr("+2 Days")]
            defaultValue: 5
            relay: "defaultReviewSettingsChanged"
        }
    }

    SettingsSection {
        title: qsTr("Include Tasks by Timeline")
        SettingsOptionSegmented {
            objectName: "reviewScopeOnStartDate"
            label: qsTr("Start Date")
            key: "reviewScopeOnStartDate"
            segments: [qsTr("Disabled"), qsTr("Enabled")]
            defaultValue: 1
            relay: "defaultReviewSettingsChanged"
        }
        SettingsOptionSegmented {
            objectName: "reviewScopeOnDueDate"
            label: qsTr("Due Date")
            key: "reviewScopeOnDueDate"
            segments: [qsTr("Disabled"), qsTr("Enabled")]
            defaultValue: 1
            relay: "defaultReviewSettingsChanged"
        }
    }

    SettingsSection {
        title: qsTr("By Duration")
        SettingsOptionSegmented {
            objectName: "reviewByDurationPreSelection"
            label: qsTr("Preselection")
            key: "reviewByDurationPreSelection"
            segments: [qsTr("Open"), qsTr("10 mins"), qsTr("30 mins"), qsTr("1 hour"), qsTr("2 hours"),
                       qsTr("4 hours"), qsTr("1 day"), qsTr("2 days")]
            defaultValue: 2
            relay: "defaultReviewSettingsChanged"
        }
    }
}
