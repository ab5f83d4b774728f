pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts

// A section's title with an optional control at its trailing end.
RowLayout {
    id: header
    property string title
    default property alias trailing: end.data
    width: parent ? parent.width : implicitWidth
    StoreText {
        text: header.title
        font.weight: Font.Bold
        size: 18
        Accessible.role: Accessible.Heading
    }
    Item {
        Layout.fillWidth: true
    }
    Row {
        id: end
    }
}
