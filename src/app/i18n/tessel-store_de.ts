<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AboutPanel</name>
    <message>
        <source>Tessel Store</source>
        <translation>Tessel Store</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>AccountView</name>
    <message>
        <source>Appearance</source>
        <translation>Erscheinungsbild</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Design</translation>
    </message>
    <message>
        <source>Automatic follows the system.</source>
        <translation>Automatisch folgt dem System.</translation>
    </message>
    <message>
        <source>Automatic</source>
        <extracomment>Appearance choice: follow the desktop&apos;s light or dark mode</extracomment>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Light</source>
        <extracomment>Appearance choice</extracomment>
        <translation>Hell</translation>
    </message>
    <message>
        <source>Dark</source>
        <extracomment>Appearance choice</extracomment>
        <translation>Dunkel</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Open at login</source>
        <translation>Beim Anmelden öffnen</translation>
    </message>
    <message>
        <source>The Store starts with your session and waits in the tray.</source>
        <translation>Der Store startet mit Ihrer Sitzung und wartet im Infobereich.</translation>
    </message>
    <message>
        <source>The Store checks for a new version of itself once a day.</source>
        <translation>Der Store sucht einmal am Tag nach einer neuen Version von sich selbst.</translation>
    </message>
    <message>
        <source>Check Now</source>
        <translation>Jetzt suchen</translation>
    </message>
    <message>
        <source>Check for updates automatically</source>
        <translation>Automatisch nach Updates suchen</translation>
    </message>
    <message>
        <source>Beta versions</source>
        <translation>Betaversionen</translation>
    </message>
    <message>
        <source>Recent activity</source>
        <translation>Letzte Aktivität</translation>
    </message>
    <message>
        <source>Nothing yet</source>
        <translation>Noch nichts</translation>
    </message>
    <message>
        <source>Installs, updates and what they changed are listed here.</source>
        <translation>Installationen, Updates und was sie geändert haben, stehen hier.</translation>
    </message>
    <message>
        <source>Check for app updates automatically</source>
        <translation>Automatisch nach App-Updates suchen</translation>
    </message>
    <message>
        <source>Once a day while the Store runs, and never on a metered connection.</source>
        <translation>Einmal am Tag, solange der Store läuft, und nie über eine getaktete Verbindung.</translation>
    </message>
    <message>
        <source>Update apps automatically</source>
        <translation>Apps automatisch aktualisieren</translation>
    </message>
    <message>
        <source>Installs updates of the apps that are not open, and tells you which.</source>
        <translation>Installiert Updates der Apps, die nicht geöffnet sind, und sagt Ihnen, welche.</translation>
    </message>
    <message>
        <source>Updates of Tessel Store come from your system&apos;s package manager.</source>
        <translation>Aktualisierungen von Tessel Store kommen von der Paketverwaltung Ihres Systems.</translation>
    </message>
</context>
<context>
    <name>ActivityListModel</name>
    <message>
        <source>Could not install · %1</source>
        <extracomment>%1 says when, as &quot;3 days ago&quot;</extracomment>
        <translation>Nicht installiert · %1</translation>
    </message>
    <message>
        <source>Could not update from %1 · %2</source>
        <extracomment>%1 is the version the app stayed at, %2 says when</extracomment>
        <translation>Update von %1 fehlgeschlagen · %2</translation>
    </message>
    <message>
        <source>Could not go back · %1</source>
        <extracomment>%1 says when</extracomment>
        <translation>Zurück nicht möglich · %1</translation>
    </message>
    <message>
        <source>Installed · %1</source>
        <extracomment>%1 says when, as &quot;3 days ago&quot;</extracomment>
        <translation>Installiert · %1</translation>
    </message>
    <message>
        <source>Updated from %1 · %2</source>
        <extracomment>%1 is the version before, %2 says when</extracomment>
        <translation>Aktualisiert von %1 · %2</translation>
    </message>
    <message>
        <source>Went back from %1 · %2</source>
        <extracomment>%1 is the version left, %2 says when</extracomment>
        <translation>Zurück von %1 · %2</translation>
    </message>
