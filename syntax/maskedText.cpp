// SPDX-License-Identifier: MIT
// Masking of character constants and their C++ literals.
#include "syntax/maskedText.h"

#include "source/byteWords.h"

#include <cstring>

namespace {

// A nonzero result means at least one byte of the word is a quote or a mark byte. The three bytes
// tested must stay the same as in isMaskedByte and in the vector tests of needsNoMasking;
// otherwise the word scan and the byte scan of one text would disagree.
ByteWord maskedByteMarks(ByteWord w) {
    return equalByteMarks(w, '\'') | equalByteMarks(w, '"') |
           equalByteMarks(w, static_cast<unsigned char>(constantMark));
}

bool isMaskedByte(char c) {
    return c == '\'' || c == '"' || c == constantMark;
}

// Position of the first quote or mark byte at or after from; size when there is none.
std::size_t nextMaskedByte(std::string_view text, std::size_t from) {
    const std::size_t n = text.size();
    // Whole words are loaded only while they fit inside the text; the fewer than byteWordSize
    // bytes left over go to the byte loop below, which also yields n when nothing is found.
    for (; from + byteWordSize <= n; from += byteWordSize) {
        const ByteWord marks = maskedByteMarks(loadByteWord(text.data() + from));
        if (marks != 0)
            return from + firstMarkedByte(marks);
    }
    while (from < n && !isMaskedByte(text[from]))
        ++from;
    return from;
}

bool needsEscape(char c) {
    return c == '"' || c == '\\';
}

} // namespace

bool needsNoMasking(std::string_view text) {
    // Sixteen bytes at a time: most statements hold no quote at all.
    using Bytes = unsigned char __attribute__((vector_size(16)));
    const std::size_t n = text.size();
    std::size_t i = 0;
    for (; i + sizeof(Bytes) <= n; i += sizeof(Bytes)) {
        Bytes b;
        std::memcpy(&b, text.data() + i, sizeof b);
        const Bytes hits =
            (b == '\'') | (b == '"') | (b == static_cast<unsigned char>(constantMark));
        // A vector comparison sets every bit of a matching byte and clears the others, so the
        // sixteen result bytes read as two integers are both zero exactly when nothing matched.
        std::uint64_t halves[2];
        std::memcpy(halves, &hits, sizeof halves);
        if ((halves[0] | halves[1]) != 0)
            return false;
    }
    // The last bytes, read as the final sixteen when there are that many.
    if (n >= sizeof(Bytes) && i < n) {
        Bytes b;
        // This load overlaps bytes the loop has already found free of hits, which costs no second
        // loop: with n = 20 the loop covers bytes 0 to 15 and this one covers 4 to 19.
        std::memcpy(&b, text.data() + n - sizeof(Bytes), sizeof b);
        const Bytes hits =
            (b == '\'') | (b == '"') | (b == static_cast<unsigned char>(constantMark));
        std::uint64_t halves[2];
        std::memcpy(halves, &hits, sizeof halves);
        return (halves[0] | halves[1]) == 0;
    }
    // Does work only for texts shorter than sixteen bytes; for a longer text that reaches this
    // point, i already equals n.
    for (; i < n; ++i) {
        if (isMaskedByte(text[i]))
            return false;
    }
    return true;
}

void maskConstants(std::string& text, MaskedConstants& constants) {
    // Cleared before the early return, so that a statement without constants does not keep the
    // pieces of the one before it.
    constants.clear();
    if (needsNoMasking(text))
        return;
    std::size_t i = nextMaskedByte(text, 0);
    const std::size_t n = text.size();
    // The text only shrinks: every piece of one or more bytes becomes one mark, so the write
    // position never passes the read position, and the pieces are copied out before that.
    char* const data = text.data();
    std::size_t write = i;
    while (i < n) {
        const char c = data[i];
        if (c == constantMark) {
            // A mark byte of the source gets a piece too. Without it, appendUnmasked, which pairs
            // marks and pieces by order alone, would give this mark the next constant and shift
            // all later ones.
            constants.beginPiece(MaskedPiece::MarkByte);
            constants.appendContent(std::string_view(&constantMark, 1));
            data[write++] = constantMark;
            ++i;
        } else if (c == '\'' || c == '"') {
            // The delimiter c decides what closes the constant; the other kind of quote inside is
            // plain content. For 'IT''S' the inner loop appends IT, then one apostrophe for the
            // doubled pair, then S, so seven source bytes become the content IT'S and one mark.
            constants.beginPiece(MaskedPiece::Constant);
            ++i;
            while (i < n) {
                const void* found = std::memchr(data + i, c, n - i);
                // With no closing delimiter, close is n: the rest of the text becomes content, i
                // ends at n + 1, and both loops stop.
                const std::size_t close =
                    found ? std::size_t(static_cast<const char*>(found) - data) : n;
                constants.appendContent(std::string_view(data + i, close - i));
                if (close + 1 < n && data[close + 1] == c) {
                    constants.appendContent(std::string_view(&data[close], 1));
                    i = close + 2;
                    continue;
                }
                i = close + 1;
                break;
            }
            data[write++] = constantMark;
        } else {
            const std::size_t next = nextMaskedByte(text, i);
            // Source and target can overlap once a constant has shortened the text, so this must
            // be memmove and not memcpy.
            std::memmove(data + write, data + i, next - i);
            write += next - i;
            i = next;
        }
    }
    text.resize(write);
}

