<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>AboutPanel</name>
    <message>
        <source>Tessel Store</source>
        <translation>Tessel Store</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Versão %1</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
</context>
<context>
    <name>AccountView</name>
    <message>
        <source>Appearance</source>
        <translation>Aparência</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Tema</translation>
    </message>
    <message>
        <source>Automatic follows the system.</source>
        <translation>Automático segue o sistema.</translation>
    </message>
    <message>
        <source>Automatic</source>
        <extracomment>Appearance choice: follow the desktop&apos;s light or dark mode</extracomment>
        <translation>Automático</translation>
    </message>
    <message>
        <source>Light</source>
        <extracomment>Appearance choice</extracomment>
        <translation>Claro</translation>
    </message>
    <message>
        <source>Dark</source>
        <extracomment>Appearance choice</extracomment>
        <translation>Escuro</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Versão %1</translation>
    </message>
    <message>
        <source>Open at login</source>
        <translation>Abrir ao iniciar a sessão</translation>
    </message>
    <message>
        <source>The Store starts with your session and waits in the tray.</source>
        <translation>A Store abre com a sua sessão e espera na bandeja do sistema.</translation>
    </message>
    <message>
        <source>The Store checks for a new version of itself once a day.</source>
        <translation>A Store procura uma nova versão de si mesma uma vez por dia.</translation>
    </message>
    <message>
        <source>Check Now</source>
        <translation>Verificar agora</translation>
    </message>
    <message>
        <source>Check for updates automatically</source>
        <translation>Procurar atualizações automaticamente</translation>
    </message>
    <message>
        <source>Beta versions</source>
        <translation>Versões beta</translation>
    </message>
    <message>
        <source>Recent activity</source>
        <translation>Atividade recente</translation>
    </message>
    <message>
        <source>Nothing yet</source>
        <translation>Nada ainda</translation>
    </message>
    <message>
        <source>Installs, updates and what they changed are listed here.</source>
        <translation>Instalações, atualizações e o que elas mudaram aparecem aqui.</translation>
    </message>
    <message>
        <source>Check for app updates automatically</source>
        <translation>Procurar atualizações dos apps automaticamente</translation>
    </message>
    <message>
        <source>Once a day while the Store runs, and never on a metered connection.</source>
        <translation>Uma vez por dia enquanto a Store estiver aberta, e nunca em conexão limitada.</translation>
    </message>
    <message>
        <source>Update apps automatically</source>
        <translation>Atualizar apps automaticamente</translation>
    </message>
    <message>
        <source>Installs updates of the apps that are not open, and tells you which.</source>
        <translation>Instala atualizações dos apps que não estão abertos e avisa quais.</translation>
    </message>
    <message>
        <source>Updates of Tessel Store come from your system&apos;s package manager.</source>
        <translation>As atualizações da Tessel Store vêm do gerenciador de pacotes do seu sistema.</translation>
    </message>
</context>
<context>
    <name>ActivityListModel</name>
    <message>
        <source>Could not install · %1</source>
        <extracomment>%1 says when, as &quot;3 days ago&quot;</extracomment>
        <translation>Não foi possível instalar · %1</translation>
    </message>
    <message>
        <source>Could not update from %1 · %2</source>
        <extracomment>%1 is the version the app stayed at, %2 says when</extracomment>
        <translation>Não foi possível atualizar da %1 · %2</translation>
    </message>
    <message>
        <source>Could not go back · %1</source>
        <extracomment>%1 says when</extracomment>
        <translation>Não foi possível voltar · %1</translation>
    </message>
    <message>
        <source>Installed · %1</source>
        <extracomment>%1 says when, as &quot;3 days ago&quot;</extracomment>
        <translation>Instalado · %1</translation>
    </message>
    <message>
        <source>Updated from %1 · %2</source>
        <extracomment>%1 is the version before, %2 says when</extracomment>
        <translation>Atualizado da %1 · %2</translation>
    </message>
    <message>
        <source>Went back from %1 · %2</source>
        <extracomment>%1 is the version left, %2 says when</extracomment>
        <translation>Voltou da %1 · %2</translation>
    </message>
</context>
<context>
    <name>ActivityRow</name>
    <message>
        <source>Why It Failed</source>
        <translation>Por que falhou</translation>
    </message>
    <message>
        <source>What Changed</source>
        <translation>O que mudou</translation>
    </message>
