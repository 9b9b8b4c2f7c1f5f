// Reading a dropped mail: EmailMessage over a mail file with Base64
// attachments (5, 12.5 and 25 MB) against QFile::readAll of the same file
// in the same run, alternating. The ratio shows the reader's own cost; the
// milliseconds per MB stay flat when it is linear. The process's peak
// resident memory after the largest mail is printed too.
//
// wideMails: wide and long mails (closed multiparts nested level in level,
// a Content-Type of many parameters, many parts side by side), each at a
// size and ten times that size, read as a dropped mail is (medians of a few
// runs, the process's peak memory). Run one row a process
// ("wideMails:nested 3000") to see each row's own peak; run the build of
// the old code and the new one in turn for the figures before and after.
#include "TestEnvironment.h"

#include "BenchTiming.h"
#include "exchange/EmailMessage.h"
#include "exchange/XAImportHelper.h"

#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

namespace {
QString writeMail(int megabytes)
{
    QByteArray mail = "From: Ann <ann@example.org>\r\nTo: bo@example.org\r\nSubject: Big mail\r\n"
                      "Date: Tue, 1 Jul 2025 10:00:00 +0200\r\nMIME-Version: 1.0\r\n"
                      "Content-Type: multipart/mixed; boundary=\"XYZ\"\r\n\r\n--XYZ\r\n"
                      "Content-Type: text/plain; charset=utf-8\r\n\r\nThe files are attached.\r\n";
    QRandomGenerator random(42);
    const int attachments = 5;
    const int perAttachment = megabytes * 1024 * 1024 / attachments * 3 / 4; // Base64 grows by 4/3
    for (int a = 0; a < attachments; ++a) {
        QByteArray raw(perAttachment, Qt::Uninitialized);
        random.fillRange(reinterpret_cast<quint32 *>(raw.data()), raw.size() / 4);
        const QByteArray b64 = raw.toBase64();
        mail += "--XYZ\r\nContent-Type: application/octet-stream\r\nContent-Transfer-Encoding: base64\r\n"
                "Content-Disposition: attachment; filename=\"part" + QByteArray::number(a) + ".bin\"\r\n\r\n";
        for (int i = 0; i < b64.size(); i += 76)
            mail += b64.mid(i, 76) + "\r\n";
    }
    mail += "--XYZ--\r\n";
    const QString path = TestEnvironment::homePath() + QStringLiteral("/big-%1.eml").arg(megabytes);
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(mail);
    return path;
}

long peakResidentKB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}
} // namespace

class BenchMailParse : public QObject
{
    Q_OBJECT
private slots:
    void readerAgainstReadAll_data()
    {
        QTest::addColumn<int>("megabytes");
        for (int mb : {5, 12, 25})
            QTest::newRow(qPrintable(QStringLiteral("%1 MB").arg(mb))) << mb;
    }

    void readerAgainstReadAll()
    {
        QFETCH(int, megabytes);
        const QString path = writeMail(megabytes);
        const qint64 size = QFileInfo(path).size();
        std::vector<double> reader, raw;
        for (int run = 0; run < 6; ++run) {
            const double r = BenchTiming::elapsedMs([&] {
                QFile f(path);
                QVERIFY(f.open(QIODevice::ReadOnly));
                QVERIFY(f.readAll().size() == size);
            });
            EmailMessage message;
            bool ok = false;
            const double m = BenchTiming::elapsedMs([&] { ok = message.open(path); });
            QVERIFY(ok);
            QCOMPARE(message.getSubject(), QStringLiteral("Big mail"));
            QCOMPARE(message.attachments().size(), 5);
            if (run > 0) {
                raw.push_back(r);
                reader.push_back(m);
            }
        }
        const double m = BenchTiming::median(reader), r = BenchTiming::median(raw);
        qInfo("%d MB mail (%lld bytes): reader %.1f ms (%.2f ms/MB), readAll %.1f ms, ratio %.2f, peak RSS %ld MB",
              megabytes, size, m, m / (size / 1048576.0), r, r > 0 ? m / r : 0.0, peakResidentKB() / 1024);
    }

    void wideMails_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("size");
        const QList<QPair<QString, int>> rows{{"nested", 300},     {"nested", 3000},      {"parameters", 100000},
                                              {"parameters", 1000000}, {"parts", 1000}, {"parts", 10000}};
        for (const auto &row : rows)
            QTest::newRow(qPrintable(row.first + QLatin1Char(' ') + QString::number(row.second)))
                << row.first << row.second;
    }

    void wideMails()
    {
        QFETCH(QString, shape);
        QFETCH(int, size);
        const QByteArray mail = wideMail(shape, size);
        QString result;
        std::vector<double> times;
        for (int run = 0; run < 6; ++run) {
            const double ms = BenchTiming::elapsedMs([&] {
                const XAImportHelper::Mail parsed = XAImportHelper::parseMail(mail);
                result = parsed.error.isEmpty() ? QStringLiteral("read, %1 characters").arg(parsed.text.size())
                                                : parsed.error;
            });
            if (run > 0)
                times.push_back(ms);
            // A slow side (quadratic) is measured on fewer runs.
            if (run >= 2 && ms > 2000)
                break;
        }
        qInfo("wide mail %s %d (%d bytes): %.3f ms (median of %d), peak RSS %ld MB, %s", qPrintable(shape), size,
              mail.size(), BenchTiming::median(times), int(times.size()), peakResidentKB() / 1024, qPrintable(result));
    }

private:
    static QByteArray wideMail(const QString &shape, int size)
    {
        QByteArray out;
        if (shape == QLatin1String("nested")) {
            // Each level a multipart/mixed part closed by its own boundary
            // ("b1", "b10", "b100": each boundary begins the next ones).
            QByteArray close;
            out = "Subject: s\nContent-Type: multipart/mixed; boundary=b0\n\n";
            for (int i = 0; i < size; ++i) {
                out += "--b" + QByteArray::number(i) + "\nContent-Type: multipart/mixed; boundary=b"
                    + QByteArray::number(i + 1) + "\n\n";
                close.prepend("--b" + QByteArray::number(i) + "--\n");
            }
            out += "--b" + QByteArray::number(size) + "\nContent-Type: text/plain\n\ndeep\n--b"
                + QByteArray::number(size) + "--\n" + close;
        } else if (shape == QLatin1String("parameters")) {
            out = "Subject: s\nContent-Type: text/plain";
            for (int i = 0; i < size; ++i)
                out += "; p" + QByteArray::number(i) + "=v";
            out += "\n\nbody\n";
        } else {
            out = "Subject: s\nContent-Type: multipart/mixed; boundary=zz\n\n";
            for (int i = 0; i < size; ++i)
                out += "--zz\nContent-Type: text/plain; charset=utf-8\n\npart " + QByteArray::number(i) + "\n";
            out += "--zz--\n";
        }
        return out;
    }
};

QUENMARK_TEST_MAIN(BenchMailParse)
#include "bench_mailparse.moc"
