pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import TesselStore.Window

// The application's commands; the sidebar's header opens this menu.
Menu {
    MenuItem {
        text: qsTr("About Tessel Store")
        onTriggered: StoreCommands.about()
    }
    MenuSeparator {}
    MenuItem {
        text: qsTr("Check for Updates…")
        visible: StoreCommands.offersStoreUpdates
        height: visible ? implicitHeight : 0
        enabled: StoreCommands.canCheckForUpdates
        onTriggered: StoreCommands.checkForUpdates()
    }
    MenuItem {
        text: qsTr("Check for App Updates")
        onTriggered: StoreCommands.checkForAppUpdates()
    }
}
