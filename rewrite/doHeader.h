// Turns a counted DO statement into the head of a C for statement.
#pragma once

#include <QString>

// Reads AutoDecIndex and EndOfStatement at every call.
QString convertDoHeader(QString text);
