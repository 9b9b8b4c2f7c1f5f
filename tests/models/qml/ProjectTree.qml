import QtQuick 2.15

// The library's project tree as a flat list: each row indented by its
// level, with the picker's create call and the fold command.
ListView {
    id: list
    width: 480
    height: 1200
    model: libraryModel

    delegate: Item {
        id: row
        width: list.width
        height: 18
        property int indent: Math.max(model.level, 0) * 16
        property string rowText: model.name + "|" + model.uid + "|" + model.level + "|" + label.x + "|"
                                 + model.count + "|" + model.itemtype + "|" + (model.isOpened ? "o" : "c")
        Text {
            id: label
            x: row.indent
            text: model.name
        }
    }

    function rowTexts() {
        forceLayout();
        var out = [];
        for (var i = 0; i < count; ++i) {
            var item = itemAtIndex(i);
            out.push(item ? item.rowText : "?");
        }
        return out;
    }

    function fold(uid) {
        libraryModel.collapseProject(uid);
    }

    function createFromPicker(name) {
        var uid = libraryModel.appendProject(name);
        libraryModel.reloadProjects();
        return uid;
    }
}
