// SPDX-License-Identifier: MIT
// Checks of an output against its source, shared by the corpus suite and the generated cases.
#include "keptText.h"

#include "convert/reservedWords.h"
#include "source/sourceLines.h"
#include "source/textOps.h"
#include "syntax/classifyLine.h"

#include <set>
#include <unordered_set>

namespace {

// Compares a converted output with its source and reports what was invented, lost or misshaped,
// one string per fault. Control starts in keptTextFaults: it takes unexplained names from
// foreignNames, joins the source into statements, searches the output for every literal of each
// one, then pairs source DO heads with output for heads by position and hands each pair to
// loopFault. The small scanners at the top are shared by these checks. Nothing but constant tables
// outlives a call, and names are collected as views into the source, which must stay alive
// meanwhile.
bool isNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
}
bool isNameChar(char c) {
    return isNameStart(c) || (c >= '0' && c <= '9');
}

// Every name of a text (a run of name characters that does not begin with a digit); with
// skipLiterals, C++ string literals are passed over.
template <typename Sink> void forEachName(std::string_view text, bool skipLiterals, Sink sink) {
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (skipLiterals && c == '"') {
            // A backslash also skips the character after it, so the escaped quote in "a\"b" does
            // not end the literal. An unclosed literal runs to the end of the text.
            for (++i; i < text.size() && text[i] != '"'; ++i)
                i += text[i] == '\\' ? 1 : 0;
            ++i;
            continue;
        }
        if (!isNameChar(c)) {
            ++i;
            continue;
        }
        // A run that begins with a digit is consumed whole as well, though it is not reported;
        // otherwise 10E5 would yield a false name E5.
        std::size_t end = i;
        while (end < text.size() && isNameChar(text[end]))
            ++end;
        if (isNameStart(c))
            sink(text.substr(i, end - i));
        i = end;
    }
}

// The words that the converter itself writes.
const std::set<std::string_view> writtenWords = {
    "for",    "if",   "else",  "while", "return", "goto", "extern", "struct", "include",
    "define", "TRUE", "FALSE", "char",  "short",  "int",  "long",   "double", "float",
};

} // namespace

// Collects the source's names first, then drops each output name that the source, the written
// words or one of the escaping rules explains. What remains comes back sorted and without
// duplicates, because it passes through a std::set.
std::vector<std::string> foreignNames(std::string_view source,
                                      const std::vector<std::string>& output,
                                      const ConversionOptions& options) {
    std::unordered_set<std::string_view> names;
    forEachName(source, false, [&](std::string_view name) { names.insert(name); });
    // A comment's text begins after its mark in column 1.
    for (std::string_view line : splitSourceLines(source)) {
        // The first pass reads the comment line CSets X as the name CSets; this second pass adds
        // Sets. A statement that starts in column 1 with C gets the same treatment, which can only
        // widen the set of known names.
        if (!line.empty() && (line[0] == 'C' || line[0] == 'c' || line[0] == '*'))
            forEachName(line.substr(1), false, [&](std::string_view name) { names.insert(name); });
    }
    std::set<std::string> foreign;
    for (const std::string& line : output) {
        forEachName(line, true, [&](std::string_view name) {
            // Returning leaves the lambda for this name only; the scan of the line goes on.
            if (names.count(name) || writtenWords.count(name))
                return;
            // A label's jump target (a computed GO TO keeps the prefix alone), a COMMON
            // block's instance, an escaped reserved word.
            if (name.size() >= options.GotoLabel.size() &&
                name.substr(0, options.GotoLabel.size()) == options.GotoLabel &&
                (name.size() == options.GotoLabel.size() ||
                 isAllDigits(name.substr(options.GotoLabel.size()))))
                return;
            // An escaped word is all lower case with one underscore added: int_ is accepted when
            // the source holds INT or int. A name with any capital, such as Int_, fails the
            // comparison with its lowered copy.
            std::string lower(name);
            toLatin1Lower(lower);
            if (name.back() == '_' && lower == std::string(name)) {
                std::string upper(name.substr(0, name.size() - 1));
                toLatin1Upper(upper);
                if (names.count(upper) || names.count(name.substr(0, name.size() - 1)))
                    return;
            }
            // The other form of escape is by capitals: INT is accepted when the source holds the
            // reserved word int itself.
            for (std::string_view word : reservedWordTable) {
                std::string upper(word);
                toLatin1Upper(upper);
                if (name == upper && names.count(word))
                    return;
            }
            foreign.insert(std::string(name));
        });
    }
    return std::vector<std::string>(foreign.begin(), foreign.end());
}

