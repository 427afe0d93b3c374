// The read-only image builder (see LfsImage.h).
#include "LfsImage.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace lfsimage {

Node Dir(const std::string& name, std::vector<Node> kids) {
  Node n;
  n.name = name;
  n.dir = true;
  n.kids = std::move(kids);
  return n;
}

Node File(const std::string& name, Bytes data) {
  Node n;
  n.name = name;
  n.data = std::move(data);
  return n;
}

void PutLe32(Bytes& b, uint32_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

uint32_t Built::Dir(const std::string& path) const {
  for (auto& p : dirOffsets)
    if (p.first == path) return p.second;
  // Zero can mean absent because the root header fills the first 64 bytes, so no record or row
  // starts there. The root itself is found as "/".
  return 0;
}

uint32_t Built::Row(const std::string& path) const {
  for (auto& p : fileRows)
    if (p.first == path) return p.second;
  return 0;
}

namespace {

// Offsets are keyed by node address, so the tree must stay unmoved and unchanged from placement
// until Write has finished.
struct Layout {
  std::map<const Node*, uint32_t> record;
  std::map<const Node*, uint32_t> data;
  uint32_t cursor = kRootHeaderSize;
};

// Two sub-directories and one file give 12 + 2 * 48 + 52 = 160 bytes.
uint32_t RecordSize(const Node& d) {
  uint32_t nd = 0, nf = 0;
  for (auto& k : d.kids) (k.dir ? nd : nf)++;
  return kDirHeaderSize + nd * kSubDirRowSize + nf * kFileRowSize;
}

void PlaceRecords(const Node& d, Layout& l) {
  l.record[&d] = l.cursor;
  // The whole record is reserved before descending, which gives pre-order: a root holding one
  // sub-directory takes 64 to 123, and the child starts at 124.
  l.cursor += RecordSize(d);
  for (auto& k : d.kids)
    if (k.dir) PlaceRecords(k, l);
}

void PlaceData(const Node& d, Layout& l) {
  for (auto& k : d.kids)
    if (!k.dir) {
      l.data[&k] = l.cursor;
      // Rounds up to the next multiple of 4: 5 bytes at 160 end at 165, and the next file starts
      // at 168. An empty file takes no room, so it shares its offset with whatever follows.
      l.cursor = (l.cursor + uint32_t(k.data.size()) + 3) & ~3u;
    }
  for (auto& k : d.kids)
    if (k.dir) PlaceData(k, l);
}

void PutName(Bytes& b, uint32_t at, const std::string& name) {
  // A name of 44 bytes or more fills the field with no NUL; shorter ones are padded by the zeros
  // BuildImage filled the buffer with.
  std::memcpy(b.data() + at, name.data(), std::min<size_t>(name.size(), kNameSize));
}

// Needs both offset maps complete, since a row points at records and data that may not be written
// yet. The root passes 0 as its parent.
void Write(const Node& d, uint32_t parent, const std::string& path, Layout& l, Built& out) {
  Bytes& b = out.bytes;
  uint32_t at = l.record[&d];
  out.dirOffsets.emplace_back(path.empty() ? "/" : path, at);
  uint32_t nd = 0, nf = 0;
  for (auto& k : d.kids) (k.dir ? nd : nf)++;
  PutLe32(b, at, parent);
  PutLe32(b, at + 4, nd);
  PutLe32(b, at + 8, nf);
  uint32_t row = at + kDirHeaderSize;
  for (auto& k : d.kids)
    if (k.dir) {
      PutName(b, row, k.name);
      PutLe32(b, row + kNameSize, l.record[&k]);
      row += kSubDirRowSize;
    }
  for (auto& k : d.kids)
    if (!k.dir) {
      PutName(b, row, k.name);
      PutLe32(b, row + kNameSize, l.data[&k]);
      PutLe32(b, row + kNameSize + 4, uint32_t(k.data.size()));
      out.fileRows.emplace_back(path + "/" + k.name, row);
      if (!k.data.empty()) std::memcpy(b.data() + l.data[&k], k.data.data(), k.data.size());
      row += kFileRowSize;
    }
  for (auto& k : d.kids)
    if (k.dir) Write(k, at, path + "/" + k.name, l, out);
}

}  // namespace

Built BuildImage(const std::string& rootName, const Node& root, uint32_t contentsVersion) {
  Layout l;
  PlaceRecords(root, l);
  l.cursor = (l.cursor + 3) & ~3u;
  PlaceData(root, l);
  Built out;
  // Both placement passes must come first: the cursor is now the final image size, and Write does
  // not grow the buffer.
  out.bytes.assign(l.cursor, 0);
  PutLe32(out.bytes, 0, kVersion);
  PutLe32(out.bytes, kContentsVersionOffset, contentsVersion);
  PutName(out.bytes, kRootNameOffset, rootName);
  PutLe32(out.bytes, kRootPositionOffset, kRootHeaderSize);
  PutLe32(out.bytes, kTotalSizeOffset, l.cursor);
  Write(root, 0, "", l, out);
  return out;
}

bool TreeFromFolder(const std::string& path, Node* out, std::string* why) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::directory_entry> entries;
  for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
    entries.push_back(*it);
  // A listing error also ends the loop, so only this check tells a partial listing from a complete
  // one.
  if (ec) {
    *why = "cannot list " + path + ": " + ec.message();
    return false;
  }
  std::sort(entries.begin(), entries.end(),
            [](const fs::directory_entry& a, const fs::directory_entry& b) {
              // Compares bytes, so "B" sorts before "a" whatever the host's locale.
              return a.path().filename().string() < b.path().filename().string();
            });
  out->dir = true;
  out->kids.clear();
  for (const fs::directory_entry& e : entries) {
    const std::string name = e.path().filename().string();
    // Refused here because PutName would silently cut the name, and two long names could become
    // equal.
    if (name.size() > kNameSize) {
      *why = "name longer than " + std::to_string(kNameSize) + " bytes: " + e.path().string();
      return false;
    }
    Node n;
    n.name = name;
    if (e.is_directory()) {
      if (!TreeFromFolder(e.path().string(), &n, why)) return false;
    } else {
      std::ifstream f(e.path(), std::ios::binary);
      if (!f) {
        *why = "cannot read " + e.path().string();
        return false;
      }
      n.data.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    out->kids.push_back(std::move(n));
  }
  return true;
}

}  // namespace lfsimage
