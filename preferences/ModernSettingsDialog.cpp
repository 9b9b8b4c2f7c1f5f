/*
 * Builds the preferences window around one table that ties each section's code to its toolbar
 * identifier, title, icon and slot. A toolbar click runs the slot, which hands the code to the QML
 * root through setCurrentSection(); selectSection() moves the toolbar's mark first and then takes
 * the same path. createPropertiesView() loads the QML, and before that there is no root object, so
 * a change of section is only logged.
 */
#include "preferences/ModernSettingsDialog.h"

#include "core/AppGlobals.h"
#include "core/XAEscapeCloser.h"
#include "core/XADebug.h"
#include "core/XAQMLHelper.h"
#include "platform/QtMacToolBar.h"
#include "platform/XAOSXSupport.h"
#include "preferences/XAGlobalsHandler.h"

#include <QAction>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>

namespace {
struct Section {
    // The word the QML side gets for the section; the slot in the same row has to pass the same
    // word.
    const char *code;
    const char *identifier;
    // Kept untranslated: QT_TRANSLATE_NOOP only marks it for the translation files, and tr() in
    // the constructor looks it up under the same context, the class name.
    const char *title;
    const char *icon;
    void (ModernSettingsDialog::*slot)();
};

// Row order is toolbar order. The count 8 also stands in the constructor's loop and in the size of
// _sectionActions, so a new row needs all three changed. Identifiers and slots do not always carry
// the word of the code: LIBRARY goes with Display and TASKLIST with Style.
const Section kSections[8] = {
    {"GENERAL", "QtMacTBIdentifierGenericButton", QT_TRANSLATE_NOOP("ModernSettingsDialog", "General"),
     ":/Elements/png/SettingsButtonGeneric32.png", &ModernSettingsDialog::toolbarDialogSelectedGeneric},
    {"LIBRARY", "QtMacTBIdentifierDisplayButton", QT_TRANSLATE_NOOP("ModernSettingsDialog", "Library"),
     ":/Elements/png/SettingsButtonDisplay32.png", &ModernSettingsDialog::toolbarDialogSelectedDisplay},
    {"TASKLIST", "QtMacTBIdentifierStyleButton", QT_TRANSLATE_NOOP("ModernSettingsDialog", "Task View"),
     ":/Elements/png/SettingsButtonStyle32.png", &ModernSettingsDialog::toolbarDialogSelectedStyle},
    {"INTEGRATION", "QtMacTBIdentifierIntegrationButton", QT_TRANSLATE_NOOP("ModernSettingsDialog", "Integration"),
     ":/Elements/png/SettingsButtonIntegration32.png", &ModernSettingsDialog::toolbarDialogSelectedIntegration},
    {"REVIEW", "QtMacTBIdentifierReviewButton", QT_TRANSLATE_NOOP("ModernSettingsDialog", "Review"),
     ":/Elements/png/SettingsButtonReview32.png", &ModernSettingsDialog::toolbarDialogSelectedReview},
    {"STORAGE", "QtMacTBIdentifierStorageButton", QT_TRANSLATE_NOOP("ModernSettingsDialog", "Storage"),
     ":/Elements/png/SettingsButtonDatabase32.png", &ModernSettingsDialog::toolbarDialogSelectedStorage},
    {"NETWORK", "QtMacTBIdentifierNetworkButton", QT_TRANSLATE_NOOP("ModernSettingsDialog", "Network"),
     ":/Elements/png/SettingsButtonNetwork32.png", &ModernSettingsDialog::toolbarDialogSelectedNetwork},
    {"SECURITY", "QtMacTBIdentifierSecurityButton", QT_TRANSLATE_NOOP("ModernSettingsDialog", "Security"),
     ":/Elements/png/SettingsButtonSecurity32.png", &ModernSettingsDialog::toolbarDialogSelectedSecurity},
};
} // namespace

ModernSettingsDialog::ModernSettingsDialog(QWindow *parent)
    : QQuickView(parent)
{
    _toolbar = new QtMacToolBar(this, QStringLiteral("QtPreferencesToolbar"), false);
    _toolbar->setAllowsUserCustomization(false);
    for (int i = 0; i < 8; ++i) {
        const Section &s = kSections[i];
        QIcon icon(QString::fromLatin1(s.icon));
        const QString at2x = QString::fromLatin1(s.icon).replace(QLatin1String(".png"), QLatin1String("@2x.png"));
        icon.addFile(at2x);
        _sectionActions[i] = _toolbar->addAction(icon, tr(s.title), QString::fromLatin1(s.identifier), true);
        connect(_sectionActions[i], &QAction::triggered, this, s.slot);
    }
    // Marks the section that createPropertiesView() opens with, GENERAL, so toolbar and panel
    // agree from the start.
    _toolbar->setSelectedItemIdentifier(QStringLiteral("QtMacTBIdentifierGenericButton"));
    // Escape closes the window unless an open list or field takes it.
    XAEscapeCloser::install(this, [this]() { close(); });
}

