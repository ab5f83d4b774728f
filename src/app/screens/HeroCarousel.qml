// Not bound: the Loader of Qt 6.4 refuses to build a bound component. What lint takes for
// unqualified access is an id of this file, which the component sees.
// qmllint disable unqualified

import QtQuick
import TesselStore.Theme
import TesselStore.Components
import TesselStore.Screens

// The dark band that presents one app at a time, moving on every few seconds unless the
// pointer rests on it, with a pager when there is more than one app.
Item {
    id: carousel
    objectName: "carousel"
    // The window's scale, unless a gallery or a test shows the item at another.
    property real storeScale: Theme.scale(Window.width)
    property StoreNavigation navigation
    width: parent ? parent.width : 0
    implicitHeight: heroes.implicitHeight
    // Heroes slide by 32 points; their padding keeps them off the rounded corners.
    clip: true

    HeroCarouselState {
        id: carouselState
        count: StoreData.apps.count
        // A dot and its spacing take 20 points; the pager keeps to the band's trailing half.
        pagerCapacity: Math.max(2, Math.floor((carousel.width / 2 - 32 * carousel.storeScale) / 20))
        inFront: carousel.Window.active
    }
    Timer {
        interval: carouselState.interval
        running: carousel.visible && carouselState.running
        repeat: true
        onTriggered: carouselState.advance()
    }
    HoverHandler {
        onHoveredChanged: carouselState.hovering = hovered
    }

    NightArt {
        anchors.fill: parent
        radius: 32
    }
    Item {
        id: heroes
        width: parent.width
        // The tallest hero built at this scale: the band keeps its height as the heroes change.
        property real tallest: 0
        property real tallestAtScale: 0
        function measure(height) {
            if (tallestAtScale !== carousel.storeScale) {
                tallest = 0;
                tallestAtScale = carousel.storeScale;
            }
            tallest = Math.max(tallest, height);
        }
        implicitHeight: tallest
        height: parent.height
        Repeater {
            model: StoreData.apps
            // Only the current hero and the one leaving are built: a catalog may hold hundreds.
            delegate: Loader {
                id: slot
                required property int index
                required property string productID
                readonly property bool current: index === carouselState.index
                // The app shown before the current one, which leaves towards the leading side.
                readonly property bool leaving: index === carouselState.previous
                active: current || leaving
                onImplicitHeightChanged: heroes.measure(implicitHeight)
                // Coming in from the trailing side, going out to the leading side; in place
                // without movement when the desktop asks for little motion.
                readonly property real shift: StoreData.reduceMotion ? 0
                                              : (current ? 32 * (1 - carouselState.transition)
                                                         : -32 * carouselState.transition)
                width: heroes.width
                height: heroes.height
                opacity: current ? carouselState.transition : (leaving ? 1 - carouselState.transition : 0)
                visible: opacity > 0
                enabled: current
                x: (carousel.LayoutMirroring.enabled ? -shift : shift)
                sourceComponent: Hero {
                    productID: slot.productID
                    onOpened: carousel.navigation.openApp(productID)
                }
            }
        }
    }
    Row {
        id: pager
        visible: carouselState.showsPager
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 32 * carousel.storeScale
        anchors.bottomMargin: 24 * carousel.storeScale
        spacing: 8
        Repeater {
            model: StoreData.apps
            delegate: MouseArea {
                required property int index
                required property string name
                readonly property bool current: index === carouselState.index
                readonly property bool leaving: index === carouselState.previous
                visible: index >= carouselState.firstDot && index < carouselState.firstDot + carouselState.dotCount
                width: dot.width
                height: 20
                cursorShape: Qt.PointingHandCursor
                Accessible.role: Accessible.Button
                Accessible.name: name
                onClicked: carouselState.select(index)
                Rectangle {
                    id: dot
                    anchors.verticalCenter: parent.verticalCenter
                    width: 12 + 12 * (parent.current ? carouselState.transition
                                                     : (parent.leaving ? 1 - carouselState.transition : 0))
                    height: 4
                    radius: 2
                    color: Theme.alpha(Store.artInk, parent.current ? 0.95 : 0.35)
                }
            }
        }
    }
    // The band's edge: a faint white line inside its rounded outline.
    Rectangle {
        anchors.fill: parent
        radius: 32
        color: "transparent"
        border.color: Theme.alpha(Store.artInk, 0.08)
        border.width: 1
    }
}
