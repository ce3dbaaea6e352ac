// SPDX-License-Identifier: MIT
// Takes a statement's character constants out of its text and writes them back as C++ string
// literals. Rules and spacing work on the masked text, where each constant is one mark byte: so
// outside a mark, every byte of a masked text is code, and no rewrite can reach a constant.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Stands for one masked piece in a masked text.
inline constexpr char constantMark = '\x01';

// What a mark stands for: a character constant, written back as a C++ literal, or a mark byte
// that the source itself held outside any constant, written back as it was.
enum class MaskedPiece : std::uint8_t { Constant, MarkByte };

// The pieces of one statement, in the order of their marks. Cleared and refilled for every
// statement, so its buffers stop growing after a few statements.
class MaskedConstants {
  public:
    void clear() {
        contents_.clear();
        pieces_.clear();
    }
    bool empty() const { return pieces_.empty(); }
    std::size_t size() const { return pieces_.size(); }
    MaskedPiece kind(std::size_t i) const { return pieces_[i].kind; }
    // The constant's characters, its delimiters left out and doubled delimiters made single.
    std::string_view content(std::size_t i) const {
        return std::string_view(contents_).substr(pieces_[i].begin, pieces_[i].size);
    }

    // Appends a piece whose content is added by the calls of appendContent that follow.
    void beginPiece(MaskedPiece kind) {
        pieces_.push_back({std::uint32_t(contents_.size()), 0, kind});
    }
    void appendContent(std::string_view bytes) {
        contents_.append(bytes);
        pieces_.back().size += std::uint32_t(bytes.size());
    }

  private:
    struct Piece {
        std::uint32_t begin;
        std::uint32_t size;
        MaskedPiece kind;
    };
    std::string contents_;
    std::vector<Piece> pieces_;
};

// Replaces, in place, each character constant of the statement text by constantMark and stores
// it in constants (which it clears first). A constant runs from an apostrophe or a double
// quotation mark to the next one of the same kind that is not doubled; a doubled one stands for
// itself; one that is never closed runs to the end of the text. A mark byte outside constants
// becomes a mark of its own, so that every mark of the result has its piece.
void maskConstants(std::string& text, MaskedConstants& constants);

// Appends the raw text to masked text, its constants masked and added to constants after the
// pieces already there.
void appendMasked(std::string& masked, std::string_view raw, MaskedConstants& constants);

// True when the text holds nothing that masking would change: no quote and no mark byte.
bool needsNoMasking(std::string_view text);

// The content written as a C++ string literal: in double quotation marks, with a double
// quotation mark and a backslash inside escaped by a backslash.
void appendCppLiteral(std::string& out, std::string_view content);
std::size_t cppLiteralSize(std::string_view content);

// Appends the masked text with each mark written back: the piece at firstPiece for the first
// mark, the next for the next. A mark beyond the pieces is written as it stands. Returns the
// index of the piece after the last one used.
std::size_t appendUnmasked(std::string& out, std::string_view masked,
                           const MaskedConstants& constants, std::size_t firstPiece = 0);
std::string unmasked(std::string_view masked, const MaskedConstants& constants);
// How long appendUnmasked makes the text.
std::size_t unmaskedSize(std::string_view masked, const MaskedConstants& constants,
                         std::size_t firstPiece = 0);
// Writes piece i as appendUnmasked writes it into a buffer that has room for it (pieceSize
// bytes); returns the end.
char* writePiece(char* out, const MaskedConstants& constants, std::size_t i);
std::size_t pieceSize(const MaskedConstants& constants, std::size_t i);
// How many marks the text holds: the number of pieces that a part of a masked text uses.
std::size_t countMarks(std::string_view masked);
