// The video module: VideoFile written with the video libraries, VP8 in WebM.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "engine/record/codec/VideoModule.h"

namespace engine::record {
namespace {

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// The caller owns the result; both callers hand it to a format context as its metadata, which is
// freed with that context. Without tags it stays null, which is a valid empty dictionary.
AVDictionary* TagDictionary(const Tags& tags) {
    AVDictionary* dictionary = nullptr;
    for (const auto& [key, value] : tags) av_dict_set(&dictionary, key.c_str(), value.c_str(), 0);
    return dictionary;
}

// Owns everything the libraries allocate for one video. Each pointer starts null and the free
// functions accept null, so CreateWebm can return at any step and leave the cleaning up to the
// destructor.
struct Parts {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scale = nullptr;
    int sourceWidth = 0, sourceHeight = 0;
    std::int64_t lastIndex = -1;
    bool headerWritten = false;
    bool finished = false;

    ~Parts() {
        sws_freeContext(scale);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        if (format) {
            // The context does not close its output file when it is freed, so that is done first.
            // After Finish, pb is already null.
            if (format->pb) avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }

    // Sends a frame (or nothing: the end) and writes every packet that comes out.
    bool Encode(AVFrame* input) {
        // One frame in does not mean one packet out: the encoder may hold frames back or give
        // several packets. The loop therefore drains it until it asks for more input (EAGAIN) or
        // has nothing left after the end (EOF).
        if (avcodec_send_frame(codec, input) < 0) return false;
        while (true) {
            const int got = avcodec_receive_packet(codec, packet);
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
            if (got < 0) return false;
            // Each frame lasts one tick, so the file's length counts the last frame too.
            if (packet->duration == 0) packet->duration = 1;
            // Frame indices become the container's time units. At 30 frames a second and a stream
            // time base of 1/1000, index 45 becomes 1500. The duration is set before this, while a
            // tick still means one frame.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(format, packet) < 0) return false;
        }
    }
};

class WebmFile final : public VideoFile {
public:
    ~WebmFile() override {
        // Runs before `parts` is destroyed, so a video dropped without Finish still gets its last
        // packets and trailer. Without a written header there is nothing to complete.
        if (parts.headerWritten && !parts.finished) Finish();
    }
    bool Write(const std::uint8_t* rgba, std::int64_t index) override;
    bool Finish() override;

    Parts parts;
};

std::unique_ptr<VideoFile> CreateWebm(const std::filesystem::path& file, const VideoFormat& format, const Tags& tags,
                                      std::string& error) {
    av_log_set_level(AV_LOG_ERROR);  // the libraries' chatter stays out of the game's log
    auto video = std::make_unique<WebmFile>();
    Parts& p = video->parts;
    if (avformat_alloc_output_context2(&p.format, nullptr, "webm", file.c_str()) < 0 || !p.format) {
        error = "no WebM muxer";
        return nullptr;
    }
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_VP8);
    if (!encoder) {
        error = "no VP8 encoder";
        return nullptr;
    }
    p.stream = avformat_new_stream(p.format, nullptr);
    p.codec = avcodec_alloc_context3(encoder);
    p.frame = av_frame_alloc();
    p.packet = av_packet_alloc();
    if (!p.stream || !p.codec || !p.frame || !p.packet) {
        error = "out of memory";
        return nullptr;
    }
    // Even sizes: the chroma planes are half the picture.
    p.codec->width = format.width & ~1;
    p.codec->height = format.height & ~1;
    p.codec->pix_fmt = AV_PIX_FMT_YUV420P;
    p.codec->time_base = AVRational{1, format.fps};
    p.codec->framerate = AVRational{format.fps, 1};
    // At most two seconds between key frames, for instance 60 frames at 30 a second; players seek
    // to these.
    p.codec->gop_size = format.fps * 2;
    p.codec->bit_rate = 2'000'000;
    p.codec->thread_count = 1;  // all of it on the recorder's worker, one core at the most
    if (p.format->oformat->flags & AVFMT_GLOBALHEADER) p.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // Encoding keeps pace with the game: the fastest real-time settings.
    av_opt_set(p.codec->priv_data, "deadline", "realtime", 0);
    av_opt_set_int(p.codec->priv_data, "cpu-used", 16, 0);
    if (const int opened = avcodec_open2(p.codec, encoder, nullptr); opened < 0) {
        error = "the VP8 encoder does not open: " + AvError(opened);
        return nullptr;
    }
    avcodec_parameters_from_context(p.stream->codecpar, p.codec);
    // Only a wish: writing the header may change the stream's time base, which is why Encode reads
    // it anew for each packet.
    p.stream->time_base = p.codec->time_base;
    p.format->metadata = TagDictionary(tags);