</context>
<context>
    <name>ActivityRow</name>
    <message>
        <source>Why It Failed</source>
        <translation>Warum es fehlschlug</translation>
    </message>
    <message>
        <source>What Changed</source>
        <translation>Was sich geändert hat</translation>
    </message>
</context>
<context>
    <name>AppActionButton</name>
    <message>
        <source>Cancel</source>
        <extracomment>Stops an install or update under way</extracomment>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>AppDetailView</name>
    <message>
        <source>Website</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>Share</source>
        <extracomment>Button that opens a menu to copy the app&apos;s link</extracomment>
        <translation>Teilen</translation>
    </message>
    <message>
        <source>Copy Link</source>
        <translation>Link kopieren</translation>
    </message>
    <message>
        <source>Open in Browser</source>
        <translation>Im Browser öffnen</translation>
    </message>
    <message>
        <source>About</source>
        <extracomment>Heading over an app&apos;s description on its page</extracomment>
        <translation>Über die App</translation>
    </message>
    <message>
        <source>Important update</source>
        <extracomment>Marks an update the maker says matters: it cannot be skipped</extracomment>
        <translation>Wichtiges Update</translation>
    </message>
    <message>
        <source>Learn More</source>
        <translation>Mehr erfahren</translation>
    </message>
</context>
<context>
    <name>AppItem</name>
    <message>
        <source>Not installed</source>
        <comment>fact.notInstalled</comment>
        <translation>Nicht installiert</translation>
    </message>
    <message>
        <source>Version %1 is available.</source>
        <translation>Version %1 ist verfügbar.</translation>
    </message>
    <message>
        <source>Release notes are not available.</source>
        <translation>Versionshinweise sind nicht verfügbar.</translation>
    </message>
</context>
<context>
    <name>AppRow</name>
    <message>
        <source>Important update</source>
        <extracomment>Marks an update the maker says matters: it cannot be skipped</extracomment>
        <translation>Wichtiges Update</translation>
    </message>
    <message>
        <source>What’s New</source>
        <translation>Neuerungen</translation>
    </message>
</context>
<context>
    <name>AppState</name>
    <message>
        <source>Try Again</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Installing…</source>
        <translation>Wird installiert…</translation>
    </message>
    <message>
        <source>Get</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Revert to %1</source>
        <extracomment>%1 is the version the app goes back to</extracomment>
        <translation>Zurück zu %1</translation>
    </message>
</context>
<context>
    <name>Appearance</name>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Hell</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Dunkel</translation>
    </message>
</context>
<context>
    <name>Badge</name>
    <message>
        <source>Update</source>
        <extracomment>A badge on an app: an update is available (a noun, not a command)</extracomment>
        <translation>Update</translation>
    </message>
    <message>
        <source>Installed</source>
        <comment>badge.installed</comment>
        <translation>Installiert</translation>
    </message>
</context>
<context>
    <name>CommandMenu</name>
    <message>
        <source>About Tessel Store</source>
        <translation>Über Tessel Store</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Nach Updates suchen…</translation>
    </message>
    <message>
        <source>Check for App Updates</source>
        <translation>Nach App-Updates suchen</translation>
    </message>
</context>
<context>
    <name>ExploreView</name>
    <message>
        <source>Every Orvel app.</source>
        <translation>Alle Apps von Orvel.</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>Ergebnisse</translation>
    </message>
    <message>
        <source>All apps</source>
        <translation>Alle Apps</translation>
    </message>
    <message>
        <source>All</source>
        <extracomment>A filter of the app list: every app</extracomment>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Installed</source>
        <extracomment>A filter of the app list: the apps installed on this computer</extracomment>
        <translation>Installiert</translation>
    </message>
    <message>
        <source>Not installed</source>
        <translation>Nicht installiert</translation>
    </message>
    <message>
        <source>No apps match.</source>
        <translation>Keine passenden Apps.</translation>
    </message>
