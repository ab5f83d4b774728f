pragma ComponentBehavior: Bound

import QtQuick
import TesselStore.Components
import TesselStore.Screens

// An app's page: what its newest release says about itself, when its feed says anything.
PanelGroup {
    id: panel
    property AppItem item
    readonly property var newest: item && item.whatsNew.length > 0 ? item.whatsNew[0] : null
    visible: newest !== null && newest.text.length > 0
    caption: qsTr("What’s New")
    NotesView {
        // Anchored rather than placed, so that it moves to the right in right-to-left.
        anchors.left: parent.left
        anchors.leftMargin: 16
        width: Math.min(panel.width - 32, 720)
        topPadding: 4
        bottomPadding: allNotesRow.visible ? 4 : 16
        entries: panel.newest ? [panel.newest] : []
    }
    Item {
        id: allNotesRow
        width: parent.width
        height: allNotes.height + 12
        visible: panel.newest !== null && panel.newest.allNotes != ""
        StoreButton {
            id: allNotes
            objectName: "allNotes"
            anchors.left: parent.left
            anchors.leftMargin: 8
            kind: "quiet"
            text: qsTr("All Release Notes")
            onClicked: StoreData.openURL(panel.newest.allNotes)
        }
    }
}
