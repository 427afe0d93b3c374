// Memory-card model over an image file: requests, slot state, write
// protection, scripted failures and the request log. See SdCard.h.
#include "sdcard/SdCard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hostsd {

namespace {
SdCard* gBoardCard = nullptr;
}

void SdSetBoardCard(SdCard* card) { gBoardCard = card; }
SdCard* SdBoardCard() { return gBoardCard; }

bool SdCard::CreateImageFile(const std::string& path, uint64_t bytes) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  bool ok = ::ftruncate(fd, static_cast<off_t>(bytes)) == 0;
  ::close(fd);
  return ok;
}

std::unique_ptr<SdCard> SdCard::Open(const std::string& path, bool highCapacity) {
  int fd = ::open(path.c_str(), O_RDWR);
  if (fd < 0) return nullptr;
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return nullptr;
  }
  std::unique_ptr<SdCard> c(new SdCard());
  c->fd_ = fd;
  c->path_ = path;
  c->bytes_ = uint64_t(st.st_size) / kSdSectorSize * kSdSectorSize;
  if (!highCapacity && SdBuildCsdV1(c->bytes_, &c->csd_)) {
    c->highCapacity_ = false;
  } else if (SdBuildCsdV2(c->bytes_, &c->csd_)) {
    c->highCapacity_ = true;
  } else {
    return nullptr;  // no register can describe this size
  }
  c->cid_ = SdBuildCid(SdCid{});
  return c;
}

std::unique_ptr<SdCard> SdOpenOrCreateImage(const std::string& path, uint64_t bytesIfMissing,
                                            bool highCapacity) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 && !SdCard::CreateImageFile(path, bytesIfMissing))
    return nullptr;
  return SdCard::Open(path, highCapacity);
}

SdCard::~SdCard() {
  if (gBoardCard == this) gBoardCard = nullptr;
  if (fd_ >= 0) ::close(fd_);
}

bool SdCard::Valid(uint64_t offset, uint64_t length) const {
  return length != 0 && offset % kSdSectorSize == 0 && length % kSdSectorSize == 0 &&
         offset <= bytes_ && length <= bytes_ - offset;
}

bool SdCard::Fails(SdOpKind kind, uint64_t offset, uint64_t length) {
  for (Rule& r : rules_) {
    if (r.f.kind != kind) continue;
    if (r.f.offset != SdFailure::kAny && (r.f.offset < offset || r.f.offset >= offset + length))
      continue;
    if (r.f.times != 0 && r.fired >= r.f.times) continue;
    if (r.seen++ < r.f.skip) continue;
    r.fired++;
    return true;
  }
  return false;
}

bool SdCard::Read(uint64_t offset, void* buffer, uint64_t length) {
  bool ok = inserted_ && Valid(offset, length) && !Fails(SdOpKind::Read, offset, length);
  if (ok)
    ok = ::pread(fd_, buffer, length, static_cast<off_t>(offset)) == static_cast<ssize_t>(length);
  log_.push_back({SdOpKind::Read, offset, length, ok});
  return ok;
}

bool SdCard::Write(uint64_t offset, const void* buffer, uint64_t length) {
  bool ok = inserted_ && !writeProtect_ && Valid(offset, length) &&
            !Fails(SdOpKind::Write, offset, length);
  if (ok)
    ok = ::pwrite(fd_, buffer, length, static_cast<off_t>(offset)) == static_cast<ssize_t>(length);
  log_.push_back({SdOpKind::Write, offset, length, ok});
  return ok;
}

void SdCard::Peek(uint64_t offset, void* buffer, uint64_t length) const {
  if (::pread(fd_, buffer, length, static_cast<off_t>(offset)) != static_cast<ssize_t>(length)) {
    // Past the end of the image: what is missing reads as zeros.
  }
}

void SdCard::Poke(uint64_t offset, const void* buffer, uint64_t length) {
  if (::pwrite(fd_, buffer, length, static_cast<off_t>(offset)) != static_cast<ssize_t>(length)) {
    // A test poking past the end learns it from its own read-back.
  }
}

}  // namespace hostsd
