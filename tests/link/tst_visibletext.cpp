/*
 * Checks how text is made printable before it is shown. visibleText turns C0 controls and DEL into
 * their Unicode control pictures, and turns C1 controls, bidirectional overrides and isolates, and
 * the line separator into a <U+XXXX> tag with the code point in hex. visibleLines does the same
 * but leaves line feeds as line breaks. hasInvisibleCharacters must be true exactly when
 * visibleText changes the text.
 */
#include "visibletext.h"

#include <QTest>

using kesta::visibleText;

class TstVisibleText : public QObject
{
    Q_OBJECT
private slots:
    // Each row pairs an input with what must be shown; plain letters of any script pass untouched.
    void shown_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain Cyrillic and Latin") << QStringLiteral("Дверь 1 (north)") << QStringLiteral("Дверь 1 (north)");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("title sequence") << QStringLiteral("\x1b]0;owned\x07") << QStringLiteral("␛]0;owned␇");
        QTest::newRow("colour") << QStringLiteral("\x1b[31mred") << QStringLiteral("␛[31mred");
        // On a terminal a bare CR moves back to the line start, so the text after it would
        // overwrite "ok"; it is shown as ␍ instead.
        QTest::newRow("carriage return fakes a line") << QStringLiteral("ok\rFAIL") << QStringLiteral("ok␍FAIL");
        QTest::newRow("line feed and tab") << QStringLiteral("a\nb\tc") << QStringLiteral("a␊b␉c");
        QTest::newRow("NUL") << QString(QChar(0)) + QStringLiteral("x") << QStringLiteral("␀x");
        QTest::newRow("DEL") << QStringLiteral("a\x7f") << QStringLiteral("a␡");
        QTest::newRow("C1 CSI") << QString(QChar(0x9B)) + QStringLiteral("2J") << QStringLiteral("<U+009B>2J");
        QTest::newRow("C1 NEL") << QString(QChar(0x85)) << QStringLiteral("<U+0085>");
        QTest::newRow("right-to-left override") << QString(QChar(0x202E)) + QStringLiteral("txt.exe")
                                                << QStringLiteral("<U+202E>txt.exe");
        QTest::newRow("isolate") << QString(QChar(0x2066)) << QStringLiteral("<U+2066>");
        QTest::newRow("line separator") << QString(QChar(0x2028)) << QStringLiteral("<U+2028>");
        // A control picture already in the text is ordinary text and passes as is, so the output
        // alone cannot tell it from a replaced ESC.
        QTest::newRow("a control picture stays") << QStringLiteral("␛") << QStringLiteral("␛");
    }
    void shown()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(visibleText(text), shown);
        // The result must differ from the input exactly when a hidden character is present, so
        // every row checks both functions.
        QCOMPARE(kesta::hasInvisibleCharacters(text), text != shown);
    }

    // A message keeps its lines; a carriage return before a line feed is no line break.
    void lines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one line") << QStringLiteral("a\x1b[2Jb") << QStringLiteral("a␛[2Jb");
        QTest::newRow("lines") << QStringLiteral("first\nsecond \"\x1b]0;x\x07\"\n")
                               << QStringLiteral("first\nsecond \"␛]0;x␇\"\n");
        QTest::newRow("empty lines") << QStringLiteral("\n\x07\n\n") << QStringLiteral("\n␇\n\n");
        // Only the LF stays a line break; the CR before it is still shown as ␍.
        QTest::newRow("CR LF") << QStringLiteral("a\r\nb") << QStringLiteral("a␍\nb");
    }
    void lines()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(kesta::visibleLines(text), shown);
    }

    // Nothing that a terminal or a table would act on is left.
    void noControlLeft()
    {
        QString all;
        // Every BMP code point below 0x3000 is fed in at once; lone surrogates are left out.
        for (char16_t c = 0; c < 0x3000; ++c)
            if (!QChar::isSurrogate(c))
                all += QChar(c);
        const QString shown = visibleText(all);
        // Nothing of category Other_Control may remain, nor U+202E or U+2028; a failure message
        // gives the code point found, in hex.
        for (QChar c : shown)
            QVERIFY2(c.category() != QChar::Other_Control && c.unicode() != 0x202E && c.unicode() != 0x2028,
                     qPrintable(QString::number(c.unicode(), 16)));
    }
};

QTEST_APPLESS_MAIN(TstVisibleText)
#include "tst_visibletext.moc"
