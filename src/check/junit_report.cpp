#include "junit_report.h"

#include "text_format.h"

// The length of the UTF-8 sequence at `i` of a character XML may hold, or
// 0: no overlong form, no surrogate, nothing beyond U+10FFFF, no U+FFFE
// or U+FFFF.
static size_t utf8Length(const std::string& text, size_t i)
{
    unsigned char c = (unsigned char)text[i];
    size_t length = c >= 0xF5 ? 0 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    if (!length || i + length > text.size()) return 0;
    unsigned long code = c & (0x7F >> length);
    for (size_t k = 1; k < length; k++) {
        unsigned char next = (unsigned char)text[i + k];
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    static const unsigned long Least[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < Least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE ||
        code == 0xFFFF)
        return 0;
    return length;
}

// Text for an attribute or an element: the five special characters as
// entities, control bytes XML cannot hold as U+FFFD, and a byte beyond
// ASCII that starts no valid UTF-8 sequence as U+FFFD too.
static std::string xmlText(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); i++) {
        unsigned char c = (unsigned char)text[i];
        switch (c) {
        case '&': out += "&amp;"; continue;
        case '<': out += "&lt;"; continue;
        case '>': out += "&gt;"; continue;
        case '"': out += "&quot;"; continue;
        case '\'': out += "&apos;"; continue;
        default: break;
        }
        if (c < 32 && c != '\t' && c != '\n' && c != '\r') {
            out += "\xEF\xBF\xBD";
            continue;
        }
        if (c < 128) {
            out += (char)c;
            continue;
        }
        size_t length = utf8Length(text, i);
        if (!length) {
            out += "\xEF\xBF\xBD";
            continue;
        }
        out += text.substr(i, length);
        i += length - 1;
    }
    return out;
}

std::string junitReport(const std::string& exercise, const std::vector<CheckResult>& results)
{
    int failures = 0, errors = 0;
    for (const CheckResult& r : results) {
        failures += r.verdict == CheckVerdict::Differs;
        errors += r.verdict == CheckVerdict::Error;
    }
    std::string name = xmlText(exercise);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += format("<testsuites tests=\"%zu\" failures=\"%d\" errors=\"%d\">\n", results.size(), failures, errors);
    out += "  <testsuite name=\"" + name + "\"" +
           format(" tests=\"%zu\" failures=\"%d\" errors=\"%d\">\n", results.size(), failures, errors);
    for (const CheckResult& r : results) {
        out += "    <testcase classname=\"" + name + "\" name=\"" + xmlText(r.file) + "\"";
        if (r.verdict == CheckVerdict::Solved) {
            out += "/>\n";
            continue;
        }
        const char* element = r.verdict == CheckVerdict::Error ? "error" : "failure";
        std::string line = xmlText(r.file + ": " + verdictText(r));
        out += ">\n      <" + std::string(element) + " message=\"" + line + "\">" + line + "</" + element + ">\n";
        out += "    </testcase>\n";
    }
    return out + "  </testsuite>\n</testsuites>\n";
}