</context>
<context>
    <name>AppActionButton</name>
    <message>
        <source>Cancel</source>
        <extracomment>Stops an install or update under way</extracomment>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>AppDetailView</name>
    <message>
        <source>Website</source>
        <translation>Site</translation>
    </message>
    <message>
        <source>Share</source>
        <extracomment>Button that opens a menu to copy the app&apos;s link</extracomment>
        <translation>Compartilhar</translation>
    </message>
    <message>
        <source>Copy Link</source>
        <translation>Copiar link</translation>
    </message>
    <message>
        <source>Open in Browser</source>
        <translation>Abrir no navegador</translation>
    </message>
    <message>
        <source>About</source>
        <extracomment>Heading over an app&apos;s description on its page</extracomment>
        <translation>Sobre</translation>
    </message>
    <message>
        <source>Important update</source>
        <extracomment>Marks an update the maker says matters: it cannot be skipped</extracomment>
        <translation>Atualização importante</translation>
    </message>
    <message>
        <source>Learn More</source>
        <translation>Saiba mais</translation>
    </message>
</context>
<context>
    <name>AppItem</name>
    <message>
        <source>Not installed</source>
        <comment>fact.notInstalled</comment>
        <translation>Não instalado</translation>
    </message>
    <message>
        <source>Version %1 is available.</source>
        <translation>A versão %1 está disponível.</translation>
    </message>
    <message>
        <source>Release notes are not available.</source>
        <translation>As notas da versão não estão disponíveis.</translation>
    </message>
</context>
<context>
    <name>AppRow</name>
    <message>
        <source>Important update</source>
        <extracomment>Marks an update the maker says matters: it cannot be skipped</extracomment>
        <translation>Atualização importante</translation>
    </message>
    <message>
        <source>What’s New</source>
        <translation>Novidades</translation>
    </message>
</context>
<context>
    <name>AppState</name>
    <message>
        <source>Try Again</source>
        <translation>Tentar novamente</translation>
    </message>
    <message>
        <source>Installing…</source>
        <translation>Instalando…</translation>
    </message>
    <message>
        <source>Get</source>
        <translation>Obter</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Atualizar</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Versão %1</translation>
    </message>
    <message>
        <source>Revert to %1</source>
        <extracomment>%1 is the version the app goes back to</extracomment>
        <translation>Voltar para a %1</translation>
    </message>
</context>
<context>
    <name>Appearance</name>
    <message>
        <source>Automatic</source>
        <translation>Automático</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Claro</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Escuro</translation>
    </message>
</context>
<context>
    <name>Badge</name>
    <message>
        <source>Update</source>
        <extracomment>A badge on an app: an update is available (a noun, not a command)</extracomment>
        <translation>Atualização</translation>
    </message>
    <message>
        <source>Installed</source>
        <comment>badge.installed</comment>
        <translation>Instalado</translation>
    </message>
</context>
<context>
    <name>CommandMenu</name>
    <message>
        <source>About Tessel Store</source>
        <translation>Sobre o Tessel Store</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Procurar atualizações…</translation>
    </message>
    <message>
        <source>Check for App Updates</source>
        <translation>Procurar atualizações de apps</translation>
    </message>
</context>
<context>
    <name>ExploreView</name>
    <message>
        <source>Every Orvel app.</source>
        <translation>Todos os apps da Orvel.</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>Resultados</translation>
    </message>
    <message>
        <source>All apps</source>
        <translation>Todos os apps</translation>
    </message>
    <message>
        <source>All</source>
        <extracomment>A filter of the app list: every app</extracomment>
        <translation>Todos</translation>
    </message>
    <message>
        <source>Installed</source>
        <extracomment>A filter of the app list: the apps installed on this computer</extracomment>
        <translation>Instalados</translation>
    </message>
    <message>
        <source>Not installed</source>
        <translation>Não instalados</translation>
    </message>
    <message>
        <source>No apps match.</source>
        <translation>Nenhum app encontrado.</translation>
    </message>
