// The FORTRAN type names, in the order in which the type rewriting pairs them with C names.
#pragma once

#include <QStringView>
#include <array>

inline constexpr std::array<QStringView, 15> fortranTypeTable = {
    u"CHARACTER", u"BYTE",      u"LOGICAL*4", u"LOGICAL*2",       u"LOGICAL*1",
    u"LOGICAL",   u"INTEGER*4", u"INTEGER*2", u"INTEGER",         u"REAL*16",
    u"REAL*8",    u"REAL*4",    u"REAL",      u"DOUBLEPRECISION", u"DOUBLE PRECISION",
};
