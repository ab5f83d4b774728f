/*
 * Tests pure shell helpers on in-memory data: where the resource bundle is looked for, raw-value
 * round-trips of appearances and sections, validation of updater settings in an Info dictionary,
 * the shown-version fallback, and the theme's scale and colour table. The locator takes an
 * existence callback in place of the file system.
 */
#include "crypto/base64.h"
#include "selfupdate/updaterconfiguration.h"
#include "shell/appearance.h"
#include "shell/resourcebundlelocator.h"
#include "shell/storesection.h"
#include "shell/storetheme.h"

#include <QSet>
#include <QTest>

using OptionalText = std::optional<QString>;
Q_DECLARE_METATYPE(OptionalText)

class ShellSupportTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resourceBundleLocation_data()
    {
        QTest::addColumn<OptionalText>("resources");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<OptionalText>("found");

        const QString name = QStringLiteral("TesselStore_TesselStore.bundle");
        const QString inResources = QStringLiteral("/A.app/Contents/Resources/") + name;
        const QString beside = QStringLiteral("/A.app/") + name;
        // The resources folder is searched before the app folder. Without a resources folder, only
        // the path beside the app is tried.
        QTest::newRow("inside resources first") << OptionalText(QStringLiteral("/A.app/Contents/Resources"))
                                                << QStringList{inResources, beside} << OptionalText(inResources);
        QTest::newRow("then beside") << OptionalText(QStringLiteral("/A.app/Contents/Resources")) << QStringList{beside}
                                     << OptionalText(beside);
        QTest::newRow("no resource folder")
            << OptionalText() << QStringList{inResources, beside} << OptionalText(beside);
        QTest::newRow("nowhere") << OptionalText(QStringLiteral("/A.app/Contents/Resources")) << QStringList{}
                                 << OptionalText();
    }

    void resourceBundleLocation()
    {
        QFETCH(OptionalText, resources);
        QFETCH(QStringList, existing);
        QFETCH(OptionalText, found);
        QStringList asked;
        // The locator asks this callback instead of the disk, and it answers from the row's
        // existing list.
        const auto exists = [&](const QString &path) {
            asked.append(path);
            return existing.contains(path);
        };
        QCOMPARE(ResourceBundleLocator::url(QStringLiteral("TesselStore_TesselStore.bundle"), resources,
                                            QStringLiteral("/A.app"), exists),
                 found);
    }

    void rawValuesRoundTrip()
    {
        for (const Appearance appearance : Appearances::all())
            QCOMPARE(Appearances::fromRawValue(Appearances::rawValue(appearance)), appearance);
        // An unknown raw value and an empty one both fall back to System.
        QCOMPARE(Appearances::fromRawValue(QStringLiteral("Dark")), Appearance::System);
        QCOMPARE(Appearances::fromRawValue(QString()), Appearance::System);
        QCOMPARE(Appearances::title(Appearance::System), QStringLiteral("Automatic"));

        QStringList raw;
        for (const StoreSection section : StoreSections::all()) {
            QCOMPARE(StoreSections::fromRawValue(StoreSections::rawValue(section)), section);
            raw.append(StoreSections::rawValue(section));
        }
        QCOMPARE(raw, (QStringList{"explore", "myApps", "updates", "account"}));
        // "myapps" differs from "myApps" only in case and is rejected as nullopt, not mapped to a
        // default.
        QCOMPARE(StoreSections::fromRawValue(QStringLiteral("myapps")), std::nullopt);
        QCOMPARE(StoreSections::fromStored(QStringLiteral("updates")), StoreSection::Updates);
        // fromStored turns unknown or missing values into Explore.
        QCOMPARE(StoreSections::fromStored(QStringLiteral("store")), StoreSection::Explore);
        QCOMPARE(StoreSections::fromStored(std::nullopt), StoreSection::Explore);
    }

    void updaterConfiguration_data()
    {
        QTest::addColumn<QVariantMap>("info");
        QTest::addColumn<bool>("configured");

        // Thirty-two bytes encoded as standard base64 form a valid key. The 31- and 33-byte rows
        // show that the length must be exact.
        const QString key32 = QString::fromLatin1(QByteArray(32, '\x07').toBase64());
        const QString feed = QStringLiteral("https://store.orvel.example/appcast.xml");
        // An invalid QVariant leaves its key out of the dictionary altogether.
        auto info = [](const QVariant &feedURL, const QVariant &key) {
            QVariantMap map{{QStringLiteral("CFBundleIdentifier"), QStringLiteral("x")}};
            if (feedURL.isValid())
                map.insert(QStringLiteral("SUFeedURL"), feedURL);
            if (key.isValid())
                map.insert(QStringLiteral("SUPublicEDKey"), key);
            return map;
        };
        QTest::newRow("configured") << info(feed, key32) << true;
        QTest::newRow("empty dictionary") << QVariantMap() << false;
        QTest::newRow("http feed") << info(QStringLiteral("http://store.orvel.example/a.xml"), key32) << false;
        // Only the lowercase "https" scheme is accepted.
        QTest::newRow("scheme in capitals")
            << info(QStringLiteral("HTTPS://store.orvel.example/a.xml"), key32) << false;
        QTest::newRow("feed not a string") << info(QVariant(5), key32) << false;
        QTest::newRow("feed not a URL") << info(QStringLiteral("https://a b"), key32) << false;
        QTest::newRow("no key") << info(feed, QVariant()) << false;
        QTest::newRow("empty key") << info(feed, QString()) << false;
        QTest::newRow("31 bytes") << info(feed, QString::fromLatin1(QByteArray(31, 'a').toBase64())) << false;
        QTest::newRow("33 bytes") << info(feed, QString::fromLatin1(QByteArray(33, 'a').toBase64())) << false;
        // The key is otherwise valid, so the embedded line break alone causes the refusal.
        QTest::newRow("line break in key") << info(feed, key32.left(20) + u'\n' + key32.mid(20)) << false;
        // For these bytes the URL-safe alphabet differs from standard base64, and only standard
        // base64 is accepted.
        QTest::newRow("base64url key") << info(feed, QString::fromLatin1(Base64::encodeURL(QByteArray(32, '\xfb'))))
                                       << false;
    }

    void updaterConfiguration()
    {
        QFETCH(QVariantMap, info);
        QFETCH(bool, configured);
        QCOMPARE(UpdaterConfiguration::isConfigured(info), configured);
    }

    void shownVersion()
    {
        QCOMPARE(UpdaterConfiguration::shownVersion({}), QStringLiteral("1.0"));
        // A short version that is not a string falls back to "1.0" like a missing one.
        QCOMPARE(UpdaterConfiguration::shownVersion({{QStringLiteral("CFBundleShortVersionString"), 2}}),
                 QStringLiteral("1.0"));
        QCOMPARE(
            UpdaterConfiguration::shownVersion({{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.1")}}),
            QStringLiteral("2.1"));
    }

    void scaleFollowsTheWindowWidth_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("scale");
        QTest::newRow("narrow") << 800.0 << 1.0;
        // The scale is 1 up to 1180, then rises 0.2 for every 188 points: 1368 gives 1.2, and 1556
        // reaches the ceiling of 1.4.
        QTest::newRow("threshold") << 1180.0 << 1.0;
        QTest::newRow("between") << 1368.0 << 1.2;
        QTest::newRow("ceiling") << 1556.0 << 1.4;
        QTest::newRow("wider") << 3000.0 << 1.4;
    }

    void scaleFollowsTheWindowWidth()
    {
        QFETCH(double, width);
        QFETCH(double, scale);
        QVERIFY(qFuzzyCompare(StoreTheme::scale(width), scale));
        // The title scale grows by 0.6 of the scale's excess over 1. At 1.4 it is 1.24.
        QVERIFY(qFuzzyCompare(StoreTheme::titleScale(StoreTheme::scale(width)), (scale - 1) * 0.6 + 1));
    }

    void colourTokensAreOneTable()
    {
        QSet<QString> names;
        for (const StoreTheme::ColorToken &token : StoreTheme::colorTokens()) {
            // A name that repeats fails the test and is printed.
            QVERIFY2(!names.contains(token.name), qPrintable(token.name));
            names.insert(token.name);
            // Colours must fit in 24-bit RGB.
            QVERIFY(token.light <= 0xFFFFFF && token.dark <= 0xFFFFFF);
            QVERIFY(token.lightOpacity >= 0 && token.lightOpacity <= 1 && token.darkOpacity >= 0 &&
                    token.darkOpacity <= 1);
        }
        // The table must hold exactly 21 distinct names.
        QCOMPARE(names.size(), 21);
    }
};

QTEST_GUILESS_MAIN(ShellSupportTest)
#include "tst_shellsupport.moc"
