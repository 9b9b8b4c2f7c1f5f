#pragma once
// The program's log stream: a QDebug that writes only when logging is on.
// Logging is off unless the environment variable QUENMARK_DEBUG is "1".
// Use the xaDebug() macro: when logging is off it builds no stream and
// formats none of the inserted values.
#include <QDebug>
#include <QString>

class XADebug : public QDebug
{
public:
    explicit XADebug(QtMsgType type = QtDebugMsg);
    ~XADebug();

    // Whether this stream writes; set from the global switch when made.
    bool enabled;

    template <typename T>
    XADebug &operator<<(const T &value)
    {
        if (enabled)
            static_cast<QDebug &>(*this) << value;
        return *this;
    }

    // The process-wide switch (QUENMARK_DEBUG=1, or set by code/tests).
    static bool globalEnabled();
    static void setGlobalEnabled(bool on);

private:
    static QDebug makeBase(QtMsgType type, bool on);
};

// A log statement: `xaDebug() << "text" << value;` costs one bool test when off.
#define xaDebug() \
    for (bool _xa_log_on = XADebug::globalEnabled(); _xa_log_on; _xa_log_on = false) \
        XADebug(QtDebugMsg)
