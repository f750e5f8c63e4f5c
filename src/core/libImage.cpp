// Texture images. A texture file is outside input: whatever it holds, the
// reader prints one line naming the file, keeps the process alive and never
// reads or writes past the pixel data it allocated.
#include "libImage.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "messages.h"

IMAGE* Image = nullptr;
IMAGE* CurrTex = nullptr;
int Win[2] = {0, 0};
STR Image_name = "";
int Image_num = 0;

// Where texture names are looked up: the current folder, or a folder the
// front end opened. Through openat, so that the process never changes its
// working folder and the names the user gives for output keep their meaning.
static int TextureFolder = AT_FDCWD;
static std::string TextureFolderName = ".";
static std::vector<int> MoreTextureFolders;

void setTextureFolder(int folder, const std::string& shown)
{
    TextureFolder = folder;
    TextureFolderName = shown;
}

int textureFolder()
{
    return TextureFolder;
}

const std::string& textureFolderName()
{
    return TextureFolderName;
}

void setMoreTextureFolders(const std::vector<int>& folders)
{
    MoreTextureFolders = folders;
}

// Shown where a texture without pixel data is sampled.
static const float MissingTexel[3] = {1.0f, 0.0f, 1.0f};

// Each byte's colour component, byte / 255.0f: the same division, done by the
// compiler once for all 256 bytes instead of three times for every texel.
struct UnitTable {
    float of[256];
    constexpr UnitTable() : of()
    {
        for (int byte = 0; byte < 256; byte++) of[byte] = byte / 255.0f;
    }
};
static constexpr UnitTable ByteToUnit;

char* myMalloc(int size)
{
    char* p = (char*)malloc(size > 0 ? (size_t)size : 1);
    if (!p) {
        fprintf(stderr, "malloc() failure\n");
        exit(-1);
    }
    return p;
}

IMAGE* find_image(const char* name)
{
    for (IMAGE* i = Image; i; i = i->next)
        if (strcmp(i->name, name) == 0) return i;
    return nullptr;
}

// Names longer than the record's field are cut to fit.
IMAGE* newimage(const char* name)
{
    IMAGE* i = (IMAGE*)myMalloc(sizeof(IMAGE));
    memset(i, 0, sizeof(IMAGE));
    snprintf(i->name, sizeof i->name, "%s", name);
    i->data = nullptr;
    i->next = Image;
    Image = i;
    return i;
}

// A decimal header number after optional white space. Values beyond
// `limit` are kept at limit + 1 so that huge numbers never overflow. Where
// there is no number, the character found instead is left to be read.
static bool readHeaderNumber(FILE* fp, long limit, long* value)
{
    int c;
    do c = fgetc(fp); while (c != EOF && isspace(c));
    bool negative = (c == '-');
    if (c == '-' || c == '+') c = fgetc(fp);
    if (c == EOF || !isdigit(c)) {
        if (c != EOF) ungetc(c, fp);
        return false;
    }
    long n = 0;
    for (; c != EOF && isdigit(c); c = fgetc(fp))
        n = std::min(n * 10 + (c - '0'), limit + 1);
    if (c != EOF) ungetc(c, fp);
    *value = negative ? -n : n;
    return true;
}

enum class Header { Read, Bad, Comment };

// Comment lines, which many image editors write, are not recognised; they
// are told apart from wrong numbers so that the message names them.
static Header readHeaderSize(FILE* fp, int* width, int* height)
{
    long w, h, maxval;
    if (!readHeaderNumber(fp, MaxImageSide, &w) || !readHeaderNumber(fp, MaxImageSide, &h) ||
        !readHeaderNumber(fp, 65535, &maxval))
        return fgetc(fp) == '#' ? Header::Comment : Header::Bad;
    if (w < 1 || w > MaxImageSide || h < 1 || h > MaxImageSide || maxval < 1) return Header::Bad;
    *width = (int)w;
    *height = (int)h;
    return Header::Read;
}

