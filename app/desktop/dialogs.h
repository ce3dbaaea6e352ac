// SPDX-License-Identifier: MIT
// The dialogs of the desktop program: the file-open dialog, the overwrite question, the
// progress of a long run and the report of the files that failed.
#pragma once

#include "app/desktop/driver.h"

#include <memory>

class QProgressDialog;

class DesktopDialogs : public DriverDialogs {
  public:
    DesktopDialogs();
    ~DesktopDialogs() override;
    std::vector<std::string> chooseFiles() override;
    bool confirmOverwrite(const std::vector<std::string>& existingOutputs) override;
    bool showProgress(std::size_t index, std::size_t count, const std::string& path) override;
    void endProgress() override;
    void reportFailures(const std::vector<FailedInput>& failures) override;

  private:
    std::unique_ptr<QProgressDialog> progress_;
};
