/*
 * Checks HTTPComplete::isComplete, which decides whether a reply completes the resource from four
 * inputs: a status, an optional Content-Range text, the body's length and the bytes already held
 * from an earlier answer. A 200 counts only when nothing was held before. A 206 needs a byte range
 * that starts where the held bytes end and ends at the last byte of a known total, with a body
 * exactly as long as that range. Every other status fails.
 */
#include "net/httpcomplete.h"

#include <QTest>

using OptionalText = std::optional<QString>;
Q_DECLARE_METATYPE(OptionalText)

class HTTPCompleteTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void isComplete_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<OptionalText>("range");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<qint64>("from"); // bytes an earlier answer gave

        const OptionalText none;
        auto range = [](const char *text) { return OptionalText(QString::fromLatin1(text)); };
        // A 200 is complete at any length, even 0, as long as from is 0; with 40 bytes already
        // held it is not.
        QTest::newRow("200 whatever the length") << 200 << none << qint64(0) << true << qint64(0);
        QTest::newRow("200 ignores a range") << 200 << range("bytes 5-6/7") << qint64(1) << true << qint64(0);
        QTest::newRow("304") << 304 << none << qint64(0) << false << qint64(0);
        QTest::newRow("500") << 500 << none << qint64(10) << false << qint64(0);
        QTest::newRow("206 without a range") << 206 << none << qint64(100) << false << qint64(0);
        // bytes 0-99/100 spans 100 bytes, matching the 100-byte body; a range one byte short at
        // either end, an unknown total or a 99-byte body each fail.
        QTest::newRow("206 whole") << 206 << range("bytes 0-99/100") << qint64(100) << true << qint64(0);
        // The unit matches regardless of case and surrounding blanks and tabs are trimmed, but a
        // blank must still separate the unit from the range.
        QTest::newRow("206 capital unit") << 206 << range("Bytes 0-99/100") << qint64(100) << true << qint64(0);
        QTest::newRow("206 padded with blanks")
            << 206 << range(" \tbytes 0-99/100\t ") << qint64(100) << true << qint64(0);
        QTest::newRow("206 missing first byte") << 206 << range("bytes 1-99/100") << qint64(100) << false << qint64(0);
        QTest::newRow("206 missing last byte") << 206 << range("bytes 0-98/100") << qint64(100) << false << qint64(0);
        QTest::newRow("206 unknown total") << 206 << range("bytes 0-99/*") << qint64(100) << false << qint64(0);
        QTest::newRow("206 short body") << 206 << range("bytes 0-99/100") << qint64(99) << false << qint64(0);
        QTest::newRow("206 no space after unit") << 206 << range("bytes0-99/100") << qint64(100) << false << qint64(0);
        QTest::newRow("206 other unit") << 206 << range("items 0-99/100") << qint64(100) << false << qint64(0);
        QTest::newRow("206 three parts") << 206 << range("bytes 0-99/100/100") << qint64(100) << false << qint64(0);
        QTest::newRow("206 space inside number")
            << 206 << range("bytes 0- 99/100") << qint64(100) << false << qint64(0);
        // Empty pieces between separators are skipped, so 0--99//100 reads as 0-99/100 and counts
        // as whole.
        QTest::newRow("206 empty parts dropped")
            << 206 << range("bytes 0--99//100") << qint64(100) << true << qint64(0);
        // Totals are read as 64-bit numbers: the most negative one is refused, the largest works
        // with a body as long, and one beyond 64 bits does not parse.
        QTest::newRow("206 lowest total") << 206 << range("bytes 0-9223372036854775807/-9223372036854775808")
                                          << std::numeric_limits<qint64>::min() << false << qint64(0);
        QTest::newRow("206 huge total") << 206 << range("bytes 0-9223372036854775806/9223372036854775807")
                                        << std::numeric_limits<qint64>::max() << true << qint64(0);
        QTest::newRow("206 total beyond 64 bits")
            << 206 << range("bytes 0-99/99999999999999999999") << qint64(100) << false << qint64(0);
        // With 40 bytes held, bytes 40-99/100 and a 60-byte body finish the resource; a range
        // starting at 0 does not fit what is held, and 59 bytes leave a gap.
        QTest::newRow("206 continuing") << 206 << range("bytes 40-99/100") << qint64(60) << true << qint64(40);
        QTest::newRow("206 from elsewhere") << 206 << range("bytes 0-99/100") << qint64(100) << false << qint64(40);
        QTest::newRow("206 continuing short") << 206 << range("bytes 40-99/100") << qint64(59) << false << qint64(40);
        QTest::newRow("200 when continuing") << 200 << none << qint64(100) << false << qint64(40);
    }

    void isComplete()
    {
        QFETCH(int, status);
        QFETCH(OptionalText, range);
        QFETCH(qint64, length);
        QFETCH(bool, complete);
        QFETCH(qint64, from);
        QCOMPARE(HTTPComplete::isComplete(status, range, length, from), complete);
    }

    // The overload taking a reply answers false for a null reply.
    void noReplyIsNeverComplete() { QVERIFY(!HTTPComplete::isComplete(nullptr, 0)); }
};

QTEST_GUILESS_MAIN(HTTPCompleteTest)
#include "tst_httpcomplete.moc"