// Reads a binary PPM. Samples are taken as bytes whatever the maximum value
// says. Pixels missing at the end of a short file are black.
void readPPM(IMAGE* image, FILE* fp)
{
    int c1 = fgetc(fp), c2 = fgetc(fp);
    // Printable ASCII as it is, whatever the locale: no byte of the file
    // may drive the terminal.
    auto shown = [](int c) { return c >= 0x20 && c < 0x7f ? c : '?'; };
    if (c1 != 'P' || c2 != '6') {
        message("Unable to open file for texture '%s': not a PPM (raw) file (c1=%c, c2=%c).\n",
               image->name, shown(c1), shown(c2));
        return;
    }
    int width, height;
    Header header = readHeaderSize(fp, &width, &height);
    if (header == Header::Comment) {
        message("Unable to open file for texture '%s': bad PPM header (comments are not supported).\n",
               image->name);
        return;
    }
    if (header == Header::Bad) {
        message("Unable to open file for texture '%s': bad PPM header (width, height and "
               "maximum value must be numbers from 1, at most %d x %d).\n",
               image->name, MaxImageSide, MaxImageSide);
        return;
    }
    image->xsize = width;
    image->ysize = height;
    fgetc(fp);

    free(image->data);
    size_t bytes = (size_t)width * (size_t)height * 3;
    image->data = (unsigned char*)calloc(bytes, 1);
    if (!image->data) {
        message("Unable to open file for texture '%s': no memory for %d x %d pixels.\n",
               image->name, width, height);
        return;
    }
    message("%s: %d x %d image\n", image->name, width, height);
    fread(image->data, 1, bytes, fp);
}

// Opens `name` for reading if it is a regular file, else returns null. A
// FIFO, a terminal or a socket could block in open() or in read() forever,
// and a directory holds no image; O_NONBLOCK keeps the open itself from
// waiting, and fstat on the opened file leaves no gap between check and use.
// `flags` may add O_NOFOLLOW; errno is openat's where it fails.
static FILE* openRegularFileIn(int folder, const char* name, int flags = 0)
{
    int fd = openat(folder, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | flags);
    if (fd < 0) return nullptr;
    struct stat st;
    int fileFlags = fcntl(fd, F_GETFL);
    FILE* fp = nullptr;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && fileFlags >= 0 &&
        fcntl(fd, F_SETFL, fileFlags & ~O_NONBLOCK) == 0)
        fp = fdopen(fd, "rb");
    if (!fp) {
        close(fd);
        errno = EINVAL;
    }
    return fp;
}

// The texture folder first, then the script's folders.
static FILE* openRegularFile(const char* name)
{
    FILE* fp = openRegularFileIn(TextureFolder, name);
    for (size_t i = 0; !fp && i < MoreTextureFolders.size(); i++) fp = openRegularFileIn(MoreTextureFolders[i], name);
    return fp;
}

bool isPlainFileName(const char* name)
{
    if (name[0] == '\0' || name[0] == '.') return false;
    for (const char* c = name; *c; c++)
        if (*c == '/' || (unsigned char)*c < 0x20 || *c == 0x7f) return false;
    return true;
}

// `name` in `folder`, where a symbolic link is followed only to another plain
// name of the same folder, a few links deep; `leadsOut` once one leads
// anywhere else (another folder, up, an absolute path).
static FILE* openWithinFolder(int folder, const char* name, bool& leadsOut)
{
    const int mostLinks = 8;
    char current[PATH_MAX];
    snprintf(current, sizeof current, "%s", name);
    for (int links = 0; links <= mostLinks; links++) {
        FILE* fp = openRegularFileIn(folder, current, O_NOFOLLOW);
        if (fp || errno != ELOOP) return fp;
        char target[PATH_MAX];
        ssize_t length = readlinkat(folder, current, target, sizeof target - 1);
        if (length <= 0) return nullptr;
        target[length] = '\0';
        if (!isPlainFileName(target)) break;
        memcpy(current, target, (size_t)length + 1);
    }
    leadsOut = true;
    return nullptr;
}

// The first folder that holds `name` decides: a link there that leads out
// is not looked past.
static FILE* openWithinFolders(const char* name, bool& leadsOut)
{
    FILE* fp = openWithinFolder(TextureFolder, name, leadsOut);
    for (size_t i = 0; !fp && !leadsOut && i < MoreTextureFolders.size(); i++)
        fp = openWithinFolder(MoreTextureFolders[i], name, leadsOut);
    return fp;
}

// The record of `name`, read through `fp` (closed here), bound.
static void bindRead(const char* name, FILE* fp)
{
    IMAGE* image = newimage(name);
    image->clamp = 0;
    readPPM(image, fp);
    fclose(fp);
    CurrTex = image;
}

// A record holds a name shorter than this.
static const size_t NameSize = sizeof(((IMAGE*)nullptr)->name);