</context>
<context>
    <name>Facts</name>
    <message>
        <source>Latest version</source>
        <translation>Neueste Version</translation>
    </message>
    <message>
        <source>On this computer</source>
        <translation>Auf diesem Computer</translation>
    </message>
    <message>
        <source>Requires</source>
        <extracomment>An app&apos;s fact: the lowest system version it runs on</extracomment>
        <translation>Erfordert</translation>
    </message>
    <message>
        <source>Developer</source>
        <translation>Entwickler</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>InstallWords</name>
    <message>
        <source>This download did not pass the security check, so it was not installed.</source>
        <translation>Dieser Download hat die Sicherheitsprüfung nicht bestanden und wurde daher nicht installiert.</translation>
    </message>
    <message>
        <source>The download could not be opened.</source>
        <translation>Der Download konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>The app could not be replaced. Quit it and try again, or update it from the app itself.</source>
        <translation>Die App konnte nicht ersetzt werden. Beenden Sie sie und versuchen Sie es erneut, oder aktualisieren Sie sie in der App selbst.</translation>
    </message>
    <message>
        <source>Could not reach the update feed.</source>
        <translation>Der Update-Feed ist nicht erreichbar.</translation>
    </message>
    <message>
        <source>The update was installed, but this computer still opens an older copy. Remove the older copy and try again.</source>
        <translation>Das Update wurde installiert, aber dieser Computer öffnet noch eine ältere Kopie. Entfernen Sie die ältere Kopie und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The download did not finish. Check your connection and try again.</source>
        <translation>Der Download wurde nicht abgeschlossen. Prüfen Sie Ihre Verbindung und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Waiting for the app to quit…</source>
        <translation>Warten, bis die App beendet ist…</translation>
    </message>
    <message>
        <source>Downloading %1 of %2</source>
        <extracomment>The bytes of a download so far and in all: &quot;Downloading 12 MB of 48 MB&quot;.</extracomment>
        <translation>%1 von %2 geladen</translation>
    </message>
    <message>
        <source>Downloading %1</source>
        <translation>%1 geladen</translation>
    </message>
    <message>
        <source>Downloading…</source>
        <translation>Wird geladen…</translation>
    </message>
    <message>
        <source>Verifying…</source>
        <translation>Wird geprüft…</translation>
    </message>
    <message>
        <source>Installing…</source>
        <translation>Wird installiert…</translation>
    </message>
    <message>
        <source>Opening…</source>
        <translation>Wird geöffnet…</translation>
    </message>
    <message>
        <source>Version %1 opens the next time you start %2.</source>
        <extracomment>An update installed while the app kept running: &quot;Version 3.2 opens the next time you start Lumen.&quot;</extracomment>
        <translation>Version %1 wird beim nächsten Start von %2 geöffnet.</translation>
    </message>
</context>
<context>
    <name>LoadingOrFailed</name>
    <message>
        <source>The Store could not load the apps.</source>
        <translation>Der Store konnte die Apps nicht laden.</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>Erneut versuchen</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>Tessel Store</source>
        <translation>Tessel Store</translation>
    </message>
</context>
<context>
    <name>MyAppsView</name>
    <message>
        <source>My Apps</source>
        <translation>Meine Apps</translation>
    </message>
    <message>
        <source>On this computer</source>
        <translation>Auf diesem Computer</translation>
    </message>
    <message>
        <source>None of Orvel&apos;s apps is installed here yet.</source>
        <translation>Hier ist noch keine App von Orvel installiert.</translation>
    </message>
    <message>
        <source>Not installed</source>
        <translation>Nicht installiert</translation>
    </message>
</context>
<context>
    <name>NotesText</name>
    <message>
        <source>%1 · Released %2</source>
        <extracomment>%1 is a version, %2 says when, as &quot;3 days ago&quot;</extracomment>
        <translation>%1 · Veröffentlicht %2</translation>
    </message>
</context>
<context>
    <name>ProgressRing</name>
    <message>
        <source>Progress</source>
        <extracomment>Screen reader name of an install&apos;s progress ring</extracomment>
        <translation>Fortschritt</translation>
    </message>
</context>
<context>
    <name>QGuiApplication</name>
    <message>
        <source>QT_LAYOUT_DIRECTION</source>
        <extracomment>&quot;RTL&quot; in languages written right to left (such as Arabic), &quot;LTR&quot; in all others.</extracomment>
        <translation>LTR</translation>
    </message>
