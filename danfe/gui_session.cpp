#include "danfe/gui_session.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>

namespace danfe {

namespace {

// Qt's notes on its surroundings ("QStandardPaths: XDG_RUNTIME_DIR not set", which every run
// under cron or ssh would mail, a font it looked for) tell the person nothing they can act
// on, and what fails in drawing reaches them as the program's own error, in Portuguese.
void KeepQtQuiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "O Qt encerrou o programa: %s\n", message.toLocal8Bit().constData());
    }
}

}  // namespace

GuiSession::GuiSession() {
    if (QCoreApplication::instance() != nullptr) {
        return;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    previousHandler_ = qInstallMessageHandler(KeepQtQuiet);
    application_ = std::make_unique<QGuiApplication>(argc_, argv_);
}

GuiSession::~GuiSession() {
    if (application_ != nullptr) {
        application_.reset();
        qInstallMessageHandler(previousHandler_);
    }
}

}  // namespace danfe
