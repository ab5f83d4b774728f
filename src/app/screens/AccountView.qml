pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import TesselStore.Theme
import TesselStore.Components
import TesselStore.Screens
import TesselStore.Updater
import TesselStore.Window

// Account: the window's appearance and the store's own settings.
Page {
    id: page
    readonly property StoreUpdater updater: AppUpdater.updater
    maxWidth: 1000
    Component.onCompleted: StartAtLogin.refresh()

    PanelGroup {
        caption: qsTr("Appearance")
        PanelRow {
            title: qsTr("Theme")
            detail: qsTr("Automatic follows the system.")
            StoreSegmented {
                objectName: "appearance"
                options: [
                    //: Appearance choice: follow the desktop's light or dark mode
                    { value: "system", title: qsTr("Automatic") },
                    //: Appearance choice
                    { value: "light", title: qsTr("Light") },
                    //: Appearance choice
                    { value: "dark", title: qsTr("Dark") }
                ]
                selection: AppearanceSetting.appearance
                onSelected: value => AppearanceSetting.appearance = value
            }
        }
    }
    PanelGroup {
        objectName: "storeSettings"
        caption: "Tessel Store"
        PanelRow {
            objectName: "version"
            title: qsTr("Version %1").arg(StoreData.version)
            detail: page.updater.fromPackageManager
                    ? qsTr("Updates of Tessel Store come from your system's package manager.")
                    : page.updater.configured ? qsTr("The Store checks for a new version of itself once a day.") : ""
            StoreButton {
                objectName: "checkNow"
                visible: page.updater.configured
                kind: "secondary"
                compact: true
                text: qsTr("Check Now")
                enabled: page.updater.canCheck
                onClicked: page.updater.checkForUpdates()
            }
        }
        PanelDivider {
            visible: page.updater.configured
            inset: 16
        }
        PanelRow {
            objectName: "automaticChecks"
            visible: page.updater.configured
            title: qsTr("Check for updates automatically")
            Switch {
                objectName: "automaticChecksSwitch"
                text: qsTr("Check for updates automatically")
                checked: page.updater.automaticallyChecks
                onToggled: page.updater.automaticallyChecks = checked
            }
        }
        PanelDivider {
            visible: StartAtLogin.available
        }
        PanelRow {
            visible: StartAtLogin.available
            title: qsTr("Open at login")
            detail: qsTr("The Store starts with your session and waits in the tray.")
            Switch {
                id: openAtLogin
                objectName: "openAtLogin"
                text: qsTr("Open at login")
                checked: StartAtLogin.openAtLogin
                // The switch shows the entry as it is after the change, not the flip itself.
                onToggled: {
                    StartAtLogin.setOpenAtLogin(checked);
                    checked = Qt.binding(() => StartAtLogin.openAtLogin);
                }
            }
        }
        PanelDivider {}
        PanelRow {
            objectName: "betaVersions"
            title: qsTr("Beta versions")
            detail: StoreData.status.betaLine
            Switch {
                objectName: "betaVersionsSwitch"
                text: qsTr("Beta versions")
                checked: StoreData.status.betaVersions
                onToggled: StoreData.status.betaVersions = checked
            }
        }
        PanelDivider {
            visible: StoreData.schedule !== null
        }
        PanelRow {
            visible: StoreData.schedule !== null
            title: qsTr("Check for app updates automatically")
            detail: qsTr("Once a day while the Store runs, and never on a metered connection.")
            Switch {
                objectName: "automaticAppChecks"
                text: qsTr("Check for app updates automatically")
                checked: StoreData.schedule !== null && StoreData.schedule.automaticChecks
                onToggled: StoreData.schedule.automaticChecks = checked
            }
        }
        PanelDivider {
            visible: StoreData.schedule !== null
        }
        PanelRow {
            visible: StoreData.schedule !== null
            title: qsTr("Update apps automatically")
            detail: qsTr("Installs updates of the apps that are not open, and tells you which.")
            Switch {
                objectName: "automaticAppUpdates"
                text: qsTr("Update apps automatically")
                checked: StoreData.schedule !== null && StoreData.schedule.automaticUpdates
                onToggled: StoreData.schedule.automaticUpdates = checked
            }
        }
    }
    PanelGroup {
        objectName: "recentActivity"
        caption: qsTr("Recent activity")
        PanelRow {
            visible: StoreData.activity.count === 0
            title: qsTr("Nothing yet")
            detail: qsTr("Installs, updates and what they changed are listed here.")
        }
        Repeater {
            model: StoreData.activity
            delegate: ActivityRow {}
        }
    }
}
