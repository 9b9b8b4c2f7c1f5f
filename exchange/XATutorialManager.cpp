/*
 * Loads the rows of a property-list file and runs their SQL on the user's database.
 * createDatabaseEntries() is the guarded way in: it refuses when tutorial projects exist, else
 * runs createTutorial() and offers the online page. The work is done in createTutorialFromFile(),
 * which parses the whole file with parseRows() before it writes the first row, then filters and
 * runs the rows one by one. The error text and row count describe the latest run.
 */
#include "exchange/XATutorialManager.h"

#include <QDesktopServices>
#include <QFile>
#include <QSqlDatabase>
#include <QUrl>
#include <QXmlStreamReader>

#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "core/XAQMLHelper.h"
#include "store/XADBHelper.h"

XATutorialManager::XATutorialManager(QObject *parent)
    : QObject(parent)
{
}

bool XATutorialManager::checkForTutorialEntries(int) const
{
    // A project whose uid contains DEMOPROJECT counts as the tutorial, so the uids in the tutorial
    // file must keep that text for the refusal to work.
    return XADBHelper::getValueFromSQL(QStringLiteral("select count(*) from aiprojects where uid like '%DEMOPROJECT%'"))
               .toInt()
           > 0;
}

void XATutorialManager::createDatabaseEntries(int)
{
    xaDebug() << "void XATutorialManager::createDatabaseEntries(int)";
    XAQMLHelper dialog(nullptr);
    if (checkForTutorialEntries()) {
        dialog.quickInfoDialog(tr("Tutorial entries already exist"),
                               tr("The tutorial entries cannot be created in a database more than once. There are "
                                  "already entries in this database from the tutorial. To start it again you have to "
                                  "create a new database (Preferences > Storage)."),
                               tr("Close"));
        return;
    }
    if (!createTutorial()) {
        dialog.quickInfoDialog(tr("Error"), _errorText, tr("Close"));
        return;
    }
    const int answer = dialog.execDialogForApplication(
        tr("Tutorial entries created"), tr("Tutorial entries created"),
        tr("The tutorial entries have been created in the Quenmark database. To start the tutorial click on "
           "'Tutorial' below or select it from the Help menu at any time."),
        QString(), tr("Tutorial"), QString(), tr("Close"));
    if (answer == 2)
        openTutorial();
}

void XATutorialManager::openTutorial(int)
{
    // The path goes through tr(), so a translation can lead to a page of its own.
    const QUrl url(XAHelper::productWebAddress() + tr("/tutorial"));
    xaDebug() << "void XATutorialManager::openTutorial(int)" << url;
    QDesktopServices::openUrl(url);
}

bool XATutorialManager::createTutorial(int)
{
    return createTutorialFromFile(XADBHelper::getPathFromImportTemplateFolder(QStringLiteral("DemoDatabase.plist")));
}

