import QtQuick 2.15

// A plain list of the top-level rows of a task model, reading the named
// roles the My Day task panel uses.
ListView {
    id: list
    width: 480
    height: 1200
    model: taskModel

    delegate: Text {
        height: 16
        width: list.width
        property string rowName: name
        property string rowUid: uid
        property string reviewText: review_dts
        property var reviewDate: review_dt
        text: rowName + "|" + rowUid + "|" + reviewText + "|"
              + (reviewDate ? Qt.formatDateTime(reviewDate, "yyyy-MM-dd HH:mm") : "-")
    }

    function rowTexts() {
        forceLayout();
        var out = [];
        for (var i = 0; i < count; ++i) {
            var item = itemAtIndex(i);
            out.push(item ? item.text : "?");
        }
        return out;
    }
}