</context>
<context>
    <name>ScreenshotStrip</name>
    <message>
        <source>Screenshot %1 of %2</source>
        <translation>Bildschirmfoto %1 von %2</translation>
    </message>
    <message>
        <source>Enlarge</source>
        <translation>Vergrößern</translation>
    </message>
</context>
<context>
    <name>ScreenshotViewer</name>
    <message>
        <source>Previous</source>
        <translation>Vorheriges</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Nächstes</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>ScreenshotViewerState</name>
    <message>
        <source>%1 / %2</source>
        <extracomment>The screenshot shown and how many there are, as in &quot;2 / 5&quot;</extracomment>
        <translation>%1 / %2</translation>
    </message>
</context>
<context>
    <name>Sidebar</name>
    <message>
        <source>Tessel Store</source>
        <translation>Tessel Store</translation>
    </message>
</context>
<context>
    <name>SidebarRow</name>
    <message>
        <source>%1, one update</source>
        <translation>%1, ein Update</translation>
    </message>
    <message numerus="yes">
        <source>%1, %n updates</source>
        <translation>
            <numerusform>%1, %n Update</numerusform>
            <numerusform>%1, %n Updates</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SkipButton</name>
    <message>
        <source>More</source>
        <translation>Mehr</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>Diese Version überspringen</translation>
    </message>
    <message>
        <source>Unskip</source>
        <translation>Nicht mehr überspringen</translation>
    </message>
</context>
<context>
    <name>StoreSection</name>
    <message>
        <source>Explore</source>
        <translation>Entdecken</translation>
    </message>
    <message>
        <source>My Apps</source>
        <translation>Meine Apps</translation>
    </message>
    <message>
        <source>Updates</source>
        <translation>Updates</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Konto</translation>
    </message>
</context>
<context>
    <name>StoreStatus</name>
    <message>
        <source>Everything is up to date.</source>
        <translation>Alles ist auf dem neuesten Stand.</translation>
    </message>
    <message>
        <source>One app to update.</source>
        <translation>Eine App wartet auf ein Update.</translation>
    </message>
    <message numerus="yes">
        <source>%n apps to update.</source>
        <translation>
            <numerusform>%n App wartet auf ein Update.</numerusform>
            <numerusform>%n Apps warten auf ein Update.</numerusform>
        </translation>
    </message>
    <message>
        <source>Checked %1</source>
        <extracomment>%1 says when, as &quot;3 minutes ago&quot; or &quot;yesterday&quot;</extracomment>
        <translation>Zuletzt geprüft: %1</translation>
    </message>
    <message>
        <source>No updates found.</source>
        <translation>Keine Updates gefunden.</translation>
    </message>
    <message>
        <source>Could not check one app: the update service did not answer.</source>
        <translation>Eine App konnte nicht geprüft werden: Der Update-Dienst hat nicht geantwortet.</translation>
    </message>
    <message numerus="yes">
        <source>Could not check %n apps: the update service did not answer.</source>
        <translation>
            <numerusform>%n App konnte nicht geprüft werden: Der Update-Dienst hat nicht geantwortet.</numerusform>
            <numerusform>%n Apps konnten nicht geprüft werden: Der Update-Dienst hat nicht geantwortet.</numerusform>
        </translation>
    </message>
    <message>
        <source>Could not check one app: its update feed could not be read.</source>
        <translation>Eine App konnte nicht geprüft werden: Ihr Update-Feed war nicht lesbar.</translation>
    </message>
    <message numerus="yes">
        <source>Could not check %n apps: their update feeds could not be read.</source>
        <translation>
            <numerusform>%n App konnte nicht geprüft werden: Ihr Update-Feed war nicht lesbar.</numerusform>
            <numerusform>%n Apps konnten nicht geprüft werden: Ihre Update-Feeds waren nicht lesbar.</numerusform>
        </translation>
    </message>
    <message>
        <source>A beta stays until a newer release comes.</source>
        <translation>Eine Beta bleibt, bis eine neuere Version erscheint.</translation>
    </message>
    <message>
        <source>Offers versions of the apps before they are finished.</source>
        <translation>Bietet Versionen der Apps an, bevor sie fertig sind.</translation>
    </message>
    <message>
        <source>“%1”</source>
        <extracomment>the name of a channel of an app&apos;s releases, as &quot;beta&quot;</extracomment>
        <translation>„%1“</translation>
    </message>
    <message>
        <source>Offers versions of the apps from the channel %1 before they are finished.</source>
        <extracomment>%1 names a channel, as “beta”</extracomment>
        <translation>Bietet Versionen der Apps aus dem Kanal %1 an, bevor sie fertig sind.</translation>
    </message>
    <message>
        <source>Offers versions of the apps from the channels %1 before they are finished.</source>
        <extracomment>%1 names channels, as “beta” and “nightly”</extracomment>
        <translation>Bietet Versionen der Apps aus den Kanälen %1 an, bevor sie fertig sind.</translation>
    </message>
