#pragma once
// Attachments opened, shared or saved from the task panel: links go to the
// desktop's opener, stored files are written to a private folder of this
// run (removed at every exit) or to a file the user chooses; the copy into
// the shared-files folder. Owned by the main window controller, which
// keeps the attachment commands by name as one-line forwarders.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class ActionModel;
class QTemporaryDir;

class MainWindowAttachments : public QObject
{
    Q_OBJECT
public:
    // currentModel: the task model the task list controller shows.
    explicit MainWindowAttachments(std::function<ActionModel *()> currentModel);
    ~MainWindowAttachments() override;

    // The copies written for opening and sharing in this run.
    QStringList temporaryFiles() const { return _temporaryFiles; }
    // The save dialog, replaceable (tests); it gets the caption, the filter
    // list and the preselected filter and returns the chosen file name (""
    // when cancelled).
    using SaveFileChooser = std::function<QString(const QString &, const QString &, const QString &)>;
    static void setSaveFileChooser(SaveFileChooser chooser);
    // "Default (*.<suffix>)" for the link's last "." part, then the fixed filters.
    static QString attachmentSaveFilters(const QString &link, QString *selectedFilter);
    // Removes the copies and their folder (the close sequence).
    void removeTemporaryCopies();

public slots:
    void openViewerForAttachment(const QString &uid);
    void openAttachment(const QString &uid);
    void viewAttachment(const QString &uid);
    void shareAttachment(const QString &uid);
    void saveAttachment(const QString &uid);
    bool copyAssetFile(const QString &sourceFilePath, const QString &destinationFilePath);
    QString copyFileToSharedFilesFolder(const QString &sourcePath, const QString &fileName);

private:
    QString attachmentTempFolder();
    void openAttachmentCopy(const QString &uid, const char *caller);

    std::function<ActionModel *()> _currentModel;
    QStringList _temporaryFiles;
    QTemporaryDir *_attachmentTempDir = nullptr;
};
