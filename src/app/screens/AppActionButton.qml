pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import TesselStore.Theme
import TesselStore.Components
import TesselStore.Screens

// The one button that does the right thing for an app now: Get, Update, Open or Try Again,
// or, while the install runs, its progress (which cancels it) and its step.
Item {
    id: action
    property AppItem item
    property bool compact: false
    property var tokens: Store
    // The width the step's line may take beside the progress, at most.
    property real available: parent ? parent.width : 0
    readonly property bool installing: item && item.installing
    implicitWidth: installing ? progressRow.implicitWidth : button.implicitWidth
    implicitHeight: installing ? progressRow.height : button.implicitHeight

    StoreButton {
        id: button
        objectName: "actionButton"
        visible: !action.installing
        kind: action.item && action.item.prominent ? "primary" : "secondary"
        compact: action.compact
        tokens: action.tokens
        text: action.item ? action.item.actionTitle : ""
        enabled: action.item && action.item.actionEnabled
        Accessible.description: action.item ? action.item.name : ""
        onClicked: action.item.activate()
    }
    Row {
        id: progressRow
        visible: action.installing
        height: action.compact ? 28 : 36
        spacing: 8
        // The progress, which stops the install: the square in it says so, darker under the
        // pointer or the keyboard's focus.
        T.AbstractButton {
            id: stop
            objectName: "cancel"
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 22
            implicitHeight: 22
            hoverEnabled: true
            focusPolicy: Qt.StrongFocus
            //: Stops an install or update under way
            Accessible.name: qsTr("Cancel")
            Accessible.description: action.item ? action.item.name : ""
            onClicked: action.item.cancel()
            contentItem: ProgressRing {
                determinate: action.item && !action.item.indeterminate
                value: action.item ? action.item.progress : 0
                color: action.tokens.accent
                Rectangle {
                    anchors.centerIn: parent
                    width: 8
                    height: 8
                    radius: 1.5
                    color: action.tokens.accent
                    opacity: stop.hovered || stop.visualFocus ? 1 : 0.7
                }
            }
            background: Rectangle {
                visible: stop.visualFocus
                radius: width / 2
                color: "transparent"
                border.color: action.tokens.accent
                border.width: 2
            }
        }
        StoreText {
            objectName: "step"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, action.available - stop.width - progressRow.spacing)
            elide: Text.ElideRight
            text: action.item ? action.item.stepLine : ""
            size: 12.5
            font.weight: Font.DemiBold
            color: action.tokens.dim
        }
    }
}
