pragma ComponentBehavior: Bound

import QtQuick
import TesselStore.Theme

// Rows on a panel of radius 20, with an optional caption above the first.
StorePanel {
    id: group
    property string caption
    default property alias rows: column.data
    width: parent ? parent.width : implicitWidth
    readonly property real captionHeight: captionText.visible ? captionText.height : 0
    implicitHeight: captionHeight + column.implicitHeight
    radius: 20
    StoreText {
        id: captionText
        visible: group.caption.length > 0
        bottomPadding: 16
        anchors.left: parent.left
        anchors.leftMargin: 16
        y: 12
        text: group.caption
        color: Store.dim
        size: 12
        font.weight: Font.DemiBold
        Accessible.role: Accessible.Heading
    }
    Column {
        id: column
        y: group.captionHeight
        width: group.width
    }
}
