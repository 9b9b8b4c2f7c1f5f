// Imported notes written as XML: plain formatting is safe as it stands;
// anything that could fetch, run or hide something is no plain formatting
// and goes through the rich-text sanitiser.
#include "TestEnvironment.h"
#include "core/XAHtmlSanitizer.h"

#include <QTest>

class TestHtmlSanitizer : public QObject
{
    Q_OBJECT
private slots:
    // Each row pairs a markup with the verdict expected of isPlainFormatting. The refused rows
    // mostly hold a single offence within otherwise plain markup, so a failure points at one rule.
    void plainFormatting_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<bool>("plain");
        // Kept as written.
        QTest::newRow("a map note") << "<html><head></head><body><p>A <b>note</b> with <a href=\"https://example.org\">"
                                       "a link</a></p></body></html>"
                                    << true;
        // XML allows one root element and no text beside it, yet such fragments have to count as
        // plain.
        QTest::newRow("several roots, text between") << "text <p>one</p> more <p align=\"center\">two</p>" << true;
        QTest::newRow("lists, tables, fonts, colours")
            << "<ul><li>a</li></ul><table border=\"1\"><tr><td bgcolor=\"#ff0000\" colspan=\"2\">x</td></tr></table>"
               "<font color=\"red\" face=\"Sans\">f</font><span style=\"font-weight:600; color:#00ff00\">s</span>"
            << true;
        QTest::newRow("mail and own links") << "<a href=\"mailto:a@b.org\">m</a><a href=\"quenmark://x\">q</a>" << true;
        QTest::newRow("escaped markup is text") << "&lt;script&gt;alert(1)&lt;/script&gt; &amp; &#233;" << true;
        QTest::newRow("no markup at all") << "just text" << true;
        // Through the sanitiser.
        QTest::newRow("script") << "<p>x</p><script>alert(1)</script>" << false;
        QTest::newRow("image") << "<img src=\"https://tracker.example/p.png\"/>" << false;
        QTest::newRow("script link") << "<a href=\"javascript:alert(1)\">x</a>" << false;
        QTest::newRow("file link") << "<a href=\"file:///home/u/.ssh/id_rsa\">x</a>" << false;
        QTest::newRow("event attribute") << "<p onclick=\"alert(1)\">x</p>" << false;
        // The body element itself passes in the first row, so here the attribute alone decides.
        QTest::newRow("background attribute") << "<body background=\"https://x.example/b.png\">x</body>" << false;
        QTest::newRow("style with an image") << "<p style=\"background-image: url(https://x.example/b.png)\">x</p>"
                                             << false;
        // The C++ literal yields \75rl(x). In CSS, \75 is the character with hex code 75, a "u",
        // so this reads as url(x) although a search for "url(" finds nothing.
        QTest::newRow("style with an escape") << "<p style=\"background: \\75rl(x)\">x</p>" << false;
        QTest::newRow("style with an import") << "<p style=\"@import 'x'\">x</p>" << false;
        QTest::newRow("style element") << "<head><style>p{}</style></head>" << false;
        // The prefix is bound to the XHTML namespace, so this is a real paragraph to an XML
        // reader, but it is still not taken as plain.
        QTest::newRow("prefixed element") << "<x:p xmlns:x=\"http://www.w3.org/1999/xhtml\">x</x:p>" << false;
        QTest::newRow("unknown element") << "<marquee>x</marquee>" << false;
        QTest::newRow("comment") << "<p>x</p><!-- c -->" << false;
        QTest::newRow("processing instruction") << "<?php echo 1; ?><p>x</p>" << false;
        QTest::newRow("character data section") << "<p><![CDATA[<script>alert(1)</script>]]></p>" << false;
        // XML itself knows only amp, lt, gt, quot and apos by name; nbsp needs a declaration. The
        // numeric &#233; above needs none.
        QTest::newRow("undeclared entity") << "<p>a&nbsp;b</p>" << false;
        QTest::newRow("not well-formed") << "<p>x<b>y</p>" << false;
        // Put inside a wrapping element named r, this text would close the wrapper early and leave
        // the script outside it, with the whole still balanced.
        QTest::newRow("a closing root tag") << "</r><script>alert(1)</script><r>" << false;
    }

    void plainFormatting()
    {
        QFETCH(QString, markup);
        QFETCH(bool, plain);
        QCOMPARE(XAHtmlSanitizer::isPlainFormatting(markup), plain);
        if (!plain) {
            // What is not plain formatting goes through the rich-text parse.
            const QString kept = XAHtmlSanitizer::sanitize(markup);
            // Every refused row is checked against the whole list, whichever of the pieces it
            // held. The comparison ignores letter case, and a failure prints the markup that was
            // kept.
            for (const char *gone : {"<script", "alert(1)</", "javascript:", "tracker.example", "<img", "onclick",
                                     "id_rsa\"", "url("})
                QVERIFY2(!kept.contains(QLatin1String(gone), Qt::CaseInsensitive), qPrintable(kept));
        }
    }
};

QUENMARK_TEST_MAIN(TestHtmlSanitizer)
#include "tst_htmlsanitizer.moc"
