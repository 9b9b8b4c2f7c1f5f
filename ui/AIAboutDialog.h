#pragma once
// The about window: a fixed-size Qt Quick window showing AIAboutDialog.qml
// (product name, version, signature colour, device, display, language and
// cloud account). The QML asks its handler (the work-area controller, as
// QtHandler) for getFullAppName(), getFullVersionString() and
// getAppSignatureColorCode(). Made once by about() and reused.
#include <QPointer>
#include <QQuickView>

class AIAboutDialog : public QQuickView
{
    Q_OBJECT
public:
    explicit AIAboutDialog(QWindow *parent = nullptr);
    ~AIAboutDialog() override;

    void setHandler(QObject *handler) { _handler = handler; }
    QObject *handler() const { return _handler; }
    void initPropertiesForQML();
    void createPropertiesView();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPointer<QObject> _handler;
};
