#include "app/desktop/singleinstance.h"
#include "app/storeroot.h"
#include "app/theme/theme.h"
#include "app/window/storeresources.h"
#include "app/window/windowshot.h"
#include "net/networksession.h"
#include "platform/loginitem.h"

#include <QApplication>
#include <QQmlApplicationEngine>

int main(int argc, char *argv[])
{
    // Widgets, for the tray item's menu.
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Orvel"));
    QCoreApplication::setApplicationName(QStringLiteral("Tessel Store"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TESSEL_VERSION));
    // Before anything makes a text: the core's and the window's texts in the user's language.
    const std::unique_ptr<StoreResources> resources = StoreResources::forRunningProgram();
    resources->installTranslation();
    Theme::prepareApplication();
    // The demo's service, and any signed by a private authority, before the first request.
    trustExtraCertificateAuthorities();

    const WindowShot shot = WindowShot::fromArguments(QCoreApplication::arguments());
    if (resources->isRightToLeft() || shot.rightToLeft)
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);

    QQmlApplicationEngine engine;
    if (shot.path) {
        StoreRoot root(&engine, resources.get());
        return root.takePicture(shot) ? QCoreApplication::exec() : 1;
    }

    // One store per user: a second launch hands its options to the first and ends.
    SingleInstance instance;
    if (instance.claim(SingleInstance::launchOptions(QCoreApplication::arguments())) ==
        SingleInstance::Role::HandedOver)
        return 0;
    StoreRoot root(&engine, resources.get());
    root.startOnDesktop(&instance);
    // Started by the session, the store waits in the tray.
    if (QCoreApplication::arguments().contains(LoginItem::backgroundArgument)) {
        root.startInBackground();
    } else {
        root.openWindow();
        if (engine.rootObjects().isEmpty())
            return 1;
    }
    return QCoreApplication::exec();
}
