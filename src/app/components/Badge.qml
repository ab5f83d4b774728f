pragma ComponentBehavior: Bound

import QtQuick
import TesselStore.Theme

// A capsule marking an app "installed" or with an "update"; overArt over the night backdrop.
Rectangle {
    id: badge
    property string kind: "installed"
    property bool overArt: false
    readonly property color ink: overArt ? Theme.alpha(Store.artInk, 0.9) : Theme.alpha(Store.ink, 0.7)
    implicitWidth: row.implicitWidth + 16
    implicitHeight: 22
    width: implicitWidth
    height: 22
    radius: 11
    color: overArt ? Theme.alpha(Store.artInk, 0.14) : Store.badgeFill
    Accessible.role: Accessible.StaticText
    Accessible.name: label.text
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        Symbol {
            name: "arrow.down"
            visible: badge.kind === "update"
            size: 10
            font.weight: Font.Bold
            color: badge.ink
            anchors.verticalCenter: parent.verticalCenter
        }
        StoreText {
            id: label
            objectName: "title"
            //: A badge on an app: an update is available (a noun, not a command)
            text: badge.kind === "update" ? qsTr("Update") : qsTr("Installed", "badge.installed")
            size: 11.5
            font.weight: Font.DemiBold
            color: badge.ink
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