</context>
<context>
    <name>Facts</name>
    <message>
        <source>Latest version</source>
        <translation>Versão mais recente</translation>
    </message>
    <message>
        <source>On this computer</source>
        <translation>Neste computador</translation>
    </message>
    <message>
        <source>Requires</source>
        <extracomment>An app&apos;s fact: the lowest system version it runs on</extracomment>
        <translation>Requer</translation>
    </message>
    <message>
        <source>Developer</source>
        <translation>Desenvolvedor</translation>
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
        <translation>Este download não passou na verificação de segurança e por isso não foi instalado.</translation>
    </message>
    <message>
        <source>The download could not be opened.</source>
        <translation>Não foi possível abrir o download.</translation>
    </message>
    <message>
        <source>The app could not be replaced. Quit it and try again, or update it from the app itself.</source>
        <translation>Não foi possível substituir o app. Encerre-o e tente novamente, ou atualize-o pelo próprio app.</translation>
    </message>
    <message>
        <source>Could not reach the update feed.</source>
        <translation>Não foi possível acessar o feed de atualizações.</translation>
    </message>
    <message>
        <source>The update was installed, but this computer still opens an older copy. Remove the older copy and try again.</source>
        <translation>A atualização foi instalada, mas este computador ainda abre uma cópia mais antiga. Remova a cópia mais antiga e tente novamente.</translation>
    </message>
    <message>
        <source>The download did not finish. Check your connection and try again.</source>
        <translation>O download não terminou. Verifique sua conexão e tente novamente.</translation>
    </message>
    <message>
        <source>Waiting for the app to quit…</source>
        <translation>Aguardando o app fechar…</translation>
    </message>
    <message>
        <source>Downloading %1 of %2</source>
        <extracomment>The bytes of a download so far and in all: &quot;Downloading 12 MB of 48 MB&quot;.</extracomment>
        <translation>Baixando %1 de %2</translation>
    </message>
    <message>
        <source>Downloading %1</source>
        <translation>Baixando %1</translation>
    </message>
    <message>
        <source>Downloading…</source>
        <translation>Baixando…</translation>
    </message>
    <message>
        <source>Verifying…</source>
        <translation>Verificando…</translation>
    </message>
    <message>
        <source>Installing…</source>
        <translation>Instalando…</translation>
    </message>
    <message>
        <source>Opening…</source>
        <translation>Abrindo…</translation>
    </message>
    <message>
        <source>Version %1 opens the next time you start %2.</source>
        <extracomment>An update installed while the app kept running: &quot;Version 3.2 opens the next time you start Lumen.&quot;</extracomment>
        <translation>A versão %1 abre na próxima vez que você iniciar o %2.</translation>
    </message>
</context>
<context>
    <name>LoadingOrFailed</name>
    <message>
        <source>The Store could not load the apps.</source>
        <translation>A loja não conseguiu carregar os apps.</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>Tentar novamente</translation>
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
        <translation>Meus apps</translation>
    </message>
    <message>
        <source>On this computer</source>
        <translation>Neste computador</translation>
    </message>
    <message>
        <source>None of Orvel&apos;s apps is installed here yet.</source>
        <translation>Nenhum app da Orvel está instalado aqui ainda.</translation>
    </message>
    <message>
        <source>Not installed</source>
        <translation>Não instalados</translation>
    </message>
</context>
<context>
    <name>NotesText</name>
    <message>
        <source>%1 · Released %2</source>
        <extracomment>%1 is a version, %2 says when, as &quot;3 days ago&quot;</extracomment>
        <translation>%1 · Lançada %2</translation>
    </message>
</context>
<context>
    <name>ProgressRing</name>
    <message>
        <source>Progress</source>
        <extracomment>Screen reader name of an install&apos;s progress ring</extracomment>
        <translation>Progresso</translation>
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
        <translation>Captura de tela %1 de %2</translation>
    </message>
    <message>
        <source>Enlarge</source>
        <translation>Ampliar</translation>
    </message>
</context>
<context>
    <name>ScreenshotViewer</name>
    <message>
        <source>Previous</source>
        <translation>Anterior</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Próxima</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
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
        <translation>%1, uma atualização</translation>
    </message>
    <message numerus="yes">
        <source>%1, %n updates</source>
        <translation>
            <numerusform>%1, %n atualização</numerusform>
            <numerusform>%1, %n atualizações</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SkipButton</name>
    <message>
        <source>More</source>
        <translation>Mais</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>Pular esta versão</translation>
    </message>
    <message>
        <source>Unskip</source>
        <translation>Deixar de ignorar</translation>
    </message>
</context>
<context>
    <name>StoreSection</name>
    <message>
        <source>Explore</source>
        <translation>Explorar</translation>
    </message>
    <message>
        <source>My Apps</source>
        <translation>Meus apps</translation>
    </message>
    <message>
        <source>Updates</source>
        <translation>Atualizações</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Conta</translation>
    </message>
