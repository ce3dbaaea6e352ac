// Names the C++ file written for a FORTRAN input path.
#pragma once

#include <QString>

// Directory part as written + "/" + base name + ".cpp"; works on the path text alone.
QString outputFileName(QString path);
