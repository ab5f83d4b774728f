pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import TesselStore.Components
import TesselStore.Screens

// The small menu beside an update's button: "Skip This Version" while the update can be
// skipped; a skipped update offers "Unskip" instead.
StoreButton {
    id: more
    property AppItem item
    visible: item && (item.canSkip || item.skipped)
    kind: "icon"
    symbol: "ellipsis"
    Accessible.name: qsTr("More")
    ToolTip.text: qsTr("More")
    ToolTip.visible: hovered && !menu.visible
    onClicked: menu.popup(more, 0, more.height + 4)
    Menu {
        id: menu
        MenuItem {
            objectName: "skipVersion"
            visible: more.item && more.item.canSkip
            height: visible ? implicitHeight : 0
            text: qsTr("Skip This Version")
            onTriggered: more.item.skip()
        }
        MenuItem {
            objectName: "unskipVersion"
            visible: more.item && more.item.skipped
            height: visible ? implicitHeight : 0
            text: qsTr("Unskip")
            onTriggered: more.item.unskip()
        }
    }
}
