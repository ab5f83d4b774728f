pragma ComponentBehavior: Bound

import QtQuick
import TesselStore.Theme

// Text in the store's font at a size given in design points. Always plain: what it shows may
// come from a feed, a catalog or a bundle, and markup there would be drawn and its images fetched.
Text {
    property real size: 13
    color: Store.ink
    font.family: Theme.fontFamily
    font.pointSize: Theme.pt(size)
    horizontalAlignment: Text.AlignLeft
    textFormat: Text.PlainText
    Accessible.name: text
}