    p.frame->format = p.codec->pix_fmt;
    p.frame->width = p.codec->width;
    p.frame->height = p.codec->height;
    if (av_frame_get_buffer(p.frame, 0) < 0) {
        error = "out of memory";
        return nullptr;
    }
    // The source keeps its full, possibly odd size while the encoder's is even. The scaler bridges
    // the two, so an odd picture is squeezed by a pixel and not cropped.
    p.sourceWidth = format.width;
    p.sourceHeight = format.height;
    p.scale = sws_getContext(format.width, format.height, AV_PIX_FMT_RGBA, p.codec->width, p.codec->height,
                             AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!p.scale) {
        error = "no colour conversion";
        return nullptr;
    }
    // The file is created only after the encoder and the scaler are ready, so a failure in either
    // leaves no empty file behind.
    if (const int opened = avio_open(&p.format->pb, file.c_str(), AVIO_FLAG_WRITE); opened < 0) {
        error = file.string() + " cannot be written: " + AvError(opened);
        return nullptr;
    }
    if (const int written = avformat_write_header(p.format, nullptr); written < 0) {
        error = "the header cannot be written: " + AvError(written);
        return nullptr;
    }
    p.headerWritten = true;
    return video;
}

bool WebmFile::Write(const std::uint8_t* rgba, std::int64_t index) {
    Parts& p = parts;
    // Indices must grow strictly, as the muxer needs rising timestamps; lastIndex starts at -1 so
    // that 0 is accepted. The encoder may still hold the previous frame's buffer, and
    // av_frame_make_writable gives this one its own before it is overwritten.
    if (p.finished || index <= p.lastIndex || av_frame_make_writable(p.frame) < 0) return false;
    // The rows come bottom first: start at the last one and step backwards.
    const int stride = p.sourceWidth * 4;
    // For 1280 by 720 the stride is 5120 bytes and the start is 719 * 5120 bytes in. The negative
    // stride then walks up to row 0, which turns the picture over without a copy.
    const std::uint8_t* rows[] = {rgba + static_cast<std::ptrdiff_t>(p.sourceHeight - 1) * stride};
    const int strides[] = {-stride};
    sws_scale(p.scale, rows, strides, 0, p.sourceHeight, p.frame->data, p.frame->linesize);
    p.frame->pts = index;
    p.lastIndex = index;
    return p.Encode(p.frame);
}

bool WebmFile::Finish() {
    Parts& p = parts;
    if (p.finished) return true;
    p.finished = true;
    // A null frame tells the encoder that the end has come, and its remaining packets must be in
    // the file before the trailer. Each step runs even if the one before failed, so the file is
    // closed in any case.
    const bool flushed = p.Encode(nullptr);
    const bool trailer = av_write_trailer(p.format) == 0;
    const bool closed = avio_closep(&p.format->pb) == 0;
    return flushed && trailer && closed;
}

// Copies the packets as they are into a new file beside the old one, under a header with the new
// tags, then puts it in the old one's place. Until the rename the original is only read, so a
// failure leaves it as it was.
bool RewriteWebmTags(const std::filesystem::path& file, const Tags& tags, std::string& error) {
    const std::filesystem::path copy = file.string() + ".tags";
    AVFormatContext* input = nullptr;
    AVFormatContext* output = nullptr;
    // Can be called at any stage: it releases whatever is open at that point, removes the
    // unfinished copy and returns false for the caller to pass on.
    const auto fail = [&](std::string why) {
        error = std::move(why);
        avformat_close_input(&input);
        if (output) {
            if (output->pb) avio_closep(&output->pb);
            avformat_free_context(output);
        }
        std::error_code ec;
        std::filesystem::remove(copy, ec);
        return false;
    };
    if (avformat_open_input(&input, file.c_str(), nullptr, nullptr) < 0 || avformat_find_stream_info(input, nullptr) < 0)
        return fail(file.string() + " cannot be read");
    if (avformat_alloc_output_context2(&output, nullptr, "webm", copy.c_str()) < 0 || !output) return fail("no WebM muxer");
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        AVStream* stream = avformat_new_stream(output, nullptr);
        if (!stream || avcodec_parameters_copy(stream->codecpar, input->streams[i]->codecpar) < 0) return fail("out of memory");
        stream->time_base = input->streams[i]->time_base;
    }
    output->metadata = TagDictionary(tags);
    if (avio_open(&output->pb, copy.c_str(), AVIO_FLAG_WRITE) < 0 || avformat_write_header(output, nullptr) < 0)
        return fail(copy.string() + " cannot be written");
    AVPacket* packet = av_packet_alloc();
    bool written = packet != nullptr;
    while (written && av_read_frame(input, packet) >= 0) {
        // The container keeps no length per frame: each lasts one frame of the stream's rate.
        const AVStream* from = input->streams[packet->stream_index];
        if (packet->duration == 0 && from->avg_frame_rate.num > 0)
            packet->duration = av_rescale_q(1, av_inv_q(from->avg_frame_rate), from->time_base);
        av_packet_rescale_ts(packet, input->streams[packet->stream_index]->time_base,
                             output->streams[packet->stream_index]->time_base);
        written = av_interleaved_write_frame(output, packet) >= 0;
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    if (!written || av_write_trailer(output) < 0 || avio_closep(&output->pb) < 0) return fail(copy.string() + " cannot be written");
    avformat_free_context(output);
    // Cleared because the failure path below would otherwise free it a second time.
    output = nullptr;
    avformat_close_input(&input);
    std::error_code ec;
    // The copy lies in the same folder, so the rename replaces the original in one step.
    std::filesystem::rename(copy, file, ec);
    if (ec) return fail(file.string() + " cannot be replaced: " + ec.message());
    return true;
}

} // namespace
} // namespace engine::record

// C linkage keeps the name unmangled, as dlsym looks it up by its plain text. The table is static,
// so the returned pointer stays good while the module is loaded.
extern "C" __attribute__((visibility("default"))) const engine::record::VideoModule* skyline_video_module() {
    static constexpr engine::record::VideoModule kModule{engine::record::CreateWebm, engine::record::RewriteWebmTags};
    return &kModule;
}
