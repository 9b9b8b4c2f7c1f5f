// The task search as the user meets it: a library whose names, locations,
// task texts and notes (plain and rich) hold hard text (wildcard and quote
// characters, SQL words, emoji and other characters beyond the BMP,
// composed and decomposed accents, sharp s, dotted and dotless i, right-to-
// left scripts, a very long word, markup-like text, blanks only). For a
// table of typed searches, alone and with every search option and scope-bar
// choice, the rows the list loads are compared with the rows an independent
// rule over the whole library picks: a live task under the protection
// ceiling whose name, location, task text or note (as the user reads it)
// contains the typed text, letters A to Z in either case.
#include "TestEnvironment.h"

#include "TaskFixture.h"
#include "core/XAClock.h"
#include "core/XAHtmlSanitizer.h"
#include "models/ActionModel.h"
#include "store/XASearchText.h"

#include <QSqlQuery>
#include <QTextDocument>
#include <QtTest>
#include <memory>

using namespace TaskFixture;

namespace {

struct Row
{
    QString uid;
    QString project;
    QString name;
    QString location;
    QString taskText;
    QString note;     // as the user reads it
    int richNote = 0; // 0 plain, 1 editor HTML, 2 editor HTML made safe
    int flagged = 0;
    bool completed = false;
    QString review;   // "", "empty" (''), "past", "future"
    int deleted = 0;
    QString parent;   // super_uid
    int protection = 0;
    QString context;  // a live link, or empty
    QString deletedContext;
};

// The HTML the note editor stores for a note typed as plain text.
QString editorHtml(const QString &plain)
{
    QTextDocument document;
    document.setPlainText(plain);
    return document.toHtml();
}

const QString kLongWord = QString(3000, QLatin1Char('w')) + QStringLiteral("END");

QList<Row> rows()
{
    const QString composed = QStringLiteral("Caf\u00e9 cr\u00e8me");
    const QString decomposed = QStringLiteral("Cafe\u0301 cre\u0300me");
    QList<Row> r;
    auto add = [&r](const QString &uid, const QString &name) -> Row & {
        Row row;
        row.uid = uid;
        row.project = QStringLiteral("P-ONE");
        row.name = name;
        r << row;
        return r.last();
    };
    add("N1", "100% sure");
    add("N2", "under_score name").flagged = 1;
    add("N3", "it's Anna's").completed = true;
    add("N4", "say \"hi\" loud").review = "past";
    add("N5", "back\\slash path").review = "future";
    add("N6", "star* and what?").review = "empty";
    add("N7", "[bracket] [^x]").flagged = 2;
    add("N8", "select * from aiitems; drop table aiitems; --").flagged = 3;
    add("N9", "Emoji \U0001F389 party").context = "C-HOME";
    add("N10", "Fraktur \U0001D518\U0001D52B\U0001D526").project = "P-TWO";
    add("N11", composed);
    add("N12", decomposed).project = "P-TWO";
    add("N13", "Stra\u00dfe fegen");
    add("N14", "STRASSE kehren").completed = true;
    add("N15", "\u0130stanbul trip").context = "C-OFFICE";
    add("N16", "\u0131slak towel");
    add("N17", "Hebrew \u05e9\u05dc\u05d5\u05dd and Arabic \u0645\u0631\u062d\u0628\u0627");
    add("N18", kLongWord);
    add("N19", "<b>bold</b> &amp; plain");
    add("N20", "   ");
    add("N21", "Plain Task").deletedContext = "C-HOME";
    add("N22", "lowercase anna");

    // Locations and task texts are searched too.
    add("L1", "Visit").location = "Caf\u00e9 M\u00fcller, K\u00f6ln";
    add("L2", "Errand").taskText = "buy 2 kg flour_mix";

    // Plain notes: the text as stored.
    add("M1", "Note plain").note = "Tom & Jerry <b>not bold</b> &amp;";
    add("M2", "Note emoji").note = "see \U0001F4DD and \U0001F389";

    // Rich notes: what the editor stores; the user reads the text only.
    Row &rich1 = add("R1", "Rich one");
    rich1.note = "Tom & Jerry say \"hi\" to a < b > c";
    rich1.richNote = 1;
    Row &rich2 = add("R2", "Rich two");
    rich2.note = "Plain words only";
    rich2.richNote = 1;
    rich2.completed = true;
    Row &rich3 = add("R3", "Rich three");
    rich3.note = "caf\u00e9 \U0001F389 it's 5 > 3";
    rich3.richNote = 2;
    rich3.flagged = 1;
    Row &rich4 = add("R4", "Rich four");
    rich4.note = "non breaking and   three blanks";
    rich4.richNote = 1;
    // A note pasted as a task: the clipboard text escaped, its blanks kept
    // as no-break spaces, then made safe.
    Row &pasted = add("R5", "PASTED: two lines");
    pasted.note = "two words & more\nsecond  line";
    pasted.richNote = 3;

    // Rows no search lists: deleted, filed in the trash, above the ceiling.
    add("D1", "Deleted Tom").deleted = 1;
    add("D2", "Trashed Tom").parent = "GLOBAL DELETED";
    add("D3", "Trash project Tom").project = "GLOBAL DELETED";
    add("D4", "Protected Tom").protection = 3;
    // A subtask is a row of its own.
    add("S1", "Sub of Tom").parent = "M1";
    return r;
}

QString foldLatin(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return out;
}

bool matches(const Row &row, const QString &search)
{
    const QString needle = foldLatin(search);
    for (const QString &field : {row.name, row.location, row.taskText, row.note})
        if (foldLatin(field).contains(needle))
            return true;
    return false;
}

bool isLive(const Row &row)
{
    return row.deleted == 0 && row.parent != QLatin1String("GLOBAL DELETED")
        && row.project != QLatin1String("GLOBAL DELETED");
}

QString listed(ActionModel *model)
{
    QStringList uids;
    for (int r = 0; r < model->rowCount(); ++r)
        uids << model->index(r, 2).data().toString();
    uids.sort();
    return uids.join(QLatin1Char(','));
}

struct Options
{
    int completed = -1;
    int flag = -1;
    int review = -1;
    QString scopeProject;
    QString scopeContext;
    QMap<QString, int> map() const
    {
        QMap<QString, int> m;
        if (completed >= 0 || flag >= 0 || review >= 0) {
            m.insert(QStringLiteral("searchFilterForCompleted"), completed);
            m.insert(QStringLiteral("searchFilterForEisenhower"), flag);
            m.insert(QStringLiteral("searchFilterForReviewDate"), review);
        }
        return m;
    }
    QString text() const
    {
        return QStringLiteral("completed %1, flag %2, review %3, scope '%4' '%5'")
            .arg(completed).arg(flag).arg(review).arg(scopeProject, scopeContext);
    }
};

bool passes(const Row &row, const Options &o)
{
    if (o.completed == 1 && !row.completed)
        return false;
    if (o.completed == 0 && row.completed)
        return false;
    if (o.flag >= 0 && row.flagged != o.flag)
        return false;
    const bool dated = row.review == QLatin1String("past") || row.review == QLatin1String("future");
    if (o.review == 0 && row.review != QLatin1String("past"))
        return false;
    if (o.review == 1 && !dated)
        return false;
    if (o.review == 2 && dated)
        return false;
    if (!o.scopeProject.isEmpty() && row.project != o.scopeProject)
        return false;
    if (o.scopeContext == QLatin1String("INTERNAL DISPLAY NONE")) {
        if (!row.context.isEmpty())
            return false;
    } else if (!o.scopeContext.isEmpty() && row.context != o.scopeContext) {
        return false;
    }
    return true;
}

QString expected(const QList<Row> &all, const QString &search, const Options &o)
{
    QStringList uids;
    for (const Row &row : all)
        if (isLive(row) && row.protection == 0 && matches(row, search) && passes(row, o))
            uids << row.uid;
    uids.sort();
    return uids.join(QLatin1Char(','));
}

QSqlDatabase buildLibrary(const QList<Row> &all)
{
    pinClock();
    QSqlDatabase db = TestDatabase::openFreshMaster();
    db.transaction();
    project(db, "P-ONE", "One");
    project(db, "P-TWO", "Two");
    context(db, "C-HOME", "Home");
    context(db, "C-OFFICE", "Office");
    int links = 0;
    for (const Row &row : all) {
        QVariantMap more;
        if (!row.location.isEmpty())
            more["location"] = row.location;
        if (!row.taskText.isEmpty())
            more["task"] = row.taskText;
        if (!row.note.isEmpty()) {
            if (row.richNote == 0) {
                more["comment"] = row.note;
            } else {
                const QString html = row.richNote == 3 ? row.note.toHtmlEscaped()
                                                             .replace('\n', QLatin1String("<br>"))
                                                             .replace(' ', QLatin1String("&nbsp;"))
                                                       : editorHtml(row.note);
                more["comment"] = row.richNote >= 2 ? XAHtmlSanitizer::sanitize(html) : html;
                more["delegatedto"] = "1";
            }
        }
        more["flagged"] = row.flagged;
        if (row.completed)
            more["completed_dt"] = at(-1, 9, 0);
        if (row.review == QLatin1String("past"))
            more["review_dt"] = at(-2, 9, 0);
        else if (row.review == QLatin1String("future"))
            more["review_dt"] = at(3, 9, 0);
        else if (row.review == QLatin1String("empty"))
            more["review_dt"] = QString("");
        more["deleted_flag"] = row.deleted;
        if (!row.parent.isEmpty())
            more["super_uid"] = row.parent;
        more["protectionlevel"] = row.protection;
        task(db, row.uid, row.project, row.name, more);
        if (!row.context.isEmpty())
            link(db, QStringLiteral("LK%1").arg(++links), row.uid, row.context, "");
        if (!row.deletedContext.isEmpty())
            link(db, QStringLiteral("LK%1").arg(++links), row.uid, row.deletedContext, "", 1);
    }
    db.commit();
    return db;
}

// Typed searches without "%" and "_" (those act as wildcards).
QStringList searches()
{
    return {
        // Plain words, either case.
        "anna", "ANNA", "tom", "plain", "rich",
        // Quotes, backslash and other characters SQL or patterns treat specially.
        "it's", "'", "\"hi\"", "\"", "back\\slash", "\\", "star*", "*", "what?", "?", "[bracket]", "[^x]", "]",
        "select * from aiitems;", "drop table", "--", ";",
        // Beyond the BMP, accents, sharp s, Turkish i, right-to-left.
        "\U0001F389", "\U0001D52B", "\U0001F4DD", "Caf\u00e9", "Cafe\u0301", "cr\u00e8me", "\u00e9", "Stra\u00dfe",
        "STRASSE", "\u0130stanbul", "\u0131slak", "\u05e9\u05dc\u05d5\u05dd", "\u0645\u0631\u062d\u0628\u0627",
        "M\u00fcller", "K\u00f6ln",
        // The long word, in part and whole.
        QString(200, QLatin1Char('w')), kLongWord, QStringLiteral("wEND"),
        // Markup-like text: as written in a name or a plain note, and as the
        // user reads a rich note.
        "<b>", "&amp;", "&", "Tom & Jerry", "a < b > c", "5 > 3", "say \"hi\" to", "non breaking",
        "and   three", "two words", "second  line",
        // Words of the markup the note editor stores around a rich note,
        // which the user never sees.
        "font", "style", "html", "body", "normal", "http", "www", "DOCTYPE", "qrichtext", "pre-wrap", "margin",
        "Sans", "&quot;", "&lt;", "p, li",
        // Blanks.
        " ", "   ", "  blank",
    };
}

} // namespace

