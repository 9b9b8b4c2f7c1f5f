import QtQuick 2.15
import QtQuick.Controls 2.15

MenuSeparator {
    topPadding: 3
    bottomPadding: 3
    leftPadding: 10
    rightPadding: 10
    contentItem: Rectangle { implicitWidth: 200; implicitHeight: 1; color: "#e4e7ec" }
}
