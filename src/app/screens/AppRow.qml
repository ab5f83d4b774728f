pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import TesselStore.Theme
import TesselStore.Components
import TesselStore.Screens

// One app in a list: icon, name, a line of detail and a failure when there is one; the row
// opens the app's page, its button acts on its own. An update's row marks an important one,
// offers to skip it, and opens to what changed since the installed version.
Item {
    id: row
    property string productID
    objectName: "appRow-" + productID
    property bool showUpdate: false
    property bool expanded: false
    // At the panel's rounded ends the highlight follows the corners.
    property bool first: false
    property bool last: false
    signal opened
    readonly property real topHeight: Math.max(link.implicitHeight, actions.implicitHeight) + 24
    width: parent ? parent.width : 0
    implicitHeight: topHeight + (notes.visible ? notes.implicitHeight + 16 : 0)

    AppItem {
        id: app
        model: StoreData.model
        productID: row.productID
    }
    Rectangle {
        width: parent.width
        height: row.topHeight
        visible: link.hovered
        radius: row.first || row.last ? 20 : 0
        color: Theme.alpha(Store.well, 0.5)
    }
    T.AbstractButton {
        id: link
        objectName: "row-" + row.productID
        anchors.left: parent.left
        anchors.right: actions.left
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        y: (row.topHeight - height) / 2
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        Accessible.name: app.name
        Accessible.description: detail.text
        onClicked: row.opened()
        contentItem: Row {
            spacing: 16
            AppIconView {
                anchors.verticalCenter: parent.verticalCenter
                item: app
                size: 48
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 64
                spacing: 4
                StoreText {
                    width: parent.width
                    text: app.name
                    size: 14
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }
                StoreText {
                    id: detail
                    width: parent.width
                    text: row.showUpdate ? app.updateDetail : app.detail
                    size: 12
                    color: Store.dim
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                StoreText {
                    width: parent.width
                    visible: row.showUpdate && app.important
                    //: Marks an update the maker says matters: it cannot be skipped
                    text: qsTr("Important update")
                    size: 11.5
                    color: Store.warning
                    font.weight: Font.DemiBold
                }
                StoreText {
                    width: parent.width
                    visible: app.failureMessage.length > 0
                    text: app.failureMessage
                    size: 11.5
                    color: Store.warning
                    wrapMode: Text.Wrap
                }
            }
        }
        background: Rectangle {
            color: "transparent"
            radius: 8
            border.color: Store.accent
            border.width: link.visualFocus ? 2 : 0
        }
    }
    Row {
        id: actions
        anchors.right: parent.right
        anchors.rightMargin: 16
        y: (row.topHeight - height) / 2
        spacing: 4
        StoreButton {
            objectName: "whatsNew-" + row.productID
            anchors.verticalCenter: parent.verticalCenter
            visible: row.showUpdate && app.whatsNew.length > 0
            kind: "icon"
            symbol: row.expanded ? "chevron.up" : "chevron.down"
            Accessible.name: qsTr("What’s New")
            Accessible.checkable: true
            Accessible.checked: row.expanded
            ToolTip.text: qsTr("What’s New")
            ToolTip.visible: hovered
            onClicked: row.expanded = !row.expanded
        }
        SkipButton {
            objectName: "more-" + row.productID
            anchors.verticalCenter: parent.verticalCenter
            visible: row.showUpdate && (app.canSkip || app.skipped)
            item: app
        }
        AppActionButton {
            anchors.verticalCenter: parent.verticalCenter
            item: app
            compact: true
        }
    }
    NotesView {
        id: notes
        objectName: "notes-" + row.productID
        visible: row.expanded && row.showUpdate
        // Anchored, so that it stays under the name in right-to-left.
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 80
        anchors.rightMargin: 16
        y: row.topHeight
        entries: app.whatsNew
    }
}
