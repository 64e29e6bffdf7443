// Build tool: turns the icon PNGs into raw premultiplied ARGB32 pixels, so
// that the program can show its compiled-in icon without an image reader
// (reading any image file loads and probes every image-format plugin).
// Usage: iconpixels IN.png OUT.argb SIZE
#include <QImage>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s IN.png OUT.argb SIZE\n", argv[0]);
        return 2;
    }
    const int size = std::atoi(argv[3]);
    QImage image(QString::fromLocal8Bit(argv[1]));
    if (image.isNull() || image.width() != size || image.height() != size) {
        std::fprintf(stderr, "%s: not a %dx%d image\n", argv[1], size, size);
        return 1;
    }
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out)
        return 1;
    const auto bytes = static_cast<std::size_t>(image.sizeInBytes());
    const bool written = std::fwrite(image.constBits(), 1, bytes, out) == bytes;
    return std::fclose(out) == 0 && written ? 0 : 1;
}
