pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import TesselStore.Theme
import TesselStore.Components
import TesselStore.Window

// The store's name, icon and version, over the window.
Popup {
    id: panel
    anchors.centerIn: Overlay.overlay
    modal: true
    padding: 28
    background: StorePanel {
        radius: 20
    }
    contentItem: Column {
        spacing: 12
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            source: StoreResources.appIcon
            visible: source != ""
            width: 96
            height: 96
            sourceSize.width: 192
            sourceSize.height: 192
        }
        StoreText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Tessel Store")
            font.weight: Font.Bold
            size: 18
        }
        StoreText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Version %1").arg(StoreCommands.version)
            color: Store.dim
            size: 12
        }
        StoreButton {
            anchors.horizontalCenter: parent.horizontalCenter
            kind: "secondary"
            compact: true
            text: qsTr("Close")
            onClicked: panel.close()
        }
    }
}
