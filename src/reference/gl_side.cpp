// The child draws, then hands the parent its pictures through a pipe: a
// byte for success, then the renderer, the sub-pixel bits and the five
// pictures with their block grids; or, on failure, the reason.
#include "gl_side.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <initializer_list>
#include <new>

#include "gl_context.h"
#include "gl_replay.h"

namespace {

// Replays the frame four times, each time with one more convention than before: none, then the
// sample point, then interpolation too, then no clipping as well. The fifth picture, `aligned`,
// follows `align`. On false, `error` has the reason and `out` may be half filled.
bool drawHere(const ComparedFrame& frame, Conventions align, GlSide& out, std::string& error)
{
    // Declared before the replay, so it is destroyed after it and GL's context outlives the
    // objects made in it.
    GlContext context;
    GlReplay replay;
    // The order matters: the replay can only open once the context is open and current.
    if (!context.open(error) || !replay.open(frame.columns(), frame.rows(), error)) return false;
    out.renderer = context.renderer();
    out.subpixelBits = context.subpixelBits();
    Conventions samplePoint, both, all;
    samplePoint.samplePoint = both.samplePoint = both.interpolation = true;
    all = both;
    all.unclipped = true;
    Replays& p = out.pictures;
    if (!replay.draw(frame, Conventions(), p.natural, error) || !replay.draw(frame, samplePoint, p.samplePoint, error) ||
        !replay.draw(frame, both, p.interpolation, error) || !replay.draw(frame, all, p.unclipped, error))
        return false;
    // Four of the eight combinations of `align` are drawn already and are copied. Sample point
    // with interpolation, for instance, reaches the third test and takes `interpolation`. The
    // rest, such as interpolation alone, need a fifth drawing.
    if (!align.samplePoint && !align.interpolation && !align.unclipped) out.aligned = p.natural;
    else if (!align.interpolation && !align.unclipped) out.aligned = p.samplePoint;
    else if (align.samplePoint && !align.unclipped) out.aligned = p.interpolation;
    else if (align.samplePoint && align.interpolation) out.aligned = p.unclipped;
    else return replay.draw(frame, align, out.aligned, error);
    return true;
}

// What crosses the pipe.
struct Message {
    std::string bytes;
    // Where the next take reads. It moves only after a length check and so stays within `bytes`,
    // which keeps `bytes.size() - at` from wrapping below zero.
    size_t at = 0;

    void put(const void* data, size_t size) { bytes.append((const char*)data, size); }
    // The int goes as raw memory: both ends are one program, forked, so size and byte order agree.
    void putInt(int v) { put(&v, sizeof v); }
    void putText(const std::string& t) { putInt((int)t.size()), put(t.data(), t.size()); }
    void putPicture(const GlPicture& g)
    {
        // The arrays go without lengths; takePicture sizes its own from width and height, so both
        // must keep the same layout.
        putInt(g.picture.width), putInt(g.picture.height), put(g.picture.rgb.data(), g.picture.rgb.size());
        put(g.owner.block.data(), g.owner.block.size() * sizeof(int));
    }

    bool take(void* data, size_t size)
    {
        if (bytes.size() - at < size) return false;
        memcpy(data, bytes.data() + at, size);
        at += size;
        return true;
    }
    bool takeInt(int& v) { return take(&v, sizeof v); }
    bool takeText(std::string& t)
    {
        int size;
        // A negative size must be refused before the cast, which would turn it into a huge one.
        if (!takeInt(size) || size < 0 || bytes.size() - at < (size_t)size) return false;
        t.assign(bytes, at, (size_t)size);
        at += (size_t)size;
        return true;
    }
    bool takePicture(GlPicture& g)
    {
        int w, h;
        if (!takeInt(w) || !takeInt(h) || w < 0 || h < 0) return false;
        g.picture.width = w, g.picture.height = h;
        // The cast comes first so that the product is computed in size_t and not in int.
        g.picture.rgb.resize((size_t)w * h * 3);
        g.owner.reset(w, h);
        return take(g.picture.rgb.data(), g.picture.rgb.size()) &&
               take(g.owner.block.data(), g.owner.block.size() * sizeof(int));
    }
};

bool writeAll(int fd, const std::string& bytes)
{
    // write may accept only part of the bytes, so each turn goes on from `done`.
    for (size_t done = 0; done < bytes.size();) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += (size_t)n;
    }
    return true;
}

