// The library lock: a password unlocks the protection levels up to the
// level it belongs to; the level limits what the library and the task list
// show and count. It lives only in memory (every start begins at 0) and
// limits the display only: the database file is not encrypted.
//
// The check runs on the password worker (XAPasswordLevels, Argon2id); the
// answer comes back by signal. Neither the password nor a stored value is
// hashed, compared or logged here.
#include "controllers/workarea/AIActionMapWidget.h"

#include "core/XADebug.h"
#include "models/ProjectListModel.h"
#include "preferences/XAPasswordLevels.h"

#include <QFutureWatcher>
#include <QTimer>

QString AIActionMapWidget::authorizationFailedMessage()
{
    return tr("Password does not match any Authentication Level. Please verify.");
}

QString AIActionMapWidget::authorizeButtonPressed(QString password)
{
    xaDebug() << "QString AIActionMapWidget::authorizeButtonPressed(QString)";
    if (password.isEmpty() || !libraryLockInUse()) {
        const QString message = authorizationFailedMessage();
        emit authorizationChecked(message, -1);
        return message;
    }
    ++_authorizationRequests;
    auto *watcher = new QFutureWatcher<int>(this);
    connect(watcher, &QFutureWatcher<int>::finished, this, [this, watcher]() {
        const int level = watcher->result();
        watcher->deleteLater();
        --_authorizationRequests;
        if (level > 0)
            emit authenticationLevelChanged(level);
        emit authorizationChecked(level >= 0 ? QString() : authorizationFailedMessage(), level);
    });
    watcher->setFuture(XAPasswordLevels::highestMatchingLevelInBackground(password));
    return QString();
}

bool AIActionMapWidget::authorizationInProgress() const
{
    return _authorizationRequests > 0;
}

void AIActionMapWidget::deauthorizeButtonPressed()
{
    xaDebug() << "void AIActionMapWidget::deauthorizeButtonPressed()";
    emit authenticationLevelChanged(0);
}

void AIActionMapWidget::setLibraryAuthenticationLevel(int level)
{
    xaDebug() << "void AIActionMapWidget::setLibraryAuthenticationLevel(int level)" << level;
    _libraryAuthenticationLevel = level;
    QTimer::singleShot(50, this, &AIActionMapWidget::_setLibraryAuthenticationLevel);
}

void AIActionMapWidget::_setLibraryAuthenticationLevel()
{
    updateInboxCounter();
    for (ProjectListModel *m : {_focusModel.data(), _projectModel.data(), _contextModel.data()}) {
        if (m)
            m->setAuthenticationLevel(_libraryAuthenticationLevel, true);
    }
    emit libraryAuthenticationLevelChanged(_libraryAuthenticationLevel);
}

bool AIActionMapWidget::libraryLockInUse() const
{
    for (int level : XAPasswordLevels::unlockOrder()) {
        if (XAPasswordLevels::hasPasswordForLevel(level))
            return true;
    }
    return false;
}

int AIActionMapWidget::libraryAuthenticationLevel() const
{
    return _libraryAuthenticationLevel;
}
