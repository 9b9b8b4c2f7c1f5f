import QtQuick 2.15

// What the task panel shows before its controller is there: no task.
QtObject {
    readonly property string uid: ""
    readonly property string projectUID: ""
    readonly property string projectName: ""
    readonly property string rowType: ""
    readonly property bool readOnly: true
    readonly property bool deleted: false
    readonly property string title: ""
    readonly property bool completed: false
    readonly property string completedText: ""
    readonly property string reviewText: ""
    readonly property string startText: ""
    readonly property string endText: ""
    readonly property string reviewLocal: ""
    readonly property string startLocal: ""
    readonly property string endLocal: ""
    readonly property string repeatPattern: ""
    readonly property string repeatText: ""
    readonly property int durationMinutes: 0
    readonly property string durationText: ""
    readonly property int kind: 0
    readonly property int priority: 0
    readonly property int protectionLevel: 0
    readonly property int progress: 0
    readonly property int flag: 0
    readonly property bool important: false
    readonly property bool urgent: false
    readonly property bool hasNote: false
    readonly property string notePreview: ""
    readonly property string note: ""
    readonly property string kanbanUID: ""
    readonly property string kanbanName: ""
    readonly property int contextPillCount: 0
    readonly property int responsiblePillCount: 0
    readonly property int accountablePillCount: 0
    readonly property int consultedPillCount: 0
    readonly property int informedPillCount: 0
    readonly property string thumbnailSource: ""
    readonly property var progressHistoryModel: null
    readonly property bool accessoriesKept: false
    readonly property bool darkStyle: false
    readonly property bool useInPlacePickers: false
    property Item view: null
    property bool editing: false
    property bool pickersOpen: false

    signal loaded(bool newTask)
    signal commitEditRequested()
    signal endEditRequested()
    signal editTitleRequested()
    signal subtaskFieldRequested()
    signal closePickersRequested()

    function setField(name, value) { return false }
    function repeatStringForKind(kind, interval, anchor) { return "" }
    function readableDuration(minutes) { return "" }
}
