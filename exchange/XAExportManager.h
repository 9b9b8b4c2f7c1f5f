#pragma once
// The "Report Manager" dialog: the built-in report templates of the
// current language (listed from the export folder's Templates.plist) in a
// list or icon view, a template file of the user's own, and the folder the
// report goes to. "Create Report" hands the template text and the folder
// on (exportWithTemplateRequested); the task list controller writes the
// report.
#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class XAExportManager : public QDialog
{
    Q_OBJECT
public:
    explicit XAExportManager(QWidget *parent = nullptr);

    // 1 list view, any other value icon view.
    void setStyle(int style);
    int style() const { return _style; }
    // Fills the list from Templates.plist in the given style (-1: the
    // current one) and selects the first entry.
    void loadTemplatesWithStyle(int style);

    QListWidget *templateList() const { return _list; }
    QLineEdit *pathField() const { return _pathField; }
    QLabel *listModeLabel() const { return viewModeLabel1; }
    QLabel *iconModeLabel() const { return viewModeLabel2; }

    // The open-file and folder dialogs, replaceable (tests): caption,
    // starting folder, folder wanted; the chosen path or "" when cancelled.
    using FileChooser = std::function<QString(const QString &caption, const QString &startDir, bool folder)>;
    static void setFileChooser(FileChooser chooser);

signals:
    void exportWithTemplateRequested(QString html, QString exportdest);

public slots:
    void chooseUDT();
    void exportList();
    void selectExportPath();
    void revealExportPath();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QString choose(const QString &caption, bool folder) const;
    void tell(const QString &title, const QString &text) const;

    QListWidget *_list = nullptr;
    QLineEdit *_pathField = nullptr;
    QLabel *viewModeLabel1 = nullptr;
    QLabel *viewModeLabel2 = nullptr;
    QPushButton *_udtButton = nullptr;
    QPushButton *_createButton = nullptr;
    int _style = -1;
};
