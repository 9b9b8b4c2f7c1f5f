// Shared start of every fuzz target: the readers use Qt's text codecs, and
// the notes' HTML goes through QTextDocument, which reads the application's
// palette: a QGuiApplication on the offscreen platform, as in the program's
// own process. Their warnings on bad input are dropped so they do not slow
// the run down.
#include "core/XAReaderModule.h"
#include "modules/XAReadersModule.h"

#include <QGuiApplication>
#include <QtGlobal>

namespace {
void quietMessages(QtMsgType, const QMessageLogContext &, const QString &) {}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietMessages);
    // The readers' adapters are linked into the target.
    XAReaderModule::setBuiltInFactory(quenmark_readers_reader);
    // Kept to the end of the process: destroyed among the other statics at
    // exit, it would run Qt's clean-up after the SQL driver's own is gone.
    static QGuiApplication *app = new QGuiApplication(*argc, *argv);
    Q_UNUSED(app)
    return 0;
}
