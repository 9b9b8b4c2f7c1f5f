// The byte toolkit of the mail reader: buffered lines over chunk edges,
// line caps, trimming and capacity edges of byte strings, tokens, and the
// file stream that reads without asking for write access.
#include "TestEnvironment.h"

#include "exchange/JBufferString.h"
#include "exchange/JBufferedInputStream.h"
#include "exchange/JByteInputStream.h"
#include "exchange/JFileStream.h"
#include "exchange/StringTokenizer.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

namespace {
// All lines of bytes, read with readLine(dst, max).
QList<QByteArray> lines(const QByteArray &bytes, qint64 max)
{
    JByteInputStream source(bytes);
    JBufferedInputStream reader(&source);
    std::vector<char> buffer(size_t(max) + 1);
    QList<QByteArray> out;
    for (;;) {
        const qint64 n = reader.readLine(buffer.data(), max);
        if (n <= 0)
            break;
        out.append(QByteArray(buffer.data(), int(n)));
    }
    return out;
}
} // namespace

class TestMailStreams : public QObject
{
    Q_OBJECT
private slots:
    void bufferedLines_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<qint64>("max");
        QTest::addColumn<QList<QByteArray>>("expected");
        QTest::newRow("empty CR LF line") << QByteArray("\r\n") << qint64(100) << QList<QByteArray>{"\r\n"};
        QTest::newRow("last line without terminator")
            << QByteArray("one\ntwo") << qint64(100) << QList<QByteArray>{"one\n", "two"};
        QTest::newRow("lone CR ends a line") << QByteArray("a\rb\n") << qint64(100) << QList<QByteArray>{"a\r", "b\n"};
        QTest::newRow("CR LF does not fit: both wait")
            << QByteArray("abc\r\nd") << qint64(5) << QList<QByteArray>{"abc", "\r\n", "d"};
        const QByteArray longLine = QByteArray(40000, 'x') + '\n';
        QTest::newRow("40000-byte line, max 32767")
            << longLine << qint64(32767) << QList<QByteArray>{QByteArray(32766, 'x'), QByteArray(7234, 'x') + '\n'};
        // The first chunk ends with the CR; its LF comes with the next one.
        const QByteArray split = QByteArray(65534, 'y') + "\r\nz";
        QTest::newRow("CR as the 65535th byte, LF after it")
            << split << qint64(70000) << QList<QByteArray>{QByteArray(65534, 'y') + "\r\n", "z"};
        const QByteArray splitLone = QByteArray(65534, 'y') + "\rz";
        QTest::newRow("CR as the 65535th byte, no LF")
            << splitLone << qint64(70000) << QList<QByteArray>{QByteArray(65534, 'y') + "\r", "z"};
    }

    void bufferedLines()
    {
        QFETCH(QByteArray, input);
        QFETCH(qint64, max);
        QFETCH(QList<QByteArray>, expected);
        const QList<QByteArray> got = lines(input, max);
        QCOMPARE(got.size(), expected.size());
        for (int i = 0; i < got.size(); ++i)
            QVERIFY2(got.at(i) == expected.at(i), qPrintable(QStringLiteral("line %1: %2 bytes, expected %3")
                                                                 .arg(i).arg(got.at(i).size()).arg(expected.at(i).size())));
    }

    void bufferedReadsSeeksAndWholeLines()
    {
        QByteArray bytes;
        for (int i = 0; i < 200000; ++i)
            bytes.append(char('a' + i % 26));
        JByteInputStream source(bytes);
        JBufferedInputStream reader(&source);
        QByteArray all(bytes.size() + 10, 0);
        QCOMPARE(reader.read(all.data(), all.size()), qint64(bytes.size()));
        all.truncate(bytes.size());
        QCOMPARE(all, bytes);
        QVERIFY(reader.atEnd());
        QCOMPARE(reader.read(), -1);
        // Back into the last chunk (buffered) and to the start (from the source).
        QVERIFY(reader.seek(bytes.size() - 3));
        QCOMPARE(reader.read(), int(bytes.at(bytes.size() - 3)));
        QVERIFY(reader.seek(1));
        QCOMPARE(reader.pos(), qint64(1));
        QCOMPARE(reader.read(), int('b'));
        QCOMPARE(reader.skip(24), qint64(24));
        QCOMPARE(reader.read(), int('a'));
        // A whole line of any length, and bytes above 127 as 128..255.
        JByteInputStream wide(QByteArray(100000, 'q') + "\r\n\xff");
        JBufferedInputStream wideReader(&wide);
        QCOMPARE(wideReader.readLine(), QByteArray(100000, 'q') + "\r\n");
        QCOMPARE(wideReader.read(), 255);
    }

    void byteStringEdges()
    {
        char buffer[32768];
        JBufferString s(buffer, 32767);
        s.assign("  a b \r\n", 8);
        s.trim();
        QCOMPARE(QByteArray(s.data(), int(s.size())), QByteArray("a b"));
        QCOMPARE(s.data()[s.size()], '\0');
        s.assign("\r\n", 2);
        s.trim();
        QCOMPARE(s.size(), 0L);
        QVERIFY(!s.isEmpty()); // the end stays where it was
        // Capacity: 32760 + 10 > 32767 leaves the text as it was.
        s.assign(QByteArray(32760, 'k').constData(), 32760);
        s.add("0123456789", 10);
        QCOMPARE(s.size(), 32760L);
        s.add("0123456", 7);
        QCOMPARE(s.size(), 32767L);
        s.add('!');
        QCOMPARE(s.size(), 32767L);
        s.assign("abc", -1);
        QCOMPARE(s.size(), 32767L);
        // compareNoCase
        s.assign("to", 2);
        QVERIFY(s.compareNoCase("To"));
        s.assign("TO", 2);
        QVERIFY(s.compareNoCase("To"));
        s.assign("To ", 3);
        QVERIFY(!s.compareNoCase("To"));
        s.clear();
        QVERIFY(!s.compareNoCase("To"));
        QVERIFY(s.isEqual("", 0));
        // remove, mid, searches
        s.assign("hello world", 11);
        s.remove(5, 100);
        QCOMPARE(QByteArray(s.data()), QByteArray("hello"));
        s.mid(1, 3);
        QCOMPARE(QByteArray(s.data()), QByteArray("ell"));
        QCOMPARE(s.indexOf('l'), 1L);
        QCOMPARE(s.lastIndexOf('l'), 2L);
        QCOMPARE(s.indexOf("ll"), 1L);
        QVERIFY(s.startsWith("el") && s.endsWith('l'));
        // The default string has nothing to write to.
        JBufferString none;
        none.add('x');
        none.clear();
        QCOMPARE(none.size(), 0L);
    }

    void tokens()
    {
        char buffer[64];
        JBufferString token(buffer, 63);
        StringTokenizer cut("a;;b; c;", ";");
        QStringList got;
        while (cut.nextToken(token))
            got << QString::fromLatin1(token.data(), int(token.size()));
        QCOMPARE(got, (QStringList{"a", "b", " c"}));
        // A token longer than the capacity leaves the output unchanged.
        char small[4];
        JBufferString tiny(small, 3);
        tiny.assign("ok", 2);
        StringTokenizer wide("toolong", ";");
        QVERIFY(wide.nextToken(tiny));
        QCOMPARE(QByteArray(tiny.data()), QByteArray("ok"));
        QByteArray out;
        StringTokenizer q(QByteArray(";;x;y"), QByteArray(";"));
        QVERIFY(q.nextToken(out) && out == "x");
        QVERIFY(q.nextToken(out) && out == "y");
        QVERIFY(!q.nextToken(out));
    }

    // The file stream asks for read access only: a file the process may not
    // write (here the running test program itself, which even root cannot
    // open for writing) still reads.
    void fileStreamReadsWithoutWriteAccess()
    {
        JFileStream self;
        QVERIFY(self.open(QCoreApplication::applicationFilePath()));
        char magic[4] = {0};
        QCOMPARE(self.read(magic, 4), qint64(4));
        QCOMPARE(QByteArray(magic, 4), QByteArray("\x7f" "ELF"));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("read-only.eml"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Subject: x\n");
        f.close();
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        JFileStream readOnly(path);
        QCOMPARE(readOnly.size(), qint64(11));
        QCOMPARE(readOnly.readLine(), QByteArray("Subject: x\n"));
        QVERIFY(readOnly.atEnd());
        QCOMPARE(readOnly.read(magic, 4), qint64(-1));
        // No file, a directory, an empty path.
        JFileStream missing;
        QVERIFY(!missing.open(dir.filePath(QStringLiteral("none"))));
        QVERIFY(!missing.open(dir.path()));
        QVERIFY(!missing.open(QString()));
        QCOMPARE(missing.read(magic, 4), qint64(-1));
    }
};

QUENMARK_TEST_MAIN(TestMailStreams)
#include "tst_mailstreams.moc"
