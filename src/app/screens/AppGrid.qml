// Not bound: the Loader of Qt 6.4 refuses to build a bound component. What lint takes for
// unqualified access is an id of this file, which the component sees.
// qmllint disable unqualified

import QtQuick
import TesselStore.Theme
import TesselStore.Screens

// The adaptive grid of app cards, its columns as the theme lays them out, the cells centred.
// A card is built while its cell is on screen or within a screen of it (or holds the focus),
// so that a long catalog costs what is near; it is built a little between frames, so that a
// row coming near never holds a frame of the scroll up.
Item {
    id: grid
    // The window's scale, unless a gallery or a test shows the item at another.
    property real storeScale: Theme.scale(Window.width)
    property StoreNavigation navigation
    property alias model: cards.model
    readonly property int columns: Theme.gridColumns(width, storeScale)
    readonly property real cellWidth: Theme.gridCellWidth(width, storeScale)
    readonly property real gap: Theme.gridGap(storeScale)
    // The part on screen, in the coordinates of the grid's parent.
    property real visibleTop: 0
    property real visibleHeight: 0
    // Every card is as tall as the others: the first one built tells the cells without one.
    property real cardHeight: 200 * storeScale
    property real builtCardHeight: 0
    function noteCardHeight(height) {
        if (height > 0) {
            builtCardHeight = height;
            cardHeightLater.restart();
        }
    }
    Timer {
        id: cardHeightLater
        interval: 0
        onTriggered: grid.cardHeight = grid.builtCardHeight
    }
    width: parent ? parent.width : 0
    implicitHeight: layout.implicitHeight

    Grid {
        id: layout
        // As wide as all its columns, filled or not, so that a short last row starts at the
        // leading edge in either direction.
        width: grid.columns * grid.cellWidth + (grid.columns - 1) * grid.gap
        x: (grid.width - width) / 2
        columns: grid.columns
        columnSpacing: grid.gap
        rowSpacing: grid.gap
        Repeater {
            id: cards
            delegate: FocusScope {
                id: cell
                required property string productID
                readonly property real place: grid.y + y // its top, in the grid parent's coordinates
                // A cell without its card is a stop of the keyboard's way through the grid: its
                // focus builds the card, which takes the focus over.
                activeFocusOnTab: !card.item
                width: grid.cellWidth
                height: card.item ? (card.item as Item).implicitHeight : grid.cardHeight
                Loader {
                    id: card
                    width: parent.width
                    asynchronous: true
                    // By the cards' height, not the cell's: that follows the card this builds.
                    active: cell.activeFocus || (cell.place + grid.cardHeight > grid.visibleTop - grid.visibleHeight
                                                 && cell.place < grid.visibleTop + 2 * grid.visibleHeight)
                    sourceComponent: AppCard {
                        productID: cell.productID
                        focus: true
                        onOpened: grid.navigation.openApp(productID)
                        // Later, not while the cell decides whether to build it.
                        onImplicitHeightChanged: grid.noteCardHeight(implicitHeight)
                        Component.onCompleted: grid.noteCardHeight(implicitHeight)
                    }
                }
            }
        }
    }
}
