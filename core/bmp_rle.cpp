#include "core/bmp_rle.h"

#include "core/error.h"

namespace spritel {

namespace {

class RleDecoder {
public:
    // With no bitmap the stream is only walked and checked.
    RleDecoder(std::span<const std::uint8_t> file, const BmpHeader& header, const std::string& name, Bitmap* bitmap)
        : file_(file), name_(name), bitmap_(bitmap), width_(header.info.width), height_(header.info.height),
          rle4_(header.coding == BmpCoding::rle4),
          pos_(static_cast<std::size_t>(std::min<std::uint64_t>(header.pixelOffset, file.size())))
    {
    }

    RleCutRuns decode()
    {
        for (;;) {
            start_ = pos_;
            if (pos_ >= file_.size() && row_ >= height_)
                return cut_; // every row ended: the end-of-picture mark may be left out
            if (file_.size() - pos_ < 2)
                throw fail("stream ends before its end-of-picture mark");
            const std::uint8_t count = file_[pos_];
            const std::uint8_t value = file_[pos_ + 1];
            pos_ += 2;
            if (count > 0) {
                const std::uint32_t kept = keptOfRun(count, "run");
                if (bitmap_ != nullptr)
                    for (std::uint32_t i = 0; i < kept; ++i)
                        put(rle4_ ? static_cast<std::uint8_t>(i % 2 == 0 ? value >> 4 : value & 0x0F) : value, i);
                x_ += static_cast<std::int32_t>(kept);
                continue;
            }
            switch (value) {
            case 0: // end of row
                x_ = 0;
                if (row_ < height_)
                    ++row_;
                break;
            case 1: // end of picture
                return cut_;
            case 2:
                delta();
                break;
            default:
                absolute(value);
                break;
            }
        }
    }

private:
    Error fail(const std::string& what) const
    {
        return Error(name_ + ": byte " + std::to_string(start_) + ": " + (rle4_ ? "RLE4 " : "RLE8 ") + what);
    }

    // Picture row (from the top) of the stored row the stream is on.
    std::int32_t pictureRow() const { return height_ - 1 - row_; }

    // The pixels of a run that fit in its row; the rest is dropped and counted.
    std::uint32_t keptOfRun(std::uint32_t count, const char* kind)
    {
        if (row_ >= height_)
            throw fail(std::string(kind) + " of " + std::to_string(count) + " pixels comes after the last row");
        const auto room = static_cast<std::uint32_t>(width_ - x_);
        if (count <= room)
            return count;
        if (cut_.count++ == 0)
            cut_.first = start_;
        return room;
    }

    // Pixel `i` of the run that starts at the current column.
    void put(std::uint8_t index, std::uint32_t i)
    {
        bitmap_->at(x_ + static_cast<std::int32_t>(i), pictureRow()) = index;
    }

    void delta()
    {
        if (file_.size() - pos_ < 2)
            throw fail("delta is cut short by the end of the file");
        const std::uint8_t dx = file_[pos_];
        const std::uint8_t dy = file_[pos_ + 1];
        pos_ += 2;
        if (static_cast<std::int64_t>(x_) + dx > width_ || static_cast<std::int64_t>(row_) + dy >= height_)
            throw fail("delta of " + std::to_string(dx) + " right and " + std::to_string(dy) + " up from column "
                       + std::to_string(x_) + " of row " + std::to_string(pictureRow()) + " leaves the "
                       + std::to_string(width_) + " x " + std::to_string(height_) + " picture");
        x_ += dx;
        row_ += dy;
    }

    void absolute(std::uint8_t count)
    {
        const std::size_t bytes = rle4_ ? (count + 1u) / 2 : count;
        const std::size_t padded = bytes + bytes % 2;
        if (file_.size() - pos_ < padded)
            throw fail("absolute run of " + std::to_string(count) + " pixels is cut short by the end of the file");
        const std::uint32_t kept = keptOfRun(count, "absolute run");
        if (bitmap_ != nullptr)
            for (std::uint32_t i = 0; i < kept; ++i) {
                const std::uint8_t byte = file_[pos_ + (rle4_ ? i / 2 : i)];
                put(rle4_ ? static_cast<std::uint8_t>(i % 2 == 0 ? byte >> 4 : byte & 0x0F) : byte, i);
            }
        x_ += static_cast<std::int32_t>(kept);
        pos_ += padded;
    }

    std::span<const std::uint8_t> file_;
    const std::string& name_;
    Bitmap* bitmap_;
    const std::int32_t width_;
    const std::int32_t height_;
    const bool rle4_;
    std::size_t pos_;
    std::size_t start_ = 0;  // where the pair being read starts
    std::int32_t x_ = 0;     // column
    std::int32_t row_ = 0;   // stored row, 0 at the bottom; height once every row has ended
    RleCutRuns cut_;
};

} // namespace

RleCutRuns checkBmpRle(std::span<const std::uint8_t> file, const BmpHeader& header, const std::string& name)
{
    return RleDecoder(file, header, name, nullptr).decode();
}

RleCutRuns decodeBmpRle(std::span<const std::uint8_t> file, const BmpHeader& header, const std::string& name,
                        Bitmap& bitmap)
{
    // The stream is checked before the picture takes its memory: a few damaged bytes may declare
    // a picture of a GiB. A stream that checks out may still stand for one (it can end the
    // picture at once), and then the picture is what the file holds.
    checkBmpRle(file, header, name);
    bitmap.width = header.info.width;
    bitmap.height = header.info.height;
    bitmap.pixels.assign(static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height), 0);
    return RleDecoder(file, header, name, &bitmap).decode();
}

} // namespace spritel