// Expects a plist root and below it dict elements in which keys and text values alternate; each
// dict becomes one Row. The caller's list is assigned only on success, so a failed parse leaves it
// as it was.
bool XATutorialManager::parseRows(const QByteArray &data, QList<Row> *rows, QString *error)
{
    QXmlStreamReader xml(data);
    QList<Row> out;
    bool sawRoot = false;
    // Reads the text of the element the reader is on (nested markup is an error).
    auto elementText = [&xml]() { return xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement); };
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (!sawRoot) {
            sawRoot = true;
            const QStringRef version = xml.attributes().value(QStringLiteral("version"));
            // A missing version is accepted; one that is present must be exactly 1.0.
            if (xml.name() != QLatin1String("plist")
                || (xml.attributes().hasAttribute(QStringLiteral("version")) && version != QLatin1String("1.0"))) {
                *error = tr("The tutorial file is not a property list of version 1.0.");
                return false;
            }
            continue;
        }
        // Wrappers such as an array are passed over, but a dict around the rows would be taken for
        // a row itself and fail on its nested markup.
        if (xml.name() != QLatin1String("dict"))
            continue;
        Row row;
        QString key;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement() && xml.name() == QLatin1String("dict"))
                break;
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("key")) {
                key = elementText();
                continue;
            }
            // Reading leaves the reader on the value's end tag, so the dict end looked for above
            // is the row's own. After the key uid, the text X becomes row.uid; a value with child
            // elements raises an error, which ends both loops.
            const QString value = elementText();
            if (key == QLatin1String("table"))
                row.table = value;
            else if (key == QLatin1String("uid"))
                row.uid = value;
            else if (key == QLatin1String("sql"))
                row.sql = value;
            else if (key == QLatin1String("type"))
                row.type = value;
            else if (key == QLatin1String("target"))
                row.target = value;
            // Forgets the key so that a value without one is not stored under the previous name.
            key.clear();
        }
        out << row;
    }
    if (xml.hasError() || !sawRoot) {
        *error = sawRoot ? tr("The tutorial file cannot be read: %1 (line %2).").arg(xml.errorString()).arg(xml.lineNumber())
                         : tr("The tutorial file is empty.");
        return false;
    }
    *rows = out;
    return true;
}

bool XATutorialManager::rowIsForDesktop(const Row &row)
{
    return row.target.isEmpty() || row.target.contains(QLatin1String("Mac"));
}

bool XATutorialManager::createTutorialFromFile(const QString &path)
{
    xaDebug() << "bool XATutorialManager::createTutorialFromFile" << path;
    _errorText.clear();
    _insertedRows = 0;
    // The rows are SQL statements run as they stand: only the program's own
    // compiled-in files are trusted.
    if (!path.startsWith(QLatin1String(":/"))) {
        _errorText = tr("The tutorial file must be one of the program's own files.");
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        _errorText = file.errorString();
        return false;
    }
    QList<Row> rows;
    if (!parseRows(file.readAll(), &rows, &_errorText))
        return false;

    static const QStringList tables{QStringLiteral("aiprojects"), QStringLiteral("aicontexts"),
                                    QStringLiteral("aiitems"), QStringLiteral("aiitemcontext"),
                                    QStringLiteral("aiattachments")};
    // The false means the connection is not opened here, so MASTER must be open already.
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("MASTER"), false);
    for (const Row &row : rows) {
        if (!rowIsForDesktop(row) || row.type.isEmpty() || row.table.isEmpty() || row.sql.isEmpty())
            continue;
        // Must come before the uid query: a table name cannot be bound as a parameter and is
        // joined into the SQL text, so only names from this list may reach it.
        if (!tables.contains(row.table))
            continue;
        // A uid that is there already is not made twice (the tables have no
        // unique uid of their own).
        if (!row.uid.isEmpty()
            && XADBHelper::getValueFromSQL(QStringLiteral("select count(*) from ") + row.table
                                               + QStringLiteral(" where uid=?"),
                                           {row.uid})
                       .toInt()
                   > 0)
            continue;
        bool written = false;
        // INSERT and insert both match. A row of another type, or without a uid, runs as plain SQL
        // with no change-log entry from here.
        if (!row.uid.isEmpty() && row.type.toLower() == QLatin1String("insert")) {
            // The row, its change-log row and its queue row together, or none.
            written = XADBHelper::runSQLWithChangeLogOnDatabase(db, row.sql, {}, QStringLiteral("INSERT"), row.table,
                                                                row.uid, _dispatcher);
        } else {
            written = XADBHelper::runSQLOnDatabase(row.sql, db);
        }
        xaDebug() << "tutorial row" << row.table << row.uid << written;
        // A failed row is not counted and does not stop the run, so a true result means that the
        // file was read, not that each row was written.
        if (written)
            ++_insertedRows;
    }
    // Emitted even when 0 rows were inserted, for example when every uid was there already.
    emit tutorialEntriesCreated();
    return true;
}
