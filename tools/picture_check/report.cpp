/*
 * Renders file checks as Markdown: a count table with one row per verdict in kVerdicts order plus
 * an all row, then, for each verdict other than shown that has files, a heading and a table of
 * those files with the columns that explain them. File names and messages pass through cellText,
 * so bars and every byte outside printable ASCII are escaped. Percentages come from to_chars, so
 * the text does not vary with locale.
 */
#include <array>
#include <charconv>

#include "picture_check.h"

namespace picture_check {
namespace {

// The order of count rows and sections; all five verdicts are listed, so each gets a count row
// even when zero.
constexpr std::array kVerdicts = {Verdict::Shown, Verdict::Differs, Verdict::Refused,
                                  Verdict::RefusedButReferenceReads, Verdict::ReferenceRefuses};

// Plain ASCII that cannot break a table row: other bytes as \xNN, the cell bar escaped.
std::string cellText(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string cell;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // A bare bar would end the cell early, so it is escaped as \|.
        if (c == '|') {
            cell += "\\|";
        } else if (byte < 0x20 || byte > 0x7e) {
            cell += "\\x";
            cell += kHex[byte >> 4];
            cell += kHex[byte & 0xf];
        } else {
            cell += c;
        }
    }
    return cell;
}

// "7.3 %", whatever the locale.
std::string percentText(double fraction) {
    char digits[32];
    // Fixed notation with one decimal after scaling to percent: 0.0734 gives 7.3; to_chars ignores
    // the locale.
    const char* end =
        std::to_chars(digits, digits + sizeof digits, fraction * 100.0, std::chars_format::fixed, 1)
            .ptr;
    // Built by appending only: GCC 12 warns falsely (-Wrestrict) on a string put in front.
    std::string text(digits, static_cast<size_t>(end - digits));
    text += " %";
    return text;
}

std::string fileCell(const std::string& file) {
    // Backticks set the escaped name as code.
    std::string cell = "`";
    cell += cellText(file);
    cell += '`';
    return cell;
}

}  // namespace

const char* verdictName(Verdict verdict) {
    switch (verdict) {
        case Verdict::Shown:
            return "shown";
        case Verdict::Differs:
            return "differs";
        case Verdict::Refused:
            return "refused";
        case Verdict::RefusedButReferenceReads:
            return "refused-but-reference-reads";
        case Verdict::ReferenceRefuses:
            return "reference-refuses";
    }
    // Reached only for a value outside the five enumerators, such as one made by a cast.
    return "?";
}

std::string report(const std::vector<FileCheck>& checks) {
    std::string text = "| class | files |\n|---|--:|\n";
    for (const Verdict verdict : kVerdicts) {
        // Each verdict is counted in its own pass over the checks.
        const auto count =
            std::count_if(checks.begin(), checks.end(),
                          [verdict](const FileCheck& c) { return c.verdict == verdict; });
        text += "| ";
        text += verdictName(verdict);
        text += " | " + std::to_string(count) + " |\n";
    }
    // The all row is the list's size, which equals the sum of the rows above as long as every
    // check holds one of the five verdicts.
    text += "| all | " + std::to_string(checks.size()) + " |\n";

    for (const Verdict verdict : kVerdicts) {
        // Shown files get no section and empty verdicts are skipped, so when every file was shown
        // the report ends after the count table.
        if (verdict == Verdict::Shown ||
            std::none_of(checks.begin(), checks.end(),
                         [verdict](const FileCheck& c) { return c.verdict == verdict; })) {
            continue;
        }
        text += "\n### ";
        text += verdictName(verdict);
        text += "\n\n";
        switch (verdict) {
            case Verdict::Differs:
                text += "| file | error |\n|---|--:|\n";
                break;
            case Verdict::Refused:
                text += "| file | ours | reference |\n|---|---|---|\n";
                break;
            case Verdict::RefusedButReferenceReads:
                text += "| file | ours |\n|---|---|\n";
                break;
            // default is ReferenceRefuses, the only verdict left once Shown is skipped; its table
            // has just the reference's message.
            default:
                text += "| file | reference |\n|---|---|\n";
                break;
        }
        for (const FileCheck& check : checks) {
            if (check.verdict != verdict) {
                continue;
            }
            text += "| " + fileCell(check.file) + " | ";
            switch (verdict) {
                case Verdict::Differs:
                    text += percentText(check.error);
                    break;
                case Verdict::Refused:
                    // Refused lists both messages, since neither side read the file.
                    text += cellText(check.ourError) + " | " + cellText(check.referenceError);
                    break;
                case Verdict::RefusedButReferenceReads:
                    text += cellText(check.ourError);
                    break;
                default:
                    text += cellText(check.referenceError);
                    break;
            }
            text += " |\n";
        }
    }
    return text;
}

}  // namespace picture_check
