// Names the C++ file written for a FORTRAN input path.
#include "outputFileName.h"

QString outputFileName(QString path) {
#ifdef Q_OS_WIN
    path.replace(u'\\', u'/');
#endif
    const qsizetype slash = path.lastIndexOf(u'/');
    // The path text is kept as written: "/x.f" has the empty directory part, "a/./b.f" stays.
    const QString directory = slash < 0 ? QStringLiteral(".") : path.left(slash);
    const QString component = path.mid(slash + 1);
    const qsizetype dot = component.lastIndexOf(u'.');
    const QString base = dot < 0 ? component : component.left(dot);
    return directory + u'/' + base + QStringLiteral(".cpp");
}
