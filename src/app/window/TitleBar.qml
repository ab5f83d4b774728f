pragma ComponentBehavior: Bound

import QtQuick
import TesselStore.Window

// The band at the top of the frameless window: a 40-point strip that moves the window when
// dragged and answers a double-click, and the close, minimise and zoom buttons where the
// layout says.
Item {
    id: bar
    property alias band: titleBand
    // A control of the page that reaches up under the strip (an app page's back control): a
    // press on it is the control's, not the strip's.
    property Item opening: null
    height: 50

    function opensOnto(point) {
        return bar.opening !== null && bar.opening.visible
               && bar.opening.contains(bar.opening.mapFromItem(strip, point));
    }

    TitleBand {
        id: titleBand
        window: bar.Window.window
        rightToLeft: bar.LayoutMirroring.enabled
    }

    MouseArea {
        id: strip
        width: parent.width
        height: 40
        acceptedButtons: Qt.LeftButton
        onPressed: mouse => {
            mouse.accepted = !bar.opensOnto(Qt.point(mouse.x, mouse.y));
            if (mouse.accepted)
                titleBand.press(Qt.point(mouse.x, mouse.y));
        }
        onPositionChanged: mouse => titleBand.drag(Qt.point(mouse.x, mouse.y))
        onReleased: titleBand.release()
        onCanceled: titleBand.release()
        onDoubleClicked: titleBand.doubleClicked()
    }

    Repeater {
        id: buttons
        model: [
            { symbol: "window.close", name: qsTr("Close"), act: () => titleBand.close() },
            { symbol: "window.minimize", name: qsTr("Minimize"), act: () => titleBand.minimize() },
            //: Window button: make the window fill the screen, or return it to its size
            { symbol: "window.zoom", name: qsTr("Zoom"), act: () => titleBand.toggleZoom() }
        ]
        delegate: WindowButton {
            required property var modelData
            required property int index
            readonly property point origin: titleBand.buttonOrigins(bar.width)[index]
            // Window coordinates: the band has already put the group on its side.
            x: origin.x
            y: origin.y
            symbol: modelData.symbol
            Accessible.name: modelData.name
            onClicked: modelData.act()
        }
    }
}
