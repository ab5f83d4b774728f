pragma ComponentBehavior: Bound

import QtQuick
import TesselStore.Theme
import QtQuick.Controls

// The scrolling frame of a screen: a column of its content, padded, at most maxWidth × scale
// wide and centred in the width there is.
ScrollView {
    id: page
    property real maxWidth: 900
    // The window's scale, unless a gallery or a test shows the item at another.
    property real storeScale: Theme.scale(Window.width)
    default property alias content: column.data
    readonly property real sidePadding: 32 * storeScale
    readonly property real blockWidth: Math.min(width, maxWidth * storeScale)
    // Where the part on screen begins, in the content column's coordinates: for views in it
    // that build only what is near the screen.
    readonly property real visibleTop: (contentItem as Flickable).contentY - column.y
    contentWidth: width
    contentHeight: column.implicitHeight + 48 + 32 * storeScale
    ScrollBar.vertical.policy: ScrollBar.AsNeeded

    // Scrolls the page so that the item, when it is in the page, shows whole with a margin.
    function reveal(item) {
        let inPage = item;
        while (inPage && inPage !== column)
            inPage = inPage.parent;
        if (!inPage)
            return;
        const flick = page.contentItem as Flickable;
        const top = item.mapToItem(flick.contentItem, 0, 0).y - 24;
        const bottom = top + item.height + 48;
        if (top < flick.contentY)
            flick.contentY = Math.max(0, top);
        else if (bottom > flick.contentY + flick.height)
            flick.contentY = Math.min(bottom - flick.height, Math.max(0, flick.contentHeight - flick.height));
    }
    // A keyboard user's focus is always on screen.
    Connections {
        target: page.Window.window
        function onActiveFocusItemChanged() {
            if (page.Window.activeFocusItem)
                page.reveal(page.Window.activeFocusItem);
        }
    }
    Column {
        id: column
        x: (page.width - page.blockWidth) / 2 + page.sidePadding
        y: 48
        width: page.blockWidth - 2 * page.sidePadding
        spacing: 32 * page.storeScale
    }
}
