// SPDX-License-Identifier: MIT
// Generated programs under random settings: whatever the statements, the names, character
// constants and loop heads of the output are those of the source.
#include "coreSupport.h"
#include "keptText.h"

#include "convert/blockPolicy.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Names chosen to hold keywords, type names, operator letters and reserved words.
const std::vector<std::string> names = {
    "DIFF",         "IDO",   "NDO",    "RECALL", "REALPART", "NBYTES", "IWHILE",
    "ATHENA",       "IFLAG", "X",      "Y",      "K",        "N",      "INC",
    "renew",        "new",   "int",    "THENX",  "DOX",      "CALLS",  "GOTO1",
    "LWRK_CGESVJV", "A$B",   "ENDIF1", "ELSEX",  "return1"};
// Bytes a constant is made of: its delimiters, spacing and escaping characters, operators.
const std::vector<std::string> constantPieces = {"A",  " ",   ",",    "(",    ")",    "''",
                                                 "\"", "\\",  ".GT.", "REAL", "CALL", "*/",
                                                 "!",  "new", "DO",   "\x01"};

// Writes random FORTRAN units in fixed form. All choices come from one seeded engine, so a program
// depends on every draw made before it, and adding or removing a draw changes all later programs.
// Operands of "+" may be evaluated in either order, so another compiler may build other programs
// from the same seed.
class Generator {
  public:
    explicit Generator(unsigned seed) : random_(seed) {}

    // Gives 0 to n - 1; n must be above zero, as it is the divisor.
    int below(int n) { return int(random_() % unsigned(n)); }
    // The reference points into the argument. For a list written in the call, that lasts only to
    // the end of the full expression, so the result must be used or copied there. The list must
    // not be empty.
    const std::string& pick(const std::vector<std::string>& from) {
        return from[std::size_t(below(int(from.size())))];
    }

    // Two in three constants stand between apostrophes. With quotation marks as delimiters, the
    // pieces '' and " become ' and "", so the text between the delimiters never ends the constant
    // early.
    std::string constant() {
        const bool apostrophes = below(3) != 0;
        const char quote = apostrophes ? '\'' : '"';
        std::string text(1, quote);
        // Takes zero to five pieces; with zero the constant is empty, just its two delimiters.
        for (int i = below(6); i > 0; --i) {
            std::string piece = pick(constantPieces);
            // A delimiter inside is doubled; the other kind stands for itself.
            if (piece == "''" && !apostrophes)
                piece = "'";
            if (piece == "\"" && !apostrophes)
                piece = "\"\"";
            text += piece;
        }
        return text + quote;
    }

    std::string expression(int depth = 0) {
        // Past depth 2 only the three cases without a nested expression are left, so the recursion
        // ends at depth 3.
        switch (depth > 2 ? below(3) : below(7)) {
        case 0:
            return pick(names);
        case 1:
            return std::to_string(below(100));
        case 2:
            return constant();
        case 3:
            // Some operators come without blanks, so a number can touch the dot, as in "12.AND.X".
            return expression(depth + 1) +
                   pick({" .GT. ", ".AND.", " + ", "*", " .EQV. ", ".LT."}) + expression(depth + 1);
        case 4:
            return pick(names) + "(" + expression(depth + 1) + ")";
        case 5:
            return "REAL (" + expression(depth + 1) + ")";
        default:
            return pick(names) + "(" + expression(depth + 1) + ", " + expression(depth + 1) + ")";
        }
    }

    std::string bound() {
        switch (below(4)) {
        case 0:
            // Ranges from -5 to 14, so negative and zero bounds occur as well.
            return std::to_string(below(20) - 5);
        case 1:
            return pick(names);
        case 2:
            return pick(names) + " + 1";
        default:
            return "MIN(" + pick(names) + ", " + pick(names) + ")";
        }
    }

    // A unit of statements with the blocks closed, and comments between them.
    std::vector<std::string> program() {
        std::vector<std::string> lines = {"      SUBROUTINE " + pick(names) + "(A, B)"};
        int label = 10;
        // Counting down to zero inclusive gives 1 to 12 statements, so the unit is never empty.
        for (int i = below(12); i >= 0; --i)
            statement(lines, label, 0);
        lines.push_back("      END");
        return lines;
    }

