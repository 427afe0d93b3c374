// csigen: builds the call-stack symbol information of a linked program, the
// block the crash reports name code addresses with.
//
//   csigen PROGRAM OUTPUT
//
// Reads the program's ELF symbol table (every defined function with a
// size), and writes OUTPUT in the code image's form of the block: a 32-bit
// little-endian length, then the zlib stream of the table. The table holds
// one 36-byte entry per function, sorted by start address: the name
// (28 bytes, NUL-padded, at most 27 characters), the start address and the
// end address (inclusive), both 32-bit little-endian. Addresses are target
// addresses: the resident image's start (0x80100000) plus the address the
// program was linked at, the numbers the running program reports for its
// own code. C++ names are demangled without their parameter lists; a name
// too long for its field loses its leading qualifiers first.
//
// Exit codes: 0 written, 1 failure (with the reason on stderr).
#include <cxxabi.h>
#include <elf.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kImageBase = 0x80100000u;
constexpr size_t kEntrySize = 36;
constexpr size_t kNameField = 28;
constexpr size_t kNameMax = 27;

struct Symbol {
  uint32_t start;
  uint32_t end;
  std::string name;
};

int Fail(const std::string& why) {
  std::fprintf(stderr, "csigen: %s\n", why.c_str());
  return 1;
}

void Erase(std::string& s, const std::string& part) {
  for (size_t at = s.find(part); at != std::string::npos; at = s.find(part))
    s.erase(at, part.size());
}

// The readable name of a symbol as the crash report prints it.
std::string ShortName(const char* raw) {
  std::string name = raw;
  int status = 0;
  char* demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
  if (status == 0 && demangled != nullptr) name = demangled;
  std::free(demangled);
  Erase(name, "(anonymous namespace)::");
  const size_t paren = name.find('(');
  if (paren != std::string::npos && paren > 0) name.erase(paren);
  // Drop leading qualifiers (outside template arguments) until it fits.
  while (name.size() > kNameMax) {
    int depth = 0;
    size_t cut = std::string::npos;
    for (size_t i = 0; i + 1 < name.size(); ++i) {
      if (name[i] == '<') ++depth;
      if (name[i] == '>') --depth;
      if (depth == 0 && name[i] == ':' && name[i + 1] == ':') {
        cut = i + 2;
        break;
      }
    }
    if (cut == std::string::npos) break;
    name.erase(0, cut);
  }
  if (name.size() > kNameMax) name.resize(kNameMax);
  return name;
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: csigen PROGRAM OUTPUT\n");
    return 1;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) return Fail(std::string("cannot read ") + argv[1]);
  const std::vector<uint8_t> elf((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
  if (elf.size() < sizeof(Elf64_Ehdr) || std::memcmp(elf.data(), ELFMAG, SELFMAG) != 0 ||
      elf[EI_CLASS] != ELFCLASS64)
    return Fail(std::string(argv[1]) + " is not a 64-bit ELF program");
  Elf64_Ehdr eh;
  std::memcpy(&eh, elf.data(), sizeof eh);
  if (eh.e_shoff == 0 || eh.e_shentsize != sizeof(Elf64_Shdr) ||
      eh.e_shoff + uint64_t(eh.e_shnum) * sizeof(Elf64_Shdr) > elf.size())
    return Fail("no section headers");
  std::vector<Elf64_Shdr> sections(eh.e_shnum);
  std::memcpy(sections.data(), elf.data() + eh.e_shoff, eh.e_shnum * sizeof(Elf64_Shdr));

  // The full symbol table when there is one, else the dynamic one.
  const Elf64_Shdr* symtab = nullptr;
  for (const Elf64_Shdr& s : sections)
    if (s.sh_type == SHT_SYMTAB) symtab = &s;
  if (symtab == nullptr)
    for (const Elf64_Shdr& s : sections)
      if (s.sh_type == SHT_DYNSYM) symtab = &s;
  if (symtab == nullptr || symtab->sh_link >= sections.size()) return Fail("no symbol table");
  const Elf64_Shdr& strtab = sections[symtab->sh_link];
  if (symtab->sh_offset + symtab->sh_size > elf.size() ||
      strtab.sh_offset + strtab.sh_size > elf.size() || symtab->sh_entsize != sizeof(Elf64_Sym))
    return Fail("damaged symbol table");

  std::vector<Symbol> symbols;
  const size_t count = symtab->sh_size / sizeof(Elf64_Sym);
  for (size_t i = 0; i < count; ++i) {
    Elf64_Sym sym;
    std::memcpy(&sym, elf.data() + symtab->sh_offset + i * sizeof sym, sizeof sym);
    if (ELF64_ST_TYPE(sym.st_info) != STT_FUNC || sym.st_shndx == SHN_UNDEF || sym.st_size == 0)
      continue;
    if (sym.st_name >= strtab.sh_size) continue;
    const uint64_t start = uint64_t(kImageBase) + sym.st_value;
    const uint64_t end = start + sym.st_size - 1;
    if (end > 0xFFFFFFFFull) continue;  // beyond the 32-bit address space
    const char* raw = reinterpret_cast<const char*>(elf.data() + strtab.sh_offset + sym.st_name);
    symbols.push_back({uint32_t(start), uint32_t(end), ShortName(raw)});
  }
  if (symbols.empty()) return Fail("no function symbols");
  // Sorted by start; of aliases at one address the first by name stays.
  std::sort(symbols.begin(), symbols.end(), [](const Symbol& a, const Symbol& b) {
    return a.start != b.start ? a.start < b.start : a.name < b.name;
  });
  symbols.erase(std::unique(symbols.begin(), symbols.end(),
                            [](const Symbol& a, const Symbol& b) { return a.start == b.start; }),
                symbols.end());

  std::vector<uint8_t> table;
  table.reserve(symbols.size() * kEntrySize);
  for (const Symbol& s : symbols) {
    uint8_t name[kNameField] = {};
    std::memcpy(name, s.name.data(), s.name.size());
    table.insert(table.end(), name, name + kNameField);
    Put32(table, s.start);
    Put32(table, s.end);
  }
  uLongf packedLen = compressBound(table.size());
  std::vector<uint8_t> packed(packedLen);
  if (compress2(packed.data(), &packedLen, table.data(), table.size(), Z_BEST_COMPRESSION) != Z_OK)
    return Fail("compression failed");
  std::vector<uint8_t> block;
  Put32(block, uint32_t(packedLen));
  block.insert(block.end(), packed.begin(), packed.begin() + packedLen);

  const std::string tmp = std::string(argv[2]) + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(block.data()), std::streamsize(block.size()));
    if (!out) return Fail("cannot write " + tmp);
  }
  if (std::rename(tmp.c_str(), argv[2]) != 0) return Fail(std::string("cannot write ") + argv[2]);
  std::printf("csigen: %zu functions, %zu bytes of table, %zu bytes written to %s\n",
              symbols.size(), table.size(), block.size(), argv[2]);
  return 0;
}
