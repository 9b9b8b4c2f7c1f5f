import QtQuick 2.15

// Page "Network": the proxy of the program's network connections. The
// proxy password goes to the desktop keyring through the preferences
// handler, never to the settings file.
SettingsPage {
    objectName: "panelNetwork"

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
}
