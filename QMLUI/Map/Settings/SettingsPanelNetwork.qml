import QtQuick 2.15
import com.plomvander.XATheme 1.0

// Page "Network": the proxy of the program's network connections, and the
// Wi-Fi sync server (switch, status, paired partners). The proxy password
// goes to the desktop keyring through the preferences handler, never to the
// settings file.
SettingsPage {
    id: networkPage
    objectName: "panelNetwork"

    property var handler: typeof QtPreferencesHandler !== "undefined" ? QtPreferencesHandler : null
    property var wifiServer: typeof QtWiFiSyncServer !== "undefined" ? QtWiFiSyncServer : null

    SettingsSection {
        title: qsTr("Proxy Settings")
        SettingsOptionSegmented {
            id: proxyServer
            objectName: "networkUseSystemProxy"
            label: qsTr("Proxy Server")
            key: "networkUseSystemProxy"
            segments: [qsTr("Disabled"), qsTr("System"), qsTr("Manual")]
            defaultValue: 1
            relay: "defaultNetworkSettingsChanged"
        }
    }

    SettingsSection {
        title: qsTr("Manual Proxy Configuration")
        visible: proxyServer.selectedIndex === 2
        SettingsOptionSegmented {
            objectName: "networkManualProxyConnectionType"
            label: qsTr("Proxy Type")
            key: "networkManualProxyConnectionType"
            segments: [qsTr("HTTP/HTTPS"), qsTr("SOCKS5")]
            defaultValue: 0
            relay: "defaultNetworkSettingsChanged"
        }
        SettingsOptionText {
            objectName: "networkManualProxyConnectionAddress"
            label: qsTr("Proxy Address")
            key: "networkManualProxyConnectionAddress"
            relay: "defaultNetworkSettingsChanged"
        }
        SettingsOptionText {
            objectName: "networkManualProxyConnectionPort"
            label: qsTr("Proxy Port")
            key: "networkManualProxyConnectionPort"
            fieldWidth: Math.round(90 * sf)
            relay: "defaultNetworkSettingsChanged"
        }
        SettingsOptionSegmented {
            id: needsLogin
            objectName: "networkManualProxyConnectionNeedsAuthentication"
            label: qsTr("Requires Login")
            key: "networkManualProxyConnectionNeedsAuthentication"
            segments: [qsTr("No Login"), qsTr("Login")]
            defaultValue: 0
            relay: "defaultNetworkSettingsChanged"
        }
        SettingsOptionText {
            objectName: "networkManualProxyConnectionUser"
            visible: needsLogin.selectedIndex === 1
            label: qsTr("Proxy User")
            key: "networkManualProxyConnectionUser"
            relay: "defaultNetworkSettingsChanged"
        }
        SettingsOptionText {
            objectName: "networkManualProxyConnectionPassword"
            visible: needsLogin.selectedIndex === 1
            label: qsTr("Proxy Password")
            key: "networkManualProxyConnectionPassword"
            masked: true
            secret: true
            relay: "defaultNetworkSettingsChanged"
        }
    }

    SettingsSection {
        title: qsTr("Wi-Fi Sync")

        SettingsOptionRow {
            id: wifiOption
            objectName: "enableWiFiServer"
            label: qsTr("Wi-Fi Sync Server")

            function reload() {
                if (networkPage.handler)
                    wifiSwitch.checked = networkPage.handler.getIntFromSettings("enableWiFiServer", 0) !== 0
            }
            function choose(on) {
                if (!networkPage.handler)
                    return
                networkPage.handler.setIntForSettings("enableWiFiServer", on ? 1 : 0)
                networkPage.handler.defaultWiFiSettingsChanged()
                reload()
            }

            onVisibleChanged: if (visible) reload()
            Component.onCompleted: reload()

            control: SettingsSwitch {
                id: wifiSwitch
                objectName: "enableWiFiServerSwitch"
                onToggled: wifiOption.choose(checked)
            }
        }

        SettingsOptionRow {
            objectName: "wifiSyncStatus"
            label: qsTr("Status")
            control: Text {
                objectName: "wifiSyncStatusText"
                textFormat: Text.PlainText
                text: networkPage.wifiServer ? networkPage.wifiServer.statusText : qsTr("Not available")
                font: XATheme.labelFontForDialog()
                color: "#5b6270"
            }
        }

        SettingsOptionRow {
            objectName: "wifiSyncAnnounced"
            label: qsTr("Announced as")
            visible: !!networkPage.wifiServer && networkPage.wifiServer.listening
            control: Text {
                objectName: "wifiSyncAnnouncedText"
                textFormat: Text.PlainText
                text: networkPage.wifiServer ? networkPage.wifiServer.announcementText : ""
                font: XATheme.labelFontForDialog()
                color: "#5b6270"
            }
        }

        SettingsOptionRow {
            objectName: "wifiSyncSeen"
            label: qsTr("Seen on this network")
            visible: !!networkPage.wifiServer && networkPage.wifiServer.listening
            control: Text {
                objectName: "wifiSyncSeenText"
                // Names come from other devices: plain text only.
                textFormat: Text.PlainText
                text: !networkPage.wifiServer ? ""
                      : networkPage.wifiServer.seenServices.length === 0 ? qsTr("None")
                      : networkPage.wifiServer.seenServices.join("\n")
                font: XATheme.labelFontForDialog()
                color: "#5b6270"
            }
        }

        Repeater {
            objectName: "wifiSyncPartners"
            model: networkPage.wifiServer ? networkPage.wifiServer.partners : []

            // One paired partner. The name comes from the device: shown as
            // plain text, never as markup.
            Item {
                id: partnerRow
                objectName: "wifiSyncPartner" + index
                readonly property real sf: networkPage.sf
                readonly property real padding: Math.round(14 * sf)
                width: parent ? parent.width : 0
                height: Math.max(partnerText.implicitHeight, forgetButton.height) + 2 * Math.round(10 * sf)

                Rectangle {
                    visible: partnerRow.y > 0
                    x: partnerRow.padding
                    width: partnerRow.width - partnerRow.padding
                    height: 1
                    color: "#e6e8ec"
                }
                Column {
                    id: partnerText
                    x: partnerRow.padding
                    width: forgetButton.x - x - partnerRow.padding
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        objectName: "wifiSyncPartnerName"
                        width: parent.width
                        text: modelData.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: XATheme.labelFontForDialog()
                        color: "#1f232a"
                    }
                    Text {
                        width: parent.width
                        text: qsTr("%1, last sync: %2").arg(modelData.address).arg(modelData.lastSync)
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: XATheme.labelFontForDialog()
                        color: "#5b6270"
                    }
                }
                SettingsButton {
                    id: forgetButton
                    objectName: "wifiSyncForget" + index
                    sf: partnerRow.sf
                    x: partnerRow.width - width - partnerRow.padding
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Forget")
                    onClicked: networkPage.wifiServer.forgetPartner(modelData.entry)
                }
            }
        }

        SettingsOptionRow {
            objectName: "wifiSyncNoPartners"
            visible: !networkPage.wifiServer || networkPage.wifiServer.partners.length === 0
            label: qsTr("Paired Partners")
            control: Text {
                text: qsTr("None")
                font: XATheme.labelFontForDialog()
                color: "#5b6270"
            }
        }

        // What the last Forget did, in the window that asked.
        SettingsSectionLabel {
            objectName: "wifiSyncForgetNotice"
            visible: text !== ""
            textFormat: Text.PlainText
            text: networkPage.wifiServer ? networkPage.wifiServer.forgetNotice : ""
        }
    }
}
