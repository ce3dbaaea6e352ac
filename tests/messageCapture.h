// SPDX-License-Identifier: MIT
// The captured debug-output lines as Qt strings, for the suites that compare Qt texts.
#pragma once

#include "errorCapture.h"

#include <QString>
#include <QStringList>

class MessageCapture {
  public:
    // The lines written so far, without their line ends.
    QStringList lines() {
        QStringList result;
        for (const std::string& line : capture_.lines())
            result.append(QString::fromLocal8Bit(line.data(), qsizetype(line.size())));
        return result;
    }

  private:
    ErrorCapture capture_;
};
