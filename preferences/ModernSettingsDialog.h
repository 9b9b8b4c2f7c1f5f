#pragma once
// The preferences window: a QQuickView showing "AIModernSettingsDialog.qml"
// under a toolbar of eight sections (General, Library, Task View,
// Integration, Review, Storage, Network, Security). The toolbar and the QML
// panel always show the same section: a toolbar click tells QML, and
// selectSection() sets both.
//
// The owner builds it once: construct, set qtHandler, initPropertiesForQML(),
// set qtPreferencesHandler, initPropertiesForQML(), createPropertiesView();
// then show(), raise() and selectSection(section) on every request.
#include <QQuickView>
#include <QString>
#include <QStringList>

class QAction;
class QtMacToolBar;

class ModernSettingsDialog : public QQuickView
{
    Q_OBJECT
public:
    explicit ModernSettingsDialog(QWindow *parent = nullptr);
    ~ModernSettingsDialog() override;

    // Published to QML as QtHandler and QtPreferencesHandler.
    QObject *qtHandler = nullptr;
    QObject *qtPreferencesHandler = nullptr;

    void initPropertiesForQML();
    void createPropertiesView();

    QtMacToolBar *toolbar() const { return _toolbar; }
    // The section codes and toolbar identifiers, in toolbar order.
    static QStringList sectionCodes();
    static QStringList toolbarIdentifiers();

public slots:
    void setCurrentSection(const QString &section);
    void selectSection(const QString &section);

    void toolbarDialogSelectedGeneric();
    void toolbarDialogSelectedDisplay();
    void toolbarDialogSelectedStyle();
    void toolbarDialogSelectedIntegration();
    void toolbarDialogSelectedReview();
    void toolbarDialogSelectedStorage();
    void toolbarDialogSelectedNetwork();
    void toolbarDialogSelectedSecurity();

protected:
    void showEvent(QShowEvent *event) override;
    void exposeEvent(QExposeEvent *event) override;

private:
    QtMacToolBar *_toolbar = nullptr;
    QAction *_sectionActions[8] = {};
};