</context>
<context>
    <name>TitleBar</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Zoom</source>
        <extracomment>Window button: make the window fill the screen, or return it to its size</extracomment>
        <translation>Zoomen</translation>
    </message>
</context>
<context>
    <name>TrayItem</name>
    <message>
        <source>Open Tessel Store</source>
        <translation>Tessel Store öffnen</translation>
    </message>
    <message>
        <source>Update All (%1)</source>
        <translation>Alle aktualisieren (%1)</translation>
    </message>
    <message>
        <source>Everything is up to date.</source>
        <translation>Alles ist auf dem neuesten Stand.</translation>
    </message>
    <message>
        <source>Check for App Updates</source>
        <translation>Nach App-Updates suchen</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Nach Updates suchen…</translation>
    </message>
    <message>
        <source>Quit Tessel Store</source>
        <translation>Tessel Store beenden</translation>
    </message>
</context>
<context>
    <name>UpdateNotice</name>
    <message>
        <source>An app update is available</source>
        <translation>Ein App-Update ist verfügbar</translation>
    </message>
    <message>
        <source>%1 app updates are available</source>
        <extracomment>%1 is a number of apps, two or more</extracomment>
        <translation>%1 App-Updates sind verfügbar</translation>
    </message>
    <message>
        <source>An important update of %1 is available</source>
        <extracomment>%1 is an app&apos;s name</extracomment>
        <translation>Ein wichtiges Update von %1 ist verfügbar</translation>
    </message>
    <message>
        <source>Its maker asks that it be installed soon.</source>
        <translation>Der Hersteller bittet, es bald zu installieren.</translation>
    </message>
    <message>
        <source>%1 was updated</source>
        <extracomment>%1 is an app&apos;s name</extracomment>
        <translation>%1 wurde aktualisiert</translation>
    </message>
    <message>
        <source>%1 were updated</source>
        <extracomment>%1 names the apps, as &quot;Lumen and Tally&quot;</extracomment>
        <translation>%1 wurden aktualisiert</translation>
    </message>
    <message>
        <source>%1 could not be updated</source>
        <extracomment>%1 is an app&apos;s name</extracomment>
        <translation>%1 konnte nicht aktualisiert werden</translation>
    </message>
    <message>
        <source>Open the store to try again.</source>
        <translation>Öffnen Sie den Store, um es erneut zu versuchen.</translation>
    </message>
    <message>
        <source>Update All</source>
        <translation>Alle aktualisieren</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Anzeigen</translation>
    </message>
