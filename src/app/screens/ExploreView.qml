// Not bound: the Loader of Qt 6.4 refuses to build a bound component. What lint takes for
// unqualified access is an id of this file, which the component sees.
// qmllint disable unqualified

import QtQuick
import TesselStore.Theme
import TesselStore.Components
import TesselStore.Screens

// Explore: the title and search field, the hero carousel while nothing is searched, and the
// grid of the catalog's apps narrowed by the search and the filter.
Item {
    id: explore
    // The window's scale, unless a gallery or a test shows the item at another.
    property real storeScale: Theme.scale(Window.width)
    property StoreNavigation navigation
    readonly property bool searching: search.text.length > 0

    LoadingOrFailed {
        anchors.fill: parent
        visible: StoreData.apps.count === 0
    }
    Page {
        id: page
        objectName: "explorePage"
        anchors.fill: parent
        visible: StoreData.apps.count > 0
        maxWidth: 1240

        Row {
            width: parent.width
            spacing: 24
            Headline {
                width: parent.width - search.width - parent.spacing
                title: qsTr("Every Orvel app.")
            }
            Item {
                width: search.width
                height: search.height + 8
                StoreField {
                    id: search
                    objectName: "search"
                    y: 8
                    title: qsTr("Search")
                    symbol: "magnifyingglass"
                    fieldWidth: 232
                }
            }
        }
        // Cleared search, new carousel: it starts again at the first app.
        Loader {
            width: parent.width
            active: !explore.searching
            visible: active
            sourceComponent: HeroCarousel {
                navigation: explore.navigation
            }
        }
        Column {
            width: parent.width
            spacing: 16
            SectionHeader {
                title: explore.searching ? qsTr("Results") : qsTr("All apps")
                StoreSegmented {
                    id: filterControl
                    options: [
                        //: A filter of the app list: every app
                        { value: AppFilterModel.Filter.All, title: qsTr("All") },
                        //: A filter of the app list: the apps installed on this computer
                        { value: AppFilterModel.Filter.Installed, title: qsTr("Installed") },
                        { value: AppFilterModel.Filter.NotInstalled, title: qsTr("Not installed") }
                    ]
                    selection: shown.filter
                    onSelected: value => shown.filter = value
                }
            }
            EmptyState {
                visible: shown.count === 0
                symbol: "magnifyingglass"
                title: qsTr("No apps match.")
            }
            AppGrid {
                visible: shown.count > 0
                visibleTop: page.visibleTop - parent.y
                visibleHeight: page.height
                navigation: explore.navigation
                // Its base, QSortFilterProxyModel, is described to no tool in Qt 6.4: qmllint cannot resolve it.
                // qmllint disable type
                model: AppFilterModel {
                    id: shown
                    objectName: "shown"
                    sourceModel: StoreData.apps
                    query: search.text
                }
                // qmllint enable type
            }
        }
    }
}