// Reads until the writing end is closed everywhere. A read error ends it too, with the bytes so
// far; unpack then finds the message too short.
std::string readAll(int fd)
{
    std::string bytes;
    char buffer[65536];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return bytes;
        bytes.append(buffer, (size_t)n);
    }
}

Message childMessage(const ComparedFrame& frame, Conventions align)
{
    GlSide side;
    std::string error;
    Message m;
    bool drawn = false;
    try {
        drawn = drawHere(frame, align, side, error);
    } catch (const std::bad_alloc&) {
        error = "no memory for GL's pictures of the " + std::to_string(frame.columns()) + " x " +
                std::to_string(frame.rows()) + " grid";
    }
    // This flag tells unpack whether a reason or the pictures follow. Fields and pictures must be
    // put in the order unpack takes them.
    m.putInt(drawn);
    if (!drawn) {
        m.putText(error);
        return m;
    }
    m.putText(side.renderer);
    m.putInt(side.subpixelBits);
    for (const GlPicture* g : {&side.pictures.natural, &side.pictures.samplePoint, &side.pictures.interpolation,
                               &side.pictures.unclipped, &side.aligned})
        m.putPicture(*g);
    return m;
}

// The child never returns into the program: no atexit handlers, no second
// flush of what the parent printed, whatever happens.
[[noreturn]] void childDraws(int fd, const ComparedFrame& frame, Conventions align)
{
    bool handed = false;
    try {
        // The message is built whole before its first byte is written. An exception while building
        // it leaves the pipe empty, which the parent reports as a process that ended early.
        handed = writeAll(fd, childMessage(frame, align).bytes);
    } catch (...) {
    }
    _exit(handed ? 0 : 1);
}

bool unpack(Message& m, GlSide& out, std::string& error)
{
    int drawn = 0;
    if (!m.takeInt(drawn)) return false;
    // False either way: the call is there to fetch the reason into `error`.
    if (!drawn) return m.takeText(error) && false;
    return m.takeText(out.renderer) && m.takeInt(out.subpixelBits) && m.takePicture(out.pictures.natural) &&
           m.takePicture(out.pictures.samplePoint) && m.takePicture(out.pictures.interpolation) &&
           m.takePicture(out.pictures.unclipped) && m.takePicture(out.aligned);
}

}  // namespace

// The child needs no copy of the frame sent to it, since fork gives it the parent's memory; only
// the results cross the pipe.
bool drawWithGl(const ComparedFrame& frame, Conventions align, GlSide& out, std::string& error)
{
    int fds[2];
    // Empties the stdio buffers before fork duplicates them, so that waiting text cannot come out
    // of the child as well.
    fflush(nullptr);
    pid_t parent = getpid();
    // A failed pipe gives -1 like a failed fork, so one test covers both and errno tells which
    // reason it was.
    pid_t child = pipe(fds) == 0 ? fork() : -1;
    if (child < 0) {
        error = std::string("cannot start GL's process: ") + strerror(errno);
        return false;
    }
    if (child == 0) {
        // GL's drawing is of no use once the program has ended, however it
        // ended: the child ends with it, also if it ended before this line.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // A parent that ended before prctl took effect sends no signal, but the child then has
        // another parent, and the number taken before the fork no longer matches.
        if (getppid() != parent) _exit(1);
        close(fds[0]);
        childDraws(fds[1], frame, align);
    }
    // The parent's own writing end has to go before readAll, which would otherwise wait for an end
    // of file that cannot come.
    close(fds[1]);
    Message m;
    // Reading comes before waitpid: a child with more to write than the pipe holds blocks until
    // someone reads, and each process would wait for the other.
    m.bytes = readAll(fds[0]);
    close(fds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    // Tested before unpacking, so that a crash is reported as such whatever part of the message
    // arrived.
    if (WIFSIGNALED(status)) {
        error = std::string("Mesa's GL ended by signal ") + std::to_string(WTERMSIG(status)) + " (" +
                strsignal(WTERMSIG(status)) + ") while drawing the frame; too little memory, perhaps";
        return false;
    }
    if (unpack(m, out, error)) return true;
    if (error.empty()) error = "GL's process ended before it handed over its pictures";
    return false;
}
