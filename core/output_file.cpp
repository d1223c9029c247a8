// Interim: replaced by the full implementation.
#include "core/output_file.h"

#include "core/error.h"
#include "core/file_io.h"

#include <cstdio>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace spritel {

StagedFile::StagedFile(const std::filesystem::path& destination) : destination_(destination), target_(destination)
{
    std::random_device rd;
    temp_ = target_.parent_path() / ("." + target_.filename().string() + ".tmp-" + std::to_string(rd()));
    fd_ = ::open(temp_.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ < 0)
        throw Error(displayPath(destination_) + ": cannot create file");
}

StagedFile::StagedFile(StagedFile&& o) noexcept
    : destination_(o.destination_), target_(o.target_), temp_(o.temp_), fd_(o.fd_), finished_(o.finished_),
      committed_(o.committed_)
{
    o.fd_ = -1;
    o.committed_ = true;
}

StagedFile::~StagedFile()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!committed_)
        ::unlink(temp_.c_str());
}

void StagedFile::write(std::span<const std::uint8_t> data)
{
    if (::write(fd_, data.data(), data.size()) != static_cast<ssize_t>(data.size()))
        throw Error(displayPath(destination_) + ": cannot write file");
}

void StagedFile::finish()
{
    if (finished_)
        return;
    ::close(fd_);
    fd_ = -1;
    finished_ = true;
}

void StagedFile::commit()
{
    finish();
    if (::rename(temp_.c_str(), target_.c_str()) != 0)
        throw Error(displayPath(destination_) + ": cannot replace file");
    committed_ = true;
}

void writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> data)
{
    StagedFile file(path);
    file.write(data);
    file.commit();
}

void writeFileAtomically(const std::filesystem::path& path, const std::string& text)
{
    writeFileAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void removeStagedFilesOnSignals() {}

} // namespace spritel
