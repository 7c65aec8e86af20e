// host/common/snapshot_png.cpp: libpng's writer behind a plain function. libpng reports
// errors by longjmp, so everything that lives across png_write calls is plain data, owned
// outside the jump: no destructor is ever skipped.
#include "host/common/snapshot_png.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "support/input_text.h"

namespace {

// Writes rows of pixels to a PNG file and turns a failure into one line of text. The public
// functions fill a job, Write opens the stream and closes it again, and WritePng drives libpng,
// whose callbacks find the job through the error and I/O pointers. A callback that fails leaves
// its reason in the job and jumps back to WritePng, which frees libpng's structures and returns
// false, so that Write can still close the stream.
struct PngJob {
    const char* path;
    int width, height;
    int colourType;
    const uint8_t* rows;      // width (indexed) or width * 3 (RGB) bytes a row
    std::size_t rowBytes;
    const png_color* palette; // 256 entries for an indexed picture
    char error[256];
    std::FILE* file;
    int writeErrno;           // the system's reason when a write failed, else 0
};

// libpng requires that this does not return. The text is copied into the job before the jump, and
// the system's reason, when there is one, takes the place of libpng's message.
void OnPngError(png_structp png, png_const_charp message)
{
    auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
    std::snprintf(job->error, sizeof job->error, "%s", job->writeErrno ? std::strerror(job->writeErrno) : message);
    png_longjmp(png, 1);
}

// Replaces libpng's default, which prints warnings on stderr.
void OnPngWarning(png_structp, png_const_charp) {}

// libpng's own writer says only "Write Error"; this one keeps the system's reason.
void WriteData(png_structp png, png_bytep data, std::size_t length)
{
    auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
    if (std::fwrite(data, 1, length, job->file) != length) {
        // writeErrno must be nonzero for OnPngError to prefer it, so a failure that left errno at
        // 0 counts as EIO.
        job->writeErrno = errno ? errno : EIO;
        png_error(png, "write error");
    }
}

void FlushData(png_structp png)
{
    auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
    if (std::fflush(job->file) != 0) {
        job->writeErrno = errno ? errno : EIO;
        png_error(png, "write error");
    }
}

// Returns false with job.error set.
bool WritePng(PngJob& job)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &job, OnPngError, OnPngWarning);
    if (!png) {
        std::snprintf(job.error, sizeof job.error, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // The jump target must be set before the first call that can fail through OnPngError after
    // this point. Neither png nor info is assigned between here and a later jump, so both still
    // hold their values when setjmp returns a second time. A null info short-circuits the test and
    // setjmp is not run.
    if (!info || setjmp(png_jmpbuf(png))) {
        // Only this case has no text yet; after a jump OnPngError has already written one.
        if (!info) std::snprintf(job.error, sizeof job.error, "out of memory");
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, &job, WriteData, FlushData);
    png_set_IHDR(png, info, png_uint_32(job.width), png_uint_32(job.height), 8, job.colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The palette has to be set before png_write_info, which writes the chunks that precede the
    // pixels.
    if (job.palette) png_set_PLTE(png, info, job.palette, 256);
    png_write_info(png, info);
    for (int y = 0; y < job.height; ++y) png_write_row(png, job.rows + std::size_t(y) * job.rowBytes);
    png_write_end(png, info);
    // libpng is released before the flush, so the failure below has only the job to fill in.
    png_destroy_write_struct(&png, &info);
    // What libpng left in the stream's buffer must reach the file too.
    if (std::fflush(job.file) != 0) {
        job.writeErrno = errno ? errno : EIO;
        std::snprintf(job.error, sizeof job.error, "%s", std::strerror(job.writeErrno));
        return false;
    }
    return true;
}

Status Write(PngJob& job)
{
    // The printable name is built before the stream is opened: an allocation that throws between
    // fopen and fclose would leave the stream open.
    const std::string name = PrintablePath(job.path);
    std::FILE* file = std::fopen(job.path, "wb");
    if (!file) return Fail(name + ": cannot write the file (" + std::strerror(errno) + ")");
    job.error[0] = '\0';
    job.file = file;
    job.writeErrno = 0;
    // Clears a value left by earlier calls, which a failed write would otherwise report as its own
    // reason.
    errno = 0;
    const bool written = WritePng(job);
    // The stream is closed whether or not the writing succeeded. The write's error is reported
    // first; a failed close matters too, since the system may only then report that data was lost.
    const bool closed = std::fclose(file) == 0;
    if (!written) return Fail(name + ": cannot write the file (" + job.error + ")");
    if (!closed) return Fail(name + ": cannot write the file (" + std::strerror(errno) + ")");
    return {};
}

}  // namespace

Status WriteIndexedPng(const std::string& path, int width, int height, const uint8_t* pixels,
                       const std::array<Rgb, 256>& palette)
{
    png_color colours[256];
    // The job only points at these colours and at the path's characters; both outlive the call to
    // Write.
    for (int i = 0; i < 256; ++i) colours[i] = {palette[i].r, palette[i].g, palette[i].b};
    PngJob job{path.c_str(), width, height, PNG_COLOR_TYPE_PALETTE, pixels, std::size_t(width), colours, {}, nullptr, 0};
    return Write(job);
}

Status WriteRgbPng(const std::string& path, int width, int height, const uint8_t* rgb)
{
    PngJob job{path.c_str(), width, height, PNG_COLOR_TYPE_RGB, rgb, std::size_t(width) * 3, nullptr, {}, nullptr, 0};
    return Write(job);
}

Status WriteSnapshotPng(const std::string& path, const ScreenState& s)
{
    if (s.Graphics()) {
        std::vector<uint8_t> pixels(s.shown);
        // A short capture is padded with pixel value 0 to 64000 bytes, because the writer reads
        // 200 rows of 320 without knowing the vector's size.
        pixels.resize(Mode13Bytes, 0);
        return WriteIndexedPng(path, Mode13Width, Mode13Height, pixels.data(), ShownPalette(s));
    }
    const std::vector<uint8_t> rgb = RenderTextPicture(s.shown);
    return WriteRgbPng(path, TextPictureWidth, TextPictureHeight, rgb.data());
}
