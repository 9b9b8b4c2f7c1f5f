// View settings bits, colour labels and swatches, security levels, the icon
// of every library row (and that each icon is in the resources), pills and
// context tokens.
#include "TestEnvironment.h"

#include "core/AppGlobals.h"
#include "core/XAHelper.h"

#include <QImage>
#include <QPainter>
#include <QSettings>

// Tests the XAHelper functions behind the look of lists: colour and hue bits, security level
// names, swatches, icon paths, pills and context tokens. Most tests compare return values, while
// those for swatches and pills also draw into an image and read single pixels. The icon test
// follows each path into the resources and loads the file, so a wrong name or a missing image both
// fail. It switches the UI scale between 1x and 2x icons through setScaleCode(), which must drop
// the settings caches for the change to take effect.
class TestXAHelperViewSettings : public QObject
{
    Q_OBJECT

    static void setScaleCode(int code)
    {
        QSettings settings;
        // Code 0 also switches the source to 0, which leaves the scale at its default. Any other
        // code is stored with source 1.
        settings.setValue("appUIScaleFactorSource", code == 0 ? 0 : 1);
        settings.setValue("appUIScaleFactor", code);
        settings.sync();
        // Without this the icon test would go on with the scale cached in its first round.
        dropSettingsCaches();
    }

private slots:
    // Also clears the scale that the last icon row leaves behind.
    void init()
    {
        TestEnvironment::clearSettings();
        dropSettingsCaches();
    }

    void colourCodes_data()
    {
        QTest::addColumn<int>("viewsettings");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("hue");
        // The low four bits hold the colour code and the rest the hue: 2491 is 155 * 16 + 11. Code
        // 11 has no colour of its own, so it is white and "None".
        QTest::newRow("inbox row") << 2491 << "white" << "None" << 155;
        // 37 is 2 * 16 + 5, so the hue is 2 and the code 5, blue.
        QTest::newRow("hue 2, blue") << 37 << "#56b1ff" << "Blue" << 2;
        QTest::newRow("yellow") << 1 << "#ffff9c" << "Yellow" << 0;
        QTest::newRow("red") << 2 << "#ff2b36" << "Red" << 0;
        QTest::newRow("brown") << 3 << "#af7129" << "Brown" << 0;
        QTest::newRow("green") << 4 << "#b2ff33" << "Green" << 0;
        QTest::newRow("pink") << 6 << "#ffa2f8" << "Pink" << 0;
        QTest::newRow("magenta") << 7 << "#d37fff" << "Magenta" << 0;
        // Codes 1 to 7 have colours. 8 and 15 fit into the four bits too but fall back to white.
        QTest::newRow("code 8") << 8 << "white" << "None" << 0;
        QTest::newRow("code 15") << 15 << "white" << "None" << 0;
        // The sign survives: -16 has code 0 and hue -1, not a large positive hue.
        QTest::newRow("negative hue") << -16 << "white" << "None" << -1;
    }

    void colourCodes()
    {
        QFETCH(int, viewsettings);
        QFETCH(QString, html);
        QFETCH(QString, label);
        QFETCH(int, hue);
        QCOMPARE(XAHelper::htmlColorCodeFromViewSettings(viewsettings), html);
        QCOMPARE(XAHelper::colorLabelFromViewSettings(viewsettings), label);
        QCOMPARE(XAHelper::hueFromViewSettings(viewsettings), hue);
    }

    void masks()
    {
        // Replaces the low four bits alone: 2491 - 11 + 3 is 2483, and hue 155 stays.
        QCOMPARE(XAHelper::maskColorCodeForViewSettings(3, 2491), 2483);
        // Replaces the hue alone: 200 * 16 + 11 is 3211, and code 11 stays.
        QCOMPARE(XAHelper::maskHueForViewSettings(200, 2491), 3211);
        // Builds a value from nothing, first code 5 and then hue 42, which gives 42 * 16 + 5 =
        // 677. Both parts must read back unchanged.
        const int v = XAHelper::maskHueForViewSettings(42, XAHelper::maskColorCodeForViewSettings(5, 0));
        QCOMPARE(XAHelper::hueFromViewSettings(v), 42);
        QCOMPARE(XAHelper::htmlColorCodeFromViewSettings(v), QString("#56b1ff"));
    }