</context>
<context>
    <name>StoreStatus</name>
    <message>
        <source>Everything is up to date.</source>
        <translation>Tudo está atualizado.</translation>
    </message>
    <message>
        <source>One app to update.</source>
        <translation>Um app para atualizar.</translation>
    </message>
    <message numerus="yes">
        <source>%n apps to update.</source>
        <translation>
            <numerusform>%n app para atualizar.</numerusform>
            <numerusform>%n apps para atualizar.</numerusform>
        </translation>
    </message>
    <message>
        <source>Checked %1</source>
        <extracomment>%1 says when, as &quot;3 minutes ago&quot; or &quot;yesterday&quot;</extracomment>
        <translation>Verificado %1</translation>
    </message>
    <message>
        <source>No updates found.</source>
        <translation>Nenhuma atualização encontrada.</translation>
    </message>
    <message>
        <source>Could not check one app: the update service did not answer.</source>
        <translation>Não foi possível verificar um app: o serviço de atualizações não respondeu.</translation>
    </message>
    <message numerus="yes">
        <source>Could not check %n apps: the update service did not answer.</source>
        <translation>
            <numerusform>Não foi possível verificar %n app: o serviço de atualizações não respondeu.</numerusform>
            <numerusform>Não foi possível verificar %n apps: o serviço de atualizações não respondeu.</numerusform>
        </translation>
    </message>
    <message>
        <source>Could not check one app: its update feed could not be read.</source>
        <translation>Não foi possível verificar um app: o feed de atualizações dele não pôde ser lido.</translation>
    </message>
    <message numerus="yes">
        <source>Could not check %n apps: their update feeds could not be read.</source>
        <translation>
            <numerusform>Não foi possível verificar %n app: o feed de atualizações dele não pôde ser lido.</numerusform>
            <numerusform>Não foi possível verificar %n apps: os feeds de atualizações deles não puderam ser lidos.</numerusform>
        </translation>
    </message>
    <message>
        <source>A beta stays until a newer release comes.</source>
        <translation>Uma beta fica até sair uma versão mais nova.</translation>
    </message>
    <message>
        <source>Offers versions of the apps before they are finished.</source>
        <translation>Oferece versões dos apps antes de ficarem prontas.</translation>
    </message>
    <message>
        <source>“%1”</source>
        <extracomment>the name of a channel of an app&apos;s releases, as &quot;beta&quot;</extracomment>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>Offers versions of the apps from the channel %1 before they are finished.</source>
        <extracomment>%1 names a channel, as “beta”</extracomment>
        <translation>Oferece versões dos apps do canal %1 antes de ficarem prontas.</translation>
    </message>
    <message>
        <source>Offers versions of the apps from the channels %1 before they are finished.</source>
        <extracomment>%1 names channels, as “beta” and “nightly”</extracomment>
        <translation>Oferece versões dos apps dos canais %1 antes de ficarem prontas.</translation>
    </message>
</context>
<context>
    <name>TitleBar</name>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimizar</translation>
    </message>
    <message>
        <source>Zoom</source>
        <extracomment>Window button: make the window fill the screen, or return it to its size</extracomment>
        <translation>Zoom</translation>
    </message>
</context>
<context>
    <name>TrayItem</name>
    <message>
        <source>Open Tessel Store</source>
        <translation>Abrir o Tessel Store</translation>
    </message>
    <message>
        <source>Update All (%1)</source>
        <translation>Atualizar tudo (%1)</translation>
    </message>
    <message>
        <source>Everything is up to date.</source>
        <translation>Tudo está atualizado.</translation>
    </message>
    <message>
        <source>Check for App Updates</source>
        <translation>Procurar atualizações de apps</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Procurar atualizações…</translation>
    </message>
    <message>
        <source>Quit Tessel Store</source>
        <translation>Encerrar o Tessel Store</translation>
    </message>
</context>
<context>
    <name>UpdateNotice</name>
    <message>
        <source>An app update is available</source>
        <translation>Uma atualização de app está disponível</translation>
    </message>
    <message>
        <source>%1 app updates are available</source>
        <extracomment>%1 is a number of apps, two or more</extracomment>
        <translation>%1 atualizações de apps estão disponíveis</translation>
    </message>
    <message>
        <source>An important update of %1 is available</source>
        <extracomment>%1 is an app&apos;s name</extracomment>
        <translation>Uma atualização importante de %1 está disponível</translation>
    </message>
    <message>
        <source>Its maker asks that it be installed soon.</source>
        <translation>O fabricante pede que ela seja instalada logo.</translation>
    </message>
    <message>
        <source>%1 was updated</source>
        <extracomment>%1 is an app&apos;s name</extracomment>
        <translation>%1 foi atualizado</translation>
    </message>
    <message>
        <source>%1 were updated</source>
        <extracomment>%1 names the apps, as &quot;Lumen and Tally&quot;</extracomment>
        <translation>%1 foram atualizados</translation>
    </message>
    <message>
        <source>%1 could not be updated</source>
        <extracomment>%1 is an app&apos;s name</extracomment>
        <translation>Não foi possível atualizar %1</translation>
    </message>
    <message>
        <source>Open the store to try again.</source>
        <translation>Abra a Store para tentar de novo.</translation>
    </message>
    <message>
        <source>Update All</source>
        <translation>Atualizar tudo</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Mostrar</translation>
    </message>
