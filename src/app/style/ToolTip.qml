pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import TesselStore.Theme

// A help tag: a small panel centred just above its control, kept inside the window.
T.ToolTip {
    id: control
    x: parent ? (parent.width - implicitWidth) / 2 : 0
    y: -implicitHeight - 6
    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight, implicitContentHeight + topPadding + bottomPadding)
    margins: 8
    topPadding: 5
    bottomPadding: 5
    leftPadding: 10
    rightPadding: 10
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent | T.Popup.CloseOnReleaseOutsideParent
    font.family: Theme.fontFamily
    font.pointSize: Theme.pt(12)
    font.weight: Font.Medium
    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        color: Store.ink
        wrapMode: Text.Wrap
    }
    background: Rectangle {
        radius: 8
        color: Store.panel
        border.color: Store.panelEdge
    }
    enter: Transition {
        NumberAnimation {
            property: "opacity"
            from: 0
            to: 1
            duration: 120
        }
    }
}