    void securityLevels_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << 0 << "Unclassified";
        QTest::newRow("1") << 1 << "Controlled Unclassified";
        QTest::newRow("2") << 2 << "Restricted";
        QTest::newRow("3") << 3 << "Confidential";
        QTest::newRow("4") << 4 << "Secret";
        QTest::newRow("5") << 5 << "Top Secret";
        // Levels outside 0 to 5, above or below, get the name of level 0.
        QTest::newRow("6") << 6 << "Unclassified";
        QTest::newRow("-1") << -1 << "Unclassified";
    }

    void securityLevels()
    {
        QFETCH(int, level);
        QFETCH(QString, name);
        QCOMPARE(XAHelper::descriptionForSecurityLevel(level), name);
    }

    // The current colour is drawn as a large circle and the others as a small one. The pixel at 5,
    // 16 lies 11 pixels left of the centre, between the two radii, so it is opaque in the first
    // image and clear in the second. The corners stay transparent in both.
    void colourSwatches()
    {
        const QImage current = XAHelper::createColorIcon("#ffff9c", true).pixmap(32, 32).toImage();
        const QImage other = XAHelper::createColorIcon("white", false).pixmap(32, 32).toImage();
        QCOMPARE(current.size(), QSize(32, 32));
        QCOMPARE(current.pixelColor(16, 16), QColor("#ffff9c"));
        QCOMPARE(current.pixelColor(5, 16).alpha(), 255);  // inside the large circle
        QCOMPARE(current.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(other.pixelColor(16, 16), QColor("white"));
        QCOMPARE(other.pixelColor(5, 16).alpha(), 0);      // outside the small circle
        QCOMPARE(other.pixelColor(31, 31).alpha(), 0);
    }

    void iconPaths_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("flagged");
        QTest::addColumn<int>("iconStyle");
        QTest::addColumn<QString>("name");
        QTest::newRow("inbox") << "GLOBAL INBOX" << "P" << "" << "" << 0 << "isbInbox";
        QTest::newRow("section row") << "GLOBAL INBOX" << "I" << "" << "" << 0 << "";
        QTest::newRow("completed") << "GLOBAL COMPLETED" << "P" << "" << "" << 0 << "ActionCheckboxTaskOn24";
        QTest::newRow("trash") << "GLOBAL DELETED" << "P" << "" << "" << 0 << "isbTrash";
        QTest::newRow("folder") << "p1" << "P" << "1" << "" << 0 << "isbProjectFolder";
        QTest::newRow("flagged folder") << "p1" << "P" << "1" << "1" << 0 << "isbProjectFolderFlagged";
        // A flag of "0" counts as not flagged, just like an empty one.
        QTest::newRow("meeting") << "p1" << "P" << "2" << "0" << 0 << "isbProjectMeeting";
        QTest::newRow("flagged meeting") << "p1" << "P" << "2" << "1" << 0 << "isbProjectMeetingFlagged";
        // Style 3 has no icon for this project row, yet the context row with style 3 below has
        // one.
        QTest::newRow("flagged meeting, style 3") << "p1" << "P" << "2" << "1" << 3 << "";
        QTest::newRow("project") << "p1" << "P" << "0" << "" << 0 << "isbProject";
        // An empty category is treated like "0", a plain project.
        QTest::newRow("flagged project") << "p1" << "P" << "" << "1" << 0 << "isbProjectFlagged";
        QTest::newRow("people") << "c1" << "C" << "1" << "" << 0 << "isbContextPeople";
        QTest::newRow("location, style 3") << "c1" << "C" << "2" << "" << 3 << "isbContextLocation";
        QTest::newRow("event") << "c1" << "C" << "3" << "" << 0 << "isbContextEvent";
        QTest::newRow("other context") << "c1" << "C" << "" << "" << 0 << "isbContextDesktop";
        QTest::newRow("dashboard") << "INTERNAL PROJECT DASHBOARD" << "R" << "" << "" << 0 << "isbDashboard";
        QTest::newRow("next steps") << "INTERNAL REVIEW NEXT STEPS" << "R" << "" << "" << 0 << "isbReviewNextSteps";
        QTest::newRow("duration") << "INTERNAL REVIEW DURATION" << "R" << "" << "" << 0 << "isbReviewDuration";
        QTest::newRow("flagged list") << "INTERNAL REVIEW FLAGGED" << "R" << "" << "" << 0 << "isbReviewFlagged";
        QTest::newRow("urgent") << "INTERNAL REVIEW URGENT" << "R" << "" << "" << 0 << "isbReviewUrgent";
        QTest::newRow("important") << "INTERNAL REVIEW IMPORTANT" << "R" << "" << "" << 0 << "isbReviewImportant";
        QTest::newRow("urgent and important") << "INTERNAL REVIEW URGENT AND IMPORTANT" << "R" << "" << "" << 0 << "isbReviewUrgentAndImportant";
        QTest::newRow("priority") << "INTERNAL REVIEW PRIORITY" << "R" << "" << "" << 0 << "isbReviewPrioritized";
        QTest::newRow("repeating") << "INTERNAL REVIEW REPEATING" << "R" << "" << "" << 0 << "isbReviewRepeating";
        QTest::newRow("everything") << "INTERNAL REVIEW EVERYTHING" << "R" << "" << "" << 0 << "isbReviewEverything";
        QTest::newRow("other review") << "INTERNAL REVIEW OTHER" << "R" << "" << "" << 0 << "";
        QTest::newRow("review, style 1") << "INTERNAL REVIEW URGENT" << "R" << "" << "" << 1 << "";
        // Uids are compared with case, so this one is no longer the inbox and gets the icon of an
        // ordinary project.
        QTest::newRow("inbox in lower case") << "global inbox" << "P" << "" << "" << 0 << "isbProject";
    }

    // Both colour sets and both resolutions, and each file is a real image.
    void iconPaths()
    {
        QFETCH(QString, uid);
        QFETCH(QString, type);
        QFETCH(QString, category);
        QFETCH(QString, flagged);
        QFETCH(int, iconStyle);
        QFETCH(QString, name);
        // Code 0 expects 24 pixel files without a suffix, code 2 the "@2x" files of 48 pixels.
        for (int scaleCode : {0, 2}) {
            setScaleCode(scaleCode);
            const QString suffix = scaleCode == 2 ? "@2x" : "";
            for (bool white : {false, true}) {
                const QString path = XAHelper::projectIconPath(uid, type, category, flagged, iconStyle, white);
                // No icon means an empty path for both colours and scales, and there is no file to
                // load.
                if (name.isEmpty()) {
                    QCOMPARE(path, QString());
                    continue;
                }
                // The white name is the plain name plus "White", except for the checkbox, where
                // the word stands before the 24.
                const QString whiteName = name == "ActionCheckboxTaskOn24" ? "ActionCheckboxTaskOnWhite24" : name + "White";
                const QString expected = white
                    ? "qrc:/IconSetScreenLight/Regular/png/" + whiteName + suffix + ".png"
                    : "qrc:/IconSetScreenDark/Regular/png/" + name + suffix + ".png";
                QCOMPARE(path, expected);
                // QImage knows resources as ":/", not as "qrc:/", so the first three letters are
                // cut off.
                const QImage image(path.mid(3)); // ":/..."
                QVERIFY2(!image.isNull(), qPrintable(path));
                QCOMPARE(image.width(), scaleCode == 2 ? 48 : 24);
            }
        }
    }

    void pills()
    {
        QImage canvas(400, 100, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        QFont font("Open Sans");
        font.setPixelSize(40);
        const QRect rect(0, 0, 300, 80);
        // The returned size is compared with pillSizeHint() below. The two must agree, or a layout
        // made from the hint would not fit the drawn pill.
        const QSize project = XAHelper::drawPill(&painter, font, rect, "PROJECT", "Garden", false, false, 4);
        const QSize kind = XAHelper::pillSizeHint(font, rect, "P", "Garden", 4);
        // The drawing is finished before its pixels are read.
        painter.end();
        // Same font, label and last argument, so the 40 pixels come from the kind of pill alone:
        // "P" is wider than "PROJECT".
        QCOMPARE(kind.width() - project.width(), 40);
        QCOMPARE(project.height(), 80);
        QCOMPARE(XAHelper::pillSizeHint(font, rect, "PROJECT", "Garden", 4), project);
        // Only the project pill is grey: a corner-free spot inside it.
        QCOMPARE(canvas.pixelColor(project.width() - 8, 40), QColor("#dedede"));

        // A fresh canvas, so that nothing of the first pill is left where the second is probed.
        QImage second(400, 100, QImage::Format_ARGB32_Premultiplied);
        second.fill(Qt::white);
        QPainter p2(&second);
        XAHelper::drawPill(&p2, font, rect, "P", "Garden", false, false, 4);
        p2.end();
        // The probe lies 8 pixels inside the right edge at half the height of 80, clear of the
        // rounded corners.
        const QColor tinted = second.pixelColor(kind.width() - 8, 40);
        QVERIFY(tinted != QColor("#dedede"));
        // Rules out the white background as well, where blue and red are equal.
        QVERIFY(tinted.blue() > tinted.red());
    }

    void contextTokens()
    {
        // The tokens differ in length on purpose: the third has no label and the last is empty,
        // and a search that finds nothing has to pass over both.
        const QList<QStringList> tokens = {{"c1", "C", "Home"}, {"c2", "P", "Anna"}, {"c3", "C"}, {}};
        QCOMPARE(XAHelper::contextTokenListContainsUIDAt(tokens, "c2"), 1);
        QCOMPARE(XAHelper::contextTokenListContainsUIDAt(tokens, "c9"), -1);
        // The uid is compared with case, so "C2" does not find "c2".
        QCOMPARE(XAHelper::contextTokenListContainsUIDAt(tokens, "C2"), -1);
        // An entry is matched by uid and type, while the label is ignored: this one finds the
        // token at 2, which has none.
        QCOMPARE(XAHelper::contextTokenListContainsEntryAt(tokens, {"c3", "C", "whatever"}), 2);
        // The uid exists, but with type P, so it is not the same entry.
        QCOMPARE(XAHelper::contextTokenListContainsEntryAt(tokens, {"c2", "C"}), -1);
        // A token too short to compare finds nothing (no crash).
        QCOMPARE(XAHelper::contextTokenListContainsEntryAt(tokens, {"c1"}), -1);
    }
};

QUENMARK_TEST_MAIN(TestXAHelperViewSettings)
#include "tst_xahelper_viewsettings.moc"
