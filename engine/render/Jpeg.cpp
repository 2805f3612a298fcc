/*
 * Encodes and decodes RGBA pictures as JPEG through TurboJPEG, with a new handle for each call
 * that closes itself on every return. Both decoders read the header first, test the size it gives,
 * and only then allocate and decode the pixels. Failures come back as an empty result or false,
 * without a log line.
 */
#include "engine/render/Jpeg.h"

#include <turbojpeg.h>

#include <memory>

namespace engine::render {
namespace {

struct HandleCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

struct Header {
    int width = 0, height = 0;
};

std::optional<Header> ReadHeader(tjhandle handle, std::span<const std::uint8_t> bytes) {
    // Refused here, so the library is not called with an empty buffer.
    if (bytes.empty()) return std::nullopt;
    Header header;
    int subsampling = 0, colourspace = 0;
    if (tjDecompressHeader3(handle, bytes.data(), static_cast<unsigned long>(bytes.size()), &header.width,
                            &header.height, &subsampling, &colourspace) != 0)
        return std::nullopt;
    return header;
}

bool Decode(tjhandle handle, std::span<const std::uint8_t> bytes, Image& image) {
    // The buffer must hold the whole picture before the call: the pitch of 0 below means tightly
    // packed rows of width * 4 bytes.
    image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    // A damaged tail is a warning to libjpeg (it fills the rest grey); here it is a refusal.
    return tjDecompress2(handle, bytes.data(), static_cast<unsigned long>(bytes.size()), image.rgba.data(),
                         image.width, 0, image.height, TJPF_RGBA, TJFLAG_ACCURATEDCT | TJFLAG_STOPONWARNING) == 0;
}

} // namespace

std::vector<std::uint8_t> EncodeJpeg(const Image& image, int quality) {
    const std::size_t pixels = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != pixels * 4) return {};
    Handle handle(tjInitCompress());
    if (!handle) return {};
    // A null buffer with size 0 makes TurboJPEG allocate the output itself, which is why it must
    // go back through tjFree, whether or not the compression worked.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const int failed = tjCompress2(handle.get(), image.rgba.data(), image.width, 0, image.height, TJPF_RGBA, &out,
                                   &size, TJSAMP_420, quality, TJFLAG_ACCURATEDCT);
    std::vector<std::uint8_t> bytes;
    if (failed == 0) bytes.assign(out, out + size);
    tjFree(out);
    return bytes;
}

std::optional<Image> DecodeJpeg(std::span<const std::uint8_t> bytes, int maxSide) {
    Handle handle(tjInitDecompress());
    if (!handle) return std::nullopt;
    const std::optional<Header> header = ReadHeader(handle.get(), bytes);
    // The header alone decides, before any pixel memory is taken: at a maxSide of 4096 the buffer
    // can reach 4096 * 4096 * 4 bytes, 64 MiB.
    if (!header || header->width > maxSide || header->height > maxSide) return std::nullopt;
    Image image{header->width, header->height, {}};
    if (!Decode(handle.get(), bytes, image)) return std::nullopt;
    return image;
}

bool DecodeJpegInto(std::span<const std::uint8_t> bytes, int width, int height, Image& into) {
    Handle handle(tjInitDecompress());
    if (!handle) return false;
    const std::optional<Header> header = ReadHeader(handle.get(), bytes);
    if (!header || header->width != width || header->height != height) return false;
    // Decoded into a picture of its own and moved over at the end, since a failed decode may
    // already have written some rows.
    Image decoded{width, height, {}};
    if (!Decode(handle.get(), bytes, decoded)) return false;
    into = std::move(decoded);
    return true;
}

} // namespace engine::render
