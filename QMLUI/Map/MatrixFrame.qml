import QtQuick 2.15

// A panel of the board views (see DashboardFrame.qml).
DashboardFrame {
}