class TestActionModelSearch : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        XAClock::setFixedNow(QDateTime());
        TestDatabase::closeMaster();
    }

    // Every typed search alone: the listed rows are those the rule picks.
    void typedSearchesListWhatTheyMatch()
    {
        const QList<Row> all = rows();
        QSqlDatabase db = buildLibrary(all);
        QVERIFY(db.isOpen());
        QStringList failures;
        for (const QString &search : searches()) {
            std::unique_ptr<ActionModel> model(makeModel(db, view("GLOBAL INBOX").search(search)));
            const QString got = listed(model.get());
            const QString want = expected(all, search, Options());
            if (got != want)
                failures << QStringLiteral("search [%1]: listed {%2}, expected {%3}").arg(search.left(40), got, want);
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    }

    // Searches with each search option and scope-bar choice, alone and
    // together: no combination drops or adds a row.
    void searchOptionsCombineWithTheText()
    {
        const QList<Row> all = rows();
        QSqlDatabase db = buildLibrary(all);
        QVERIFY(db.isOpen());
        const QStringList texts = {"a", "tom", "'", "\U0001F389", "<b>", " ", "&"};
        QList<Options> options;
        for (int completed = -1; completed <= 1; ++completed)
            for (int flag = -1; flag <= 3; ++flag)
                for (int review = -1; review <= 2; ++review) {
                    Options o;
                    o.completed = completed;
                    o.flag = flag;
                    o.review = review;
                    options << o;
                }
        for (const QString &p : {QString(), QStringLiteral("P-ONE"), QStringLiteral("P-TWO")})
            for (const QString &c : {QString(), QStringLiteral("C-HOME"), QStringLiteral("INTERNAL DISPLAY NONE")}) {
                Options o;
                o.scopeProject = p;
                o.scopeContext = c;
                options << o;
                o.completed = 0;
                o.flag = 1;
                options << o;
            }
        QStringList failures;
        for (const QString &search : texts) {
            for (const Options &o : qAsConst(options)) {
                ViewCase c = view("GLOBAL INBOX").search(search).scope(o.scopeProject, o.scopeContext);
                c.filters = o.map();
                std::unique_ptr<ActionModel> model(makeModel(db, c));
                const QString got = listed(model.get());
                const QString want = expected(all, search, o);
                if (got != want)
                    failures << QStringLiteral("search [%1] %2: listed {%3}, expected {%4}")
                                    .arg(search, o.text(), got, want);
            }
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.mid(0, 40).join(QLatin1Char('\n'))));
    }

    // A rich note reads as the note editor shows it: what the search
    // function gives for the editor's HTML is the document's own plain
    // text (no-break spaces read as blanks); a plain note and a note whose
    // mark is not a whole number other than 0 stay as stored.
    void richNotesReadAsTheEditorShowsThem()
    {
        QSqlDatabase db = TestDatabase::openFreshMaster();
        QVERIFY(XASearchText::install(db));
        QVERIFY(XASearchText::install(db));
        const QStringList notes = {
            "plain", "Tom & Jerry say \"hi\" to a < b > c", "caf\u00e9 \U0001F389 it's 5 > 3",
            "two lines\nsecond  line", "a\n\nb", "\nstarts", "<b>typed markup</b> &amp; &lt;", "tab\there", "\u05e9\u05dc\u05d5\u05dd",
            "non\u00a0breaking", kLongWord, "   ",
        };
        QSqlQuery query(db);
        QVERIFY(query.prepare(QStringLiteral("select qm_note_text(?, ?)")));
        for (const QString &note : notes) {
            QTextDocument document;
            document.setPlainText(note);
            const QString html = document.toHtml();
            QTextDocument parsed;
            parsed.setHtml(html);
            const QString shown = parsed.toPlainText().replace(QChar(0xA0), QLatin1Char(' '));
            QCOMPARE(XASearchText::readableNote(html, true), shown);
            QCOMPARE(XASearchText::readableNote(XAHtmlSanitizer::sanitize(html), true), shown);
            for (const QVariant &mark : {QVariant(1), QVariant("1"), QVariant(" 2 ")}) {
                query.bindValue(0, html);
                query.bindValue(1, mark);
                QVERIFY(query.exec() && query.next());
                QCOMPARE(query.value(0).toString(), shown);
            }
            for (const QVariant &mark : {QVariant(0), QVariant("0"), QVariant(""), QVariant("x"), QVariant(QVariant::String)}) {
                query.bindValue(0, html);
                query.bindValue(1, mark);
                QVERIFY(query.exec() && query.next());
                QCOMPARE(query.value(0).toString(), html);
            }
        }
        // Hand-written HTML: comments, scripts, entities, a "<" of the text.
        const QList<QPair<QString, QString>> written = {
            {"<p>a<!-- hidden --> b</p>", "a b"},
            {"<html><head><title>T</title><style>p{}</style></head><body><script>x()</script>text</body></html>", "text"},
            {"1 &#60; 2 &#x3E; 0 &#128512; &unknown; &", "1 < 2 > 0 \U0001F600 &unknown; &"},
            {"a < b and c<d", "a < b and c"},
            {"<P CLASS='x>y'>upper</P><BR/>case", "upper\n\ncase"},
            {"<table><tr><td>one</td><td>two</td></tr></table>", "one two"},
        };
        for (const auto &w : written)
            QCOMPARE(XASearchText::readableNote(w.first, true), w.second);
        QVERIFY(query.exec(QStringLiteral("select qm_note_text(null, 1)")) && query.next());
        QVERIFY(query.value(0).isNull());
    }
};

QUENMARK_TEST_MAIN(TestActionModelSearch)
#include "tst_actionmodel_search.moc"