// A texture is read from disk once per process; later binds of the same
// name find its record. A file that cannot be opened leaves no record, so
// the next bind tries again; so does a name that is not a regular file.
void myBindTexture(const char* name)
{
    IMAGE* found = find_image(name);
    if (found) {
        CurrTex = found;
        return;
    }
    FILE* fp = strlen(name) < NameSize ? openRegularFile(name) : nullptr;
    if (!fp) {
        message("Unable to open input file\n");
        return;
    }
    bindRead(name, fp);
}

ScriptTexture bindScriptTexture(const char* name)
{
    if (IMAGE* found = find_image(name)) {
        CurrTex = found;
        return ScriptTexture::Bound;
    }
    bool leadsOut = false;
    FILE* fp = strlen(name) < NameSize ? openWithinFolders(name, leadsOut) : nullptr;
    if (leadsOut) return ScriptTexture::LeadsOut;
    if (!fp) {
        message("Unable to open input file\n");
        return ScriptTexture::Missing;
    }
    bindRead(name, fp);
    return ScriptTexture::Bound;
}

// Wrap keeps the fractional part, in [0, 1); exactly 0 and 1 stay as they
// are. trunc() matches the cast to int wherever an int can hold the value
// and is defined beyond; what is not finite addresses 0.
static float wrapCoord(float value)
{
    if (!std::isfinite(value)) return 0.0f;
    if (value > 1.0f) return value - std::trunc(value);
    if (value < 0.0f) return (value + 1.0f) - std::trunc(value);
    return value;
}

static float clampCoord(float value)
{
    if (value > 1.0f) return 1.0f;
    if (value >= 0.0f) return value;
    return 0.0f;   // below 0, or not a number
}

// Nearest texel by truncation: 0 addresses the first column or the top row,
// 1 the last column or the bottom row.
static int texelIndex(int size, float coord)
{
    int index = (int)((size - 1) * coord);
    return std::max(0, std::min(index, size - 1));
}

// Inlined into getTexel, which runs for every textured pixel.
static inline __attribute__((always_inline)) void texelFor(float u, float v, int width, int height, bool clamp,
                                                           int& column, int& row)
{
    u = clamp ? clampCoord(u) : wrapCoord(u);
    v = clamp ? clampCoord(v) : wrapCoord(v);
    column = texelIndex(width, u);
    row = texelIndex(height, v);
}

static inline __attribute__((always_inline)) void texelAt(const IMAGE* i, float u, float v, int& column,
                                                          int& row)
{
    texelFor(u, v, i->xsize, i->ysize, i->clamp != 0, column, row);
}

static inline __attribute__((always_inline)) void readTexel(const IMAGE* i, int x, int y, float& r, float& g,
                                                            float& b)
{
    const unsigned char* p = i->data + ((size_t)y * i->xsize + x) * 3;
    r = ByteToUnit.of[p[0]];
    g = ByteToUnit.of[p[1]];
    b = ByteToUnit.of[p[2]];
}

void texelPosition(const IMAGE* i, float u, float v, int& column, int& row)
{
    texelAt(i, u, v, column, row);
}

void texelOf(float u, float v, int width, int height, bool clamp, int& column, int& row)
{
    texelFor(u, v, width, height, clamp, column, row);
}

// Outside the image, the nearest texel of its edge.
void texelColour(const IMAGE* i, int column, int row, float& r, float& g, float& b)
{
    if (!i || !i->data) {
        r = MissingTexel[0];
        g = MissingTexel[1];
        b = MissingTexel[2];
        return;
    }
    readTexel(i, std::max(0, std::min(column, i->xsize - 1)), std::max(0, std::min(row, i->ysize - 1)), r, g, b);
}

void getTexel(const IMAGE* i, float u, float v, float& r, float& g, float& b)
{
    if (!i || !i->data) return texelColour(i, 0, 0, r, g, b);
    int x, y;
    texelAt(i, u, v, x, y);
    readTexel(i, x, y, r, g, b);
}

void writePPMHeader(FILE* fp, int w, int h)
{
    fprintf(fp, "P6\n");
    fprintf(fp, "%d %d\n", w, h);
    fprintf(fp, "%d\n", 255);
}

bool writePPM(const char* filename, int w, int h, const unsigned char* rgb)
{
    FILE* fp = fopen(filename, "wb");
    if (!fp) return false;
    writePPMHeader(fp, w, h);
    size_t bytes = (size_t)w * (size_t)h * 3;
    bool written = fwrite(rgb, 1, bytes, fp) == bytes;
    return (fclose(fp) == 0) && written;
}
