#pragma once
// Where code below the windows asks the user something in a message box
// (the data store's notices): a higher floor installs the sink that shows
// it (setMessageSink in core/AppGlobals.h). Without one, nothing is shown
// and the answer is 0.
#include <QString>

class QWidget;

class XAMessageSink
{
public:
    struct Message
    {
        QString text;
        // Rich text.
        QString informativeText;
        QString confirmButton;
        // Empty: no such button.
        QString infoButton;
        QString cancelButton;
    };

    virtual ~XAMessageSink() = default;
    // Shows the message modally: 1 confirm, 2 info, 0 cancel or closed.
    virtual int showMessage(const Message &message, QWidget *parent) = 0;
};
