// Collects the debug-output lines written while it lives.
#pragma once

#include <QStringList>
#include <QtGlobal>

class MessageCapture {
  public:
    MessageCapture() {
        lines().clear();
        previous_ = qInstallMessageHandler(&MessageCapture::handle);
    }
    ~MessageCapture() { qInstallMessageHandler(previous_); }
    static QStringList& lines() {
        static QStringList collected;
        return collected;
    }

  private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message) {
        lines().append(message);
    }
    QtMessageHandler previous_;
};
