/*
 * Turns check results into one JUnit test suite. The verdicts are counted in a first pass, because
 * the totals stand in the opening tags, and a second pass writes the test cases. Names and
 * messages go through xmlText before they join the markup.
 */
#include "junit_report.h"

#include "text_format.h"
#include "utf8_sequence.h"

// Text for an attribute or an element: the five special characters as
// entities, control bytes XML cannot hold as U+FFFD, and a byte beyond
// ASCII that starts no valid UTF-8 sequence as U+FFFD too.
static std::string xmlText(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); i++) {
        unsigned char c = (unsigned char)text[i];
        switch (c) {
        // `continue` here goes on with the next character of the loop, past the tests below the
        // switch.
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
        // Just this byte is replaced; the next one is tested afresh, so valid text after it
        // survives.
        if (!length) {
            out += "\xEF\xBF\xBD";
            continue;
        }
        out += text.substr(i, length);
        // The loop adds the last step itself: a sequence of 3 bytes at 5 moves i to 7, and the
        // next round starts at 8.
        i += length - 1;
    }
    return out;
}

std::string junitReport(const std::string& exercise, const std::vector<CheckResult>& results)
{
    int failures = 0, errors = 0;
    for (const CheckResult& r : results) {
        // The comparison adds 0 or 1.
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
        // Quotes are escaped as well, so the same text fits both the attribute and the element.
        std::string line = xmlText(r.file + ": " + verdictText(r));
        out += ">\n      <" + std::string(element) + " message=\"" + line + "\">" + line + "</" + element + ">\n";
        out += "    </testcase>\n";
    }
    return out + "  </testsuite>\n</testsuites>\n";
}
