// Turns a counted DO statement into the head of a C for statement. The step is ignored; with
// AutoDecIndex set the loop runs from start - 1 with an exclusive end.
#include "doHeader.h"

#include "../analysis/textOps.h"
#include "../app/conversionSettings.h"

QString convertDoHeader(QString text) {
    replaceAll(text, u"do", u"", true);
    const QList<QStringView> sides = splitNonEmpty(text, u'=');
    const QStringView left = sides.size() > 0 ? sides[0] : QStringView();
    const QStringView right = sides.size() > 1 ? sides[1] : QStringView();
    if (sides.size() >= 3 && right.contains(u',') && !right.startsWith(u','))
        return QStringLiteral("for ( )");

    QString variable = simplified(left);
    const qsizetype blank = variable.indexOf(u' ');
    if (blank >= 0)
        variable = variable.mid(blank + 1);

    const QList<QStringView> bounds = splitNonEmpty(right, u',');
    const QStringView start = bounds.size() > 0 ? trimmedView(bounds[0]) : QStringView();
    const QStringView end = bounds.size() > 1 ? trimmedView(bounds[1]) : QStringView();

    const ConversionSettings& settings = conversionSettings;
    QString head = QStringLiteral("for ( ") + variable + QStringLiteral(" = ");
    if (settings.AutoDecIndex != 0) {
        // 64 bits, so the smallest 32-bit start value still yields its predecessor.
        head += QString::number(qint64(readInteger(start)) - 1);
        head += settings.EndOfStatement + u' ' + variable + QStringLiteral(" < ");
    } else {
        head += start;
        head += settings.EndOfStatement + u' ' + variable + QStringLiteral(" <= ");
    }
    head += end;
    head += settings.EndOfStatement + u' ' + variable + QStringLiteral("++ )");
    return head;
}