// Each initial line starts a statement and the inner loop looks ahead for its continuations. The
// outer loop then visits those lines again and skips them, so a continuation with no initial line
// before it is dropped.
std::vector<SourceStatement> joinedStatements(std::string_view source, LineDialect dialect) {
    const std::vector<std::string_view> lines = splitSourceLines(source);
    std::vector<SourceStatement> statements;
    std::string expansion;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const LineClass line = classifyLine(lines[i], expansion, dialect);
        if (line.continuation || line.kind == StatementKind::Comment)
            continue;
        // The text is copied here, before expansion is passed to classifyLine again for the next
        // line.
        SourceStatement statement{line.kind, std::string(line.text)};
        for (std::size_t j = i + 1; j < lines.size(); ++j) {
            const LineClass more = classifyLine(lines[j], expansion, dialect);
            // A comment between continuation lines does not end the statement; only the next
            // initial line or the end of the source does.
            if (more.kind == StatementKind::Comment)
                continue;
            if (!more.continuation)
                break;
            statement.text += ' ';
            statement.text.append(more.text);
        }
        statements.push_back(std::move(statement));
    }
    return statements;
}

// Outside a literal either quote opens one, and only the same quote closes it, so 'a"b' is a
// single constant and becomes "a\"b". A constant left open runs to the end of the text and is
// still returned, with a closing quote added.
std::vector<std::string> literalsOf(std::string_view text) {
    std::vector<std::string> literals;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char quote = text[i];
        if (quote != '\'' && quote != '"')
            continue;
        std::string literal = "\"";
        for (++i; i < text.size(); ++i) {
            const char c = text[i];
            if (c == quote) {
                // A doubled quote stands for one: 'IT''S' gives "IT'S". For the empty constant ''
                // the second quote has no third after it, so the loop breaks and the result is "".
                if (i + 1 < text.size() && text[i + 1] == quote) {
                    ++i;
                } else {
                    break;
                }
            }
            if (c == '"' || c == '\\')
                literal += '\\';
            literal += c;
        }
        literal += '"';
        literals.push_back(std::move(literal));
    }
    return literals;
}

namespace {

// Blanks carry no meaning in a fixed-form DO head, and the output may be spaced or cut
// differently, so both sides are compared without them.
std::string withoutBlanks(std::string_view text) {
    std::string result;
    for (char c : text) {
        if (!isWhiteSpace(c))
            result += c;
    }
    return result;
}

// Accepts an optional sign and at most 15 digits, which keeps std::stoll within range. On false,
// value is left as it was.
bool isIntegerLiteral(std::string_view text, long long& value) {
    std::size_t i = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    if (!isAllDigits(text.substr(i)) || text.size() - i > 15)
        return false;
    value = std::stoll(std::string(text));
    return true;
}

} // namespace

bool readSourceLoop(std::string_view text, SourceLoop& loop) {
    std::string head = withoutBlanks(text);
    std::size_t i = 2; // "DO"
    while (i < head.size() && head[i] >= '0' && head[i] <= '9')
        ++i;
    if (i < head.size() && head[i] == ',')
        ++i;
    const std::size_t equals = head.find('=', i);
    if (equals == std::string::npos)
        return false;
    loop.variable = head.substr(i, equals - i);
    std::vector<std::string> bounds(1);
    int depth = 0;
    for (std::size_t k = equals + 1; k < head.size(); ++k) {
        const char c = head[k];
        // Only commas outside parentheses separate bounds, so MOD(K,2),N is two bounds and not
        // three.
        depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        if (c == ',' && depth == 0)
            bounds.emplace_back();
        else
            bounds.back() += c;
    }
    if (bounds.size() < 2 || bounds.size() > 3)
        return false;
    loop.start = bounds[0];
    loop.step = bounds.size() == 3 ? bounds[2] : std::string();
    return true;
}