  private:
    // Each call closes the blocks it opens before it returns, which keeps the nesting right. The
    // label counter is shared by reference, so no two loops of a unit get the same label.
    void statement(std::vector<std::string>& lines, int& label, int depth) {
        const std::string indent = "      ";
        // Past depth 2 only the four cases without a body remain, which bounds the nesting.
        switch (depth > 2 ? below(4) : below(10)) {
        case 0:
            lines.push_back(indent + pick(names) + " = " + expression());
            break;
        case 1:
            lines.push_back(indent + "CALL " + pick(names) + "(" + expression() + ")");
            break;
        case 2:
            lines.push_back(pick({"C", "*", "c"}) + pick({"", " "}) + pick(names) + " " +
                            constant());
            break;
        case 3:
            lines.push_back(indent + "IF (" + expression() + ") " + pick(names) + " = " +
                            expression());
            break;
        case 4: {
            // The label is taken before the body is written: an outer loop gets 10 and a loop
            // inside it 11.
            const std::string end = std::to_string(label++);
            std::string head =
                indent + "DO " + end + " " + pick(names) + " = " + bound() + ", " + bound();
            // Half of the loops have a step. The literal ones have a known sign, while INC and K
            // leave it open until the program runs.
            if (below(2))
                head += ", " + pick({"-1", "2", "-3", "INC", "K"});
            lines.push_back(head);
            statement(lines, label, depth + 1);
            // Right-aligns the label in the first five columns. A top-level statement holds at
            // most four loops, so twelve use labels 10 to 57 and the padding count stays positive.
            lines.push_back(std::string(5 - end.size(), ' ') + end + " CONTINUE");
            break;
        }
        case 5:
            // One in three heads ends in a comment after THEN, so THEN is not always the last
            // word.
            lines.push_back(indent + "IF (" + expression() + ") THEN" +
                            (below(3) ? "" : " ! " + pick(names)));
            statement(lines, label, depth + 1);
            if (below(2)) {
                lines.push_back(indent + "ELSE IF (" + expression() + ") THEN");
                statement(lines, label, depth + 1);
            }
            lines.push_back(indent + pick({"END IF", "ENDIF", "END  IF"}));
            break;
        case 6:
            lines.push_back(indent + pick({"DO WHILE (", "DOWHILE ("}) + expression() + ")");
            statement(lines, label, depth + 1);
            lines.push_back(indent + "END DO");
            break;
        case 7:
            // A statement continued on the next line, inside a constant or between words.
            lines.push_back(indent + pick(names) + " = " + expression() + " + 'AB");
            // Column six holds the "&", so the open constant goes on right after it and reads
            // 'ABCD' once joined. The "//" that follows is FORTRAN's concatenation, not the start
            // of a comment.
            lines.push_back("     &CD' // " + expression());
            break;
        case 8:
            lines.push_back(indent + pick(names) + " = " + expression() + " ! " + pick(names));
            break;
        default:
            lines.push_back(indent + "RETURN");
            break;
        }
    }

    std::mt19937 random_;
};

TEST(KeptTextGenerated, NamesConstantsAndLoopsUnderRandomSettings) {
    Generator generate(24);
    for (int round = 0; round < 20000; ++round) {
        // The settings are drawn anew each round from the same engine as the program, before it.
        ConversionOptions options;
        options.AutoDecIndex = generate.below(2);
        options.StructuredBlocks = generate.below(2);
        options.MaxLineLength = std::vector<int>{20, 40, 85, 200}[std::size_t(generate.below(4))];
        options.IndentLength = generate.below(4);
        options.EndOfStatement = generate.below(2) ? ";" : " ;";
        const std::vector<std::string> lines = generate.program();
        std::string source;
        for (const std::string& line : lines)
            source.append(line).append("\n");
        const std::vector<std::string> output = convertLines(lines, options);
        // The check gets the same options and dialect as the conversion, since the expected form
        // of the output depends on them.
        const std::vector<std::string> faults =
            keptTextFaults(source, output, options, blockPolicyFor(options).dialect);
        if (faults.empty())
            continue;
        std::string shown;
        for (const std::string& line : output)
            shown.append(line).append("\n");
        ADD_FAILURE() << faults.front() << "\nsource:\n" << source << "output:\n" << shown;
        // Stops at the first faulty program, so the log shows one source with its output and not
        // thousands.
        break;
    }
}

} // namespace
