// The work area's files: the file and folder choosers of its commands
// (replaceable in tests), saving a library project as a template file,
// importing a chosen template file, revealing folders and opening urls,
// and writing what the work area shows to a PNG file. Stateless: the work
// area's members of the same names make one for the call
// (WorkAreaFilesForwarders.cpp).
#pragma once

#include <QCoreApplication>
#include <QString>

#include <functional>

class AIActionMapWidget;
class QImage;

class WorkAreaFiles
{
    // The dialogs keep the work area's translations.
    Q_DECLARE_TR_FUNCTIONS(AIActionMapWidget)

public:
    explicit WorkAreaFiles(AIActionMapWidget *map) : _map(map) {}

    // --- File choosers ---------------------------------------------------------------
    // The choosers of the attachment, export and template commands: caption,
    // starting folder, folder wanted; the chosen path or "" when cancelled.
    using FileChooser = std::function<QString(const QString &caption, const QString &startDir, bool folder)>;
    static void setFileChooser(FileChooser chooser);
    // The save dialog of the export commands, through the same chooser
    // (asked with the proposed file as its folder and folder false).
    static QString chooseSaveFile(const QString &caption, const QString &proposedFile, const QString &filter);
    // A file (folder false) or folder to open, through the same chooser; "" when cancelled.
    static QString chooseFile(const QString &caption, const QString &startDir, bool folder,
                              const QString &filter = QString());

    // --- Template files --------------------------------------------------------------
    // The template file for a typed name in folder ("" with *problem when it cannot be used).
    static QString templateFileForName(const QString &folder, const QString &typed, QString *problem);
    // Asks for a name and saves the library's selected project as a template file.
    void exportSelectedProject();
    // Asks for a template file (the file chooser) and imports it.
    void importProjectFromChosenTemplateFile();
    static void revealFolder(const QString &path);
    static void openUrl(const QString &url);

    // --- Image export ----------------------------------------------------------------
    // Writes the image as PNG (an existing file is kept when that fails,
    // and the user is told).
    static bool writeImageToFile(const QImage &image, const QString &filePath);
    // Writes the window as PNG and opens it with the default viewer.
    void grabWindowToFile(const QString &filePath);
    // The work area's QML grabs and saves; it answers through
    // grabToFileCompleted or grabToFileFailed.
    void grabScreenshotToFile(const QString &filePath);
    static void grabToFileCompleted(const QString &filePath);
    static void grabToFileFailed(const QString &filePath);

private:
    AIActionMapWidget *const _map;
};
