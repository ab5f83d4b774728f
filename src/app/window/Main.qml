pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import TesselStore.Theme
import TesselStore.Window
import TesselStore.Screens

// The store's main window: frameless, its own title band, the page colour behind content
// that the screens fill.
ApplicationWindow {
    id: window
    objectName: "main"
    title: qsTr("Tessel Store")
    width: 1180
    height: 760
    minimumWidth: 1100
    minimumHeight: 720
    visible: true
    flags: Qt.Window | Qt.FramelessWindowHint
    color: Store.page
    property alias content: contentArea

    Item {
        id: root
        anchors.fill: parent
        LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
        LayoutMirroring.childrenInherit: true

        RootView {
            id: contentArea
            objectName: "content"
            anchors.fill: parent
            onMenuRequested: anchor => {
                commandMenu.active = true;
                (commandMenu.item as CommandMenu).popup(anchor, 0, anchor.height);
            }
        }
        TitleBar {
            id: titleBar
            objectName: "titleBar"
            anchors.left: parent.left
            anchors.right: parent.right
            opening: contentArea.titleStripOpening
            band.closeButtonLeading: DesktopChrome.closeButtonLeading
            band.desktopDoubleClick: DesktopChrome.doubleClickAction
        }
        ResizeEdges {
            band: titleBar.band
            visible: window.visibility === Window.Windowed
        }
    }

    // The menu and the about panel are made the first time they open: the first frame does
    // without them.
    Loader {
        id: commandMenu
        objectName: "commandMenu"
        active: false
        source: "CommandMenu.qml"
    }
    Loader {
        id: about
        objectName: "about"
        active: false
        source: "AboutPanel.qml"
    }
    Connections {
        target: StoreWindow
        function onShowSectionRequested(section) {
            contentArea.navigation.showSection(section);
        }
        function onOpenAppRequested(productID) {
            contentArea.navigation.showRequestedApp(productID);
        }
    }
    Connections {
        target: StoreCommands
        function onAboutRequested() {
            about.active = true;
            (about.item as AboutPanel).open();
        }
    }
    Shortcut {
        sequence: "Ctrl+R"
        onActivated: StoreCommands.checkForAppUpdates()
    }
    Shortcut {
        sequence: "Ctrl+Q"
        onActivated: StoreCommands.quit()
    }
}
