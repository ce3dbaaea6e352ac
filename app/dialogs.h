// The file-open dialog and the overwrite question of the desktop program.
#pragma once

#include "driver.h"

QStringList chooseFilesInDialog();
bool confirmOverwriteInBox();
const DriverDialogs& desktopDialogs();
