// Build tool: packs PNG images into one Windows .ico (each entry kept as
// PNG, which Windows reads since Vista), for the program's resource file.
// Usage: makeico OUT.ico IN.png...
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {
using Bytes = std::vector<unsigned char>;

// Appends the low 16 bits of v, low byte first, the byte order of every multi-byte field in the
// icon directory.
void put16(Bytes& out, unsigned v)
{
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

// Low half first keeps the whole value little-endian: 0x12345678 becomes 78 56 34 12.
void put32(Bytes& out, std::uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// PNG stores its sizes high byte first. The caller must make sure that at + 3 lies inside b.
// Widening before the shift keeps a top byte of 0x80 or more from overflowing int.
std::uint32_t bigEndian32(const Bytes& b, std::size_t at)
{
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUT.ico IN.png...\n", argv[0]);
        return 2;
    }
    static const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<Bytes> images;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        // A file that cannot be opened gives an empty vector, which the size check below rejects.
        Bytes png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The signature, then IHDR first with the width and height.
        if (png.size() < 24 || !std::equal(std::begin(signature), std::end(signature), png.begin())
            || std::string(png.begin() + 12, png.begin() + 16) != "IHDR") {
            std::fprintf(stderr, "%s: not a PNG file\n", argv[i]);
            return 1;
        }
        const std::uint32_t w = bigEndian32(png, 16), h = bigEndian32(png, 20);
        if (w == 0 || h == 0 || w > 256 || h > 256) {
            std::fprintf(stderr, "%s: %ux%u does not fit an icon\n", argv[i], unsigned(w), unsigned(h));
            return 1;
        }
        images.push_back(std::move(png));
    }
    Bytes out;
    put16(out, 0);
    put16(out, 1); // icon
    put16(out, static_cast<unsigned>(images.size()));
    // Image data starts after the 6-byte header and one 16-byte entry per image. With two images
    // the first lies at 38; if it is 1000 bytes long, the second lies at 1038.
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (const Bytes& png : images) {
        // 256 is written as 0.
        out.push_back(static_cast<unsigned char>(bigEndian32(png, 16) & 0xFF));
        out.push_back(static_cast<unsigned char>(bigEndian32(png, 20) & 0xFF));
        out.push_back(0); // no palette
        out.push_back(0);
        put16(out, 1);  // planes
        put16(out, 32); // bits per pixel
        put32(out, static_cast<std::uint32_t>(png.size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(png.size());
    }
    // Same order as the entries, since their offsets were summed that way.
    for (const Bytes& png : images)
        out.insert(out.end(), png.begin(), png.end());
    // Opened only after every input has passed, so a bad PNG leaves an existing icon untouched.
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // Closing flushes, so a late write error still reaches the exit code.
    file.close();
    return file ? 0 : 1;
}
