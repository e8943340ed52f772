// make_icon: draws Pellix's icon, a 48 x 48 picture of rising bars on a teal tile, and writes it
// as an icon file holding one 32-bit PNG image. Runs on the build machine.
//   make_icon <output.ico>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <vector>

namespace {

// The picture is kSize pixels on a side, and EncodePng and EncodeIcon write this same number as
// its width and height. The icon entry keeps each of these in one byte, and 48 fits.
constexpr int kSize = 48;
// Each pixel is sampled on a 4 x 4 grid of 16 points. The share of points inside the tile becomes
// the alpha, and the colours of those points are averaged.
constexpr int kSamples = 4;  // per axis, for smooth edges

using Bytes = std::vector<std::uint8_t>;

struct Colour {
    double red, green, blue;
};

struct RoundedRect {
    double left, top, right, bottom, radius;

    // Clamps the point into the rectangle shrunk by radius on every side, then compares its
    // distance from that nearest point with radius; along the straight edges that distance is
    // zero. Example: kTile at (3, 3) clamps to (12, 12), at a distance of about 12.7, which is
    // more than 10, so that corner point lies outside.
    bool Contains(double x, double y) const {
        const double nearest_x = std::clamp(x, left + radius, right - radius);
        const double nearest_y = std::clamp(y, top + radius, bottom - radius);
        return std::hypot(x - nearest_x, y - nearest_y) <= radius;
    }
};

// The tile spans 2 to 46, which leaves a transparent margin of 2 pixels inside the 48-pixel grid.
constexpr RoundedRect kTile{2, 2, 46, 46, 10};
// Channels are on the 0 to 255 scale, so an averaged channel rounds straight to a byte.
constexpr Colour kTileTop{0x26, 0xa6, 0x9a};
constexpr Colour kTileBottom{0x00, 0x69, 0x5c};
constexpr Colour kBar{0xff, 0xff, 0xff};
// All three bars end at y = 37 and rise to tops at 28, 22 and 15.
constexpr std::array<RoundedRect, 3> kBars{{
    {11.0, 28.0, 18.0, 37.0, 1.5},
    {20.5, 22.0, 27.5, 37.0, 1.5},
    {30.0, 15.0, 37.0, 37.0, 1.5},
}};

// Straight (not premultiplied) RGBA rows, top row first.
Bytes DrawIcon() {
    Bytes pixels;
    for (int row = 0; row < kSize; ++row) {
        for (int column = 0; column < kSize; ++column) {
            Colour sum{0, 0, 0};
            int covered = 0;
            for (int sample = 0; sample < kSamples * kSamples; ++sample) {
                // Sample offsets inside a pixel are (i + 0.5) / 4, that is 0.125, 0.375, 0.625 and
                // 0.875 on each axis.
                const double x = column + (sample % kSamples + 0.5) / kSamples;
                const double y = row + (sample / kSamples + 0.5) / kSamples;
                // A sample outside the tile adds neither colour nor coverage.
                if (!kTile.Contains(x, y)) {
                    continue;
                }
                // t runs from 0 at the tile's top (y = 2) to 1 at its bottom (y = 46). For
                // example, y = 24 gives t = 0.5 and red 0x26 + (0 - 0x26) * 0.5 = 19.
                const double t = (y - kTile.top) / (kTile.bottom - kTile.top);
                Colour colour{kTileTop.red + (kTileBottom.red - kTileTop.red) * t,
                              kTileTop.green + (kTileBottom.green - kTileTop.green) * t,
                              kTileTop.blue + (kTileBottom.blue - kTileTop.blue) * t};
                // A sample on any bar takes the bar's colour instead of the gradient.
                if (std::any_of(kBars.begin(), kBars.end(),
                                [&](const RoundedRect& bar) { return bar.Contains(x, y); })) {
                    colour = kBar;
                }
                sum.red += colour.red;
                sum.green += colour.green;
                sum.blue += colour.blue;
                ++covered;
            }
            // Divides by covered samples only, because the colour is straight, not premultiplied.
            // A pixel with no covered sample becomes 0 with alpha 0, so there is no division by
            // zero.
            const auto channel = [&](double total) {
                return static_cast<std::uint8_t>(covered ? std::lround(total / covered) : 0);
            };
            pixels.push_back(channel(sum.red));
            pixels.push_back(channel(sum.green));
            pixels.push_back(channel(sum.blue));
            // Alpha is 255 * covered / 16. For example, 12 covered samples give 191.25, which
            // rounds to 191.
            pixels.push_back(
                static_cast<std::uint8_t>(std::lround(255.0 * covered / (kSamples * kSamples))));
        }
    }
    return pixels;
}

// Bitwise CRC-32 over the reflected polynomial 0xedb88320, as PNG uses it. The term 0u - (crc &
// 1u) is all ones when the low bit is set, so the polynomial is XORed only then. Starting at from
// lets a chunk's CRC cover its type and data but not the length before them.
std::uint32_t Crc32(const Bytes& bytes, std::size_t from) {
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t index = from; index < bytes.size(); ++index) {
        crc ^= bytes[index];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    }
    return crc ^ 0xffffffffu;
}