</context>
<context>
    <name>UpdateWindow</name>
    <message>
        <source>Software Update</source>
        <translation>Atualização de software</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>Pular esta versão</translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation>Lembrar mais tarde</translation>
    </message>
    <message>
        <source>Install and Relaunch</source>
        <translation>Instalar e reabrir</translation>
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
        <translation>Procurando atualizações…</translation>
    </message>
    <message>
        <source>You’re up to date!</source>
        <translation>Você está em dia!</translation>
    </message>
    <message>
        <source>The update check failed.</source>
        <translation>A verificação de atualizações falhou.</translation>
    </message>
    <message>
        <source>A new version of Tessel Store is available!</source>
        <translation>Uma nova versão do Tessel Store está disponível!</translation>
    </message>
    <message>
        <source>Downloading Tessel Store %1…</source>
        <translation>Baixando o Tessel Store %1…</translation>
    </message>
    <message>
        <source>Installing Tessel Store %1…</source>
        <translation>Instalando o Tessel Store %1…</translation>
    </message>
    <message>
        <source>Starting Tessel Store %1…</source>
        <translation>Iniciando o Tessel Store %1…</translation>
    </message>
    <message>
        <source>The update could not be installed.</source>
        <translation>Não foi possível instalar a atualização.</translation>
    </message>
    <message>
        <source>Tessel Store %1 is the newest version.</source>
        <translation>O Tessel Store %1 é a versão mais recente.</translation>
    </message>
    <message>
        <source>Tessel Store could not read its update feed. Check your connection and try again.</source>
        <translation>O Tessel Store não conseguiu ler seu feed de atualizações. Verifique sua conexão e tente novamente.</translation>
    </message>
    <message>
        <source>Tessel Store %1 is now available — you have %2. Would you like to install it now?</source>
        <translation>O Tessel Store %1 já está disponível — você tem a %2. Deseja instalá-lo agora?</translation>
    </message>
    <message>
        <source>Tessel Store %1 did not start, so Tessel Store %2 was put back and keeps running.</source>
        <translation>O Tessel Store %1 não abriu, então o Tessel Store %2 foi restaurado e continua em execução.</translation>
    </message>
    <message>
        <source>The download did not finish. Check your connection and try again. Tessel Store %1 stays as it is.</source>
        <translation>O download não terminou. Verifique sua conexão e tente novamente. O Tessel Store %1 continua como está.</translation>
    </message>
    <message>
        <source>The update did not pass the security check, so it was not installed. Tessel Store %1 stays as it is.</source>
        <translation>A atualização não passou na verificação de segurança e por isso não foi instalada. O Tessel Store %1 continua como está.</translation>
    </message>
    <message>
        <source>The update could not be opened. Tessel Store %1 stays as it is.</source>
        <translation>Não foi possível abrir a atualização. O Tessel Store %1 continua como está.</translation>
    </message>
    <message>
        <source>Tessel Store could not replace itself. Make sure its folder can be written, then try again. Tessel Store %1 stays as it is.</source>
        <translation>O Tessel Store não conseguiu se substituir. Verifique se a pasta dele permite gravação e tente novamente. O Tessel Store %1 continua como está.</translation>
    </message>
</context>
<context>
    <name>UpdatesView</name>
    <message>
        <source>Updates</source>
        <translation>Atualizações</translation>
    </message>
    <message>
        <source>Check Again</source>
        <translation>Verificar novamente</translation>
    </message>
    <message>
        <source>Update All</source>
        <translation>Atualizar tudo</translation>
    </message>
    <message>
        <source>All installed apps are up to date.</source>
        <translation>Todos os apps instalados estão atualizados.</translation>
    </message>
    <message>
        <source>Cancel All</source>
        <translation>Cancelar Tudo</translation>
    </message>
    <message>
        <source>Hide Skipped Updates</source>
        <translation>Ocultar atualizações ignoradas</translation>
    </message>
    <message>
        <source>Show Skipped Updates</source>
        <translation>Mostrar atualizações ignoradas</translation>
    </message>
</context>
<context>
    <name>WhatsNewPanel</name>
    <message>
        <source>What’s New</source>
        <translation>Novidades</translation>
    </message>
    <message>
        <source>All Release Notes</source>
        <translation>Todas as notas de versão</translation>
    </message>
</context>
</TS>