// Cuts the blank-free head at its two statement ends into start, test and increment, and returns
// the first part that disagrees, or an empty string. The end bound is not compared.
std::string loopFault(const SourceLoop& written, const std::string& head,
                      const ConversionOptions& options) {
    // Reserved words among the loop's names are escaped like every other.
    SourceLoop loop = written;
    escapeReservedWords(loop.variable);
    escapeReservedWords(loop.start);
    escapeReservedWords(loop.step);
    const std::string prefix = "for(" + loop.variable + "=";
    const std::string compact = withoutBlanks(head);
    if (compact.compare(0, prefix.size(), prefix) != 0)
        return "variable";
    const std::string end = withoutBlanks(options.EndOfStatement);
    const std::size_t startEnd = compact.find(end, prefix.size());
    // If the first search failed, startEnd + 1 wraps to 0 and this search is meaningless but
    // harmless, since the next condition tests both results.
    const std::size_t testEnd = compact.find(end, startEnd + 1);
    if (startEnd == std::string::npos || testEnd == std::string::npos)
        return "shape";
    const std::string start = compact.substr(prefix.size(), startEnd - prefix.size());
    long long value = 0;
    // With AutoDecIndex the start is written one lower: 1 becomes 0, N becomes N-1, and K+1 may
    // become plain K, which the test with +1 put back accepts.
    const bool startKept = options.AutoDecIndex == 0 ? start == loop.start
                           : isIntegerLiteral(loop.start, value)
                               ? start == std::to_string(value - 1)
                               : start + "+1" == loop.start || start == loop.start + "-1";
    if (!startKept)
        return "start " + start;
    const std::string increment = compact.substr(testEnd + end.size());
    const std::string test = compact.substr(startEnd + end.size(), testEnd - startEnd - end.size());
    const std::string& v = loop.variable;
    // For a literal step only the direction is checked: I++ or I+= when it is positive or absent,
    // I-- or I-= when negative. The amount after the sign is not compared.
    if (loop.step.empty() || (isIntegerLiteral(loop.step, value) && value > 0)) {
        if (increment != v + "++)" && increment.compare(0, v.size() + 2, v + "+=") != 0)
            return "step " + increment;
    } else if (isIntegerLiteral(loop.step, value) && value < 0) {
        if ((increment != v + "--)" && increment.compare(0, v.size() + 2, v + "-=") != 0) ||
            test.find(">=") == std::string::npos)
            return "step " + increment;
    } else if (increment != v + "+=" + loop.step + ")" ||
               test.compare(0, loop.step.size() + 3, loop.step + ">0?") != 0) {
        // A step that is no non-zero literal has to be added as it stands, with a test that
        // chooses the direction at run time: step K needs I+=K) and a test beginning K>0?.
        return "step " + increment;
    }
    return {};
}

std::vector<std::string> forHeads(const std::vector<std::string>& output) {
    std::vector<std::string> heads;
    for (std::size_t i = 0; i < output.size(); ++i) {
        const std::string_view line = trimmedView(output[i]);
        // A head cut right after its keyword goes on in the next line.
        if (line.substr(0, 3) != "for" || (line.size() > 3 && line[3] != ' ' && line[3] != '('))
            continue;
        std::string head(line);
        // The head ends where the next line is a brace on its own; lines taken here are consumed,
        // so the outer loop does not see them again.
        while (i + 1 < output.size() && trimmedView(output[i + 1]) != "{")
            head.append(" ").append(trimmedView(output[++i]));
        heads.push_back(head);
    }
    return heads;
}

std::vector<std::string> keptTextFaults(std::string_view source,
                                        const std::vector<std::string>& output,
                                        const ConversionOptions& options, LineDialect dialect) {
    std::vector<std::string> faults;
    for (const std::string& foreign : foreignNames(source, output, options))
        faults.push_back("the output holds the name " + foreign);
    std::string written;
    for (const std::string& line : output)
        written.append(line).append("\n");
    std::vector<SourceLoop> loops;
    for (const SourceStatement& statement : joinedStatements(source, dialect)) {
        for (const std::string& literal : literalsOf(statement.text)) {
            // The search covers the whole output, so one occurrence satisfies several equal
            // constants.
            if (written.find(literal) == std::string::npos)
                faults.push_back("the output lacks " + literal + " of " + statement.text);
        }
        SourceLoop loop;
        // DO statements that readSourceLoop rejects are left out of the count of expected for
        // heads.
        if (statement.kind == StatementKind::Do && readSourceLoop(statement.text, loop))
            loops.push_back(loop);
    }
    const std::vector<std::string> heads = forHeads(output);
    // Heads and loops are matched by index alone, so with unequal counts every pair after the gap
    // would be reported wrongly; the count is the only loop fault then.
    if (heads.size() != loops.size()) {
        faults.push_back("the output holds " + std::to_string(heads.size()) + " for heads for " +
                         std::to_string(loops.size()) + " DO statements");
        return faults;
    }
    for (std::size_t k = 0; k < heads.size(); ++k) {
        const std::string fault = loopFault(loops[k], heads[k], options);
        if (!fault.empty())
            faults.push_back(heads[k] + " (" + fault + ")");
    }
    return faults;
}
