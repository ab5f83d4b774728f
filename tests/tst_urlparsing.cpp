#include "support/urlparsing.h"

#include <QRandomGenerator>
#include <QTest>

// isURL decides the plain addresses without QUrl: whatever it says must be what parseURL says.
class URLParsingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void agreesWithQUrl_data()
    {
        QTest::addColumn<QString>("text");
        for (const char *text : {"https://apps.orvel.example/a/appcast.xml",
                                 "http://Apps.Orvel.Example:8080/a?b=c&d#e",
                                 "https://a.example/%2F%7e/x:y@z!$&'()*+,;=",
                                 "https://a.example?q/?#f/?",
                                 "https://a.example",
                                 "https://a.example/%zz",
                                 "https://a.example/%2",
                                 "https://a b/",
                                 "https://a.example/a b",
                                 "https://a.example/<x>",
                                 "https://a.example/\"",
                                 "https://a.example/{x}",
                                 "https://a.example/a|b",
                                 "https://a.example/a\\b",
                                 "https://a.example/a^b",
                                 "https://a.example/`",
                                 "https://a.example/[1]",
                                 "https://a.example/#a#b",
                                 "https://a.example/\u00e9",
                                 "https://\u00e9.example/",
                                 "https://xn--bcher-kva.example/",
                                 "https://a--b.example/",
                                 "https://-a.example/",
                                 "https://a-.example/",
                                 "https://a..example/",
                                 "https://.a.example/",
                                 "https://a.example./",
                                 "https://",
                                 "https:///a",
                                 "https://a.example:",
                                 "https://a.example:0/",
                                 "https://a.example:080/",
                                 "https://a.example:65535/",
                                 "https://a.example:65536/",
                                 "https://a.example:1x/",
                                 "https://user@a.example/",
                                 "https://user:pass@a.example/",
                                 "https://127.0.0.1:8080/a",
                                 "https://999.1.1.1/",
                                 "https://1a.example/",
                                 "https://a.1a/",
                                 "https://[::1]/a",
                                 "HTTPS://A.EXAMPLE/",
                                 "https:a.example",
                                 "ftp://a.example/",
                                 "icons/a.png",
                                 "",
                                 " https://a.example/",
                                 "https://a.example/ ",
                                 "https://a.example/\t",
                                 "https://a.example/\x7f"})
            QTest::newRow(text) << QString::fromUtf8(text);
        QTest::newRow("63-letter label") << QStringLiteral("https://%1.example/").arg(QString(63, u'a'));
        QTest::newRow("64-letter label") << QStringLiteral("https://%1.example/").arg(QString(64, u'a'));
        QTest::newRow("253-letter host")
            << QStringLiteral("https://%1.example/").arg(QString(245, u'a').replace(60, 1, u'.'));
        QTest::newRow("NUL") << QStringLiteral("https://a.example/%1").arg(QChar(0));
    }

    void agreesWithQUrl()
    {
        QFETCH(QString, text);
        QCOMPARE(isURL(text), parseURL(text).has_value());
    }

    // Addresses near the plain form, mixed with what an address may not hold unencoded.
    void agreesWithQUrlOnMixedAddresses()
    {
        QRandomGenerator random(7);
        const QString mix = QStringLiteral("abcXYZ019-._~!$&'()*+,;=:@/?#%[]{}|\\^`\" <>\u00e9");
        for (int i = 0; i < 20000; ++i) {
            QString text = random.bounded(2) ? QStringLiteral("https://") : QStringLiteral("http://");
            const int length = random.bounded(1, 24);
            for (int at = 0; at < length; ++at)
                text += random.bounded(3) ? QChar(u"abc./%2"[random.bounded(7)]) : mix[random.bounded(mix.size())];
            QVERIFY2(isURL(text) == parseURL(text).has_value(), qPrintable(text));
        }
    }
};

QTEST_GUILESS_MAIN(URLParsingTest)
#include "tst_urlparsing.moc"