</context>
<context>
    <name>UpdateWindow</name>
    <message>
        <source>Software Update</source>
        <translation>Softwareaktualisierung</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>Diese Version überspringen</translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation>Später erinnern</translation>
    </message>
    <message>
        <source>Install and Relaunch</source>
        <translation>Installieren und neu starten</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>UpdateWindowState</name>
    <message>
        <source>Checking for updates…</source>
        <translation>Suche nach Updates…</translation>
    </message>
    <message>
        <source>You’re up to date!</source>
        <translation>Sie sind auf dem neuesten Stand!</translation>
    </message>
    <message>
        <source>The update check failed.</source>
        <translation>Die Suche nach Updates ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>A new version of Tessel Store is available!</source>
        <translation>Eine neue Version von Tessel Store ist verfügbar!</translation>
    </message>
    <message>
        <source>Downloading Tessel Store %1…</source>
        <translation>Tessel Store %1 wird geladen…</translation>
    </message>
    <message>
        <source>Installing Tessel Store %1…</source>
        <translation>Tessel Store %1 wird installiert…</translation>
    </message>
    <message>
        <source>Starting Tessel Store %1…</source>
        <translation>Tessel Store %1 wird gestartet…</translation>
    </message>
    <message>
        <source>The update could not be installed.</source>
        <translation>Das Update konnte nicht installiert werden.</translation>
    </message>
    <message>
        <source>Tessel Store %1 is the newest version.</source>
        <translation>Tessel Store %1 ist die neueste Version.</translation>
    </message>
    <message>
        <source>Tessel Store could not read its update feed. Check your connection and try again.</source>
        <translation>Tessel Store konnte seinen Update-Feed nicht lesen. Prüfen Sie Ihre Verbindung und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Tessel Store %1 is now available — you have %2. Would you like to install it now?</source>
        <translation>Tessel Store %1 ist jetzt verfügbar – Sie haben %2. Möchten Sie es jetzt installieren?</translation>
    </message>
    <message>
        <source>Tessel Store %1 did not start, so Tessel Store %2 was put back and keeps running.</source>
        <translation>Tessel Store %1 ist nicht gestartet. Deshalb wurde Tessel Store %2 wiederhergestellt und läuft weiter.</translation>
    </message>
    <message>
        <source>The download did not finish. Check your connection and try again. Tessel Store %1 stays as it is.</source>
        <translation>Der Download wurde nicht abgeschlossen. Prüfen Sie Ihre Verbindung und versuchen Sie es erneut. Tessel Store %1 bleibt, wie es ist.</translation>
    </message>
    <message>
        <source>The update did not pass the security check, so it was not installed. Tessel Store %1 stays as it is.</source>
        <translation>Das Update hat die Sicherheitsprüfung nicht bestanden und wurde daher nicht installiert. Tessel Store %1 bleibt, wie es ist.</translation>
    </message>
    <message>
        <source>The update could not be opened. Tessel Store %1 stays as it is.</source>
        <translation>Das Update konnte nicht geöffnet werden. Tessel Store %1 bleibt, wie es ist.</translation>
    </message>
    <message>
        <source>Tessel Store could not replace itself. Make sure its folder can be written, then try again. Tessel Store %1 stays as it is.</source>
        <translation>Tessel Store konnte sich nicht selbst ersetzen. Stellen Sie sicher, dass sein Ordner beschreibbar ist, und versuchen Sie es erneut. Tessel Store %1 bleibt, wie es ist.</translation>
    </message>
</context>
<context>
    <name>UpdatesView</name>
    <message>
        <source>Updates</source>
        <translation>Updates</translation>
    </message>
    <message>
        <source>Check Again</source>
        <translation>Erneut prüfen</translation>
    </message>
    <message>
        <source>Update All</source>
        <translation>Alle aktualisieren</translation>
    </message>
    <message>
        <source>All installed apps are up to date.</source>
        <translation>Alle installierten Apps sind auf dem neuesten Stand.</translation>
    </message>
    <message>
        <source>Cancel All</source>
        <translation>Alle abbrechen</translation>
    </message>
    <message>
        <source>Hide Skipped Updates</source>
        <translation>Übersprungene Updates ausblenden</translation>
    </message>
    <message>
        <source>Show Skipped Updates</source>
        <translation>Übersprungene Updates zeigen</translation>
    </message>
</context>
<context>
    <name>WhatsNewPanel</name>
    <message>
        <source>What’s New</source>
        <translation>Neuerungen</translation>
    </message>
    <message>
        <source>All Release Notes</source>
        <translation>Alle Versionshinweise</translation>
    </message>
</context>
</TS>
