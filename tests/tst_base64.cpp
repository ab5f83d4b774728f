/*
 * Tests the base64 helpers. decodeURL accepts both the URL-safe and the standard alphabet, with
 * padding optional but checked. decode requires padding and the standard alphabet. Output of
 * encodeURL has no padding and round-trips through decodeURL for every length from 0 to 69 bytes.
 */
#include "crypto/base64.h"

#include <QTest>

class Base64Test : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodeURL_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<QByteArray>("bytes");

        // An empty text decodes to no bytes rather than failing.
        QTest::newRow("empty") << "" << true << QByteArray();
        QTest::newRow("unpadded one byte") << "-w" << true << QByteArray("\xfb", 1);
        QTest::newRow("padded one byte") << "-w==" << true << QByteArray("\xfb", 1);
        // Partial padding, a single = after two characters, still decodes to the one byte.
        QTest::newRow("padding completing the group halfway") << "-w=" << true << QByteArray("\xfb", 1);
        QTest::newRow("unpadded two bytes") << "__8" << true << QByteArray("\xff\xff", 2);
        QTest::newRow("standard alphabet accepted") << "+/8=" << true << QByteArray("\xfb\xff", 2);
        QTest::newRow("three bytes") << "YWJj" << true << QByteArray("abc");
        // Five characters leave one in the last group, and six bits cannot carry a whole byte.
        QTest::newRow("one character too many") << "YWJjZ" << false << QByteArray();
        QTest::newRow("lone padding") << "=" << false << QByteArray();
        QTest::newRow("three padding characters") << "YQ===" << false << QByteArray();
        QTest::newRow("padding beyond the group") << "YWJ==" << false << QByteArray();
        QTest::newRow("padding in the middle") << "YQ==YWJj" << false << QByteArray();
        QTest::newRow("data after padding") << "YW=j" << false << QByteArray();
        // Whitespace is refused, not skipped.
        QTest::newRow("line break") << "YWJj\nYWJj" << false << QByteArray();
        QTest::newRow("trailing space") << "YWJj " << false << QByteArray();
        QTest::newRow("outside the alphabet") << "YW*j" << false << QByteArray();
        QTest::newRow("non-ASCII") << QString::fromUtf8("YWJ\u00e9") << false << QByteArray();
        // Padding after a full group of four is refused.
        QTest::newRow("extra padding beyond a full group") << "YWJj==" << false << QByteArray();
    }

    // The same text as UTF-16 and as UTF-8 bytes.
    void decodeURL()
    {
        QFETCH(QString, text);
        QFETCH(bool, decodes);
        QFETCH(QByteArray, bytes);
        // Each row runs through both overloads, the QString one and the UTF-8 one, and both must
        // give the same answer.
        for (const std::optional<QByteArray> &decoded : {Base64::decodeURL(text), Base64::decodeURL(text.toUtf8())}) {
            QCOMPARE(decoded.has_value(), decodes);
            if (decodes)
                QCOMPARE(*decoded, bytes);
        }
    }

    void standardDecodingRequiresPadding()
    {
        QVERIFY(!Base64::decode(u"YQ"));
        QCOMPARE(Base64::decode(u"YQ==").value(), QByteArray("a"));
        // The URL-safe - is refused, so decode accepts only the standard alphabet.
        QVERIFY(!Base64::decode(u"-w=="));
    }

    void roundTripsEveryLength()
    {
        QByteArray bytes;
        // Each pass encodes the current bytes and then appends one; length * 37 + 200 spreads the
        // values, e.g. 200, then 237, then 274 wrapped to fit a char.
        for (int length = 0; length < 70; ++length) {
            const QString text = QString::fromLatin1(Base64::encodeURL(bytes));
            // encodeURL never writes padding, for any of the lengths.
            QVERIFY(!text.contains(u'='));
            QCOMPARE(Base64::decodeURL(text).value(), bytes);
            bytes.append(char(length * 37 + 200));
        }
    }
};

QTEST_GUILESS_MAIN(Base64Test)
#include "tst_base64.moc"
