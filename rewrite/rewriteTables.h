// FORTRAN operators, logical constants and type names rewritten into their C forms.
#pragma once

#include <QString>
#include <QStringView>
#include <array>

inline constexpr std::array<QStringView, 11> fortranOperatorTable = {
    u".AND.", u".EQ.", u".OR.",  u".NE.",   u".LT.",    u".LE.",
    u".GT.",  u".GE.", u".NOT.", u".TRUE.", u".FALSE.",
};
inline constexpr std::array<QStringView, 11> cOperatorTable = {
    u"&&", u"==", u"||", u"!=", u"<", u"<=", u">", u">=", u"!", u"TRUE", u"FALSE",
};
inline constexpr std::array<QStringView, 15> cTypeTable = {
    u"char", u"char",        u"int",    u"short", u"char",  u"int",    u"int",    u"short",
    u"int",  u"long double", u"double", u"float", u"float", u"double", u"double",
};

// Every occurrence of each operator row, letter case ignored, rows in table order.
QString convertLogicalOperators(QString text);
// Type names to C names (toC) or deleted (not toC), letter case ignored, rows in table order.
QString convertTypeNames(QString text, bool toC);
