// The read-only image builder: lays a tree of folders and files out as the
// handset's image file system reads it. Used by imgpack's "lfs" command
// (a folder on the host becomes an image) and, in-process, by the tests of
// the image file system and of the resource manager.
//
// Image format (words 32-bit little-endian, offsets from the image start):
//   root header, 64 bytes: version (1), contents version, root name (44
//     bytes, NUL-padded), root position (64), total size, reserved;
//   directory records in pre-order from offset 64: parent position,
//     sub-directory count, file count, then the 48-byte sub-directory rows
//     {name[44], record offset} and the 52-byte file rows {name[44], data
//     offset, size}; sub-directories first, each kind in listing order;
//   file data behind the records, each file 4-aligned, in the same order.
// Names longer than 44 bytes are cut to 44 (the reader compares 44 bytes).
//
// Relies on the standard library only.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace lfsimage {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kVersion = 1;
constexpr uint32_t kRootHeaderSize = 64;
constexpr uint32_t kContentsVersionOffset = 4;
constexpr uint32_t kRootNameOffset = 8;
constexpr uint32_t kRootPositionOffset = 52;
constexpr uint32_t kTotalSizeOffset = 56;
constexpr uint32_t kDirHeaderSize = 12;
constexpr uint32_t kSubDirRowSize = 48;
constexpr uint32_t kFileRowSize = 52;
constexpr uint32_t kNameSize = 44;

struct Node {
  std::string name;
  bool dir = false;
  std::vector<Node> kids;  // in listing order within each kind
  Bytes data;              // file contents
};
Node Dir(const std::string& name, std::vector<Node> kids);
Node File(const std::string& name, Bytes data);

// Where things landed in a built image.
struct Built {
  Bytes bytes;
  std::vector<std::pair<std::string, uint32_t>> dirOffsets;  // "/Bitmap" -> record offset
  std::vector<std::pair<std::string, uint32_t>> fileRows;    // "/a.txt" -> row offset
  // Offset of a directory's record or a file's row; 0 when absent.
  uint32_t Dir(const std::string& path) const;
  uint32_t Row(const std::string& path) const;
};
Built BuildImage(const std::string& rootName, const Node& root, uint32_t contentsVersion = 7);

// A host folder as a tree: entries sorted by name within each kind, so the
// image does not depend on the order the host lists them in. FALSE (with a
// reason) when the folder or a file cannot be read, or a name is longer
// than an image name may be.
bool TreeFromFolder(const std::string& path, Node* out, std::string* why);

void PutLe32(Bytes& b, uint32_t at, uint32_t v);

}  // namespace lfsimage
