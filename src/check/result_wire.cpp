/*
 * Packs a CheckResult into one flat string of bytes and unpacks it in the same order. Numbers are
 * eight raw bytes in the machine's own byte order and a text is its length followed by its
 * characters. The order of calls in encodeResult is the format, so a new field must be read at the
 * same place in decodeResult and counted in the least sizes given there.
 */
#include "result_wire.h"

#include <cstdint>
#include <cstring>

namespace {

void putNumber(std::string& out, int64_t n) { out.append((const char*)&n, sizeof n); }

void putText(std::string& out, const std::string& text)
{
    putNumber(out, (int64_t)text.size());
    out += text;
}

// After the first failure `ok` stays false, the methods return zero or empty and `at` stands
// still, so a caller can read on and test once at the end. `at` never passes the end of `bytes`,
// which keeps the subtractions below from wrapping.
struct Reader {
    const std::string& bytes;
    size_t at = 0;
    bool ok = true;

    int64_t number()
    {
        int64_t n = 0;
        if (at + sizeof n > bytes.size()) ok = false;
        if (!ok) return 0;
        memcpy(&n, bytes.data() + at, sizeof n);
        at += sizeof n;
        return n;
    }
    std::string text()
    {
        int64_t n = number();
        if (n < 0 || (size_t)n > bytes.size() - at) ok = false;
        if (!ok) return "";
        at += (size_t)n;
        return bytes.substr(at - (size_t)n, (size_t)n);
    }
    // A count of items that must each take at least `least` bytes.
    size_t count(size_t least)
    {
        int64_t n = number();
        // Bounds the count before the caller allocates for it: with 100 bytes left and a least
        // size of 48, a count of 3 is refused because 100 / 48 is 2.
        if (n < 0 || (size_t)n > (bytes.size() - at) / least) ok = false;
        return ok ? (size_t)n : 0;
    }
};

}  // namespace

std::string encodeResult(const CheckResult& r)
{
    std::string out = "check1";
    putText(out, r.file);
    putNumber(out, (int)r.verdict);
    putText(out, r.error);
    putNumber(out, (int64_t)r.frames.size());
    for (const FrameCounts& f : r.frames) {
        putText(out, f.scene);
        putNumber(out, f.animated);
        putNumber(out, f.frame);
        for (int count : f.counts) putNumber(out, count);
    }
    putNumber(out, (int64_t)r.pixels.size());
    for (const PixelDifference& p : r.pixels) {
        putText(out, p.scene);
        for (int64_t n : {(int64_t)p.frame, (int64_t)p.x, (int64_t)p.y, (int64_t)p.kind, (int64_t)p.inGoal,
                          (int64_t)p.inYours})
            putNumber(out, n);
        out.append((const char*)p.goal, 3);
        out.append((const char*)p.yours, 3);
        putText(out, p.why);
    }
    putNumber(out, -1);   // the end: a result cut short lacks it
    return out;
}

bool decodeResult(const std::string& bytes, CheckResult& r)
{
    if (bytes.compare(0, 6, "check1") != 0) return false;
    Reader in{bytes, 6};
    r.file = in.text();
    int64_t verdict = in.number();
    // The encoder writes the enum's own value, so Differs must stay 1 and Error 2.
    r.verdict = verdict == 1 ? CheckVerdict::Differs : verdict == 2 ? CheckVerdict::Error : CheckVerdict::Solved;
    r.error = in.text();
    r.frames.resize(in.count(6 * 8));
    for (FrameCounts& f : r.frames) {
        f.scene = in.text();
        f.animated = in.number() != 0;
        f.frame = (int)in.number();
        for (int& count : f.counts) count = (int)in.number();
    }
    // The smallest pixel takes 70 bytes: the length of an empty scene, six numbers, two colours of
    // three bytes and the length of an empty `why`.
    r.pixels.resize(in.count(8 + 6 * 8 + 6 + 8));
    for (PixelDifference& p : r.pixels) {
        p.scene = in.text();
        p.frame = (int)in.number();
        p.x = (int)in.number();
        p.y = (int)in.number();
        int64_t kind = in.number();
        p.kind = kind == 0 ? PixelKind::Missing : kind == 1 ? PixelKind::Extra : PixelKind::Colour;
        p.inGoal = in.number() != 0;
        p.inYours = in.number() != 0;
        if (in.ok && in.at + 6 <= bytes.size()) {
            memcpy(p.goal, bytes.data() + in.at, 3);
            memcpy(p.yours, bytes.data() + in.at + 3, 3);
            in.at += 6;
        } else {
            in.ok = false;
        }
        p.why = in.text();
    }
    // Bytes left after the end mark are refused too. On false, `r` may already be partly filled.
    return in.number() == -1 && in.ok && in.at == bytes.size();
}
