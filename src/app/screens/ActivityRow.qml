pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import TesselStore.Theme
import TesselStore.Components

// One thing the store did: the app and version, how and when, and on request what it
// changed or why it failed.
Column {
    id: row
    required property int index
    required property string title
    required property string detail
    required property string more
    required property bool failed
    property bool expanded: false
    width: parent ? parent.width : implicitWidth
    PanelDivider {
        visible: row.index > 0
    }
    PanelRow {
        title: row.title
        detail: row.detail
        StoreButton {
            objectName: "activity-" + row.index
            visible: row.more.length > 0
            kind: "icon"
            symbol: row.expanded ? "chevron.up" : "chevron.down"
            Accessible.name: row.failed ? qsTr("Why It Failed") : qsTr("What Changed")
            Accessible.checkable: true
            Accessible.checked: row.expanded
            ToolTip.text: Accessible.name
            ToolTip.visible: hovered
            onClicked: row.expanded = !row.expanded
        }
    }
    StoreText {
        visible: row.expanded
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        bottomPadding: 12
        text: row.more
        color: Store.dim
        size: 12.5
        wrapMode: Text.Wrap
    }
}
