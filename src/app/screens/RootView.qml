// Not bound: the Loader of Qt 6.4 refuses to build a bound component. What lint takes for
// unqualified access is an id of this file, which the component sees.
// qmllint disable unqualified

import QtQuick
import TesselStore.Theme
import TesselStore.Screens

// The window's whole content: the sidebar, the selected section's page, and an app's page
// over it while the navigation path holds one.
Item {
    id: root
    // The window's scale, unless a gallery or a test shows the item at another.
    property real storeScale: Theme.scale(Window.width)
    readonly property alias navigation: navigation
    // What reaches up under the window's title strip and takes its own clicks there.
    readonly property Item titleStripOpening: detail.item ? (detail.item as AppDetailView).backControl : null
    // The sidebar's header was clicked: the window hangs its command menu there.
    signal menuRequested(Item anchor)

    StoreNavigation {
        id: navigation
        model: StoreData.model
    }
    Sidebar {
        id: sidebar
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.margins: 8
        width: Theme.sidebarWidth(root.storeScale)
        navigation: root.navigation
        onMenuRequested: anchor => root.menuRequested(anchor)
    }
    Item {
        id: pageArea
        anchors.left: sidebar.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom

        // A new page for each section, so that each starts afresh.
        Loader {
            anchors.fill: parent
            visible: !navigation.showsDetail
            sourceComponent: ({
                    "explore": explore,
                    "myApps": myApps,
                    "updates": updates,
                    "account": account
                })[navigation.section]
        }
        Loader {
            id: detail
            anchors.fill: parent
            active: navigation.showsDetail
            sourceComponent: AppDetailView {
                productID: navigation.detailProductID
                back: navigation.sectionTitle
                onBackRequested: navigation.back()
            }
        }
    }
    Component {
        id: explore
        ExploreView {
            navigation: root.navigation
        }
    }
    Component {
        id: myApps
        MyAppsView {
            navigation: root.navigation
        }
    }
    Component {
        id: updates
        UpdatesView {
            navigation: root.navigation
        }
    }
    Component {
        id: account
        AccountView {
        }
    }
}
