pragma ComponentBehavior: Bound

import QtQuick
import TesselStore.Theme

// A page's large title: the title, an optional second line, an optional lead text, and an
// optional warning under it.
Column {
    id: headline
    property string title
    property string second
    property string lead
    property string warning
    // The window's scale, unless a gallery or a test shows the item at another.
    property real storeScale: Theme.scale(Window.width)
    width: parent ? parent.width : implicitWidth
    spacing: 8
    Column {
        width: parent.width
        StoreText {
            width: parent.width
            text: headline.title
            font.weight: Font.Bold
            size: Theme.titleScale(headline.storeScale) * 30
            font.letterSpacing: -0.4
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
        }
        StoreText {
            width: parent.width
            visible: headline.second.length > 0
            text: headline.second
            color: Store.dim
            font.weight: Font.Bold
            size: Theme.titleScale(headline.storeScale) * 30
            font.letterSpacing: -0.4
            wrapMode: Text.Wrap
        }
    }
    StoreText {
        width: parent.width
        visible: headline.lead.length > 0
        text: headline.lead
        color: Store.dim
        size: 14
        wrapMode: Text.Wrap
    }
    StoreText {
        width: parent.width
        visible: headline.warning.length > 0
        text: headline.warning
        color: Store.warning
        size: 14
        wrapMode: Text.Wrap
    }
}
