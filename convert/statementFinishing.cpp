// SPDX-License-Identifier: MIT
// Finishing of a statement's masked text: spacing and constants in one pass.
#include "convert/statementFinishing.h"

#include "convert/cxxForms.h"
#include "convert/reservedWords.h"
#include "convert/typed/typedExpression.h"
#include "source/byteWords.h"

#include <cstring>

namespace {

// The bytes that the loop must look at; all others are copied as they are.
ByteWord spacedByteMarks(ByteWord w) {
    return equalByteMarks(w, '(') | equalByteMarks(w, ')') | equalByteMarks(w, ',') |
           equalByteMarks(w, static_cast<unsigned char>(constantMark));
}

struct SpacingRun {
    std::string_view text;
    int before; // the neighbours across the run's ends, -1 when missing
    int after;
};

} // namespace

std::size_t spaceUnmaskedAt(std::string& out, std::size_t start, std::string_view indent,
                            std::string_view masked, const MaskedConstants& constants,
                            std::size_t firstPiece, std::size_t* nextPiece) {
    // Every code byte writes at most two; each mark at most its literal.
    const std::size_t needed =
        start + (indent.size() + masked.size()) * 2 + byteWordSize +
        (constants.empty() ? 0 : unmaskedSize(masked, constants, firstPiece));
    if (out.size() < needed)
        out.resize(needed);
    char* const begin = out.data() + start;
    char* write = begin;
    std::size_t piece = firstPiece;
    const SpacingRun runs[2] = {
        {indent, -1, masked.empty() ? -1 : masked[0]},
        {masked, indent.empty() ? -1 : indent.back(), -1},
    };
    for (const SpacingRun& run : runs) {
        const std::size_t length = run.text.size();
        const char* const data = run.text.data();
        std::size_t i = 0;
        while (i < length) {
            // The 8 bytes copied ahead stay inside the buffer: it holds byteWordSize spare.
            while (i + byteWordSize <= length) {
                const ByteWord marks = spacedByteMarks(loadByteWord(data + i));
                std::memcpy(write, data + i, byteWordSize);
                if (marks == 0) {
                    write += byteWordSize;
                    i += byteWordSize;
                    continue;
                }
                const std::size_t k = firstMarkedByte(marks);
                write += k;
                i += k;
                break;
            }
            if (i >= length)
                break;
            const char c = data[i];
            if (c == ')') {
                const int previous = i > 0 ? data[i - 1] : run.before;
                if (previous != ' ')
                    *write++ = ' ';
                if (write - begin >= 3 && write[-1] == ' ' && write[-2] == ' ' && write[-3] == '(')
                    write -= 2;
                *write++ = c;
            } else if (c == '(' || c == ',') {
                const int next = i + 1 < length ? data[i + 1] : run.after;
                *write++ = c;
                if (next != ' ')
                    *write++ = ' ';
            } else if (c == constantMark && piece < constants.size()) {
                write = writePiece(write, constants, piece++);
            } else {
                *write++ = c;
            }
            ++i;
        }
    }
    if (nextPiece)
        *nextPiece = piece;
    return std::size_t(write - out.data());
}

std::size_t appendSpacedUnmasked(std::string& out, std::string_view indent, std::string_view masked,
                                 const MaskedConstants& constants, std::size_t firstPiece) {
    std::size_t piece = firstPiece;
    out.resize(spaceUnmaskedAt(out, out.size(), indent, masked, constants, firstPiece, &piece));
    return piece;
}

void spacePunctuationAfter(std::string_view prefix, std::string_view text, std::string& out) {
    appendSpacedUnmasked(out, prefix, text, MaskedConstants());
}

std::string spacePunctuation(std::string_view text) {
    std::string out;
    spacePunctuationAfter({}, text, out);
    return out;
}

namespace {

// A statement written as code under CxxForms: the forms go to its finished masked text before
// its constants come back. A declaration is finished unspaced.
std::string_view finishWithForms(StatementKind kind, std::string& text,
                                 const MaskedConstants& constants, std::string_view indent,
                                 std::string& buffer, const UnitNames& names) {
    if (kind == StatementKind::Declaration) {
        convertFinishedForms(text, names);
    } else {
        const std::size_t size = spaceUnmaskedAt(buffer, 0, indent, text, MaskedConstants());
        const FinishedTextScan scan = scanFinishedText(buffer.data(), size, names);
        // Without constants or more forms, the text is finished where it stands.
        if (constants.empty() && !scan.needsRewrite())
            return std::string_view(buffer.data(), size);
        text.assign(buffer.data(), size);
        rewriteFinishedText(text, scan, names);
        if (constants.empty())
            return text;
    }
    buffer.clear();
    appendUnmasked(buffer, text, constants);
    return buffer;
}

} // namespace

std::string_view finishStatement(StatementKind kind, std::string& text,
                                 const MaskedConstants& constants, std::string_view indent,
                                 std::string& buffer, ReservedWords reservedWords,
                                 const UnitNames* cxxFormsNames, const TypedScope* typed) {
    using K = StatementKind;
    if (kind == K::Comment)
        return text;
    // Rules that insert C type names escape before they do.
    if (kind != K::Blank && kind != K::Other && kind != K::Declaration && kind != K::Function &&
        reservedWords == ReservedWords::AsTheKindAsks)
        escapeReservedWords(text);
    const bool directive =
        kind == K::PpInclude || kind == K::PpDefine || kind == K::PpIfdef || kind == K::PpEndif;
    // The forms go to code only: not to directives, blank lines or "//" lines.
    if (typed && !directive && kind != K::Blank) {
        if (std::string_view(text).substr(0, 2) != "//") {
            typedFinish(text, *typed);
        } else if (kind == K::Declaration) {
            // A declaration's "//" line stands in the unit's body, as it was written.
            buffer.assign(indent);
            appendUnmasked(buffer, text, constants);
            return buffer;
        }
    } else if (cxxFormsNames && !directive && kind != K::Blank &&
               std::string_view(text).substr(0, 2) != "//")
        return finishWithForms(kind, text, constants, indent, buffer, *cxxFormsNames);
    if (directive || kind == K::Declaration) {
        buffer.clear();
        appendUnmasked(buffer, text, constants);
        return buffer;
    }
    // The size first: spacing may move the buffer, and the order of the arguments is not fixed.
    const std::size_t size = spaceUnmaskedAt(buffer, 0, indent, text, constants);
    return std::string_view(buffer.data(), size);
}