ModernSettingsDialog::~ModernSettingsDialog() = default;

QStringList ModernSettingsDialog::sectionCodes()
{
    QStringList codes;
    for (const Section &s : kSections)
        codes << QString::fromLatin1(s.code);
    return codes;
}

QStringList ModernSettingsDialog::toolbarIdentifiers()
{
    QStringList ids;
    for (const Section &s : kSections)
        ids << QString::fromLatin1(s.identifier);
    return ids;
}

// Publishes the handler pointers as they are at the time of the call. One assigned later stays
// unknown to QML until this runs again; a repeated call replaces the earlier values.
void ModernSettingsDialog::initPropertiesForQML()
{
    QQmlContext *context = rootContext();
    context->setContextProperty(QStringLiteral("xaGlobalsHandler"), xaGlobalsHandler());
    context->setContextProperty(QStringLiteral("QtHandler"), qtHandler);
    context->setContextProperty(QStringLiteral("QtPreferencesHandler"), qtPreferencesHandler);
    context->setContextProperty(QStringLiteral("qtPixelScaleFactor"), double(pixelScaleFactor()));
}

void ModernSettingsDialog::createPropertiesView()
{
    const double s = pixelScaleFactor();
    setResizeMode(QQuickView::SizeRootObjectToView);
    // The import path and the context properties must be in place before setSource(), which
    // resolves imports and evaluates bindings while it loads.
    XAQMLHelper::setAppImportPath(engine());
    initPropertiesForQML();
    // With a scale of 1.5 the window opens at 960 x 720 and can be 750 to 1170 wide and 427 to
    // 1020 high (285 * 1.5 = 427.5, cut to 427).
    resize(int(640 * s), int(480 * s));
    setMinimumWidth(int(500 * s));
    setMaximumWidth(int(780 * s));
    setMinimumHeight(int(285 * s));
    setMaximumHeight(int(680 * s));
    const QString source = XAQMLHelper::getPathFromQMLFolder(QStringLiteral("AIModernSettingsDialog.qml"), true);
    xaDebug() << "Loading AIModernSettingsDialog QML from location: " << source;
    setSource(QUrl(source));
    if (!errors().isEmpty())
        xaDebug() << "++++++++++++" << errors().first().toString();
    setCurrentSection(QStringLiteral("GENERAL"));
    setTitle(tr("Preferences"));
}

void ModernSettingsDialog::setCurrentSection(const QString &section)
{
    xaDebug() << "void ModernSettingsDialog::setCurrentSection(QString section)" << section;
    QQuickItem *root = rootObject();
    if (!root) {
        xaDebug() << "sceneRoot not found.";
        return;
    }
    // The function is found by name at run time, so renaming it in the QML still compiles here but
    // breaks the switch. Untyped parameters of QML functions are QVariants, hence the wrapping.
    QMetaObject::invokeMethod(root, "preselectSection", Q_ARG(QVariant, QVariant(section)));
}

void ModernSettingsDialog::selectSection(const QString &section)
{
    xaDebug() << "void ModernSettingsDialog::selectSection(QString section)" << section;
    // A code that is not in the table leaves the toolbar's mark where it was.
    for (const Section &s : kSections) {
        if (section == QLatin1String(s.code)) {
            _toolbar->setSelectedItemIdentifier(QString::fromLatin1(s.identifier));
            break;
        }
    }
    setCurrentSection(section);
}

// Each of these slots must pass the code of its own row in kSections; otherwise the panel would
// show another section than the one marked in the toolbar.
void ModernSettingsDialog::toolbarDialogSelectedGeneric() { setCurrentSection(QStringLiteral("GENERAL")); }
void ModernSettingsDialog::toolbarDialogSelectedDisplay() { setCurrentSection(QStringLiteral("LIBRARY")); }
void ModernSettingsDialog::toolbarDialogSelectedStyle() { setCurrentSection(QStringLiteral("TASKLIST")); }
void ModernSettingsDialog::toolbarDialogSelectedIntegration() { setCurrentSection(QStringLiteral("INTEGRATION")); }
void ModernSettingsDialog::toolbarDialogSelectedReview() { setCurrentSection(QStringLiteral("REVIEW")); }
void ModernSettingsDialog::toolbarDialogSelectedStorage() { setCurrentSection(QStringLiteral("STORAGE")); }
void ModernSettingsDialog::toolbarDialogSelectedNetwork() { setCurrentSection(QStringLiteral("NETWORK")); }
void ModernSettingsDialog::toolbarDialogSelectedSecurity() { setCurrentSection(QStringLiteral("SECURITY")); }

void ModernSettingsDialog::showEvent(QShowEvent *event)
{
    // Done on showing because handle() is null until the platform window has been created.
    XAOSXSupport::setVibrancyForWindow(handle(), 2, true);
    _toolbar->showInWindow(this, false);
    QQuickView::showEvent(event);
}

void ModernSettingsDialog::exposeEvent(QExposeEvent *event)
{
    QQuickView::exposeEvent(event);
}