// zlib's Adler-32 checksum of the uncompressed data. Both sums are reduced modulo 65521 at every
// step, so neither can overflow 32 bits.
std::uint32_t Adler32(const Bytes& bytes) {
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const std::uint8_t byte : bytes) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

// Every number inside PNG is big-endian.
void PutBigEndian32(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// Writes the lowest `bytes` bytes of value, least significant first, as the icon header and the
// stored-block lengths need.
void PutLittleEndian(Bytes& out, std::uint32_t value, int bytes) {
    for (int index = 0; index < bytes; ++index) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * index)));
    }
}

// A chunk is its length, type, data and CRC, where the length counts the data alone. That is why
// start is taken after the length is written.
void PutChunk(Bytes& png, const char* type, const Bytes& data) {
    PutBigEndian32(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    PutBigEndian32(png, Crc32(png, start));
}

// A zlib stream of stored (uncompressed) deflate blocks: small enough for an icon, and needs no
// compression library.
Bytes StoredZlib(const Bytes& data) {
    constexpr std::size_t kMaxBlock = 65535;
    // A zlib header for deflate with a 32 KiB window and no preset dictionary. Read as a 16-bit
    // number, 0x7801 is 31 * 991, a multiple of 31, as zlib requires.
    Bytes out{0x78, 0x01};
    std::size_t offset = 0;
    // do-while, so that empty data still gets one final block of length 0. Here the rows take 48 *
    // (1 + 192) = 9264 bytes, which fits in one block.
    do {
        const std::size_t length = std::min(kMaxBlock, data.size() - offset);
        const bool last = offset + length == data.size();
        // A whole header byte: bit 0 marks the last block and the type bits 00 mean stored. The
        // padding up to the byte boundary is zero.
        out.push_back(last ? 1 : 0);
        PutLittleEndian(out, static_cast<std::uint32_t>(length), 2);
        // NLEN, the one's complement of LEN, which a decoder checks against it.
        PutLittleEndian(out, static_cast<std::uint32_t>(~length & 0xffff), 2);
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(offset),
                   data.begin() + static_cast<std::ptrdiff_t>(offset + length));
        offset += length;
    } while (offset < data.size());
    // The stream ends with the Adler-32 of the uncompressed data, big-endian.
    PutBigEndian32(out, Adler32(data));
    return out;
}

Bytes EncodePng(const Bytes& pixels) {
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header;
    PutBigEndian32(header, kSize);
    PutBigEndian32(header, kSize);
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits per channel, RGBA, no interlace
    PutChunk(png, "IHDR", header);
    Bytes rows;
    for (int row = 0; row < kSize; ++row) {
        // Every PNG row begins with its filter-type byte, here 0.
        rows.push_back(0);  // no filter
        // Row r starts at byte r * 48 * 4. REQUIRES: pixels holds 48 * 48 * 4 bytes, as DrawIcon
        // returns.
        const auto start = pixels.begin() + static_cast<std::ptrdiff_t>(row * kSize * 4);
        rows.insert(rows.end(), start, start + kSize * 4);
    }
    PutChunk(png, "IDAT", StoredZlib(rows));
    PutChunk(png, "IEND", {});
    return png;
}

Bytes EncodeIcon(const Bytes& png) {
    // A 6-byte directory plus one 16-byte entry, so the PNG data begins at byte 22.
    constexpr std::uint32_t kHeaderSize = 6 + 16;
    Bytes icon;
    PutLittleEndian(icon, 0, 2);                    // reserved
    PutLittleEndian(icon, 1, 2);                    // an icon
    PutLittleEndian(icon, 1, 2);                    // one image
    icon.insert(icon.end(), {kSize, kSize, 0, 0});  // width, height, no palette, reserved
    PutLittleEndian(icon, 1, 2);                    // planes
    PutLittleEndian(icon, 32, 2);                   // bits per pixel
    // The entry gives the size of the image data and then its offset from the start of the file.
    PutLittleEndian(icon, static_cast<std::uint32_t>(png.size()), 4);
    PutLittleEndian(icon, kHeaderSize, 4);
    icon.insert(icon.end(), png.begin(), png.end());
    return icon;
}

}  // namespace

// Returns 2 for a wrong argument count, 1 when the file cannot be written and 0 on success.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_icon <output.ico>\n";
        return 2;
    }
    const Bytes icon = EncodeIcon(EncodePng(DrawIcon()));
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(icon.data()),
              static_cast<std::streamsize>(icon.size()));
    out.close();
    // The stream is checked after close(), so a failure while flushing counts as well.
    if (!out) {
        std::cerr << "make_icon: cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