void appendMasked(std::string& masked, std::string_view raw, MaskedConstants& constants) {
    std::string text(raw);
    // Masked into a list of its own because maskConstants clears the list it is given. The new
    // pieces then go behind the old ones, which matches the new marks only if constants already
    // holds one piece for each mark in masked.
    MaskedConstants added;
    maskConstants(text, added);
    for (std::size_t i = 0; i < added.size(); ++i) {
        constants.beginPiece(added.kind(i));
        constants.appendContent(added.content(i));
    }
    masked.append(text);
}

std::size_t cppLiteralSize(std::string_view content) {
    // Two bytes for the enclosing quotation marks, and one more for each escaped character: a"b
    // takes 3 + 2 + 1 = 6 bytes.
    std::size_t size = content.size() + 2;
    for (char c : content)
        size += needsEscape(c) ? 1 : 0;
    return size;
}

void appendCppLiteral(std::string& out, std::string_view content) {
    out.reserve(out.size() + cppLiteralSize(content));
    out += '"';
    std::size_t start = 0;
    for (std::size_t i = 0; i < content.size(); ++i) {
        if (!needsEscape(content[i]))
            continue;
        out.append(content.substr(start, i - start));
        out += '\\';
        // The escaped character itself has not been copied yet; starting the next run at it puts
        // it right after its backslash.
        start = i;
    }
    out.append(content.substr(start));
    out += '"';
}

std::size_t appendUnmasked(std::string& out, std::string_view masked,
                           const MaskedConstants& constants, std::size_t firstPiece) {
    std::size_t piece = firstPiece;
    std::size_t start = 0;
    for (std::size_t i = masked.find(constantMark); i != std::string_view::npos;
         i = masked.find(constantMark, i + 1)) {
        out.append(masked.substr(start, i - start));
        start = i + 1;
        // Once the pieces run out, this and later marks are copied as plain bytes and piece stays
        // at the end. unmaskedSize stops counting at the same point, so the two agree.
        if (piece >= constants.size()) {
            out += constantMark;
            continue;
        }
        if (constants.kind(piece) == MaskedPiece::Constant)
            appendCppLiteral(out, constants.content(piece));
        else
            out.append(constants.content(piece));
        ++piece;
    }
    out.append(masked.substr(start));
    return piece;
}

std::string unmasked(std::string_view masked, const MaskedConstants& constants) {
    std::string out;
    out.reserve(unmaskedSize(masked, constants));
    appendUnmasked(out, masked, constants);
    return out;
}

std::size_t unmaskedSize(std::string_view masked, const MaskedConstants& constants,
                         std::size_t firstPiece) {
    std::size_t size = masked.size();
    std::size_t piece = firstPiece;
    for (std::size_t i = masked.find(constantMark);
         i != std::string_view::npos && piece < constants.size();
         i = masked.find(constantMark, i + 1), ++piece) {
        // The mark is already counted as one byte in masked.size(), hence the minus one. An empty
        // constant adds 1, for its two quotation marks, and a MarkByte piece adds 0.
        size += pieceSize(constants, piece) - 1;
    }
    return size;
}

// Must give exactly the number of bytes that writePiece writes, as that method checks no bounds;
// both rely on needsEscape for the extra backslashes.
std::size_t pieceSize(const MaskedConstants& constants, std::size_t i) {
    const std::string_view content = constants.content(i);
    return constants.kind(i) == MaskedPiece::Constant ? cppLiteralSize(content) : content.size();
}

char* writePiece(char* out, const MaskedConstants& constants, std::size_t i) {
    const std::string_view content = constants.content(i);
    if (constants.kind(i) == MaskedPiece::MarkByte) {
        std::memcpy(out, content.data(), content.size());
        return out + content.size();
    }
    *out++ = '"';
    for (char c : content) {
        if (needsEscape(c))
            *out++ = '\\';
        *out++ = c;
    }
    *out++ = '"';
    return out;
}

std::size_t countMarks(std::string_view masked) {
    std::size_t count = 0;
    // Mark bytes held by the source count as well, since maskConstants stores a piece for each of
    // them.
    for (char c : masked)
        count += c == constantMark ? 1 : 0;
    return count;
}
