pragma ComponentBehavior: Bound

import QtQuick
import TesselStore.Theme

// Release notes, newest first: each version's heading ("3.2 · Released 3 days ago") over
// what it says, both as text the presentation layer made from the feed, never markup.
Column {
    id: notes
    property var entries: []
    spacing: 16

    Repeater {
        model: notes.entries
        delegate: Column {
            id: entry
            required property var modelData
            width: notes.width
            spacing: 4
            StoreText {
                width: parent.width
                text: entry.modelData.heading
                size: 13
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
                Accessible.role: Accessible.Heading
            }
            StoreText {
                width: parent.width
                visible: text.length > 0
                text: entry.modelData.text
                size: 13
                color: Store.dim
                wrapMode: Text.Wrap
                lineHeight: 1.2
            }
        }
    }
}
