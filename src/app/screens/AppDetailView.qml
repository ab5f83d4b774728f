pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import TesselStore.Theme
import TesselStore.Components
import TesselStore.Screens

// An app's page: back to the section, the header with the app's actions, four facts, the
// screenshots (which open the viewer) and the description.
Item {
    id: detail
    required property string productID
    property string back
    // The window's scale, unless a gallery or a test shows the item at another.
    property real storeScale: Theme.scale(Window.width)
    signal backRequested
    readonly property alias viewer: viewerState
    readonly property alias backControl: backButton

    AppItem {
        id: app
        model: StoreData.model
        productID: detail.productID
    }
    ScreenshotViewerState {
        id: viewerState
        objectName: "viewerState"
        count: app.screenshots.length
    }

    Page {
        anchors.fill: parent
        maxWidth: 1240

        Item {
            width: parent.width
            height: backButton.implicitHeight - 24
            StoreButton {
                id: backButton
                objectName: "back"
                // Anchored rather than placed, so that it moves to the right in right-to-left.
                anchors.left: parent.left
                anchors.leftMargin: -6
                y: -24
                kind: "quiet"
                symbol: "chevron.left"
                text: detail.back
                onClicked: detail.backRequested()
            }
        }
        Row {
            width: parent.width
            spacing: 24
            AppIconView {
                anchors.verticalCenter: parent.verticalCenter
                item: app
                size: 128
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 128 - parent.spacing
                StoreText {
                    width: parent.width
                    topPadding: 8
                    text: app.name
                    size: 32
                    font.weight: Font.Bold
                    font.letterSpacing: -0.4
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.Heading
                }
                StoreText {
                    width: parent.width
                    topPadding: 4
                    text: app.tagline
                    size: 15
                    color: Store.dim
                    wrapMode: Text.Wrap
                }
                StoreText {
                    visible: app.important
                    topPadding: 8
                    //: Marks an update the maker says matters: it cannot be skipped
                    text: qsTr("Important update")
                    size: 12
                    color: Store.warning
                    font.weight: Font.DemiBold
                }
                Row {
                    anchors.left: parent.left
                    topPadding: 16
                    spacing: 10
                    AppActionButton {
                        anchors.verticalCenter: parent.verticalCenter
                        item: app
                    }
                    SkipButton {
                        anchors.verticalCenter: parent.verticalCenter
                        item: app
                    }
                    StoreButton {
                        objectName: "revert"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: app.revertTitle.length > 0
                        kind: "secondary"
                        text: app.revertTitle
                        onClicked: app.revert()
                    }
                    StoreButton {
                        objectName: "learnMore"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: app.learnMoreLine.length > 0
                        kind: "secondary"
                        text: qsTr("Learn More")
                        Accessible.description: app.learnMoreLine
                        ToolTip.text: app.learnMoreLine
                        ToolTip.visible: hovered
                        onClicked: StoreData.openURL(app.learnMoreURL)
                    }
                    StoreButton {
                        anchors.verticalCenter: parent.verticalCenter
                        kind: "icon"
                        symbol: "safari"
                        visible: app.websiteURL != ""
                        Accessible.name: qsTr("Website")
                        ToolTip.text: qsTr("Website")
                        ToolTip.visible: hovered
                        onClicked: StoreData.openURL(app.websiteURL)
                    }
                    StoreButton {
                        id: share
                        anchors.verticalCenter: parent.verticalCenter
                        kind: "icon"
                        symbol: "square.and.arrow.up"
                        //: Button that opens a menu to copy the app's link
                        Accessible.name: qsTr("Share")
                        ToolTip.text: qsTr("Share")
                        ToolTip.visible: hovered && !shareMenu.visible
                        onClicked: shareMenu.popup(share, 0, share.height + 4)
                        Menu {
                            id: shareMenu
                            MenuItem {
                                text: qsTr("Copy Link")
                                onTriggered: StoreData.copyText(String(app.pageURL))
                            }
                            MenuItem {
                                text: qsTr("Open in Browser")
                                onTriggered: StoreData.openURL(app.pageURL)
                            }
                        }
                    }
                }
                StoreText {
                    width: parent.width
                    visible: app.failureMessage.length > 0
                    topPadding: 8
                    text: app.failureMessage
                    size: 12
                    color: Store.warning
                    wrapMode: Text.Wrap
                }
            }
        }
        Facts {
            item: app
        }
        WhatsNewPanel {
            objectName: "whatsNewPanel"
            item: app
        }
        ScreenshotStrip {
            visible: app.screenshots.length > 0
            urls: app.screenshots
            onOpen: index => viewerState.open(index)
        }
        PanelGroup {
            //: Heading over an app's description on its page
            caption: qsTr("About")
            StoreText {
                id: description
                width: Math.min(parent.width - 32, 720)
                anchors.left: parent.left
                anchors.leftMargin: 16
                topPadding: 4
                bottomPadding: 16
                text: app.description
                size: 14
                // Four points between lines beyond the font's own spacing.
                lineHeightMode: Text.FixedHeight
                lineHeight: descriptionMetrics.lineSpacing + 4
                wrapMode: Text.Wrap
                FontMetrics {
                    id: descriptionMetrics
                    font: description.font
                }
            }
        }
    }
    ScreenshotViewer {
        anchors.fill: parent
        viewerState: detail.viewer
        urls: app.screenshots
        opacity: viewerState.isOpen ? 1 : 0
        visible: opacity > 0
        Behavior on opacity {
            NumberAnimation {
                duration: 200
                easing.type: Easing.OutQuad
            }
        }
    }
}
